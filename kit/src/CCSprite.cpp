/*
 * Shows a rectangle of a texture as one coloured quad. The setters refresh the affected parts of
 * m_quad, which are positions, texture coordinates and vertex colours, and draw transforms the
 * result into m_drawnQuad and passes it to the shared quad batch. A sprite owned by a batch node
 * submits nothing itself; the node reads getQuad instead. Since a texture's picture can move to
 * another GL texture, draw and getQuad both compare against m_sampledName and recompute stale
 * coordinates.
 */
#include "CCSprite.h"

#include "CCQuadBatch.h"
#include "CCSpriteFrame.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

#include <utility>

namespace cocos2d {

CCSprite::CCSprite() = default;

CCSprite::~CCSprite() {
    CC_SAFE_RELEASE_NULL(m_texture);
}

namespace {
// Runs the given initialiser on a new sprite. A failed one is deleted and gives null; otherwise
// the sprite is autoreleased, so a caller that keeps it must retain it.
template <typename Init> CCSprite* makeSprite(Init init) {
    CCSprite* sprite = new CCSprite();
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}
} // namespace

CCSprite* CCSprite::spriteWithFile(const char* path) {
    return makeSprite([&](CCSprite* s) { return s->initWithFile(path); });
}

CCSprite* CCSprite::spriteWithFile(const char* path, const CCRect& rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithFile(path, rect); });
}

CCSprite* CCSprite::spriteWithTexture(CCTexture2D* texture) {
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture); });
}

CCSprite* CCSprite::spriteWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture, rect); });
}

CCSprite* CCSprite::spriteWithSpriteFrame(CCSpriteFrame* frame) {
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}

// Gives a sprite without texture and of zero size, which draws nothing until both are set.
bool CCSprite::init() {
    return initWithTexture(nullptr, CCRectZero);
}

bool CCSprite::initWithFile(const char* path) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path);
    return texture && initWithTexture(texture);
}

bool CCSprite::initWithFile(const char* path, const CCRect& rect) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path);
    return texture && initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture) {
    CCRect rect;
    if (texture) {
        rect.size = texture->getContentSize();
    }
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    setAnchorPoint(ccp(0.5f, 0.5f));
    m_opacity = 255;
    m_color = ccWHITE;
    m_blend = kCCBlendFuncPremultiplied;
    // Cleared before setTextureRect because the vertex positions are computed from it; otherwise a
    // sprite initialised again would keep the trim offset of its former frame.
    m_unflippedOffset = CCPointZero;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect())) {
        return false;
    }
    // The call above laid the region out as upright and untrimmed; this one applies the frame's
    // rotation, offset and original size.
    setDisplayFrame(frame);
    return true;
}

void CCSprite::setTexture(CCTexture2D* texture) {
    if (texture == m_texture) {
        return;
    }
    if (texture) {
        texture->retain();
    }
    CC_SAFE_RELEASE_NULL(m_texture);
    m_texture = texture;
    // Colours depend on whether the texture is premultiplied, so they are refreshed here. Texture
    // coordinates stay as they are until setTextureRect runs, or until getQuad or draw sees a
    // different sample name.
    updateQuadColor();
}

void CCSprite::setTextureRect(const CCRect& rect) {
    setTextureRect(rect, false, rect.size);
}

// rect is the region inside the texture, with width and height as seen upright even when it is
// stored rotated. untrimmedSize becomes the content size, so anchoring works as if the trimmed
// border were still there. It has to be set before updateQuadVertices, which centres the region in
// it.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateQuadVertices();
    updateQuadTexCoords();
    updateQuadColor();
}

void CCSprite::updateQuadVertices() {
    // The shown region is centred in the untrimmed box, shifted by the trim offset (mirrored by flips).
    const float offX = m_flipX ? -m_unflippedOffset.x : m_unflippedOffset.x;
    const float offY = m_flipY ? -m_unflippedOffset.y : m_unflippedOffset.y;
    // For a content width of 100, a region 60 wide and an offset of 5, the quad spans 25 to 85;
    // with flipX it spans 15 to 75, the mirror image about the centre at 50.
    const float x1 = (m_contentSize.width - m_rect.size.width) / 2 + offX;
    const float y1 = (m_contentSize.height - m_rect.size.height) / 2 + offY;
    const float x2 = x1 + m_rect.size.width;
    const float y2 = y1 + m_rect.size.height;
    m_quad.bl.x = x1;
    m_quad.bl.y = y1;
    m_quad.br.x = x2;
    m_quad.br.y = y1;
    m_quad.tl.x = x1;
    m_quad.tl.y = y2;
    m_quad.tr.x = x2;
    m_quad.tr.y = y2;
    m_quad.bl.z = m_quad.br.z = m_quad.tl.z = m_quad.tr.z = 0;
    quadChanged();
}

