// Textures by normalised full path. The first load of a path decides its pixel format; later requests
// get the same texture. The cache holds one reference per texture.
#pragma once

#include <map>
#include <string>

namespace cocos2d {

class CCTexture2D;

class CCTextureCache {
public:
    static CCTextureCache* sharedTextureCache();
    static CCTextureCache* sharedTextureCacheIfExists();
    static void purgeSharedTextureCache(); // releases every texture and frees the cache

    // Null plus one log line for missing or undecodable files. Relative paths use CCFileUtils.
    CCTexture2D* addImage(const char* path);
    CCTexture2D* textureForKey(const char* path) const;
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* path);
    void removeUnusedTextures(); // drops textures only the cache still holds
    void removeAllTextures();
    unsigned textureCount() const { return static_cast<unsigned>(m_textures.size()); }

private:
    CCTextureCache() = default;
    ~CCTextureCache();
    std::map<std::string, CCTexture2D*> m_textures;
};

} // namespace cocos2d
