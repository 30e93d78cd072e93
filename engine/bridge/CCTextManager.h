#pragma once

#include "AbstractCCNodeManager.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace cocos2d {
class CCLabelTTF;
}

// Draws a QML Text as a true-type label (tag 0) below the base node. The label shows the layout Qt Quick
// made for the item (QuickTextLayout: wrapping, elision, alignment, line heights, the font size that
// fontSizeMode chose, style, styled and rich text), painted at the resolution the text finally has on
// screen: s pixels
// per point, s being the item's scene scale; the label is scaled by 1 / s. The base node carries the
// item's own geometry, so the text item's children are placed and scaled like any other item's.
// The texture is painted again only when a property that changes the text's look changes.
class CCTextManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCTextManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override { return item->inherits("QQuickText"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

    // The kit font name for a QML font: family, family + "-Bold", or the path of a ".ttf" family
    // (resolved against the document that declares the text).
    static QString kitFontName(const QObject* text, const QFont& font);
    // The label of a text item's base node.
    static cocos2d::CCLabelTTF* labelOf(cocos2d::CCNode* node);

public slots:
    // A text node follows its item's position at once, not at the next tick.
    void itemPositionChanged() override;
    void itemSizeChanged() override;
    void textChanged(const QString& text);
    void fontChanged(const QFont& font);
    void colorChanged(const QColor& color = QColor()); // Qt 6 Text signals without the colour
    // Any other property that changes how the text looks (alignment, wrapping, style, ...), and a new
    // content size (Qt Quick laid the text out again, for instance once an inline image loaded).
    void textLayoutChanged();
    void itemOpacityChanged();
    void itemSceneScaleChanged() override;

private:
    // Lays the text out again and shows it on the label (painted before the label is next drawn).
    void relayout(QQuickItem* item, cocos2d::CCNode* node);
    void applyOpacity(QQuickItem* item, cocos2d::CCNode* node);
};
