/*
 * Turns resource names into file system paths. Relative paths are joined to the resource root,
 * which is the configured directory or, while that is empty, the directory of the executable.
 * pathFromUrlOrPath only strips URL forms and leaves the result relative where it was, so such a
 * result still has to go through fullPathFromRelativePath.
 */
#include "CCFileUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <SDL.h>

namespace cocos2d {

namespace {
std::string& configuredRoot() {
    static std::string root;
    return root;
}

std::string executableDirectory() {
    // Worked out once, at the first call: a null or empty SDL base path falls back to the working
    // directory of that moment, and later changes of directory have no effect.
    static std::string dir = [] {
        std::string result;
        if (char* base = SDL_GetBasePath()) {
            result = base;
            SDL_free(base);
        }
        if (result.empty()) {
            result = QDir::currentPath().toStdString();
        }
        return QDir::cleanPath(QString::fromStdString(result)).toStdString();
    }();
    return dir;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
} // namespace

void CCFileUtils::setResourceRoot(const std::string& directory) {
    configuredRoot() =
        directory.empty() ? std::string() : QDir::cleanPath(QString::fromStdString(directory)).toStdString();
}

std::string CCFileUtils::resourceRoot() {
    return configuredRoot().empty() ? executableDirectory() : configuredRoot();
}

std::string CCFileUtils::fullPathFromRelativePath(const char* path) {
    if (!path || !*path) {
        return std::string();
    }
    const QString p = QString::fromUtf8(path);
    // Absolute paths bypass the root. With root "/opt/game", "img/../a.png" becomes
    // "/opt/game/a.png".
    if (QDir::isAbsolutePath(p)) {
        return QDir::cleanPath(p).toStdString();
    }
    return QDir::cleanPath(QString::fromStdString(resourceRoot()) + QLatin1Char('/') + p).toStdString();
}

std::string CCFileUtils::pathFromUrlOrPath(const std::string& urlOrPath) {
    std::string s = urlOrPath;
    if (startsWith(s, "file:")) {
        const QUrl url(QString::fromStdString(s));
        if (startsWith(s, "file://")) {
            return url.toLocalFile().toStdString(); // keeps the leading '/' of absolute POSIX paths
        }
        // "file:relative/path": no authority, the rest is a relative path.
        return QUrl::fromPercentEncoding(QByteArray::fromStdString(s.substr(5))).toStdString();
    }
    if (startsWith(s, "qrc:")) {
        s = s.substr(4);
        while (startsWith(s, "/")) {
            s = s.substr(1);
        }
        return s;
    }
    if (startsWith(s, ":/")) {
        s = s.substr(2);
        while (startsWith(s, "/")) {
            s = s.substr(1);
        }
        return s;
    }
    return s;
}

bool CCFileUtils::fileExists(const std::string& fullPath) {
    // A directory of that name gives false.
    return QFileInfo(QString::fromStdString(fullPath)).isFile();
}

} // namespace cocos2d
