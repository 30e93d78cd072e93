#pragma once

#include "VisualItemPropertyObserver.h"

#include <QStringList>
#include <QUrl>
#include <QVariantList>

// Base of the QML SpriteSequence: an item observer whose SpriteItem children are its animations.
// With "ignoreWidthAndHeightChangedSignals" true at completion (fast resizing mode), a size change
// scales the sequence's node straight to the new width and height instead of the usual handling.
class SpriteImageItem : public VisualItemPropertyObserver {
    Q_OBJECT
public:
    explicit SpriteImageItem(QQuickItem* parent = nullptr) : VisualItemPropertyObserver(parent) {}

    Q_INVOKABLE bool isObjectASprite(QObject* object) const;

    // For the QML renderer, which has no sprite node manager: the image of the JSON sheet jsonUrl
    // (empty when the sheet cannot be used), and the named frames of it as maps with x, y, w, h (upright
    // size), rotated, ox, oy (trim offset, y up), sw, sh (untrimmed size), in sheet pixels. Each sheet is
    // read once per program run; absent frame names log one line each and give all-zero frames.
    Q_INVOKABLE QUrl sheetImage(const QUrl& jsonUrl) const;
    Q_INVOKABLE QVariantList sheetFrames(const QUrl& jsonUrl, const QStringList& names) const;

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool m_fastResizing = false;
};
