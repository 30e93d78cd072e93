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
};
