#pragma once

#include "AbstractCCNodeManager.h"

#include <QUrl>

namespace cocos2d {
class CCSprite;
}

// Draws a QML Image as one sprite (tag 0) below the base node, anchored at its top-left corner:
// - Qt Quick's Image, AnimatedImage (first frame) and BorderImage show their picture where Qt Quick
//   shows it: every fill mode and alignment, sourceSize, mirror, mirrorVertically and smooth
//   (QuickImageLayout). Stretched, fitted, cropped and padded pictures are the file's texture with a
//   texture rectangle, scale and offset; tiled pictures and border images are painted into a picture of
//   the item's size at its on-screen scale, made again only when the image's look or size changes;
// - the engine's SimpleImage (which replaces Image under the cocos renderer with the Lumo module) is
//   stretched to the item's size and told the picture's size; its flips follow "mirror" and "mirrorY".
// Opaque textures (RGB888, RGB565) are drawn without blending.
class CCSpriteManager : public AbstractCCNodeManager {
    Q_OBJECT
public:
    explicit CCSpriteManager(Cocos2DWrapper* wrapper) : AbstractCCNodeManager(wrapper) {}

    bool handles(QObject* item) const override;
    cocos2d::CCNode* createNode(QQuickItem* item, cocos2d::CCNode* parentNode) override;

public slots:
    void itemSizeChanged() override;
    virtual void itemOpacityChanged();
    void itemMirrorChanged();
    void itemMirrorYChanged();
    virtual void sourceChanged(const QUrl& url);
    // Any property of a Qt Quick image that moves or changes its picture.
    void imageLayoutChanged();
    void itemSceneScaleChanged() override;

protected:
    // Loads the item's "source" (honouring a non-zero "pixelFormat"); null when nothing can be shown.
    static cocos2d::CCSprite* makeSprite(QQuickItem* item);
    // Runs load with the kit's default texture format set to format (when non-zero), then restores it.
    template <typename Load> static auto withPixelFormat(int format, Load load);
    static cocos2d::CCSprite* spriteOf(cocos2d::CCNode* node);
    void stretch(QQuickItem* item, cocos2d::CCSprite* sprite);
    void applyFlips(QQuickItem* item, cocos2d::CCSprite* sprite);
    void finishSprite(QQuickItem* item, cocos2d::CCNode* node, cocos2d::CCSprite* sprite);

private:
    // Qt Quick's own image items, as opposed to the engine's SimpleImage.
    static bool isQuickImage(QObject* item);
    cocos2d::CCNode* createQuickImageNode(QQuickItem* item, cocos2d::CCNode* node);
    // Shows the image's picture on its sprite where Qt Quick shows it.
    void layOutQuickImage(QQuickItem* item, cocos2d::CCNode* node);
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
