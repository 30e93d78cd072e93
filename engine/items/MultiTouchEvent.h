#pragma once

#include <QObject>
#include <QPointF>
#include <cmath>

// What one signal of a MultiTouchArea reports: the gesture's centre, scale and angle now, at the
// previous update and at the start, and the touch points; all points in the area's coordinates,
// angles in degrees. Made for one emission and destroyed right after it: handlers must not keep it.
// A pinchStarted handler sets accepted to false to reject the pinch.
class MultiTouchEvent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QPointF center MEMBER center CONSTANT)
    Q_PROPERTY(QPointF startCenter MEMBER startCenter CONSTANT)
    Q_PROPERTY(QPointF previousCenter MEMBER previousCenter CONSTANT)
    Q_PROPERTY(qreal scale MEMBER scale CONSTANT)
    Q_PROPERTY(qreal previousScale MEMBER previousScale CONSTANT)
    Q_PROPERTY(qreal angle MEMBER angle CONSTANT)
    Q_PROPERTY(qreal previousAngle MEMBER previousAngle CONSTANT)
    Q_PROPERTY(qreal rotation MEMBER rotation CONSTANT)
    Q_PROPERTY(QPointF point1 MEMBER point1 CONSTANT)
    Q_PROPERTY(QPointF point2 MEMBER point2 CONSTANT)
    Q_PROPERTY(QPointF startPoint1 MEMBER startPoint1 CONSTANT)
    Q_PROPERTY(QPointF startPoint2 MEMBER startPoint2 CONSTANT)
    Q_PROPERTY(int pointCount MEMBER pointCount CONSTANT)
    Q_PROPERTY(bool accepted MEMBER accepted)
    Q_PROPERTY(int x READ x CONSTANT)
    Q_PROPERTY(int y READ y CONSTANT)
public:
    using QObject::QObject;

    // previousCenter rounded to the nearest integer, halves towards positive infinity.
    int x() const { return int(std::floor(previousCenter.x() + 0.5)); }
    int y() const { return int(std::floor(previousCenter.y() + 0.5)); }

    QPointF center;
    QPointF startCenter;
    QPointF previousCenter;
    qreal scale = 1;
    qreal previousScale = 1;
    qreal angle = 0;
    qreal previousAngle = 0;
    qreal rotation = 0;
    QPointF point1;
    QPointF point2;
    QPointF startPoint1;
    QPointF startPoint2;
    int pointCount = 0;
    bool accepted = true;
};
