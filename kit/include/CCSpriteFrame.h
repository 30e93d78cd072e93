// A region of a texture shown by a sprite: rect (pixels, origin top-left of the texture, upright size),
// whether the region is stored rotated 90 degrees clockwise in the sheet, the trim offset of the region's
// centre from the untrimmed centre (pixels, y up) and the untrimmed size.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

namespace cocos2d {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    static CCSpriteFrame* frameWithTexture(CCTexture2D* texture, const CCRect& rect); // autoreleased
    static CCSpriteFrame* frameWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                           const CCPoint& offset, const CCSize& originalSize);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    ~CCSpriteFrame() override;

    CCTexture2D* getTexture() const { return m_texture; } // retained by the frame
    void setTexture(CCTexture2D* texture);
    const CCRect& getRect() const { return m_rect; }
    void setRect(const CCRect& rect) { m_rect = rect; } // keeps offset and original size
    bool isRotated() const { return m_rotated; }
    const CCPoint& getOffset() const { return m_offset; }
    const CCSize& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const CCSize& size) { m_originalSize = size; }

private:
    CCTexture2D* m_texture = nullptr;
    CCRect m_rect;
    bool m_rotated = false;
    CCPoint m_offset;
    CCSize m_originalSize;
};

} // namespace cocos2d
