/*
 * Turns the URLs and path texts held by objects into paths in two stages: resolvedUrl() settles
 * which document a relative URL belongs to, then fromUrl() and fromText() strip schemes and
 * prefixes. Both forObject() overloads lead there, but the text one sends absolute and resource
 * paths straight to fromText(). No state is kept between calls.
 */
#include "SourcePath.h"

#include <QDir>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

namespace SourcePath {

namespace {

bool isEngineLibrary(const QUrl& documentUrl) {
    return documentUrl.scheme() == QLatin1String("qrc") &&
           documentUrl.path().startsWith(QLatin1String("/qml/Lumo/"));
}

} // namespace

QUrl resolvedUrl(const QObject* object, const QUrl& url) {
    if (url.isEmpty() || !url.isRelative())
        return url;
    // The innermost context is the fallback for a chain that lies wholly inside the engine's
    // library.
    QQmlContext* first = nullptr;
    for (const QObject* o = object; o; o = o->parent()) {
        QQmlContext* context = qmlContext(o);
        if (!context)
            continue;
        if (!first)
            first = context;
        if (!isEngineLibrary(context->baseUrl()))
            return context->resolvedUrl(url);
    }
    return first ? first->resolvedUrl(url) : url;
}

QString forObject(const QObject* object, const QUrl& url) {
    return fromUrl(resolvedUrl(object, url));
}

QString forObject(const QObject* object, const QString& urlText) {
    if (urlText.isEmpty())
        return QString();
    // A Windows drive letter or a resource path is no relative URL.
    if (urlText.startsWith(QLatin1String(":/")) || QDir::isAbsolutePath(urlText))
        return fromText(urlText);
    return forObject(object, QUrl(urlText));
}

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
    // toLocalFile() already decodes percent escapes, so these paths skip fromText(); decoding
    // twice would damage a file name that contains a literal "%25".
    if (url.isLocalFile())
        return url.toLocalFile();
    return fromText(url.toString());
}

} // namespace SourcePath
