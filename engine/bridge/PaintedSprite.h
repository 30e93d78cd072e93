#pragma once

class QImage;
namespace cocos2d {
class CCSprite;
}

// Content that Qt Quick draws with special geometry (rounded, bordered or gradient rectangles, tiled
// and nine-patch images) is painted with QPainter into a picture and drawn as an ordinary sprite quad.
namespace PaintedSprite {

// A new sprite (autoreleased) showing image, anchored at its top-left corner and scaled by 1 / scale,
// so that an image painted at `scale` pixels per point covers its size in points.
cocos2d::CCSprite* create(const QImage& image, double scale);
// Shows image on sprite instead of what it showed (a new texture of the image's size), scaled as above.
// A null image leaves the sprite without texture: it draws nothing.
void show(cocos2d::CCSprite* sprite, const QImage& image, double scale);

} // namespace PaintedSprite
