#include "QuickRectanglePainter.h"

#include <QJSValue>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlListReference>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

using QuickRectanglePainter::borderOf;
using QuickRectanglePainter::gradientOf;

namespace {

double borderWidth(QQuickItem* rectangle) {
    QObject* border = borderOf(rectangle);
    if (!border || !border->property("color").value<QColor>().alpha())
        return 0;
    // A pixel-aligned border narrower than half a pixel is not drawn; a wider one is drawn as wide as
    // it is, a fraction included.
    const double width = std::max(0.0, border->property("width").toDouble());
    if (border->property("pixelAligned").toBool() && std::round(width) < 1)
        return 0;
    return width;
}

// The fill: the gradient's stops along its orientation, or the plain colour.
QBrush fillOf(QQuickItem* rectangle, const QRectF& area) {
    QObject* gradient = gradientOf(rectangle);
    if (!gradient)
        return rectangle->property("color").value<QColor>();
    const bool horizontal = gradient->property("orientation").toInt() == Qt::Horizontal;
    QLinearGradient linear(area.topLeft(), horizontal ? area.topRight() : area.bottomLeft());
    QQmlListReference stops(gradient, "stops");
    for (qsizetype i = 0; i < stops.count(); ++i) {
        QObject* stop = stops.at(i);
        linear.setColorAt(std::clamp(stop->property("position").toDouble(), 0.0, 1.0),
                          stop->property("color").value<QColor>());
    }
    return linear;
}

// What a rectangle shows, in item units: its box rounded outward to whole units, a radius of whole
// units at most half its shorter side, a border of borderWidth inside its edges.
struct Look {
    QRect box;
    QColor color;
    QBrush fill;
    bool gradient = false;
    double borderWidth = 0;
    QColor borderColor;
    int radius = 0;
};

// The four corners of a rounded rectangle: a circle of 2 * radius units, antialiased whatever the
// rectangle's antialiasing, in the border's colour with the fill's colour inside; a gradient's corner
// is cleared inside instead, the gradient is filled over it.
QImage cornerImage(const Look& look) {
    const int size = 2 * look.radius;
    QImage corners(size, size, QImage::Format_ARGB32_Premultiplied);
    corners.fill(Qt::transparent);
    QPainter painter(&corners);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(Qt::NoPen);
    if (look.borderWidth > 0) {
        painter.setBrush(look.borderColor);
        painter.drawRoundedRect(QRectF(0, 0, size, size), look.radius, look.radius);
    }
    if (look.radius > look.borderWidth) {
        painter.setBrush(look.gradient ? QBrush(Qt::transparent) : look.fill);
        const double bw = look.borderWidth;
        painter.drawRoundedRect(QRectF(0, 0, size, size).adjusted(bw, bw, -bw, -bw), look.radius,
                                look.radius);
    }
    return corners;
}

void fill(QPainter* painter, const QRectF& area, const QBrush& brush) {
    if (area.isValid())
        painter->fillRect(area, brush);
}

// Copies source of image onto target. Unscaled, the copy lands on whole pixels: target's corner
// rounded half up (on the device, where the painter's translation is a fraction of a pixel).
void copy(QPainter* painter, const QRectF& target, const QImage& image, const QRectF& source) {
    const QTransform& transform = painter->transform();
    if (transform.type() > QTransform::TxTranslate) {
        painter->drawImage(target, image, source);
        return;
    }
    const QPointF corner = transform.map(target.topLeft());
    painter->save();
    painter->resetTransform();
    painter->drawImage(QPointF(std::floor(corner.x() + 0.5), std::floor(corner.y() + 0.5)), image, source);
    painter->restore();
}

// Border and fill as whole rectangles without antialiasing, corners copied from cornerImage().
void paintLook(QPainter* painter, const Look& look) {
    const QRectF box(look.box);
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    const double r = look.radius;
    if (look.borderWidth > 0) {
        // No wider than half the box.
        const double bw = std::min(look.borderWidth, w * 0.5), bh = std::min(look.borderWidth, h * 0.5);
        const QColor& c = look.borderColor;
        if (bw > r) {
            fill(painter, QRectF(QPointF(x + r, y), QPointF(x + w - r, y + r)), c);
            fill(painter, QRectF(QPointF(x + bw, y + r), QPointF(x + w - bw, y + bh)), c);
            fill(painter, QRectF(QPointF(x + r, y + h - r), QPointF(x + w - r, y + h)), c);
            fill(painter, QRectF(QPointF(x + bw, y + h - bh), QPointF(x + w - bw, y + h - r)), c);
        } else {
            fill(painter, QRectF(QPointF(x + r, y), QPointF(x + w - r, y + bh)), c);
            fill(painter, QRectF(QPointF(x + r, y + h - bh), QPointF(x + w - r, y + h)), c);
        }
        fill(painter, QRectF(QPointF(x, y + r), QPointF(x + bw, y + h - r)), c);
        fill(painter, QRectF(QPointF(x + w - bw, y + r), QPointF(x + w, y + h - r)), c);
    }
    if (look.radius > 0) {
        const QImage corners = cornerImage(look);
        if (2 * r >= w && 2 * r >= h) {
            copy(painter, box, corners, corners.rect());
        } else {
            copy(painter, QRectF(x, y, r, r), corners, QRectF(0, 0, r, r));
            copy(painter, QRectF(x + w - r, y, r, r), corners, QRectF(r, 0, r, r));
            copy(painter, QRectF(x, y + h - r, r, r), corners, QRectF(0, r, r, r));
            copy(painter, QRectF(x + w - r, y + h - r, r, r), corners, QRectF(r, r, r, r));
        }
    }
    const double bw = look.borderWidth;
    QRectF inner = box.adjusted(bw, bw, -bw, -bw);
    inner.setWidth(std::max(0.0, inner.width()));
    inner.setHeight(std::max(0.0, inner.height()));
    if (!look.color.alpha() && !look.gradient)
        return;
    const double ir = std::max(0.0, r - bw);
    const double ix = inner.x(), iy = inner.y(), iw = inner.width(), ih = inner.height();
    if (ir <= 0) {
        fill(painter, inner, look.fill);
    } else if (!look.gradient) {
        fill(painter, QRectF(QPointF(ix + ir, iy), QPointF(ix + iw - ir, iy + ih)), look.fill);
        fill(painter, QRectF(QPointF(ix, iy + ir), QPointF(ix + ir, iy + ih - ir)), look.fill);
        fill(painter, QRectF(QPointF(ix + iw - ir, iy + ir), QPointF(ix + iw, iy + ih - ir)), look.fill);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(look.fill);
        painter->drawRoundedRect(inner, ir, ir);
    }
}

} // namespace

