#pragma once

#include <QString>

// Resolves the engine's relative file names (main file, import paths, fonts) to a file or folder
// that exists, or to an empty string.
//
// Rule: a path that exists as given is used; otherwise a path beginning with ":/" is tried on disk
// without that prefix; otherwise ":/" is put in front and the embedded resources are tried.
// Relative disk paths are taken against the base directory - the executable's directory unless a
// caller set another one - never against the current working directory, so that files planted
// where the game happens to be started cannot replace the game's own code or configuration.
class PathResolver {
public:
    static QString resolve(const QString& path);

    // The folder relative disk paths are resolved against. Empty restores the executable's folder.
    static void setBaseDirectory(const QString& directory);
    static QString baseDirectory();

    // The disk location a relative path stands for (no existence check). Absolute and resource
    // paths are returned unchanged.
    static QString onDisk(const QString& path);
};
