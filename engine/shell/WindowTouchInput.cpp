/*
 * Feeds touch points given in window coordinates into Qt as if they came from a touch screen. Each
 * send converts a batch to Qt's platform format and delivers it on behalf of one shared device,
 * which is created and registered on first use.
 */
#include "WindowTouchInput.h"

#include <QPointingDevice>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

const QPointingDevice* WindowTouchInput::device() {
    // Created once and kept for the whole run, since Qt's events refer to the device by pointer.
    static QPointingDevice* touchScreen = [] {
        auto* d =
            new QPointingDevice(QStringLiteral("Lumo touch screen"), 0x4c75,
                                QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger,
                                QInputDevice::Capability::Position | QInputDevice::Capability::Area, 16, 0);
        QWindowSystemInterface::registerInputDevice(d);
        return d;
    }();
    return touchScreen;
}

void WindowTouchInput::send(QWindow* window, const QList<Point>& points, unsigned long timestamp) {
    if (!window || points.isEmpty())
        return;
    QList<QWindowSystemInterface::TouchPoint> touchPoints;
    touchPoints.reserve(points.size());
    const QPointF origin = window->position();
    const QSizeF size = window->size();
    for (const Point& p : points) {
        QWindowSystemInterface::TouchPoint t;
        t.id = p.id;
        // The number is cast unchanged, so Point must use the values of QEventPoint::State.
        t.state = QEventPoint::State(p.state);
        t.pressure = t.state == QEventPoint::State::Released ? 0 : 1;
        // Qt expects the area in screen coordinates. For a 400 x 200 window at (100, 50), the
        // point (100, 50) becomes (200, 100), with normalized position (0.25, 0.25).
        const QPointF global = origin + p.position;
        t.area = QRectF(global - QPointF(0.5, 0.5), QSizeF(1, 1));
        t.normalPosition = QPointF(size.width() > 0 ? p.position.x() / size.width() : 0,
                                   size.height() > 0 ? p.position.y() / size.height() : 0);
        touchPoints.append(t);
    }
    // Zero means no timestamp, and Qt supplies its own. Either way delivery is synchronous, so
    // handlers have run when send returns.
    if (timestamp)
        QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, timestamp, device(), touchPoints);
    else
        QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, device(), touchPoints);
}
