#pragma once

#include <QUrl>

class QObject;

// Relative source URLs (sounds, particle textures and settings files) are meant relative to the QML
// document that wrote them. An object that is the inner part of one of the engine's library components
// (the effect inside Sound, for example) gets its source through an alias from the document that uses
// the component, so the URL is resolved against the nearest object up its parent chain whose document
// is not part of the engine's library; objects made from C++ keep the URL as it is.
namespace DeclaringDocument {

QUrl resolvedUrl(const QObject* object, const QUrl& url);

} // namespace DeclaringDocument
