/*
 * Each fill mode is reduced to a pair of rectangles, one on the item and one on the picture, so a
 * renderer only has to map source onto target.
 */
#include "VideoFrameLayout.h"

#include <algorithm>

VideoFrameLayout VideoFrameLayout::place(int fillMode, const QSizeF& itemSize, const QSizeF& pictureSize) {
    VideoFrameLayout layout;
    // Also keeps the divisions below from meeting a zero size.
    if (itemSize.isEmpty() || pictureSize.isEmpty())
        return layout;
    const QRectF item(QPointF(0, 0), itemSize);
    const QRectF picture(QPointF(0, 0), pictureSize);
    auto centred = [](const QSizeF& size, const QRectF& within) {
        return QRectF(within.x() + (within.width() - size.width()) / 2,
                      within.y() + (within.height() - size.height()) / 2, size.width(), size.height());
    };
    switch (fillMode) {
    case Stretch:
        layout.target = item;
        layout.source = picture;
        break;
    case PreserveAspectCrop: {
        // Item 200x100, picture 100x100: the larger ratio, 2, makes source 100x50 at (0, 25).
        const double scale =
            std::max(itemSize.width() / pictureSize.width(), itemSize.height() / pictureSize.height());
        layout.target = item;
        layout.source = centred(itemSize / scale, picture);
        break;
    }
    case None: {
        // The picture's own size centred on the item, then both cut to what they share.
        const QRectF placed = centred(pictureSize, item);
        layout.target = placed.intersected(item);
        // Picture 100x100 on item 60x200: placed starts at (-20, 50), target is 60x100 at (0, 50),
        // source starts at (20, 0).
        layout.source = layout.target.translated(-placed.topLeft());
        break;
    }
    default: {
        // The smaller ratio keeps both sides inside the item.
        const double scale =
            std::min(itemSize.width() / pictureSize.width(), itemSize.height() / pictureSize.height());
        layout.target = centred(pictureSize * scale, item);
        layout.source = picture;
        break;
    }
    }
    return layout;
}
