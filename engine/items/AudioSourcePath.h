#pragma once

#include <QString>
#include <QUrl>

class QObject;

// The local file an audio item's source URL names, shared by SoundEffect and Audio: relative URLs
// are resolved against the declaring document, file URLs give their path, resource URLs the file of
// the same path below the asset folder (where the game's sounds lie on disk).
struct AudioSourcePath {
    QString path; // the file path for the audio engine; for an unplayable URL the URL's path
    bool playable = false;

    static AudioSourcePath fromUrl(const QObject* item, const QUrl& source);

    // What a new source means for an audio item.
    enum Change {
        Unchanged,  // the same file again while it is loaded (or loading), or empty again: nothing to do
        Cleared,    // an empty source: the stored source and path are cleared
        Unplayable, // a URL the engine cannot play (not a file): source and URL path stored
        Playable    // another file: source and path stored, to be loaded
    };
    // Takes source into the item's stored source and path; loaded tells whether the stored path is
    // loaded (status Ready or Loading).
    static Change take(const QObject* item, const QUrl& source, bool loaded, QUrl& storedSource,
                       QString& storedPath);
};
