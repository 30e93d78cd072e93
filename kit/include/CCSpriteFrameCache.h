// Sprite frames by key. Keys are chosen by the caller (the engine uses sheet file + frame name).
// The cache holds one reference per frame.
#pragma once

#include <map>
#include <string>

namespace cocos2d {

class CCSpriteFrame;

class CCSpriteFrameCache {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static CCSpriteFrameCache* sharedSpriteFrameCacheIfExists();
    static void purgeSharedSpriteFrameCache();

    void addSpriteFrame(CCSpriteFrame* frame, const char* key); // replaces an older frame of that key
    CCSpriteFrame* spriteFrameByName(const char* key) const;    // null (quietly) when absent
    void removeSpriteFrameByName(const char* key);
    void removeUnusedSpriteFrames(); // drops frames only the cache still holds
    void removeSpriteFrames();
    unsigned frameCount() const { return static_cast<unsigned>(m_frames.size()); }

private:
    CCSpriteFrameCache() = default;
    ~CCSpriteFrameCache();
    std::map<std::string, CCSpriteFrame*> m_frames;
};

} // namespace cocos2d
