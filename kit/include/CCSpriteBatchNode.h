// Draws many sprites of one texture at the batch node's own place in the tree, through CCQuadBatch
// (one draw call, shared with neighbouring quads of the same texture and blend).
// Registered sprites ("descendants", retained, in atlas order) may have any parent: each is drawn from
// its own world transform mapped into the batch's space, only while it and all its ancestors are
// visible and it is in the running tree; its own draw does nothing while registered.
#pragma once

#include "CCNode.h"

#include <vector>

namespace cocos2d {

class CCSprite;
class CCTexture2D;

class CCSpriteBatchNode : public CCNode {
public:
    static CCSpriteBatchNode* batchNodeWithFile(const char* path); // autoreleased; null if unreadable
    static CCSpriteBatchNode* batchNodeWithTexture(CCTexture2D* texture);
    bool initWithTexture(CCTexture2D* texture);
    ~CCSpriteBatchNode() override;

    CCTexture2D* getTexture() const { return m_texture; }
    void setBlendFunc(const ccBlendFunc& blend) {
        m_blend = blend;
        ccMarkFrameDirty();
    }
    ccBlendFunc getBlendFunc() const { return m_blend; }
    // Marked batches write depth only where texels are not fully transparent (alpha test).
    void setIsUsingDepth(bool usesDepth) { m_usesDepth = usesDepth; }
    bool getIsUsingDepth() const { return m_usesDepth; }

    // Registers the sprite at index (clamped to the end); a sprite already registered moves there.
    void insertChild(CCSprite* sprite, unsigned index);
    void appendChild(CCSprite* sprite);
    void removeSpriteFromAtlas(CCSprite* sprite);
    const std::vector<CCSprite*>& getDescendants() const { return m_descendants; }
    int indexOfSprite(CCSprite* sprite) const; // -1 when not registered

    // Direct sprite children are registered in the atlas as well.
    using CCNode::addChild;
    void addChild(CCNode* child, int z, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void draw() override;

private:
    bool isShown(CCSprite* sprite) const;
    CCTexture2D* m_texture = nullptr;
    ccBlendFunc m_blend = kCCBlendFuncPremultiplied;
    bool m_usesDepth = false;
    std::vector<CCSprite*> m_descendants;
};

} // namespace cocos2d