void CCSprite::updateQuadTexCoords() {
    if (!m_texture || m_texture->getPixelsWide() == 0 || m_texture->getPixelsHigh() == 0) {
        return;
    }
    quadChanged();
    // The rect in the GL texture the picture is sampled from (its own, or an atlas page).
    m_sampledName = m_texture->getSampleName();
    const float W = static_cast<float>(m_texture->getSampleWide());
    const float H = static_cast<float>(m_texture->getSampleHigh());
    CCRect r = m_rect;
    // m_rect is relative to the texture's own picture. A region at x = 10 of a picture placed at x
    // = 256 on a page 1024 wide starts at 266 / 1024.
    r.origin.x += static_cast<float>(m_texture->getSampleX());
    r.origin.y += static_cast<float>(m_texture->getSampleY());
    if (m_rectRotated) {
        // The region is stored turned 90 degrees clockwise: h pixels wide, w pixels high in the sheet.
        float left = r.origin.x / W, right = (r.origin.x + r.size.height) / W;
        float top = r.origin.y / H, bottom = (r.origin.y + r.size.width) / H;
        // On a turned region the sprite's horizontal axis runs along v and its vertical axis along
        // u, so flipX swaps top with bottom and flipY left with right, the reverse of the upright
        // case.
        if (m_flipX) {
            std::swap(top, bottom);
        }
        if (m_flipY) {
            std::swap(left, right);
        }
        m_quad.bl.u = left;
        m_quad.bl.v = top;
        m_quad.br.u = left;
        m_quad.br.v = bottom;
        m_quad.tl.u = right;
        m_quad.tl.v = top;
        m_quad.tr.u = right;
        m_quad.tr.v = bottom;
    } else {
        // Texture rows are stored top row first, so v grows downwards in the image.
        float left = r.origin.x / W, right = (r.origin.x + r.size.width) / W;
        float top = r.origin.y / H, bottom = (r.origin.y + r.size.height) / H;
        if (m_flipX) {
            std::swap(left, right);
        }
        if (m_flipY) {
            std::swap(top, bottom);
        }
        m_quad.bl.u = left;
        m_quad.bl.v = bottom;
        m_quad.br.u = right;
        m_quad.br.v = bottom;
        m_quad.tl.u = left;
        m_quad.tl.v = top;
        m_quad.tr.u = right;
        m_quad.tr.v = top;
    }
}

void CCSprite::updateQuadColor() {
    ccColor4B c = ccc4(m_color.r, m_color.g, m_color.b, m_opacity);
    // Premultiplied texels need a colour scaled by the opacity too: red 200 at opacity 128 becomes
    // 200 * 128 / 255 = 100. A sprite without texture is treated the same way, in line with the
    // default blend function.
    if (!m_texture || m_texture->hasPremultipliedAlpha()) {
        c.r = static_cast<GLubyte>(c.r * m_opacity / 255);
        c.g = static_cast<GLubyte>(c.g * m_opacity / 255);
        c.b = static_cast<GLubyte>(c.b * m_opacity / 255);
    }
    m_quad.bl.color = m_quad.br.color = m_quad.tl.color = m_quad.tr.color = c;
    quadChanged();
}

void CCSprite::setOpacity(GLubyte opacity) {
    m_opacity = opacity;
    updateQuadColor();
}

void CCSprite::setColor(const ccColor3B& color) {
    m_color = color;
    updateQuadColor();
}

void CCSprite::setFlipX(bool flip) {
    if (flip != m_flipX) {
        m_flipX = flip;
        // A flip mirrors the trim offset as well as the picture, so positions and texture
        // coordinates both change.
        updateQuadVertices();
        updateQuadTexCoords();
    }
}

void CCSprite::setFlipY(bool flip) {
    if (flip != m_flipY) {
        m_flipY = flip;
        updateQuadVertices();
        updateQuadTexCoords();
    }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // Stored first, because setTextureRect below computes the vertices from it.
    m_unflippedOffset = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// The original size is not compared: frames that differ only in that count as the same.
bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture && frame->getRect().equals(m_rect) &&
           frame->isRotated() == m_rectRotated && frame->getOffset().equals(m_unflippedOffset);
}

// Builds a new frame from the current state on each call, so its pointer does not identify the
// frame once given to setDisplayFrame; use isFrameDisplayed to compare.
CCSpriteFrame* CCSprite::displayedFrame() const {
    return CCSpriteFrame::frameWithTexture(m_texture, m_rect, m_rectRotated, m_unflippedOffset,
                                           m_contentSize);
}

const ccV3F_C4B_T2F_Quad& CCSprite::getQuad() {
    if (m_texture && m_texture->getSampleName() != m_sampledName) {
        updateQuadTexCoords(); // the picture moved off its atlas page
    }
    return m_quad;
}

void CCSprite::draw() {
    if (m_batchNode) {
        // Its quad is drawn by the batch node, placed from transforms the visit does not track: a
        // change of this sprite's place damages the whole frame.
        CCQuadBatch::shared().addUnboundedDraw();
        return;
    }
    if (!m_texture) {
        return;
    }
    if (m_texture->nameForDrawing() != m_sampledName) {
        updateQuadTexCoords(); // the picture moved off its atlas page
    }
    // A sprite that neither changed nor moved resubmits the vertices of its last transform.
    if (m_quadDirty || worldTransformChanged()) {
        m_quadDirty = false;
        CCQuadBatch::transformQuad(m_quad, getWorldTransformOfVisit(), getWorldZOfVisit(), m_drawnQuad);
    }
    // Opaque texels times a colour of full alpha: alpha 1 everywhere, however tinted.
    const bool opaque = m_texture->isOpaque() && m_opacity == 255;
    CCQuadBatch::shared().add(m_drawnQuad, m_sampledName, drawnBlendFunc(), opaque);
}

ccBlendFunc CCSprite::drawnBlendFunc() const {
    // An opaque texel times an untinted, fully opaque vertex colour is opaque: both pairs that weigh
    // the target by the source's alpha leave nothing of it, so blending changes no pixel.
    const bool replaces = m_texture && m_texture->isOpaque() && m_opacity == 255 && m_color.r == 255 &&
                          m_color.g == 255 && m_color.b == 255 &&
                          (m_blend == kCCBlendFuncPremultiplied || m_blend == kCCBlendFuncStraight);
    return replaces ? kCCBlendFuncOpaque : m_blend;
}

} // namespace cocos2d
