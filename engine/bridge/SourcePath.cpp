#include "SourcePath.h"

#include <QUrl>

namespace SourcePath {

QString fromText(const QString& urlText) {
    QString path = urlText;
    if (path.startsWith(QLatin1String("qrc")))
        path.remove(0, 3);
    if (path.startsWith(QLatin1String("file://"))) {
        // Keep the slash that starts an absolute path; on Windows "file:///C:/x" names a drive.
        path.remove(0, 7);
#ifdef Q_OS_WIN
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
#endif
    } else if (path.startsWith(QLatin1String("file:"))) {
        path.remove(0, 5);
    }
    while (path.startsWith(QLatin1String(":/")))
        path.remove(0, 2);
    // "qrc:///qml/a.png" and "qrc:/qml/a.png" name the same resource.
    if (urlText.startsWith(QLatin1String("qrc"))) {
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
    }
    return QUrl::fromPercentEncoding(path.toUtf8());
}

QString fromUrl(const QUrl& url) {
    if (url.isEmpty())
        return QString();
    if (url.isLocalFile())
        return url.toLocalFile();
    return fromText(url.toString());
}

} // namespace SourcePath
