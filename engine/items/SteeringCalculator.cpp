/*
 * Turns position, heading and target into distance, turning angle and side for the accessors to
 * return. All results come from one update() call and stay as they were while the inputs compare
 * equal.
 */
#include "SteeringCalculator.h"

#include <cmath>

void SteeringCalculator::update(const QPointF& entityPosition, double rotationDegrees,
                                const QPointF& targetPosition) {
    if (m_valid && entityPosition == m_entity && rotationDegrees == m_rotation && targetPosition == m_target)
        return;
    m_valid = true;
    m_entity = entityPosition;
    m_rotation = rotationDegrees;
    m_target = targetPosition;
    m_difference = m_target - m_entity;
    m_distance = std::hypot(m_difference.x(), m_difference.y());
    const double radians = rotationDegrees * M_PI / 180.0;
    const QPointF heading(std::cos(radians), -std::sin(radians));
    const double dot = heading.x() * m_difference.x() + heading.y() * m_difference.y();
    if (m_distance == 0) {
        // On the target: no direction to turn to.
        m_angleDifference = 0;
        m_targetBehind = false;
        m_targetOnTheLeft = false;
        return;
    }
    const double cosine = dot / (std::hypot(heading.x(), heading.y()) * m_distance);
    // Rounding makes a straight-ahead cosine miss 1 slightly; the tolerance snaps angles below
    // about 0.26 degrees to 0. The clamp keeps acos() from returning NaN just outside -1 to 1.
    if (std::abs(cosine - 1.0) <= 0.00001)
        m_angleDifference = 0;
    else
        m_angleDifference = std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180.0 / M_PI;
    m_targetBehind = dot <= 0;
    // Cross product test: rotation 0 and difference (0, 5) give 0 > 5, so left; dead ahead also
    // counts as left.
    m_targetOnTheLeft = !(heading.y() * m_difference.x() > heading.x() * m_difference.y());
}
