#pragma once

#include <QObject>

// Base of the objects that choose resolution variants of files (ContentScaleFileChooser). The
// application emits contentScaleFactorBecameValid() once on every instance below the game window when
// the window has its final size and the content scale is known. Owned by its QML parent.
class ContentScaleFactorObject : public QObject {
    Q_OBJECT
public:
    explicit ContentScaleFactorObject(QObject* parent = nullptr);

signals:
    void contentScaleFactorBecameValid();
};
