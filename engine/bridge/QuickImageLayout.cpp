/*
 * Works out which part of a picture an image item shows and where, and paints repeating and
 * bordered pictures into an image of the item's size. ofImage() turns fill mode and alignment into
 * a target and a source rectangle; for tile modes the source is a window onto an endless pattern,
 * which paintTiled() draws with a brush. paintBorderImage() needs no layout and reads the item's
 * properties itself. loadPicture() supplies pictures at the size the item asked for.
 */
#include "QuickImageLayout.h"

#include <cocos2d.h>

#include <QImageReader>
#include <QPainter>
#include <QQuickItem>
#include <QtDebug>
#include <qdrawutil.h>

#include <cmath>

namespace {

// Values of the Image item's enumerations.
enum FillMode { Stretch, PreserveAspectFit, PreserveAspectCrop, Tile, TileVertically, TileHorizontally, Pad };

int integer(const QQuickItem* item, const char* name, int fallback) {
    // A property the item lacks converts with ok false and gives the fallback, not 0.
    bool ok = false;
    const int value = item->property(name).toInt(&ok);
    return ok ? value : fallback;
}

QImage blankImage(const QSizeF& itemSize, double scale) {
    // The small deduction absorbs rounding noise: 110 * 1.1 is slightly above 121 in floating
    // point and would otherwise give 122 pixels.
    const int w = int(std::ceil(itemSize.width() * scale - 1e-6));
    const int h = int(std::ceil(itemSize.height() * scale - 1e-6));
    if (w <= 0 || h <= 0)
        return QImage();
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QuickImageLayout QuickImageLayout::ofImage(QQuickItem* image, const QSize& pictureSize) {
    QuickImageLayout layout;
    layout.mirrored = image->property("mirror").toBool();
    layout.mirroredVertically = image->property("mirrorVertically").toBool();
    layout.smooth = image->smooth();
    const double w = image->width(), h = image->height();
    const double pw = pictureSize.width(), ph = pictureSize.height();
    // The rectangles stay empty, which paintTiled() takes as nothing to draw.
    if (pw <= 0 || ph <= 0)
        return layout;
    const int mode = integer(image, "fillMode", Stretch);
    const int hAlign = integer(image, "horizontalAlignment", Qt::AlignHCenter);
    const int vAlign = integer(image, "verticalAlignment", Qt::AlignVCenter);

    double paintedWidth = pw, paintedHeight = ph;
    if (mode == PreserveAspectFit) {
        const double scale = std::min(w / pw, h / ph);
        // The axis that limits the scale takes the item's size exactly, free of rounding. A 200 x
        // 100 picture in a 100 x 100 item is painted 100 x 50, and centring puts it at y 25.
        paintedWidth = w / pw <= h / ph ? w : pw * scale;
        paintedHeight = w / pw <= h / ph ? ph * scale : h;
    }
    // Outside PreserveAspectFit the painted size is the picture's own, so an offset is negative
    // when the picture is larger than the item: 300 pixels centred in 100 give -100.
    double xOffset = 0, yOffset = 0;
    if (hAlign & Qt::AlignHCenter)
        xOffset = (w - paintedWidth) / 2;
    else if (hAlign & Qt::AlignRight)
        xOffset = std::ceil(w - paintedWidth);
    if (vAlign & Qt::AlignVCenter)
        yOffset = (h - paintedHeight) / 2;
    else if (vAlign & Qt::AlignBottom)
        yOffset = std::ceil(h - paintedHeight);

    switch (mode) {
    case PreserveAspectFit:
        layout.target = QRectF(xOffset, yOffset, paintedWidth, paintedHeight);
        layout.source = QRectF(0, 0, pw, ph);
        break;
    case PreserveAspectCrop: {
        layout.target = QRectF(0, 0, w, h);
        const double wScale = w / pw, hScale = h / ph;
        if (wScale > hScale) {
            // The width fills the item and the height is cut to whole pixels. For a 100 x 100
            // picture in a 200 x 100 item, 50 rows are shown, starting at row 25 when centred.
            const int shown = int(hScale / wScale * ph);
            double y = 0;
            if (vAlign & Qt::AlignVCenter)
                y = std::ceil((ph - shown) / 2);
            else if (vAlign & Qt::AlignBottom)
                y = std::ceil(ph - shown);
            layout.source = QRectF(0, y, pw, shown);
        } else {
            // The same cut across the width; with equal scales the whole picture is shown.
            const int shown = int(wScale / hScale * pw);
            double x = 0;
            if (hAlign & Qt::AlignHCenter)
                x = std::ceil((pw - shown) / 2);
            else if (hAlign & Qt::AlignRight)
                x = std::ceil(pw - shown);
            layout.source = QRectF(x, 0, shown, ph);
        }
        break;
    }
    case Tile:
        layout.target = QRectF(0, 0, w, h);
        // A negative source corner shifts the pattern: 100 pixel tiles centred in 250 points have
        // xOffset 75 and source x -75, so one tile starts at 75 and the others repeat on both
        // sides.
        layout.source = QRectF(-xOffset, -yOffset, w, h);
        layout.tiled = true;
        break;
    case TileHorizontally:
        layout.target = QRectF(0, 0, w, h);
        // The source is one picture high and the target as high as the item, so the picture
        // stretches vertically and the vertical alignment has no effect.
        layout.source = QRectF(-xOffset, 0, w, ph);
        layout.tiled = true;
        break;
    case TileVertically:
        layout.target = QRectF(0, 0, w, h);
        layout.source = QRectF(0, -yOffset, pw, h);
        layout.tiled = true;
        break;
    case Pad: {
        const double shownW = std::min(pw, w), shownH = std::min(ph, h);
        // Only an axis where the picture is too large is cut. 300 pixels centred in 100 show from
        // pixel 100 at target 0; 60 pixels show whole at target 20.
        const double x = pw > w ? -xOffset : 0, y = ph > h ? -yOffset : 0;
        layout.target = QRectF(x + xOffset, y + yOffset, shownW, shownH);
        layout.source = QRectF(x, y, shownW, shownH);
        break;
    }
    default:
        layout.target = QRectF(0, 0, w, h);
        layout.source = QRectF(0, 0, pw, ph);
        break;
    }
    return layout;
}

QImage QuickImageLayout::loadPicture(const QString& path, QQuickItem* item) {
    QImageReader reader(
        QString::fromStdString(cocos2d::CCFileUtils::fullPathFromRelativePath(path.toUtf8())));
    const QSize natural = reader.size();
    const QSize loaded(int(item->implicitWidth()), int(item->implicitHeight()));
    // The scaled size must be set before read(). A format that does not report its size is read as
    // it is.
    if (loaded.isValid() && !loaded.isEmpty() && natural.isValid() && loaded != natural)
        reader.setScaledSize(loaded);
    const QImage picture = reader.read();
    if (picture.isNull())
        qWarning() << "WARNING: CCSpriteManager: cannot load image" << path << ":" << reader.errorString();
    return picture;
}

// True in exactly the cases where loadPicture() sets no scaled size, an unreadable file included;
// the two conditions must stay in step.
bool QuickImageLayout::showsNaturalSize(const QString& path, QQuickItem* item) {
    const QSize natural =
        QImageReader(QString::fromStdString(cocos2d::CCFileUtils::fullPathFromRelativePath(path.toUtf8())))
            .size();
    const QSize loaded(int(item->implicitWidth()), int(item->implicitHeight()));
    return !natural.isValid() || loaded.isEmpty() || loaded == natural;
}

QImage QuickImageLayout::paintTiled(const QImage& picture, const QSizeF& itemSize, double scale) const {
    QImage image = blankImage(itemSize, scale);
    // Without a picture the result is still a transparent image of full size; it is null only for
    // an empty box.
    if (image.isNull() || picture.isNull() || source.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.scale(scale, scale);
    if (mirrored || mirroredVertically) {
        // Flips about the item's box: in a width of 100, x 10 lands on 90. The translation comes
        // first because the painter applies the later scale to coordinates before it.
        painter.translate(mirrored ? itemSize.width() : 0, mirroredVertically ? itemSize.height() : 0);
        painter.scale(mirrored ? -1 : 1, mirroredVertically ? -1 : 1);
    }
    // The picture repeats from the source rectangle's corner; along an axis the source spans exactly
    // the picture, it is stretched to the target instead.
    // The tiles start on a whole pixel, as Qt Quick draws them.
    const QPointF from(std::ceil(source.x()), std::ceil(source.y()));
    QBrush brush(picture);
    QTransform transform;
    // These steps act on the picture in reverse order: its start moves to the origin, is scaled
    // from source to target size, then moves to the target's corner. A source x of -75.5 is
    // rounded to -75, so a tile starts at 75.
    transform.translate(target.x(), target.y());
    transform.scale(target.width() / source.width(), target.height() / source.height());
    transform.translate(-from.x(), -from.y());
    brush.setTransform(transform);
    painter.fillRect(target, brush);
    return image;
}

QImage QuickImageLayout::paintBorderImage(QQuickItem* item, const QImage& picture, double scale) {
    QImage image = blankImage(item->size(), scale);
    if (image.isNull() || picture.isNull())
        return image;
    // Without a border object all margins are 0 and the whole picture is the centre patch.
    QObject* border = item->property("border").value<QObject*>();
    const QMargins margins =
        border ? QMargins(border->property("left").toInt(), border->property("top").toInt(),
                          border->property("right").toInt(), border->property("bottom").toInt())
               : QMargins();
    // Any other mode stretches, as does a missing property, which reads as 0.
    auto rule = [](int mode) {
        switch (mode) {
        case 1:
            return Qt::RepeatTile;
        case 2:
            return Qt::RoundTile;
        default:
            return Qt::StretchTile;
        }
    };
    const QTileRules rules(rule(item->property("horizontalTileMode").toInt()),
                           rule(item->property("verticalTileMode").toInt()));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, item->smooth());
    painter.scale(scale, scale);
    if (item->property("mirror").toBool()) {
        painter.translate(item->width(), 0);
        painter.scale(-1, 1);
    }
    const QPixmap pixmap = QPixmap::fromImage(picture);
    // The same margins serve target and picture, so a 10 pixel border covers 10 points, or 20
    // image pixels at scale 2. The target is rounded to whole points.
    qDrawBorderPixmap(&painter, QRect(0, 0, int(std::round(item->width())), int(std::round(item->height()))),
                      margins, pixmap, pixmap.rect(), margins, rules);
    return image;
}
