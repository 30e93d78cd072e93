#pragma once

#include "AbstractCCNodeManager.h"

namespace cocos2d {
class CCLayerColor;
}

// Draws a QML Rectangle as a coloured layer (tag 0) of the item's size below the base node, anchored
// at its top-left corner. Only the fill colour is drawn: border, radius, gradient and the colour's own
// alpha are not; the item's effective opacity is (opacity rule).
class CCRectangleManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCRectangleManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override { return item->inherits("QQuickRectangle"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

public slots:
    void itemSizeChanged() override;
    void itemColorChanged();
    void itemOpacityChanged();

private:
    cocos2d::CCLayerColor* layerOf(QQuickItem* item, cocos2d::CCNode* node) const;
    void applyOpacity(QQuickItem* item, cocos2d::CCNode* node);
};
