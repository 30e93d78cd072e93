#pragma once

#include "ISchedulable.h"

#include <QMetaProperty>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>

class LumoScheduler;

// Changes one property of a target object continuously: the property moves by `velocity` per second,
// the velocity by `acceleration` per second, both optionally bounded, and the value optionally wraps
// between its limits. The property is a real ("scalar mode") or a point ("point mode", every rule per
// component); the mode is fixed when the item completes, from the type of the target's property.
//
// The item has no timer of its own: it registers with the engine's fixed-step scheduler (the root
// context property "lumoScheduler") at 1 / `updateInterval` seconds and integrates one step per
// scheduler call. "x", "y", "pos" and "rotation" of an item target are written straight through the
// item; other properties through the property system. Main thread only. Units: the property's own
// per second (pixels for positions, degrees for rotation).
class MovementAnimation : public QQuickItem, public ISchedulable {
    Q_OBJECT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QObject* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString property READ propertyName WRITE setPropertyName NOTIFY propertyChanged)
    Q_PROPERTY(QVariant velocity READ velocity WRITE setVelocity NOTIFY velocityChanged)
    Q_PROPERTY(QVariant acceleration READ acceleration WRITE setAcceleration NOTIFY accelerationChanged)
    Q_PROPERTY(QVariant maxVelocity READ maxVelocity WRITE setMaxVelocity NOTIFY maxVelocityChanged)
    Q_PROPERTY(QVariant minVelocity READ minVelocity WRITE setMinVelocity NOTIFY minVelocityChanged)
    Q_PROPERTY(QVariant maxPropertyValue READ maxPropertyValue WRITE setMaxPropertyValue NOTIFY
                   maxPropertyValueChanged)
    Q_PROPERTY(QVariant minPropertyValue READ minPropertyValue WRITE setMinPropertyValue NOTIFY
                   minPropertyValueChanged)
    Q_PROPERTY(QVariant maxPropertyValueDifference READ maxPropertyValueDifference WRITE
                   setMaxPropertyValueDifference NOTIFY maxPropertyValueDifferenceChanged)
    Q_PROPERTY(bool wrapping READ wrapping WRITE setWrapping NOTIFY wrappingChanged)
    Q_PROPERTY(int updateInterval READ updateInterval WRITE setUpdateInterval NOTIFY updateIntervalChanged)
public:
    // One variant property: unset while it holds no value; a real and a point are cached from it (a
    // real seen as a point gives that real on both axes).
    struct Value {
        QVariant variant;
        double real = 0;
        QPointF point;
        bool isSet() const { return variant.isValid() && !variant.isNull(); }
        bool assign(const QVariant& value); // false when equal to the stored value
    };

    explicit MovementAnimation(QQuickItem* parent = nullptr);
    ~MovementAnimation() override;

    bool running() const { return m_running; }
    void setRunning(bool running);
    QObject* target() const { return m_target; }
    void setTarget(QObject* target);
    QString propertyName() const { return m_propertyName; }
    void setPropertyName(const QString& name);

    QVariant velocity() const { return m_velocity.variant; }
    void setVelocity(const QVariant& velocity);
    QVariant acceleration() const { return m_acceleration.variant; }
    void setAcceleration(const QVariant& acceleration);
    QVariant maxVelocity() const { return m_maxVelocity.variant; }
    void setMaxVelocity(const QVariant& value);
    QVariant minVelocity() const { return m_minVelocity.variant; }
    void setMinVelocity(const QVariant& value);
    QVariant maxPropertyValue() const { return m_maxValue.variant; }
    void setMaxPropertyValue(const QVariant& value);
    QVariant minPropertyValue() const { return m_minValue.variant; }
    void setMinPropertyValue(const QVariant& value);
    // Must be above 0 (on every axis in point mode); other values are refused with a log line.
    QVariant maxPropertyValueDifference() const { return m_maxDifference.variant; }
    void setMaxPropertyValueDifference(const QVariant& value);
    bool wrapping() const { return m_wrapping; }
    void setWrapping(bool wrapping);
    // Updates per second; must be above 0.
    int updateInterval() const { return m_updateInterval; }
    void setUpdateInterval(int updatesPerSecond);

    // One update of stepSeconds (called by the scheduler).
    void step(double stepSeconds) override;

public slots:
    void start() { setRunning(true); }
    void stop() { setRunning(false); }

signals:
    void runningChanged(bool running);
    void targetChanged();
    void propertyChanged();
    void velocityChanged();
    void accelerationChanged();
    void maxVelocityChanged();
    void minVelocityChanged();
    void maxPropertyValueChanged();
    void minPropertyValueChanged();
    void maxPropertyValueDifferenceChanged();
    void wrappingChanged();
    void updateIntervalChanged();
    void started();
    void stopped();
    void limitReached();
    void pausedChanged(bool paused);

protected:
    void componentComplete() override;

private:
    enum Mode { Unresolved, Scalar, Point };
    enum DirectProperty { NotDirect, DirectX, DirectY, DirectPos, DirectRotation };

    bool resolveTarget(); // reads the target's property: fixes the mode and the current value
    void readCurrentValue();
    void writeValue();
    void registerWithScheduler();
    void unregisterFromScheduler();
    void stepScalar(double t);
    void stepPoint(double t);

    bool m_running = false;
    bool m_completed = false;
    QPointer<QObject> m_target;
    QPointer<QQuickItem> m_targetItem;
    QString m_propertyName;
    QMetaProperty m_metaProperty;
    Value m_velocity;
    Value m_acceleration;
    Value m_maxVelocity;
    Value m_minVelocity;
    Value m_maxValue;
    Value m_minValue;
    Value m_maxDifference;
    bool m_wrapping = false;
    int m_updateInterval = 60;

    Mode m_mode = Unresolved;
    DirectProperty m_direct = NotDirect;
    double m_value = 0;
    QPointF m_pointValue;
    QPointer<LumoScheduler> m_scheduler;
};
