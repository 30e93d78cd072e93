#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QQuickItem;

// Where a Qt Quick Image or BorderImage shows its picture, computed as Qt Quick does: the fill mode
// (Stretch, PreserveAspectFit, PreserveAspectCrop, Tile, TileVertically, TileHorizontally, Pad), the
// horizontal and vertical alignment, mirror, and the picture's loaded size (sourceSize applied).
// Item coordinates are points with y down; source rectangles are picture pixels.
struct QuickImageLayout {
    QRectF target;      // where the picture is drawn, in item coordinates
    QRectF source;      // the part of the picture drawn there; beyond the picture when it repeats
    bool tiled = false; // the picture repeats (tile modes, border image): painted into one picture
    bool mirrored = false;
    bool mirroredVertically = false;
    bool smooth = true;

    // The layout of an Image (QQuickImage) showing a picture of pictureSize pixels.
    static QuickImageLayout ofImage(QQuickItem* image, const QSize& pictureSize);

    // The picture as Qt Quick loads it for item: the file at path, scaled to the item's implicit size
    // when sourceSize asked for another size. Null (and a log line) when it cannot be read.
    static QImage loadPicture(const QString& path, QQuickItem* item);
    // Whether the item shows its file at its natural size (so the shared texture of the file will do).
    static bool showsNaturalSize(const QString& path, QQuickItem* item);

    // The repeating layout painted at `scale` pixels per point over the item's box: ceil(width * scale)
    // x ceil(height * scale) premultiplied pixels.
    QImage paintTiled(const QImage& picture, const QSizeF& itemSize, double scale) const;
    // A BorderImage (nine patches with its border and tile modes) painted likewise.
    static QImage paintBorderImage(QQuickItem* borderImage, const QImage& picture, double scale);
};
