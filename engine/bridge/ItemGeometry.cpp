#include "ItemGeometry.h"

#include <QQmlListReference>
#include <QQuickItem>
#include <QTransform>
#include <QVector3D>

#include <cmath>

#include <cocos2d.h>

namespace ItemGeometry {

double rotation(QQuickItem* item) {
    double degrees = item->rotation();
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

cocos2d::CCPoint nodePosition(QQuickItem* item) {
    QQuickItem* parent = item->parentItem();
    const QPointF origin = parent ? item->mapToItem(parent, QPointF()) : item->position();
    return cocos2d::ccp(float(origin.x()), float(-origin.y()));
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
