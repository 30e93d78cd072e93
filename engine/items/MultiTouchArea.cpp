/*
 * Turns touch and left-button input into press, drag, pinch, click and swipe signals, and moves,
 * scales and rotates the settings' target. The touch and mouse handlers rebuild m_points and then
 * call updateGesture(), which picks the step from that list: an empty list ends the gesture, a
 * newly pressed point arms it afresh, and after that movement past the start-drag distance starts
 * it and further movement updates it. The gesture's own points are kept in scene coordinates and
 * mapped to the area's when an event is filled. Swipes are judged separately, from the two ends of
 * the stroke, once the gesture has ended.
 */
#include "MultiTouchArea.h"

#include "MultiTouch.h"
#include "MultiTouchEvent.h"

#include <QGuiApplication>
#include <QLineF>
#include <QStyleHints>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

namespace {

qreal startDragDistance() {
    return QGuiApplication::styleHints()->startDragDistance();
}

} // namespace

MultiTouchArea::MultiTouchArea(QQuickItem* parent) : QQuickItem(parent) {
    // Qt Quick delivers touch only to items that ask for it, and mouse presses only for the
    // accepted buttons.
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

MultiTouchArea::~MultiTouchArea() = default;

MultiTouch* MultiTouchArea::multiTouch() {
    // Once made, the object stays the same for the area's life, as the CONSTANT properties
    // require.
    if (!m_multiTouch)
        m_multiTouch = new MultiTouch(this);
    return m_multiTouch;
}

qreal MultiTouchArea::centerX() const {
    // Mapped at each read, so the result also follows a move of the area itself.
    return mapFromScene(m_lastCenter).x();
}

qreal MultiTouchArea::centerY() const {
    return mapFromScene(m_lastCenter).y();
}

// ---- input ---------------------------------------------------------------------------------

void MultiTouchArea::touchEvent(QTouchEvent* event) {
    if (!isVisible()) {
        QQuickItem::touchEvent(event);
        return;
    }
    // A refused event leaves m_points and the running gesture as they were.
    if (event->points().size() > kMaxTouchPoints) {
        if (!m_tooManyPointsLogged)
            qWarning("MultiTouchArea: WARNING: more than %d touch points at once, touch ignored",
                     kMaxTouchPoints);
        m_tooManyPointsLogged = true;
        event->accept();
        return;
    }
    switch (event->type()) {
    case QEvent::TouchBegin:
        m_touchSeen = true;
        m_pressed = true;
        m_tooManyPointsLogged = false;
        // Only a stroke that begins with one finger records a start; the null point makes
        // evaluateSwipe() do nothing.
        m_swipeStart = event->points().size() == 1 ? event->points().first().position() : QPointF();
        Q_FALLTHROUGH();
    case QEvent::TouchUpdate:
        // After a cancel or ungrab the rest of the sequence is dropped until the next TouchBegin.
        if (!m_pressed)
            break;
        m_points.clear();
        for (const QEventPoint& point : event->points()) {
            // A lifted finger is left out, so a pinch goes on with the finger that remains.
            if (point.state() == QEventPoint::Released)
                continue;
            m_points.append(
                {point.id(), point.scenePosition(), point.position(), point.state() == QEventPoint::Pressed});
        }
        updateGesture();
        event->accept();
        break;
    case QEvent::TouchEnd:
        m_pressed = false;
        m_points.clear();
        // With no points left this ends the gesture, so released or pinchFinished comes before any
        // swipe signal.
        updateGesture();
        if (!event->points().isEmpty())
            evaluateSwipe(event->points().first().position());
        m_swipeStart = QPointF();
        QQuickItem::touchEvent(event);
        break;
    case QEvent::TouchCancel:
        touchUngrabEvent();
        break;
    default:
        QQuickItem::touchEvent(event);
        break;
    }
}

// The touch was taken away (cancelled, or the window lost it): the gesture ends, without a swipe.
void MultiTouchArea::touchUngrabEvent() {
    // A normal TouchEnd has already cleared both, so an ungrab that follows it does nothing.
    if (!m_pressed && m_points.isEmpty())
        return;
    m_pressed = false;
    m_points.clear();
    updateGesture();
    m_swipeStart = QPointF();
}

void MultiTouchArea::setMousePoint(const QPointF& scenePosition, bool pressed) {
    m_points.clear();
    m_points.append({0, scenePosition, mapFromScene(scenePosition), pressed});
}

void MultiTouchArea::mousePressEvent(QMouseEvent* event) {
    // Until a drag starts, a parent that filters mouse events, such as a Flickable, may still take
    // the mouse over.
    setKeepMouseGrab(false);
    // Once a touch has been seen the press is still accepted but starts nothing, so mouse events
    // made from touches are not counted twice.
    if (!m_touchSeen && m_points.isEmpty()) {
        m_pressed = true;
        m_swipeStart = event->position();
        setMousePoint(event->scenePosition(), true);
        updateGesture();
    }
    event->accept();
}

void MultiTouchArea::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || m_touchSeen)
        return;
    setMousePoint(event->scenePosition(), false);
    updateGesture();
}

