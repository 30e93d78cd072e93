// File lookup: relative paths are resolved against the resource root (default: the directory of the
// running executable); absolute paths are used unchanged.
#pragma once

#include <string>

namespace cocos2d {

class CCFileUtils {
public:
    static void setResourceRoot(const std::string& directory); // empty restores the default
    static std::string resourceRoot();
    static std::string fullPathFromRelativePath(const char* path);
    // Turns a URL or resource string into a file path: "file:///a/b" -> "/a/b" (absolute on POSIX),
    // "file:a" -> "a", "qrc:/a", "qrc:///a" and ":/a" -> "a" (relative to the resource root);
    // percent escapes of file URLs are decoded; anything else is returned unchanged.
    static std::string pathFromUrlOrPath(const std::string& urlOrPath);
    static bool fileExists(const std::string& fullPath);
};

} // namespace cocos2d
