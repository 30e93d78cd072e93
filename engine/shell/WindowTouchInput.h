#pragma once

#include <QList>
#include <QPointF>

class QPointingDevice;
class QWindow;

// Hands touch points to a Qt window the way the window system does, so that Qt Quick tracks each point
// from press to release (grabs, touch updates and positions in every item), as it does for a real
// touch screen. A QTouchEvent sent by hand reaches items only on press and release, without positions.
// Used by the render bridge for the kit window's touches and by scripted input. Main thread only.
class WindowTouchInput {
public:
    struct Point {
        int id = 0;
        QPointF position; // window coordinates, pixels
        int state = 0;    // QEventPoint::State: Pressed, Updated, Stationary or Released
    };

    // The touch screen the points come from; registered with Qt once, lives as long as the program.
    static const QPointingDevice* device();

    // Delivers one touch event at once: every point that is down, each with its state. timestamp in
    // milliseconds (0: now).
    static void send(QWindow* window, const QList<Point>& points, unsigned long timestamp = 0);
};
