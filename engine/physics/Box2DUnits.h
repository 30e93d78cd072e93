#pragma once

#include <QPointF>
#include <box2d/b2_math.h>

// Conversions between item space (pixels, y down, rotation in degrees clockwise) and Box2D space
// (metres, y up, angles in radians counter-clockwise). Gravity, contact normals, angular velocity,
// torque and a body's continuous force stay in Box2D's frame and are never converted.
namespace Box2DUnits {

constexpr float pixelsPerMeter = 32.0f;
constexpr float metersPerPixel = 0.03125f;
// Single-precision pi, as used by every angle conversion of the bindings.
constexpr float pi = 3.1415927f;

// Item point (pixels, y down) to Box2D point (metres, y up).
inline b2Vec2 toMeters(const QPointF& pixels) {
    return b2Vec2(float(pixels.x()) * metersPerPixel, -float(pixels.y()) * metersPerPixel);
}
inline b2Vec2 toMeters(double xPixels, double yPixels) {
    return b2Vec2(float(xPixels) * metersPerPixel, -float(yPixels) * metersPerPixel);
}
// Box2D point (metres, y up) to item point (pixels, y down).
inline QPointF toPixels(const b2Vec2& meters) {
    return QPointF(double(meters.x * pixelsPerMeter), double(meters.y * -pixelsPerMeter));
}
// Pixel length to metres and back (no axis flip).
inline float toMeters(double pixels) {
    return float(pixels) * metersPerPixel;
}
inline double toPixels(float meters) {
    return double(meters * pixelsPerMeter);
}
// Item rotation (degrees, clockwise on screen) to Box2D angle (radians, counter-clockwise).
inline float toRadians(double degrees) {
    return -float(degrees) * pi / 180.0f;
}
// Box2D angle (radians, counter-clockwise) to item rotation (degrees, clockwise).
inline double toDegrees(float radians) {
    return double(radians * -360.0f / 6.2831855f);
}
// A direction in item axes (y down) to Box2D axes, without scaling.
inline b2Vec2 toBox2DAxes(const QPointF& v) {
    return b2Vec2(float(v.x()), -float(v.y()));
}
inline QPointF toItemAxes(const b2Vec2& v) {
    return QPointF(double(v.x), -double(v.y));
}

} // namespace Box2DUnits
