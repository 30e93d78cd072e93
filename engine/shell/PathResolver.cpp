/*
 * Looks for a path on disk and in the embedded resources, with one process-wide base directory for
 * relative disk paths.
 */
#include "PathResolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// A static inside the function is built on first use, so callers need not care about static
// initialisation order.
QString& baseDirectoryOverride() {
    static QString directory;
    return directory;
}
} // namespace

void PathResolver::setBaseDirectory(const QString& directory) {
    baseDirectoryOverride() = directory;
}

QString PathResolver::baseDirectory() {
    if (!baseDirectoryOverride().isEmpty())
        return baseDirectoryOverride();
    // applicationDirPath() needs an application object.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString PathResolver::onDisk(const QString& path) {
    if (path.startsWith(QLatin1String(":/")) || QDir::isAbsolutePath(path))
        return path;
    return QDir(baseDirectory()).filePath(path);
}

QString PathResolver::resolve(const QString& path) {
    if (path.isEmpty())
        return QString();
    if (QFileInfo::exists(onDisk(path)))
        return onDisk(path);
    // The other place is tried: ":/qml/main.qml" becomes "qml/main.qml" under the base directory,
    // and "qml/main.qml" becomes ":/qml/main.qml".
    QString candidate;
    if (path.startsWith(QLatin1String(":/")))
        candidate = onDisk(path.mid(2));
    else
        candidate = QLatin1String(":/") + path;
    return QFileInfo::exists(candidate) ? candidate : QString();
}
