#include "ItemGeometry.h"

#include <QQmlListReference>
#include <QQuickItem>
#include <QTransform>
#include <QVector3D>
#include <QtMath>

#include <cmath>

#include <cocos2d.h>

namespace {

// Whether the item has entries in its transform list (most items have none; asking is cheap).
bool hasTransforms(QQuickItem* item) {
    QQmlListProperty<QQuickTransform> list = item->transform();
    return list.count && list.count(&list) > 0;
}

} // namespace

namespace ItemGeometry {

double rotation(QQuickItem* item) {
    double degrees = item->rotation();
    if (!hasTransforms(item))
        return degrees;
    QQmlListReference transforms(item, "transform");
    for (qsizetype i = 0; i < transforms.count(); ++i) {
        QObject* transform = transforms.at(i);
        if (!transform || !transform->inherits("QQuickRotation"))
            continue;
        const QVector3D axis = transform->property("axis").value<QVector3D>();
        if (axis.x() == 0 && axis.y() == 0)
            degrees += transform->property("angle").toDouble();
    }
    return degrees;
}

QPointF scale(QQuickItem* item) {
    double sx = item->scale();
    double sy = item->scale();
    if (!hasTransforms(item))
        return QPointF(sx, sy);
    QQmlListReference transforms(item, "transform");
    for (qsizetype i = 0; i < transforms.count(); ++i) {
        QObject* transform = transforms.at(i);
        if (!transform || !transform->inherits("QQuickScale"))
            continue;
        sx *= transform->property("xScale").toDouble();
        sy *= transform->property("yScale").toDouble();
    }
    return QPointF(sx, sy);
}

QPointF cornerInParent(QQuickItem* item) {
    const QPointF position = item->position();
    if (hasTransforms(item)) {
        QQuickItem* parent = item->parentItem();
        return parent ? item->mapToItem(parent, QPointF()) : position;
    }
    const double s = item->scale();
    const double degrees = item->rotation();
    if (degrees == 0 && s == 1)
        return position;
    // The item's own transform turns and scales about its transform origin o: the corner (0, 0) ends up
    // at position + o - R(rotation) * s * o (y down, so a positive angle turns clockwise).
    const QPointF o = item->transformOriginPoint();
    const double radians = qDegreesToRadians(degrees);
    const double c = std::cos(radians), sn = std::sin(radians);
    return QPointF(position.x() + o.x() - s * (o.x() * c - o.y() * sn),
                   position.y() + o.y() - s * (o.x() * sn + o.y() * c));
}

cocos2d::CCPoint nodePosition(QQuickItem* item) {
    const QPointF corner = cornerInParent(item);
    return cocos2d::ccp(float(corner.x()), float(-corner.y()));
}

bool reportsOwnGeometry(const QObject* item) {
    return item && item->inherits("VisualItemPropertyObserver");
}

double sceneScale(QQuickItem* item) {
    bool ok = false;
    const QTransform t = item->itemTransform(nullptr, &ok);
    if (!ok)
        return 1;
    // The length of the mapped x unit vector: stays right when the item or an ancestor rotates.
    return std::hypot(t.m11(), t.m12());
}

} // namespace ItemGeometry