namespace QuickRectanglePainter {

// Qt Quick makes a rectangle's border object when a document first sets or reads one of its properties,
// and draws no border until then (the object's defaults are a width of 1 and black).
QObject* borderOf(QQuickItem* rectangle) {
    for (QObject* child : rectangle->children()) {
        if (child->inherits("QQuickPen"))
            return child;
    }
    return nullptr;
}

QObject* gradientOf(QQuickItem* rectangle) {
    const QVariant value = rectangle->property("gradient");
    if (value.canConvert<QJSValue>())
        return value.value<QJSValue>().toQObject();
    return value.value<QObject*>();
}

bool needsPainting(QQuickItem* rectangle) {
    return rectangle->property("radius").toDouble() > 0 || borderWidth(rectangle) > 0 ||
           gradientOf(rectangle) != nullptr;
}

QImage paint(QQuickItem* rectangle, double scale, int margin) {
    const double w = rectangle->width(), h = rectangle->height();
    const int pw = int(std::ceil(w * scale - 1e-6)), ph = int(std::ceil(h * scale - 1e-6));
    if (pw <= 0 || ph <= 0)
        return QImage();
    QImage image(pw + 2 * margin, ph + 2 * margin, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    // Qt Quick paints the box rounded outward to whole units, like a plain rectangle's fill.
    Look look;
    look.box = QRect(0, 0, int(std::ceil(w - 1e-9)), int(std::ceil(h - 1e-9)));
    look.color = rectangle->property("color").value<QColor>();
    look.gradient = gradientOf(rectangle) != nullptr;
    look.borderWidth = borderWidth(rectangle);
    // A gradient runs across the inside of the border.
    const double bw = look.borderWidth;
    look.fill = fillOf(rectangle, QRectF(look.box).adjusted(bw, bw, -bw, -bw));
    if (look.borderWidth > 0)
        look.borderColor = borderOf(rectangle)->property("color").value<QColor>();
    look.radius = int(std::floor(std::min(std::min(look.box.width(), look.box.height()) * 0.5,
                                          rectangle->property("radius").toDouble())));
    QPainter painter(&image);
    // Qt Quick draws straight onto the window's pixels, so where a gradient's rounded inside or a
    // border of a fractional width covers a pixel depends on the fraction of a pixel the rectangle
    // stands at: the picture is painted at that fraction (it is shown on the pixels its box's corner
    // rounds half up to).
    painter.translate(margin, margin);
    bool ok = false;
    const QTransform toScene = rectangle->itemTransform(nullptr, &ok);
    if (ok && toScene.type() <= QTransform::TxScale)
        painter.translate(toScene.dx() - std::floor(toScene.dx() + 0.5),
                          toScene.dy() - std::floor(toScene.dy() + 0.5));
    painter.scale(scale, scale);
    paintLook(&painter, look);
    return image;
}

} // namespace QuickRectanglePainter
