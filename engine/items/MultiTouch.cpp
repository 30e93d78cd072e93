/*
 * Keeps the settings of a touch gesture on a target item: limits for scale, rotation and position,
 * the drag axis and the drag offset. The setters emit their signal only on a real change, and most
 * merely store the value. A changed drag offset also moves the target while m_active is set.
 */
#include "MultiTouch.h"

#include <cmath>

MultiTouch::MultiTouch(QObject* parent) : QObject(parent) {}

// Compares exactly and returns whether field changed, which the setters use to decide about their
// signal.
bool MultiTouch::setReal(qreal& field, qreal value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

// Zero, negative, infinite and NaN scales are refused with a log line; NaN fails the first
// comparison.
bool MultiTouch::validScale(qreal scale, const char* name) {
    if (scale > 0 && std::isfinite(scale))
        return true;
    qWarning("MultiTouch: WARNING: %s must be above 0, value ignored", name);
    return false;
}

void MultiTouch::setTarget(QQuickItem* target) {
    if (target == m_target)
        return;
    m_target = target;
    emit targetChanged();
}

void MultiTouch::setMinimumScale(qreal scale) {
    // Equality is tested first, so assigning the current value again skips the validation.
    if (scale != m_minimumScale && validScale(scale, "minimumScale") && setReal(m_minimumScale, scale))
        emit minimumScaleChanged();
}

void MultiTouch::setMaximumScale(qreal scale) {
    if (scale != m_maximumScale && validScale(scale, "maximumScale") && setReal(m_maximumScale, scale))
        emit maximumScaleChanged();
}

void MultiTouch::setMinimumRotation(qreal degrees) {
    if (setReal(m_minimumRotation, degrees))
        emit minimumRotationChanged();
}

void MultiTouch::setMaximumRotation(qreal degrees) {
    if (setReal(m_maximumRotation, degrees))
        emit maximumRotationChanged();
}

void MultiTouch::setRotationMode(RotationMode mode) {
    if (mode == m_rotationMode)
        return;
    m_rotationMode = mode;
    emit rotationModeChanged();
}

void MultiTouch::setDragAxis(Axis axis) {
    if (axis == m_dragAxis)
        return;
    m_dragAxis = axis;
    emit dragAxisChanged();
}

// While a drag of the target runs, the target follows a changed offset at once.
void MultiTouch::setDragOffsetX(qreal offset) {
    if (offset == m_dragOffsetX)
        return;
    // Swaps the old offset for the new one, so it must run before m_dragOffsetX is overwritten: at
    // x 100, going from offset 10 to 30 gives 120.
    if (m_target && m_active)
        m_target->setX(m_target->x() - m_dragOffsetX + offset);
    m_dragOffsetX = offset;
    emit dragOffsetChanged();
}

void MultiTouch::setDragOffsetY(qreal offset) {
    if (offset == m_dragOffsetY)
        return;
    // As for x, the old offset is still needed here.
    if (m_target && m_active)
        m_target->setY(m_target->y() - m_dragOffsetY + offset);
    m_dragOffsetY = offset;
    emit dragOffsetChanged();
}

void MultiTouch::setMinimumX(qreal x) {
    // The value isn't compared with the maximum, so the two can be assigned in either order.
    if (setReal(m_minimumX, x))
        emit minimumXChanged();
}

void MultiTouch::setMaximumX(qreal x) {
    if (setReal(m_maximumX, x))
        emit maximumXChanged();
}

void MultiTouch::setMinimumY(qreal y) {
    if (setReal(m_minimumY, y))
        emit minimumYChanged();
}

void MultiTouch::setMaximumY(qreal y) {
    if (setReal(m_maximumY, y))
        emit maximumYChanged();
}

void MultiTouch::setActive(bool active) {
    if (active == m_active)
        return;
    // From here on, a changed drag offset moves the target as well.
    m_active = active;
    emit activeChanged();
}
