/*
 * Keeps one texture per resolved file path and hands the same object to everyone who asks for that
 * path. A miss decodes the file, or takes a picture the caller has decoded, and uploads it,
 * preferably onto an atlas page. The map owns one reference to each texture; returned pointers are
 * borrowed, so a caller that wants to outlive a removal must retain.
 */
#include "CCTextureCache.h"

#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCImageAtlas.h"
#include "CCTexture2D.h"

#include <QtCore/QDebug>

namespace cocos2d {

namespace {
CCTextureCache* s_cache = nullptr;
}

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!s_cache) {
        s_cache = new CCTextureCache();
    }
    return s_cache;
}

// Never creates the cache, so the result may be null.
CCTextureCache* CCTextureCache::sharedTextureCacheIfExists() {
    return s_cache;
}

// The cache goes first, so its references to textures are released before the atlas pages are
// purged. A later sharedTextureCache call starts an empty one.
void CCTextureCache::purgeSharedTextureCache() {
    delete s_cache;
    s_cache = nullptr;
    CCImageAtlas::shared().purge();
}

CCTextureCache::~CCTextureCache() {
    removeAllTextures();
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
    return addImageDecodedOrFromFile(path, nullptr);
}

CCTexture2D* CCTextureCache::addImage(const char* path, const CCImage& decoded) {
    return addImageDecodedOrFromFile(path, &decoded);
}

// Common path of both addImage forms; decoded is null when the file is to be read. Returns null on
// failure and stores nothing then, so the next call tries again.
CCTexture2D* CCTextureCache::addImageDecodedOrFromFile(const char* path, const CCImage* decoded) {
    if (!path || !*path) {
        qWarning("CCTextureCache: WARNING: addImage called without a path");
        return nullptr;
    }
    // The full path is the key, so different spellings that resolve to the same path share a
    // texture.
    const std::string key = CCFileUtils::fullPathFromRelativePath(path);
    auto it = m_textures.find(key);
    // A hit wins over a supplied picture: decoded is ignored when the path is already cached.
    if (it != m_textures.end()) {
        return it->second;
    }
    if (decoded) {
        if (decoded->image().isNull()) {
            qWarning("CCTextureCache: WARNING: no decoded picture for \"%s\"", key.c_str());
            return nullptr;
        }
        return upload(key, *decoded);
    }
    CCImage image;
    if (!image.initWithImageFile(key)) {
        return nullptr; // CCImage logged the reason
    }
    return upload(key, image);
}

CCTexture2D* CCTextureCache::upload(const std::string& key, const CCImage& image) {
    // The reference from new passes to the map on success and is released on failure.
    CCTexture2D* texture = new CCTexture2D();
    // Small pictures share atlas pages, so that sprites of different pictures batch.
    if (!texture->initWithImageInAtlas(image)) {
        qWarning("CCTextureCache: WARNING: cannot create a texture for \"%s\"", key.c_str());
        texture->release();
        return nullptr;
    }
    m_textures.emplace(key, texture);
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* path) const {
    if (!path) {
        return nullptr;
    }
    auto it = m_textures.find(CCFileUtils::fullPathFromRelativePath(path));
    return it == m_textures.end() ? nullptr : it->second;
}

// Looks the texture up by pointer, in linear time. One that is not cached is left alone and not
// released.
void CCTextureCache::removeTexture(CCTexture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            m_textures.erase(it);
            texture->release();
            return;
        }
    }
}

void CCTextureCache::removeTextureForKey(const char* path) {
    if (CCTexture2D* texture = textureForKey(path)) {
        removeTexture(texture);
    }
}

void CCTextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the texture.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void CCTextureCache::removeAllTextures() {
    std::map<std::string, CCTexture2D*> textures;
    // The member map is empty before the first release, so nothing reached from a release can find
    // a texture that is going away.
    textures.swap(m_textures);
    for (auto& entry : textures) {
        entry.second->release();
    }
}

} // namespace cocos2d