void MultiTouchArea::mouseReleaseEvent(QMouseEvent* event) {
    if (keepMouseGrab())
        ungrabMouse();
    if (m_pressed && !m_touchSeen) {
        m_pressed = false;
        m_points.clear();
        updateGesture();
        // The mouse is a single touch point: a stroke of it swipes as a finger does.
        evaluateSwipe(event->position());
    }
    m_swipeStart = QPointF();
    setKeepMouseGrab(false);
}

void MultiTouchArea::mouseUngrabEvent() {
    setKeepMouseGrab(false);
}

// ---- gestures ------------------------------------------------------------------------------

void MultiTouchArea::updateGesture() {
    if (m_points.isEmpty()) {
        endGesture();
        return;
    }
    const Point& first = m_points.first();
    // With one point both references name the same finger, which makes the distance below 0.
    const Point& second = m_points.size() > 1 ? m_points.at(1) : m_points.first();
    // A press among the first two points takes new start points and clears m_inPinch, so a second
    // finger landing during a drag must pass the threshold again before the pinch starts. The
    // press of a third or later point changes nothing here.
    if (first.pressed || second.pressed) {
        m_firstId = first.id;
        m_startPoint1 = first.scenePosition;
        m_startPoint2 = second.scenePosition;
        m_inPinch = false;
        m_rejected = false;
        m_armed = true;
        if (m_points.size() == 1) {
            m_lastPoint1 = first.scenePosition;
            m_lastCenter = first.scenePosition;
            m_lastScale = 1;
            m_accumulatedRotation = 0;
            MultiTouchEvent event;
            fillEvent(event, PressEvent, first.scenePosition);
            emit pressed(&event);
        }
        // The press shifts the target by the drag offset at once. Reading m_multiTouch directly
        // avoids making settings just for a press.
        if (m_multiTouch && m_multiTouch->target() && m_multiTouch->dragAxis() != MultiTouch::NoDrag) {
            QQuickItem* target = m_multiTouch->target();
            target->setPosition(target->position() +
                                QPointF(m_multiTouch->dragOffsetX(), m_multiTouch->dragOffsetY()));
        }
        return;
    }
    // A rejected pinch stays ignored until one of the first two points is pressed anew.
    if (!m_armed || m_rejected)
        return;
    const QPointF p1 = first.scenePosition;
    const QPointF p2 = second.scenePosition;
    const qreal distance = QLineF(p1, p2).length();
    QPointF center = (p1 + p2) / 2;
    qreal angle = QLineF(p1, p2).angle();
    // When one finger of a pinch lifts, the centre moves on by the other finger's movement instead
    // of jumping to it. With last points (80, 100) and (120, 100) the centre is (100, 100); if the
    // second finger stays and moves to (125, 102), its id differs from m_firstId, so its step is
    // (5, 2) and the centre becomes (105, 102).
    if (m_points.size() == 1) {
        const QPointF last = first.id == m_firstId ? m_lastPoint1 : m_lastPoint2;
        center = m_lastCenter + (p1 - last);
        angle = m_lastAngle;
    }
    m_firstId = first.id;
    // QLineF gives 0 up to 360; this brings it to above -180 up to 180, so 270 becomes -90.
    if (angle > 180)
        angle -= 360;
    if (!m_inPinch) {
        // Each axis is tested on its own: with a threshold of 10, a move by (8, 8) does not start
        // the gesture, though it is longer than 10.
        const qreal threshold = startDragDistance();
        if (std::abs(p1.x() - m_startPoint1.x()) > threshold ||
            std::abs(p1.y() - m_startPoint1.y()) > threshold ||
            std::abs(p2.x() - m_startPoint2.x()) > threshold ||
            std::abs(p2.y() - m_startPoint2.y()) > threshold)
            startDragOrPinch(center, distance, angle, p1, p2);
    } else if (m_startDistance > 0 || m_points.size() == 1) {
        // The condition keeps a two-finger update from dividing by a start distance of 0; a single
        // finger has distance 0 and keeps the last scale.
        updateDragOrPinch(center, distance, angle, p1, p2);
    }
}

