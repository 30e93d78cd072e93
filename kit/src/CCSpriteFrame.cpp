/*
 * Describes a texture region to be shown by a sprite: its rect, whether it is stored rotated, its
 * trim offset and its size before trimming. The texture is retained for the life of the frame, and
 * the shorter factory assumes an upright, untrimmed region.
 */
#include "CCSpriteFrame.h"

#include "CCTexture2D.h"

namespace cocos2d {

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return frameWithTexture(texture, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::frameWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                               const CCPoint& offset, const CCSize& originalSize) {
    CCSpriteFrame* frame = new CCSpriteFrame();
    frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                    const CCPoint& offset, const CCSize& originalSize) {
    setTexture(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

CCSpriteFrame::~CCSpriteFrame() {
    CC_SAFE_RELEASE_NULL(m_texture);
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    // Retaining before releasing matters when the same texture is set again: if this frame held
    // the only reference, the opposite order would destroy it.
    if (texture) {
        texture->retain();
    }
    CC_SAFE_RELEASE_NULL(m_texture);
    m_texture = texture;
}

} // namespace cocos2d
