#pragma once

#include "SteeringCalculator.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

// Steering outputs towards a target item or point for an entity (QML name MoveToPointHelper): a turn
// axis (outputXAxis: -1 turn counter-clockwise on screen, +1 clockwise, 0 none) and a forward axis
// (outputYAxis: +1 forward, -1 backward, 0 none), and targetReached() once the entity comes within
// distanceToTargetThreshold pixels. The entity and the target item must share one coordinate space
// (siblings in one container). Runs on its own timer of updateInterval milliseconds while enabled;
// bindings in QML carry the outputs to a controller, an animation or a force. Main thread only.
class SteerToPointBehavior : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* targetObject READ targetObject WRITE setTargetObject NOTIFY targetObjectChanged)
    Q_PROPERTY(QPointF targetPoint READ targetPoint WRITE setTargetPoint NOTIFY targetPointChanged)
    Q_PROPERTY(QQuickItem* owningEntity READ owningEntity WRITE setOwningEntity)
    Q_PROPERTY(bool allowSteerForward MEMBER m_allowSteerForward)
    Q_PROPERTY(bool allowSteerBackward MEMBER m_allowSteerBackward)
    Q_PROPERTY(bool stopForwardMovementAtDifferentDirections MEMBER m_stopForwardAtDifferentDirections)
    Q_PROPERTY(qreal rotationThreshold READ rotationThreshold WRITE setRotationThreshold NOTIFY
                   rotationThresholdChanged)
    Q_PROPERTY(qreal distanceToTargetThreshold MEMBER m_distanceThreshold)
    Q_PROPERTY(qreal distanceToTarget READ distanceToTarget NOTIFY distanceToTargetChanged)
    Q_PROPERTY(float absoluteRotationDifference READ absoluteRotationDifference NOTIFY
                   absoluteRotationDifferenceChanged)
    Q_PROPERTY(qreal outputXAxis READ outputXAxis NOTIFY outputXAxisChanged)
    Q_PROPERTY(qreal outputYAxis READ outputYAxis NOTIFY outputYAxisChanged)
    Q_PROPERTY(int updateInterval READ updateInterval WRITE setUpdateInterval)
public:
    explicit SteerToPointBehavior(QQuickItem* parent = nullptr);

    QQuickItem* targetObject() const { return m_targetObject; }
    void setTargetObject(QQuickItem* target);
    QPointF targetPoint() const { return m_targetPoint; }
    void setTargetPoint(const QPointF& point);
    QQuickItem* owningEntity() const { return m_owningEntity; }
    void setOwningEntity(QQuickItem* entity) { m_owningEntity = entity; }
    qreal rotationThreshold() const { return m_rotationThreshold; }
    void setRotationThreshold(qreal degrees);
    qreal distanceToTarget() const { return m_distanceToTarget; }
    float absoluteRotationDifference() const { return m_absoluteRotationDifference; }
    qreal outputXAxis() const { return m_outputXAxis; }
    qreal outputYAxis() const { return m_outputYAxis; }
    // Milliseconds between updates; must be above 0.
    int updateInterval() const { return m_timer.interval(); }
    void setUpdateInterval(int milliseconds);

public slots:
    void update();
    void reset();
    void enabledHasChanged();
    void targetItemDestroyed();

signals:
    void targetObjectChanged();
    void targetPointChanged();
    void rotationThresholdChanged();
    void distanceToTargetChanged();
    void absoluteRotationDifferenceChanged();
    void outputXAxisChanged();
    void outputYAxisChanged();
    void targetReached();
    void targetItemChanged();

protected:
    void componentComplete() override;

private:
    void setOutputXAxis(qreal value);
    void setOutputYAxis(qreal value);

    QPointer<QQuickItem> m_targetObject;
    QPointF m_targetPoint;
    bool m_targetPointSet = false;
    QPointer<QQuickItem> m_owningEntity;
    bool m_allowSteerForward = true;
    bool m_allowSteerBackward = true;
    bool m_stopForwardAtDifferentDirections = false;
    qreal m_rotationThreshold = 5;
    qreal m_distanceThreshold = 20;
    qreal m_distanceToTarget = 0;
    float m_lastDistance = 0;
    float m_absoluteRotationDifference = 0;
    qreal m_outputXAxis = 0;
    qreal m_outputYAxis = 0;
    bool m_reached = false;
    bool m_completed = false;
    QTimer m_timer{this};
    SteeringCalculator m_calculator;
};
