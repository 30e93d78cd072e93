// Textures by normalised full path. The first load of a path decides its pixel format; later requests
// get the same texture. The cache holds one reference per texture.
#pragma once

#include <map>
#include <string>

namespace cocos2d {

class CCImage;
class CCTexture2D;

class CCTextureCache {
public:
    static CCTextureCache* sharedTextureCache();
    static CCTextureCache* sharedTextureCacheIfExists();
    static void purgeSharedTextureCache(); // releases every texture and frees the cache

    // Null plus one log line for missing or undecodable files. Relative paths use CCFileUtils.
    CCTexture2D* addImage(const char* path);
    // The texture of path made from decoded, a picture of that file decoded already (on another thread,
    // say), when the cache has none; else the cached texture, decoded being unused. Null plus one log
    // line when decoded is empty or cannot be uploaded. Uploads on the calling (GL) thread.
    CCTexture2D* addImage(const char* path, const CCImage& decoded);
    CCTexture2D* textureForKey(const char* path) const;
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* path);
    void removeUnusedTextures(); // drops textures only the cache still holds
    void removeAllTextures();
    unsigned textureCount() const { return static_cast<unsigned>(m_textures.size()); }

private:
    CCTextureCache() = default;
    // Both addImage forms: the cached texture of path, else decoded (or the file when null) uploaded.
    CCTexture2D* addImageDecodedOrFromFile(const char* path, const CCImage* decoded);
    CCTexture2D* upload(const std::string& key, const CCImage& image);
    ~CCTextureCache();
    std::map<std::string, CCTexture2D*> m_textures;
};

} // namespace cocos2d
