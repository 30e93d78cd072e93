/*
 * Computes turn and forward outputs that lead an entity to a target, once per timer tick. Each
 * tick picks the target, lets the calculator derive distance and angle, and then sets the two
 * axes, signalling only changes. The timer starts at completion if there is an owner and the item
 * is enabled, and afterwards follows the enabled state. Losing the target object resets the
 * outputs.
 */
#include "SteerToPointBehavior.h"

SteerToPointBehavior::SteerToPointBehavior(QQuickItem* parent) : QQuickItem(parent) {
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &SteerToPointBehavior::update);
    connect(this, &QQuickItem::enabledChanged, this, &SteerToPointBehavior::enabledHasChanged);
}

void SteerToPointBehavior::componentComplete() {
    QQuickItem::componentComplete();
    m_completed = true;
    // An owner set explicitly before completion wins; otherwise the parent item is steered.
    if (!m_owningEntity)
        m_owningEntity = parentItem();
    if (!m_owningEntity) {
        qWarning("WARNING: SteerToPointBehavior: no owningEntity was set, but an owner is required for "
                 "retrieving the position! Thus it will not be activated!");
        return;
    }
    if (isEnabled())
        m_timer.start();
}

void SteerToPointBehavior::enabledHasChanged() {
    // Changes during construction are skipped, because componentComplete() looks at the enabled
    // state itself once the owner is known.
    if (!m_completed || !m_owningEntity)
        return;
    if (isEnabled())
        m_timer.start();
    else
        m_timer.stop();
}

void SteerToPointBehavior::setTargetObject(QQuickItem* target) {
    if (target == m_targetObject)
        return;
    // Without this, the destruction of a former target would clear the current one.
    if (m_targetObject)
        disconnect(m_targetObject, &QObject::destroyed, this, &SteerToPointBehavior::targetItemDestroyed);
    m_targetObject = target;
    if (target)
        connect(target, &QObject::destroyed, this, &SteerToPointBehavior::targetItemDestroyed);
    else
        reset();
    emit targetItemChanged();
    emit targetObjectChanged();
}

void SteerToPointBehavior::targetItemDestroyed() {
    m_targetObject = nullptr;
    reset();
    emit targetItemChanged();
    emit targetObjectChanged();
}

void SteerToPointBehavior::setTargetPoint(const QPointF& point) {
    // The set flag matters for (0, 0), which equals the default point but must still be accepted
    // the first time.
    if (point.x() == m_targetPoint.x() && point.y() == m_targetPoint.y() && m_targetPointSet)
        return;
    m_targetPoint = point;
    m_targetPointSet = true;
    m_distanceToTarget = 0;
    // Lets targetReached() fire again for the new point.
    m_reached = false;
    emit targetPointChanged();
}

void SteerToPointBehavior::setRotationThreshold(qreal degrees) {
    if (degrees == m_rotationThreshold)
        return;
    m_rotationThreshold = degrees;
    emit rotationThresholdChanged();
}

void SteerToPointBehavior::setUpdateInterval(int milliseconds) {
    if (milliseconds <= 0) {
        qWarning("SteerToPointBehavior: WARNING: updateInterval must be above 0 milliseconds, value ignored");
        return;
    }
    m_timer.setInterval(milliseconds);
}

void SteerToPointBehavior::reset() {
    m_distanceToTarget = 0;
    m_reached = false;
    setOutputYAxis(0);
    setOutputXAxis(0);
    // The point itself is kept but no longer used; setting the same point again activates it.
    m_targetPointSet = false;
}

void SteerToPointBehavior::setOutputXAxis(qreal value) {
    if (value == m_outputXAxis)
        return;
    m_outputXAxis = value;
    emit outputXAxisChanged();
}

void SteerToPointBehavior::setOutputYAxis(qreal value) {
    if (value == m_outputYAxis)
        return;
    m_outputYAxis = value;
    emit outputYAxisChanged();
}

void SteerToPointBehavior::update() {
    if (!isEnabled() || !m_owningEntity)
        return;
    QPointF target;
    // A target object takes precedence over a target point.
    if (m_targetObject) {
        target = m_targetObject->position();
    } else if (m_targetPointSet) {
        target = m_targetPoint;
    } else {
        m_distanceToTarget = 0;
        m_reached = false;
        return;
    }
    const QPointF entity = m_owningEntity->position();
    // Item coordinates grow downwards, while the calculator gets y growing upwards, so both y
    // values are negated. The distance is unaffected.
    m_calculator.update(QPointF(entity.x(), -entity.y()), m_owningEntity->rotation(),
                        QPointF(target.x(), -target.y()));
    m_distanceToTarget = m_calculator.distance();

    if (m_distanceToTarget < m_distanceThreshold) {
        // Stops and signals on the first tick inside the threshold; m_reached suppresses repeats
        // until it is cleared.
        if (!m_reached) {
            m_reached = true;
            setOutputYAxis(0);
            emit targetReached();
        }
    } else if (m_calculator.targetBehind()) {
        // With both flags off, outputYAxis keeps its last value, so an entity moving forward
        // continues to do so while it turns.
        if (m_allowSteerBackward)
            setOutputYAxis(-1);
        else if (m_stopForwardAtDifferentDirections)
            setOutputYAxis(0);
    } else {
        setOutputYAxis(m_allowSteerForward ? 1 : 0);
    }

    // Compared as float, the type of the stored value; an unconverted double would often differ
    // from it and signal without a real change.
    if (float(m_distanceToTarget) != m_lastDistance) {
        m_lastDistance = float(m_distanceToTarget);
        emit distanceToTargetChanged();
    }

    // A dead zone keeps the entity from swinging around the exact direction. With the default of
    // 5, a difference of 5 gives no turn and 6 gives a full one.
    if (m_calculator.angleDifference() > m_rotationThreshold)
        setOutputXAxis(m_calculator.targetOnTheLeft() ? -1 : 1);
    else
        setOutputXAxis(0);

    const float angle = float(m_calculator.angleDifference());
    if (angle != m_absoluteRotationDifference) {
        m_absoluteRotationDifference = angle;
        emit absoluteRotationDifferenceChanged();
    }
}
