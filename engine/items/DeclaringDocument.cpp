/*
 * Resolves a relative URL by walking up the object's parents to the first QML context outside the
 * engine's library; empty and absolute URLs come back unchanged.
 */
#include "DeclaringDocument.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>

namespace DeclaringDocument {

namespace {
bool isEngineLibrary(const QUrl& documentUrl) {
    return documentUrl.scheme() == QLatin1String("qrc") &&
           documentUrl.path().startsWith(QLatin1String("/qml/Lumo/"));
}
} // namespace

QUrl resolvedUrl(const QObject* object, const QUrl& url) {
    if (url.isEmpty() || !url.isRelative())
        return url;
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
    // With library contexts only, the innermost one resolves the URL; with no context it stays
    // relative.
    return first ? first->resolvedUrl(url) : url;
}

} // namespace DeclaringDocument
