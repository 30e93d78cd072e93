#pragma once

#include <QString>

class QUrl;

// Turns the URLs QML items hold (image sources, font files) into the paths the kit's file lookup
// takes: local files become absolute paths ("file:///home/u/a.png" -> "/home/u/a.png"), resource
// URLs become paths relative to the kit's resource root ("qrc:/qml/img/a.png" -> "qml/img/a.png"),
// relative URLs stay relative. An empty URL gives an empty path.
namespace SourcePath {

QString fromUrl(const QUrl& url);
QString fromText(const QString& urlText);

} // namespace SourcePath
