#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

// Settings of a MultiTouchArea's drag and pinch: the target item that a one-finger drag moves and a
// two-finger pinch scales and rotates, with bounds on position (pixels, in the target's parent),
// scale and rotation (degrees). Made by the area on first use and owned by it. Setters store and
// notify only on a change; scale bounds must be above 0. Main thread only.
class MultiTouch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget RESET resetTarget NOTIFY targetChanged)
    Q_PROPERTY(qreal minimumScale READ minimumScale WRITE setMinimumScale NOTIFY minimumScaleChanged)
    Q_PROPERTY(qreal maximumScale READ maximumScale WRITE setMaximumScale NOTIFY maximumScaleChanged)
    Q_PROPERTY(
        qreal minimumRotation READ minimumRotation WRITE setMinimumRotation NOTIFY minimumRotationChanged)
    Q_PROPERTY(
        qreal maximumRotation READ maximumRotation WRITE setMaximumRotation NOTIFY maximumRotationChanged)
    Q_PROPERTY(RotationMode rotationMode READ rotationMode WRITE setRotationMode NOTIFY rotationModeChanged)
    Q_PROPERTY(Axis dragAxis READ dragAxis WRITE setDragAxis NOTIFY dragAxisChanged)
    Q_PROPERTY(qreal dragOffsetX READ dragOffsetX WRITE setDragOffsetX NOTIFY dragOffsetChanged)
    Q_PROPERTY(qreal dragOffsetY READ dragOffsetY WRITE setDragOffsetY NOTIFY dragOffsetChanged)
    Q_PROPERTY(qreal minimumX READ minimumX WRITE setMinimumX NOTIFY minimumXChanged)
    Q_PROPERTY(qreal maximumX READ maximumX WRITE setMaximumX NOTIFY maximumXChanged)
    Q_PROPERTY(qreal minimumY READ minimumY WRITE setMinimumY NOTIFY minimumYChanged)
    Q_PROPERTY(qreal maximumY READ maximumY WRITE setMaximumY NOTIFY maximumYChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
public:
    enum RotationMode { Default = 0, Infinity = 1, NoRotation = 2 };
    Q_ENUM(RotationMode)
    enum Axis { NoDrag = 0, XAxis = 1, YAxis = 2, XandYAxis = 3 };
    Q_ENUM(Axis)

    // The largest single-precision value: the default position bounds.
    static constexpr qreal kUnbounded = 3.4028234663852886e38;

    explicit MultiTouch(QObject* parent = nullptr);

    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    void resetTarget() { setTarget(nullptr); }
    qreal minimumScale() const { return m_minimumScale; }
    void setMinimumScale(qreal scale);
    qreal maximumScale() const { return m_maximumScale; }
    void setMaximumScale(qreal scale);
    qreal minimumRotation() const { return m_minimumRotation; }
    void setMinimumRotation(qreal degrees);
    qreal maximumRotation() const { return m_maximumRotation; }
    void setMaximumRotation(qreal degrees);
    RotationMode rotationMode() const { return m_rotationMode; }
    void setRotationMode(RotationMode mode);
    Axis dragAxis() const { return m_dragAxis; }
    void setDragAxis(Axis axis);
    qreal dragOffsetX() const { return m_dragOffsetX; }
    void setDragOffsetX(qreal offset);
    qreal dragOffsetY() const { return m_dragOffsetY; }
    void setDragOffsetY(qreal offset);
    qreal minimumX() const { return m_minimumX; }
    void setMinimumX(qreal x);
    qreal maximumX() const { return m_maximumX; }
    void setMaximumX(qreal x);
    qreal minimumY() const { return m_minimumY; }
    void setMinimumY(qreal y);
    qreal maximumY() const { return m_maximumY; }
    void setMaximumY(qreal y);
    bool active() const { return m_active; }
    void setActive(bool active); // by the area: a drag or pinch of the target runs

signals:
    void targetChanged();
    void minimumScaleChanged();
    void maximumScaleChanged();
    void minimumRotationChanged();
    void maximumRotationChanged();
    void rotationModeChanged();
    void dragAxisChanged();
    void dragOffsetChanged();
    void minimumXChanged();
    void maximumXChanged();
    void minimumYChanged();
    void maximumYChanged();
    void activeChanged();

private:
    bool setReal(qreal& field, qreal value);
    bool validScale(qreal scale, const char* name);

    QPointer<QQuickItem> m_target;
    qreal m_minimumScale = 1;
    qreal m_maximumScale = 1;
    qreal m_minimumRotation = 0;
    qreal m_maximumRotation = 0;
    RotationMode m_rotationMode = NoRotation;
    Axis m_dragAxis = XandYAxis;
    qreal m_dragOffsetX = 0;
    qreal m_dragOffsetY = 0;
    qreal m_minimumX = -kUnbounded;
    qreal m_maximumX = kUnbounded;
    qreal m_minimumY = -kUnbounded;
    qreal m_maximumY = kUnbounded;
    bool m_active = false;
};
