#pragma once

#include <QPointF>

// The geometry of steering one entity towards a point, in a frame with y pointing up: positions are
// given as (x, -y) of the item coordinates, the heading of rotation r (degrees, clockwise on screen)
// is (cos r, -sin r). Results are recomputed only when an input changed. Plain value class.
class SteeringCalculator {
public:
    // Sets the inputs; recomputes when any of them differs from the previous call.
    void update(const QPointF& entityPosition, double rotationDegrees, const QPointF& targetPosition);

    double distance() const { return m_distance; }
    // Angle between heading and the direction to the target, 0 to 180 degrees.
    double angleDifference() const { return m_angleDifference; }
    // The target lies behind when the scalar product of heading and direction is not positive.
    bool targetBehind() const { return m_targetBehind; }
    bool targetOnTheLeft() const { return m_targetOnTheLeft; }

private:
    bool m_valid = false;
    QPointF m_entity;
    double m_rotation = 0;
    QPointF m_target;
    QPointF m_difference;
    double m_distance = 0;
    double m_angleDifference = 0;
    bool m_targetBehind = false;
    bool m_targetOnTheLeft = false;
};
