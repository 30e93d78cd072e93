#include "CCSpriteBatchNode.h"

#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

#include <QtCore/QDebug>

#include <algorithm>

namespace cocos2d {

namespace {
// Quads per draw call: 16-bit indices address at most 65536 vertices.
const size_t kQuadsPerCall = 16384;
} // namespace

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithFile(const char* path) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path);
    return texture ? batchNodeWithTexture(texture) : nullptr;
}

CCSpriteBatchNode* CCSpriteBatchNode::batchNodeWithTexture(CCTexture2D* texture) {
    CCSpriteBatchNode* batch = new CCSpriteBatchNode();
    if (!batch->initWithTexture(texture)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture) {
    if (!texture) {
        return false;
    }
    texture->retain();
    m_texture = texture;
    return true;
}

CCSpriteBatchNode::~CCSpriteBatchNode() {
    for (CCSprite* sprite : m_descendants) {
        sprite->useBatchNode(nullptr);
        sprite->release();
    }
    m_descendants.clear();
    CC_SAFE_RELEASE_NULL(m_texture);
}

int CCSpriteBatchNode::indexOfSprite(CCSprite* sprite) const {
    auto it = std::find(m_descendants.begin(), m_descendants.end(), sprite);
    return it == m_descendants.end() ? -1 : static_cast<int>(it - m_descendants.begin());
}

void CCSpriteBatchNode::insertChild(CCSprite* sprite, unsigned index) {
    if (!sprite) {
        return;
    }
    if (sprite->getTexture() != m_texture) {
        qWarning("CCSpriteBatchNode: WARNING: a batched sprite must use the batch node's texture");
    }
    sprite->retain();
    const int existing = indexOfSprite(sprite);
    if (existing >= 0) {
        m_descendants.erase(m_descendants.begin() + existing);
        sprite->release();
    }
    const size_t at = std::min<size_t>(index, m_descendants.size());
    m_descendants.insert(m_descendants.begin() + static_cast<std::ptrdiff_t>(at), sprite);
    sprite->useBatchNode(this);
}

void CCSpriteBatchNode::appendChild(CCSprite* sprite) {
    insertChild(sprite, static_cast<unsigned>(m_descendants.size()));
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
    const int index = indexOfSprite(sprite);
    if (index < 0) {
        return;
    }
    m_descendants.erase(m_descendants.begin() + index);
    sprite->useBatchNode(nullptr);
    sprite->release();
}

void CCSpriteBatchNode::addChild(CCNode* child, int z, int tag) {
    CCNode::addChild(child, z, tag);
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(child); sprite && child->getParent() == this) {
        appendChild(sprite);
    }
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) {
        removeSpriteFromAtlas(sprite);
    }
    CCNode::removeChild(child, cleanup);
}

bool CCSpriteBatchNode::isShown(CCSprite* sprite) const {
    if (!sprite->getIsRunning()) {
        return false;
    }
    for (const CCNode* n = sprite; n; n = n->getParent()) {
        if (!n->getIsVisible()) {
            return false;
        }
    }
    return true;
}

void CCSpriteBatchNode::draw() {
    if (m_descendants.empty() || !m_texture) {
        return;
    }
    const CCAffineTransform worldToBatch = worldToNodeTransform();
    m_quads.clear();
    for (CCSprite* sprite : m_descendants) {
        if (!isShown(sprite)) {
            continue;
        }
        const CCAffineTransform t = CCAffineTransformConcat(sprite->nodeToWorldTransform(), worldToBatch);
        ccV3F_C4B_T2F_Quad q = sprite->getQuad();
        const float z = sprite->getVertexZ();
        for (ccV3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            const CCPoint p = CCPointApplyAffineTransform(CCPoint(v->x, v->y), t);
            v->x = p.x;
            v->y = p.y;
            v->z = z;
        }
        m_quads.push_back(q);
    }
    if (m_quads.empty()) {
        return;
    }
    const size_t needed = std::min(m_quads.size(), kQuadsPerCall) * 6;
    for (size_t i = m_indices.size() / 6; i * 6 < needed; ++i) {
        const GLushort b = static_cast<GLushort>(i * 4);
        // Two triangles per quad in strip corner order bl, br, tl, tr.
        const GLushort quad[6] = {b,
                                  static_cast<GLushort>(b + 1),
                                  static_cast<GLushort>(b + 2),
                                  static_cast<GLushort>(b + 3),
                                  static_cast<GLushort>(b + 2),
                                  static_cast<GLushort>(b + 1)};
        m_indices.insert(m_indices.end(), quad, quad + 6);
    }
    if (m_usesDepth) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0);
    }
    glBindTexture(GL_TEXTURE_2D, m_texture->getName());
    glBlendFunc(m_blend.src, m_blend.dst);
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    for (size_t first = 0; first < m_quads.size(); first += kQuadsPerCall) {
        const size_t count = std::min(kQuadsPerCall, m_quads.size() - first);
        const ccV3F_C4B_T2F* base = &m_quads[first].bl;
        glVertexPointer(3, GL_FLOAT, stride, &base->x);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, &base->color);
        glTexCoordPointer(2, GL_FLOAT, stride, &base->u);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, m_indices.data());
    }
    if (m_usesDepth) {
        glDisable(GL_ALPHA_TEST);
    }
}

} // namespace cocos2d
