#pragma once

#include <QRectF>
#include <QSizeF>

// Where a video picture is drawn inside its item, shared by both renderers (Qt Quick paints the item,
// the cocos renderer's video node manager places a sprite). Sizes and rectangles are pixels (points);
// target is in the item's coordinates (origin top-left), source in the picture's pixels (origin
// top-left).
struct VideoFrameLayout {
    // The fill modes of the Video item, with the same values.
    enum FillMode { PreserveAspectFit = 0, PreserveAspectCrop = 1, Stretch = 2, None = 3 };

    QRectF target;
    QRectF source;

    bool isEmpty() const { return target.isEmpty() || source.isEmpty(); }

    // PreserveAspectFit: the whole picture, scaled to fit and centred (bars beside or above it).
    // PreserveAspectCrop: the item filled, the picture scaled to cover it and centred, its overhang cut.
    // Stretch: the whole picture on the whole item.
    // None: the picture at its own size, centred, cut to the item.
    // An empty item or picture gives an empty layout; an unknown mode is taken as PreserveAspectFit.
    static VideoFrameLayout place(int fillMode, const QSizeF& itemSize, const QSizeF& pictureSize);
};
