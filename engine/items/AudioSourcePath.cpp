#include "AudioSourcePath.h"

#include "SourcePath.h"

AudioSourcePath AudioSourcePath::fromUrl(const QObject* item, const QUrl& source) {
    const QUrl url = SourcePath::resolvedUrl(item, source);
    AudioSourcePath result;
    if (url.isLocalFile() || url.scheme() == QLatin1String("qrc") || url.isRelative()) {
        result.path = SourcePath::fromUrl(url);
        result.playable = !result.path.isEmpty();
    } else {
        result.path = url.path();
    }
    return result;
}
