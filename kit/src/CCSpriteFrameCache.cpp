/*
 * Maps names to retained sprite frames in one shared cache, created on first use and deleted by
 * the purge call. Lookups return borrowed pointers, so a caller that keeps a frame beyond its
 * removal must retain it.
 */
#include "CCSpriteFrameCache.h"

#include "CCSpriteFrame.h"

namespace cocos2d {

namespace {
CCSpriteFrameCache* s_frameCache = nullptr;
}

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    if (!s_frameCache) {
        s_frameCache = new CCSpriteFrameCache();
    }
    return s_frameCache;
}

// Returns null instead of creating the cache.
CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCacheIfExists() {
    return s_frameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
    delete s_frameCache;
    s_frameCache = nullptr;
}

CCSpriteFrameCache::~CCSpriteFrameCache() {
    removeSpriteFrames();
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* key) {
    if (!frame || !key) {
        return;
    }
    // Comes first so that adding a frame again under its own key cannot free it when the old entry
    // is released.
    frame->retain();
    auto it = m_frames.find(key);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames.emplace(key, frame);
    }
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* key) const {
    if (!key) {
        return nullptr;
    }
    auto it = m_frames.find(key);
    return it == m_frames.end() ? nullptr : it->second;
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* key) {
    if (!key) {
        return;
    }
    auto it = m_frames.find(key);
    if (it != m_frames.end()) {
        CCSpriteFrame* frame = it->second;
        m_frames.erase(it);
        frame->release();
    }
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 means that only this map entry holds the frame. One stored under two names
        // counts 2 and stays.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

void CCSpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, CCSpriteFrame*> frames;
    // The map is emptied before the releases, so a destructor that looks up a name finds no
    // released frame.
    frames.swap(m_frames);
    for (auto& entry : frames) {
        entry.second->release();
    }
}

} // namespace cocos2d