void MultiTouchArea::startDragOrPinch(const QPointF& center, qreal distance, qreal angle, const QPointF& p1,
                                      const QPointF& p2) {
    // The base is taken where the threshold was passed, not where the finger went down. A drag
    // pressed at x = 0 and started at 12 has moved the target by 8 when the finger reaches 20.
    m_startCenter = center;
    m_lastCenter = center;
    m_startDistance = distance;
    m_startAngle = angle;
    m_lastAngle = angle;
    m_lastScale = 1;
    m_accumulatedRotation = 0;
    m_lastPoint1 = p1;
    m_lastPoint2 = p2;
    bool accepted = true;
    // Only a pinch can be rejected. The answer is read right after the emit, so a handler must set
    // it before returning.
    if (m_points.size() >= 2) {
        MultiTouchEvent event;
        fillEvent(event, StartEvent, center, center, 1, 1, angle, angle);
        emit pinchStarted(&event);
        accepted = event.accepted;
    }
    if (!accepted) {
        m_rejected = true;
        return;
    }
    m_inPinch = true;
    if (!keepMouseGrab() && !m_touchSeen)
        grabMouse();
    // From now on a filtering parent does not take the mouse away in the middle of the gesture.
    setKeepMouseGrab(true);
    MultiTouch* settings = multiTouch();
    if (QQuickItem* target = settings->target()) {
        // The press has already added the offset, so it is taken off here and added back in each
        // update. With an offset of 20, a target at 100 goes to 120 on the press, has base 100,
        // and a move by 5 puts it at 125.
        m_targetStartPosition =
            target->position() - QPointF(settings->dragOffsetX(), settings->dragOffsetY());
        m_targetStartScale = target->scale();
        m_targetStartRotation = target->rotation();
        m_appliedScale = m_targetStartScale;
        m_appliedRotation = m_targetStartRotation;
        settings->setActive(true);
    }
}

void MultiTouchArea::updateDragOrPinch(const QPointF& center, qreal distance, qreal angle, const QPointF& p1,
                                       const QPointF& p2) {
    // Fingers 200 apart at the start and 300 now give 1.5.
    const qreal scale = distance == 0 ? m_lastScale : distance / m_startDistance;
    // QLineF angles grow counter-clockwise and item rotation clockwise, hence last minus new. The
    // wrap keeps a step across 180 small: from -179 to 179 gives -358, which becomes 2.
    qreal da = m_lastAngle - angle;
    if (da > 180)
        da -= 360;
    else if (da < -180)
        da += 360;
    m_accumulatedRotation += da;

    MultiTouchEvent event;
    // Filled before the m_last fields are overwritten, as it reports them as the previous values.
    fillEvent(event, UpdateEvent, center, m_lastCenter, scale, m_lastScale, angle, m_lastAngle);
    const qreal previousScale = m_lastScale;
    const qreal previousRotation = m_accumulatedRotation - da;
    m_lastScale = scale;
    m_lastCenter = center;
    m_lastAngle = angle;
    m_lastPoint1 = p1;
    m_lastPoint2 = p2;
    if (m_points.size() >= 2)
        emit pinchUpdated(&event);

    MultiTouch* settings = m_multiTouch;
    if (!settings)
        return;
    QQuickItem* target = settings->target();
    // The maximum is applied last and wins if the bounds cross. With the default bounds of 1 and 1
    // the target's scale is set to 1.
    const qreal targetScale =
        std::min(std::max(scale * m_targetStartScale, settings->minimumScale()), settings->maximumScale());
    if (target)
        target->setScale(targetScale);

    QQuickItem* frame = target ? target->parentItem() : nullptr;
    // Movement is measured in the target's parent, so the target keeps up with the finger: under a
    // parent scaled by 2, 10 scene pixels become 5.
    const QPointF now = frame ? frame->mapFromScene(center) : center;
    const QPointF start = frame ? frame->mapFromScene(m_startCenter) : m_startCenter;
    const qreal x = (now.x() - start.x()) + m_targetStartPosition.x() + settings->dragOffsetX();
    const qreal y = (now.y() - start.y()) + m_targetStartPosition.y() + settings->dragOffsetY();
    bool unclamped = false;
    if (settings->dragAxis() & MultiTouch::XAxis) {
        const qreal bounded = std::min(std::max(x, settings->minimumX()), settings->maximumX());
        if (target)
            target->setX(bounded);
        // One enabled axis within its bounds is enough for positionChanged; with NoDrag, or each
        // enabled axis held at a bound, it is not emitted.
        unclamped = unclamped || bounded == x;
    }
    if (settings->dragAxis() & MultiTouch::YAxis) {
        const qreal bounded = std::min(std::max(y, settings->minimumY()), settings->maximumY());
        if (target)
            target->setY(bounded);
        unclamped = unclamped || bounded == y;
    }
    if (unclamped)
        emit positionChanged(&event);

    // NoRotation keeps this value. So does Default when the target started outside the bounds;
    // otherwise it clamps: with bounds -45 and 45, a start of 10 and a turn of 50 give 45.
    qreal rotation = m_appliedRotation;
    if (settings->rotationMode() == MultiTouch::Infinity) {
        rotation = m_accumulatedRotation + m_targetStartRotation;
    } else if (settings->rotationMode() == MultiTouch::Default &&
               m_targetStartRotation >= settings->minimumRotation() &&
               m_targetStartRotation <= settings->maximumRotation()) {
        rotation =
            std::min(std::max(m_accumulatedRotation + m_targetStartRotation, settings->minimumRotation()),
                     settings->maximumRotation());
    }
    if (target)
        target->setRotation(rotation);

    // Scale and rotation report a change of what the gesture applies: the target's clamped scale and
    // rotation, or without a target the gesture's own.
    if (target ? targetScale != m_appliedScale : scale != previousScale)
        emit scaleChanged(&event);
    if (target ? rotation != m_appliedRotation : m_accumulatedRotation != previousRotation)
        emit rotationChanged(&event);
    m_appliedScale = targetScale;
    m_appliedRotation = rotation;
}

