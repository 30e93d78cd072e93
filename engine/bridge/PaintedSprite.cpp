/*
 * Shows a painted picture on a sprite through a texture of its own; create() only sets up the
 * sprite and leaves the picture to show().
 */
#include "PaintedSprite.h"

#include <QImage>

#include <cocos2d.h>

using namespace cocos2d;

namespace PaintedSprite {

CCSprite* create(const QImage& image, double scale) {
    auto* sprite = new CCSprite();
    sprite->init();
    sprite->autorelease();
    sprite->setAnchorPoint(ccp(0, 1));
    show(sprite, image, scale);
    return sprite;
}

void show(CCSprite* sprite, const QImage& image, double scale) {
    CCImage decoded;
    CCTexture2D* texture = nullptr;
    if (!image.isNull() && decoded.initWithQImage(image)) {
        texture = new CCTexture2D();
        if (!texture->initWithImage(decoded, kCCTexture2DPixelFormat_RGBA8888)) {
            texture->release();
            texture = nullptr;
        }
    }
    sprite->setTexture(texture);
    const float w = texture ? float(image.width()) : 0, h = texture ? float(image.height()) : 0;
    // The rectangle follows the new picture's size, or becomes empty without a texture.
    sprite->setTextureRect(CCRect(0, 0, w, h));
    if (texture)
        texture->release(); // the sprite holds it
    // A 200 pixel wide image at scale 2 is drawn at 0.5, covering 100 points; a scale of 0 or less
    // counts as 1.
    const float inverse = float(1 / (scale > 0 ? scale : 1));
    sprite->setScaleX(inverse);
    sprite->setScaleY(inverse);
}

} // namespace PaintedSprite
