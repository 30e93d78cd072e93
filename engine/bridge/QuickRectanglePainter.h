#pragma once

#include <QImage>

class QObject;
class QQuickItem;

// Paints a Qt Quick Rectangle the way Qt Quick draws it: its colour or gradient (vertical or
// horizontal stops, across the inside of the border), a border of border.width inside its edges, whole
// rectangles without antialiasing, and rounded corners of `radius` cut to whole units (at most half
// the shorter side) that are antialiased whatever the rectangle's antialiasing. Plain rectangles are
// drawn as colour quads instead.
namespace QuickRectanglePainter {

// The rectangle's Gradient object, or null (also for gradient presets, which are not drawn).
QObject* gradientOf(QQuickItem* rectangle);
// The rectangle's border object when a document has set it, or null.
QObject* borderOf(QQuickItem* rectangle);
// Whether the rectangle needs painting: a radius, a visible border or a gradient.
bool needsPainting(QQuickItem* rectangle);
// The rectangle at `scale` pixels per point: ceil(width * scale) x ceil(height * scale) pixels,
// premultiplied; null when it has no area. Painted for the fraction of a pixel at which the rectangle
// stands in the scene now, and meant to be shown on the pixels its corner rounds half up to. A margin
// of that many transparent pixels is left around it (a turned rectangle's picture is sampled smoothly
// and fades out over it, as Qt Quick antialiases the edges of what it draws turned).
QImage paint(QQuickItem* rectangle, double scale, int margin = 0);

} // namespace QuickRectanglePainter
