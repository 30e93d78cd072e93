#pragma once

#include "AbstractCCNodeManager.h"

namespace cocos2d {
class CCLayerColor;
class CCSprite;
} // namespace cocos2d

// Draws a QML Rectangle below the base node, anchored at its top-left corner:
// - a plain one (no radius, border or gradient) as a coloured layer (tag 0) of the item's size, whose
//   opacity is the colour's alpha times the item's effective opacity (a "transparent" one draws
//   nothing, its children do);
// - one with rounded corners, a border or a gradient as a sprite (tag 1) showing the rectangle painted
//   as Qt Quick paints it, at the item's on-screen scale; the layer is then hidden;
// - a turned one (by its own or an ancestor's rotation), plain or not, as such a sprite with a
//   transparent margin, sampled smoothly: Qt Quick antialiases the edges of what it draws turned.
// The painted picture is made again only when the rectangle's look or size changes.
class CCRectangleManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCRectangleManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override { return item->inherits("QQuickRectangle"); }
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

public slots:
    void itemSizeChanged() override;
    void itemColorChanged();
    // Radius, border, gradient or antialiasing changed.
    void itemLookChanged();
    void itemOpacityChanged();
    void itemRotationChanged() override;
    void itemSceneScaleChanged() override;

private:
    cocos2d::CCLayerColor* layerOf(QQuickItem* item, cocos2d::CCNode* node) const;
    static cocos2d::CCSprite* paintedOf(cocos2d::CCNode* node);
    // Colour layer or painted sprite, as the rectangle's look asks.
    void updateLook(QQuickItem* item, cocos2d::CCNode* node);
    void connectLook(QQuickItem* item);
    void applyOpacity(QQuickItem* item, cocos2d::CCNode* node);
};
