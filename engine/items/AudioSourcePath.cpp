/*
 * Resolves an audio source to a path and tells the item what the change means, updating the stored
 * URL and path unless the result is Unchanged.
 */
#include "AudioSourcePath.h"

#include "SourcePath.h"

AudioSourcePath AudioSourcePath::fromUrl(const QObject* item, const QUrl& source) {
    const QUrl url = SourcePath::resolvedUrl(item, source);
    AudioSourcePath result;
    // A URL still relative here had no document to resolve it and is passed on as a relative path.
    if (url.isLocalFile() || url.scheme() == QLatin1String("qrc") || url.isRelative()) {
        result.path = SourcePath::fromUrl(url);
        result.playable = !result.path.isEmpty();
    } else {
        result.path = url.path();
    }
    return result;
}

AudioSourcePath::Change AudioSourcePath::take(const QObject* item, const QUrl& source, bool loaded,
                                              QUrl& storedSource, QString& storedPath) {
    if (source.isEmpty()) {
        if (storedSource.isEmpty())
            return Unchanged;
        storedSource = source;
        storedPath.clear();
        return Cleared;
    }
    const AudioSourcePath file = fromUrl(item, source);
    // Paths are compared rather than URLs, so another spelling of the loaded file does not reload
    // it.
    if (file.playable && loaded && file.path == storedPath)
        return Unchanged;
    storedSource = source;
    storedPath = file.path;
    return file.playable ? Playable : Unplayable;
}
