#pragma once

#include "AbstractCCNodeManager.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace cocos2d {
class CCLabelTTF;
}

// Draws a QML Text as a true-type label below the base node. The label is rendered at the size the
// text finally has on screen: font pixel size and box are multiplied by the item's scene scale s and
// the base node is scaled by 1 / s. Horizontal alignment left, right or centre; the font family is
// fixed at creation ("-Bold" appended for bold weights, ".ttf" families are font files).
class CCTextManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCTextManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override { return item->inherits("QQuickText"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

    // The kit font name for a QML font: family, family + "-Bold", or the path of a ".ttf" family.
    static QString kitFontName(const QFont& font);

public slots:
    // A text node follows its item's position at once, not at the next tick.
    void itemPositionChanged() override;
    void itemSizeChanged() override;
    void textChanged(const QString& text);
    void fontChanged(const QFont& font);
    void colorChanged(const QColor& color = QColor()); // Qt 6 Text signals without the colour
    void itemOpacityChanged();

private:
    struct Layout {
        double scale;        // s: the item's scene scale
        float fontSize;      // pixels at scale s
        float width, height; // the label box at scale s
    };
    static Layout layoutFor(QQuickItem* item);
    static cocos2d::CCLabelTTF* labelOf(cocos2d::CCNode* node);
    void relayout(QQuickItem* item, cocos2d::CCNode* node, bool force);
    void applyOpacity(QQuickItem* item, cocos2d::CCNode* node);
};
