#include "QuickRectanglePainter.h"

#include <QJSValue>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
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
    // A pixel-aligned border narrower than half a pixel is not drawn.
    if (border->property("pixelAligned").toBool())
        return std::round(std::max(0.0, border->property("width").toDouble()));
    return std::max(0.0, border->property("width").toDouble());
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

QImage paint(QQuickItem* rectangle, double scale) {
    const double w = rectangle->width(), h = rectangle->height();
    const int pw = int(std::ceil(w * scale - 1e-6)), ph = int(std::ceil(h * scale - 1e-6));
    if (pw <= 0 || ph <= 0)
        return QImage();
    QImage image(pw, ph, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, rectangle->property("antialiasing").toBool());
    painter.scale(scale, scale);
    // Qt Quick paints the box rounded outward to whole units, like a plain rectangle's fill.
    const QRectF outer(0, 0, std::ceil(w), std::ceil(h));
    const double radius =
        std::min(rectangle->property("radius").toDouble(), std::min(outer.width(), outer.height()) / 2);
    const double bw = std::min(borderWidth(rectangle), std::min(outer.width(), outer.height()) / 2);
    const QRectF inner = outer.adjusted(bw, bw, -bw, -bw);
    QPainterPath outerPath, innerPath;
    outerPath.addRoundedRect(outer, radius, radius);
    if (!inner.isEmpty()) {
        const double innerRadius = std::max(0.0, radius - bw);
        innerPath.addRoundedRect(inner, innerRadius, innerRadius);
    }
    if (bw > 0)
        painter.fillPath(outerPath.subtracted(innerPath),
                         borderOf(rectangle)->property("color").value<QColor>());
    painter.fillPath(bw > 0 ? innerPath : outerPath, fillOf(rectangle, outer));
    return image;
}

} // namespace QuickRectanglePainter
