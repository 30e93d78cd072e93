#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>

#include "MultiTouch.h"
#include "MultiTouchEvent.h"

// A rectangular input area for touch points and, as long as no touch has ever arrived, the left mouse
// button as a single touch point. It reports press, release and click, a one-finger drag, a
// two-finger pinch (scale and rotation) and one-finger swipes with their direction; its MultiTouch
// settings let a drag or pinch move, scale and rotate a target item directly. Draws nothing.
//
// Positions in signals are in the area's own coordinates (pixels); angles are degrees. A drag or pinch
// starts once a point has moved more than the platform's start-drag distance from where it went down.
// While the item is disabled no event is handled and no signal emitted. Touch events with more than
// kMaxTouchPoints points are refused (one log line per touch sequence). Main thread only.
class MultiTouchArea : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(MultiTouch* multiTouch READ multiTouch CONSTANT)
    Q_PROPERTY(MultiTouch* drag READ multiTouch CONSTANT)
    Q_PROPERTY(MultiTouch* pinch READ multiTouch CONSTANT)
    Q_PROPERTY(qreal centerX READ centerX NOTIFY positionChanged)
    Q_PROPERTY(qreal centerY READ centerY NOTIFY positionChanged)
    Q_PROPERTY(qreal mouseX READ centerX NOTIFY positionChanged)
    Q_PROPERTY(qreal mouseY READ centerY NOTIFY positionChanged)
public:
    static constexpr int kMaxTouchPoints = 10;
    // A swipe is a one-finger stroke longer than this, in pixels.
    static constexpr qreal kSwipeDistance = 10;

    explicit MultiTouchArea(QQuickItem* parent = nullptr);
    ~MultiTouchArea() override;

    // Made on first use; owned by the area.
    MultiTouch* multiTouch();
    qreal centerX() const;
    qreal centerY() const;

signals:
    void pinchStarted(MultiTouchEvent* event);
    void pinchUpdated(MultiTouchEvent* event);
    void pinchFinished(MultiTouchEvent* event);
    void positionChanged(MultiTouchEvent* event);
    void scaleChanged(MultiTouchEvent* event);
    void rotationChanged(MultiTouchEvent* event);
    void pressed(MultiTouchEvent* event);
    void released(MultiTouchEvent* event);
    void clicked(MultiTouchEvent* event);
    void swipe(qreal angle);
    void swipeUp();
    void swipeDown();
    void swipeLeft();
    void swipeRight();

protected:
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    struct Point {
        int id = 0;
        QPointF scenePosition;
        QPointF itemPosition;
        bool pressed = false;
    };
    enum EventKind { PressEvent, StartEvent, UpdateEvent, EndEvent };

    void setMousePoint(const QPointF& scenePosition, bool pressed);
    void updateGesture();
    void startDragOrPinch(const QPointF& center, qreal distance, qreal angle, const QPointF& p1,
                          const QPointF& p2);
    void updateDragOrPinch(const QPointF& center, qreal distance, qreal angle, const QPointF& p1,
                           const QPointF& p2);
    void endGesture();
    void evaluateSwipe(const QPointF& end);
    // Fills an event for the signals of the given kind (centres in scene coordinates).
    void fillEvent(MultiTouchEvent& event, EventKind kind, const QPointF& center = QPointF(),
                   const QPointF& previousCenter = QPointF(), qreal scale = 1, qreal previousScale = 1,
                   qreal angle = 0, qreal previousAngle = 0) const;

    MultiTouch* m_multiTouch = nullptr;
    QList<Point> m_points;
    bool m_armed = false;
    bool m_inPinch = false;
    bool m_rejected = false;
    bool m_pressed = false;
    bool m_touchSeen = false;
    bool m_tooManyPointsLogged = false;
    int m_firstId = 0;
    QPointF m_startPoint1, m_startPoint2; // scene
    QPointF m_lastPoint1, m_lastPoint2;   // scene
    QPointF m_startCenter, m_lastCenter;  // scene
    qreal m_startDistance = 0;
    qreal m_startAngle = 0;
    qreal m_lastScale = 1;
    qreal m_lastAngle = 0;
    qreal m_accumulatedRotation = 0;
    qreal m_appliedScale = 1;
    qreal m_appliedRotation = 0;
    QPointF m_targetStartPosition;
    qreal m_targetStartScale = 1;
    qreal m_targetStartRotation = 0;
    QPointF m_swipeStart; // area coordinates; (0, 0) means none
};
