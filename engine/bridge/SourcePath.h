#pragma once

#include <QString>

class QObject;
class QUrl;

// The one place where the URLs QML objects hold (image and sprite sheet sources, font files, sounds,
// particle files) become what the kit and the engine open. Every reader of a source-like property
// goes through forObject() (or resolvedUrl() when it needs the URL itself).
//
// Relative URLs are meant relative to the QML document that wrote them, as Qt Quick reads them: an
// Image { source: "logo.png" } inside sub/Logo.qml names sub/logo.png. The document is the object's
// QML context. An object that is the inner part of one of the engine's own library components (the
// effect inside Sound, say) gets its source through an alias from the document that uses the
// component, so the URL is resolved against the nearest object up its parent chain whose document is
// not part of the engine's library. Objects made from C++ keep the URL as it is.
//
// Paths: local files become absolute paths ("file:///home/u/a.png" -> "/home/u/a.png"), resource
// URLs become paths relative to the kit's resource root ("qrc:/qml/img/a.png" -> "qml/img/a.png"),
// relative URLs that no document resolves stay relative. An empty URL gives an empty path.
namespace SourcePath {

QUrl resolvedUrl(const QObject* object, const QUrl& url);
// The path the kit opens for object's url (resolved as above).
QString forObject(const QObject* object, const QUrl& url);
// The same for a URL held as text (a font family that names a font file).
QString forObject(const QObject* object, const QString& urlText);

// Path of an already absolute (or deliberately relative) URL.
QString fromUrl(const QUrl& url);
QString fromText(const QString& urlText);

} // namespace SourcePath
