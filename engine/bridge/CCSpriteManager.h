#pragma once

#include "AbstractCCNodeManager.h"

#include <QUrl>

namespace cocos2d {
class CCSprite;
}

// Draws a QML Image (or the engine's SimpleImage that replaces it under the cocos renderer) as one
// sprite (tag 0) below the base node, anchored at its top-left corner and stretched to the item's
// size. The SimpleImage is told the picture's size. Opaque textures (RGB888, RGB565) are drawn
// without blending. The flips follow "mirror" and, when present, "mirrorY".
class CCSpriteManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCSpriteManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override;
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

    // The sprite's blend function: (one, zero) for textures without alpha.
    virtual void setupBlending(cocos2d::CCSprite* sprite);

public slots:
    void itemSizeChanged() override;
    virtual void itemOpacityChanged();
    void itemMirrorChanged();
    void itemMirrorYChanged();
    virtual void sourceChanged(const QUrl& url);

protected:
    // Loads the item's "source" (honouring a non-zero "pixelFormat"); null when nothing can be shown.
    static cocos2d::CCSprite* makeSprite(QQuickItem* item);
    // Runs load with the kit's default texture format set to format (when non-zero), then restores it.
    template <typename Load> static auto withPixelFormat(int format, Load load);
    static cocos2d::CCSprite* spriteOf(cocos2d::CCNode* node);
    void stretch(QQuickItem* item, cocos2d::CCSprite* sprite);
    void applyFlips(QQuickItem* item, cocos2d::CCSprite* sprite);
    void finishSprite(QQuickItem* item, cocos2d::CCNode* node, cocos2d::CCSprite* sprite);
};

#include <cocos2d.h>

template <typename Load> auto CCSpriteManager::withPixelFormat(int format, Load load) {
    if (format != 0)
        cocos2d::CCTexture2D::setDefaultAlphaPixelFormat(cocos2d::CCTexture2DPixelFormat(format));
    auto result = load();
    if (format != 0)
        cocos2d::CCTexture2D::setDefaultAlphaPixelFormat(cocos2d::kCCTexture2DPixelFormat_RGBA8888);
    return result;
}