void MultiTouchArea::endGesture() {
    if (m_armed) {
        MultiTouchEvent event;
        fillEvent(event, EndEvent, m_lastCenter, m_lastCenter, m_lastScale, m_lastScale, m_lastAngle,
                  m_lastAngle);
        // A gesture that never started gives released and clicked, a one-finger drag only
        // released, a pinch only pinchFinished. The start distance outlives a lifted finger, so a
        // pinch that ends with one finger still counts as a pinch.
        if (!m_inPinch || m_startDistance == 0) {
            emit released(&event);
            if (!m_inPinch)
                emit clicked(&event);
        } else {
            emit pinchFinished(&event);
        }
    }
    setKeepMouseGrab(false);
    m_inPinch = false;
    m_startDistance = 0;
    m_armed = false;
    if (m_multiTouch && m_multiTouch->target() && m_multiTouch->active())
        m_multiTouch->setActive(false);
}

void MultiTouchArea::evaluateSwipe(const QPointF& end) {
    const QPointF start = m_swipeStart;
    m_swipeStart = QPointF();
    if (start.isNull() || QLineF(start, end).length() <= kSwipeDistance)
        return;
    // QLineF counts counter-clockwise, so a stroke from (50, 50) to (50, 90) gives 270, turned
    // into 90: down.
    qreal a = QLineF(start, end).angle();
    if (a != 0)
        a = 360 - a; // clockwise from the screen's positive x axis, y pointing down
    // Each direction covers 90 degrees around its axis; right spans the wrap at 0, hence the "or".
    // Exactly 45 counts as down.
    if (a >= 315 || a < 45)
        emit swipeRight();
    else if (a < 135)
        emit swipeDown();
    else if (a < 225)
        emit swipeLeft();
    else
        emit swipeUp();
    emit swipe(a);
}

void MultiTouchArea::fillEvent(MultiTouchEvent& event, EventKind kind, const QPointF& center,
                               const QPointF& previousCenter, qreal scale, qreal previousScale, qreal angle,
                               qreal previousAngle) const {
    // Scene points are mapped when the event is filled, so they fit the area's present place even
    // if it has moved since the press.
    event.startCenter = mapFromScene(m_startCenter);
    event.startPoint1 = mapFromScene(m_startPoint1);
    event.startPoint2 = mapFromScene(m_startPoint2);
    switch (kind) {
    case PressEvent:
        event.center = event.previousCenter = mapFromScene(center);
        event.angle = event.previousAngle = m_lastAngle;
        event.rotation = 0;
        event.point1 = event.startPoint1;
        event.point2 = event.startPoint2 = QPointF();
        event.pointCount = 0;
        break;
    case StartEvent:
    case UpdateEvent:
        event.center = mapFromScene(center);
        event.previousCenter = mapFromScene(previousCenter);
        event.scale = scale;
        event.previousScale = previousScale;
        event.angle = angle;
        event.previousAngle = previousAngle;
        event.rotation = kind == StartEvent ? 0 : m_accumulatedRotation;
        event.point1 = m_points.first().itemPosition;
        // A single finger is reported as both points.
        event.point2 = (m_points.size() > 1 ? m_points.at(1) : m_points.first()).itemPosition;
        event.pointCount = int(m_points.size());
        break;
    case EndEvent:
        event.center = event.previousCenter = mapFromScene(center);
        event.scale = event.previousScale = scale;
        event.angle = event.previousAngle = angle;
        event.rotation = m_accumulatedRotation;
        // m_points is already empty at the end, so the points come from the last stored ones.
        event.point1 = mapFromScene(m_lastPoint1);
        event.point2 = mapFromScene(m_lastPoint2);
        event.pointCount = 0;
        break;
    }
}
