/*
 * Draws many sprites with one texture, in list order, by placing each sprite's quad and adding it
 * to the shared quad batch. Listed sprites are retained and told of their batch through
 * useBatchNode, which stops them from submitting their own quads; removal and the destructor undo
 * both. The list is separate from the node tree: addChild enters a sprite in both, while
 * insertChild and appendChild touch only the list.
 */
#include "CCSpriteBatchNode.h"

#include "CCQuadBatch.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

#include <QtCore/QDebug>

#include <algorithm>

namespace cocos2d {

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
        // A sprite may outlive this node through other references, so its link back is cleared
        // before the release.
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

// Puts a sprite at the given place in the drawing order, or moves it there if already listed. The
// index counts after the old entry is gone and is clamped to the end: moving A to 2 in {A, B, C}
// gives {B, C, A}.
void CCSpriteBatchNode::insertChild(CCSprite* sprite, unsigned index) {
    if (!sprite) {
        return;
    }
    // A mismatch is only logged. The sprite is still listed and drawn with the batch's texture,
    // using coordinates computed for its own.
    if (sprite->getTexture() != m_texture) {
        qWarning("CCSpriteBatchNode: WARNING: a batched sprite must use the batch node's texture");
    }
    // Taken before the old entry's reference is dropped, so a sprite held only by this list
    // survives the move.
    sprite->retain();
    const int existing = indexOfSprite(sprite);
    if (existing >= 0) {
        m_descendants.erase(m_descendants.begin() + existing);
        sprite->release();
    }
    const size_t at = std::min<size_t>(index, m_descendants.size());
    m_descendants.insert(m_descendants.begin() + static_cast<std::ptrdiff_t>(at), sprite);
    sprite->useBatchNode(this);
    ccMarkFrameDirty();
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
    ccMarkFrameDirty();
}

void CCSpriteBatchNode::addChild(CCNode* child, int z, int tag) {
    CCNode::addChild(child, z, tag);
    // The parent check confirms that the base class really took the child. The sprite goes to the
    // end of the drawing list whatever its z.
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(child); sprite && child->getParent() == this) {
        appendChild(sprite);
    }
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) {
        // Leaves the list while the node tree still holds its reference, so the sprite is alive
        // for the base call below.
        removeSpriteFromAtlas(sprite);
    }
    CCNode::removeChild(child, cleanup);
}

// Sprites are drawn from the list and not by visiting the tree, so a hidden ancestor has to be
// looked for here.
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
    // Sprites are placed from their own world transforms: the tree's root space to the batch's
    // space, then the batch's place in the visit.
    const CCAffineTransform rootToVisit =
        CCAffineTransformConcat(worldToNodeTransform(), getWorldTransformOfVisit());
    const float batchZ = getWorldZOfVisit();
    CCQuadBatch& batch = CCQuadBatch::shared();
    // The alpha test discards fully transparent fragments, which would otherwise write depth and
    // hide what lies behind them. Flushing on both sides confines this state to the quads of this
    // node.
    if (m_usesDepth) {
        batch.flush();
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0);
    }
    const GLuint texture = m_texture->nameForDrawing();
    ccV3F_C4B_T2F_Quad q;
    for (CCSprite* sprite : m_descendants) {
        if (!isShown(sprite)) {
            continue;
        }
        const CCAffineTransform t = CCAffineTransformConcat(sprite->nodeToWorldTransform(), rootToVisit);
        CCQuadBatch::transformQuad(sprite->getQuad(), t, batchZ + sprite->getVertexZ(), q);
        batch.add(q, texture, m_blend);
    }
    if (m_usesDepth) {
        batch.flush();
        glDisable(GL_ALPHA_TEST);
    }
}

} // namespace cocos2d
