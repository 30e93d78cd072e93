/*
 * Integrates velocity and acceleration into one property of a target, one step per scheduler call.
 * Resolving the target fixes the mode and the write path and reads the starting value; step() then
 * goes to stepScalar() or stepPoint(), which update the velocity, the value and its limits in that
 * order and end in writeValue(). The value is kept in m_value or m_pointValue and isn't read back
 * between steps, so a change made to the property from elsewhere during a run is overwritten by
 * the next step.
 */
#include "MovementAnimation.h"

#include "LumoScheduler.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <cmath>

namespace {

// Lists the numeric types that sameValue() compares as doubles, so an int 5 and a double 5.0 count
// as equal. Bool and text are left out and use QVariant's own comparison.
bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isPoint(const QVariant& v) {
    const int id = v.metaType().id();
    return id == QMetaType::QPointF || id == QMetaType::QPoint;
}

// Decides whether a setter has anything to do. Two unset values are equal, a set and an unset one
// never are; numbers and points get a tolerance of 1e-12, so rounding noise emits no change
// signal.
bool sameValue(const QVariant& a, const QVariant& b) {
    const bool aSet = a.isValid() && !a.isNull(), bSet = b.isValid() && !b.isNull();
    if (!aSet || !bSet)
        return aSet == bSet;
    if (isNumber(a) && isNumber(b))
        return std::abs(a.toDouble() - b.toDouble()) <= 1e-12;
    if (isPoint(a) && isPoint(b)) {
        const QPointF p = a.toPointF(), q = b.toPointF();
        return std::abs(p.x() - q.x()) <= 1e-12 && std::abs(p.y() - q.y()) <= 1e-12;
    }
    return a == b;
}

// Limits the size of d and keeps its sign: clampAbs(-8, 5) gives -5. The limit has to be positive,
// which setMaxPropertyValueDifference() ensures.
double clampAbs(double d, double limit) {
    return std::abs(d) > limit ? std::copysign(limit, d) : d;
}

} // namespace

// Fills both cached forms whatever the input type, so the step methods need no conversion. A real
// 5 also becomes the point (5, 5); a point (3, 7) also becomes the real 3. An unset value or text
// that isn't a number gives 0.
bool MovementAnimation::Value::assign(const QVariant& value) {
    if (sameValue(variant, value))
        return false;
    variant = value;
    if (isPoint(value)) {
        point = value.toPointF();
        real = point.x();
    } else {
        real = value.toDouble();
        point = QPointF(real, real);
    }
    return true;
}

MovementAnimation::MovementAnimation(QQuickItem* parent) : QQuickItem(parent) {}

MovementAnimation::~MovementAnimation() {
    // Leaves the scheduler so that no further step is scheduled for a destroyed item.
    unregisterFromScheduler();
}

void MovementAnimation::componentComplete() {
    QQuickItem::componentComplete();
    // Set before the checks below, so that a later setRunning(true) resolves the target itself
    // instead of only recording the flag.
    m_completed = true;
    if (m_propertyName.isEmpty() || !m_target) {
        qWarning("WARNING: MovementAnimation: no property or target defined, nothing to do");
        return;
    }
    if (!resolveTarget())
        return;
    QQmlContext* context = qmlContext(this);
    if (!context) {
        qWarning("MovementAnimation: WARNING: Context was not found in Context Property!");
    } else {
        // The scheduler is looked up in the engine's root context, whichever component context
        // this item was created in.
        QQmlContext* root = context->engine() ? context->engine()->rootContext() : context;
        m_scheduler = qobject_cast<LumoScheduler*>(
            root->contextProperty(QStringLiteral("lumoScheduler")).value<QObject*>());
        if (!m_scheduler)
            qWarning("MovementAnimation: WARNING: Lumo Scheduler was not found in Context Property!");
    }
    if (m_running)
        registerWithScheduler();
}

// Chooses how the property is read and written, and must succeed before a step has an effect. On
// failure the mode is Unresolved, so step() does nothing.
bool MovementAnimation::resolveTarget() {
    if (!m_target || m_propertyName.isEmpty())
        return false;
    const QByteArray name = m_propertyName.toUtf8();
    m_targetItem = qobject_cast<QQuickItem*>(m_target);
    // Clears the choice made for an earlier target; otherwise a new property could be written
    // through the old one's setter.
    m_direct = NotDirect;
    const int index = m_target->metaObject()->indexOfProperty(name.constData());
    if (m_targetItem && index < 0 && m_propertyName == QLatin1String("pos")) {
        // An item's position is its x and y; Qt Quick items have no "pos" property of their own.
        m_mode = Point;
        m_direct = DirectPos;
        readCurrentValue();
        return true;
    }
    if (index < 0) {
        qWarning("MovementAnimation: WARNING: the target has no property \"%s\", nothing to do",
                 name.constData());
        m_mode = Unresolved;
        return false;
    }
    m_metaProperty = m_target->metaObject()->property(index);
    const QVariant current = m_metaProperty.read(m_target);
    // The current value's type decides, so a property that isn't a point is animated as a real.
    m_mode = isPoint(current) ? Point : Scalar;
    if (m_targetItem) {
        if (m_propertyName == QLatin1String("x"))
            m_direct = DirectX;
        else if (m_propertyName == QLatin1String("y"))
            m_direct = DirectY;
        else if (m_propertyName == QLatin1String("pos"))
            m_direct = DirectPos;
        else if (m_propertyName == QLatin1String("rotation"))
            m_direct = DirectRotation;
    }
    readCurrentValue();
    return true;
}

void MovementAnimation::readCurrentValue() {
    if (!m_target || m_mode == Unresolved)
        return;
    // An item's "pos" may have no meta-property behind it, so the position comes from the item
    // itself.
    if (m_direct == DirectPos) {
        m_pointValue = m_targetItem->position();
        return;
    }
    const QVariant current = m_metaProperty.read(m_target);
    if (m_mode == Scalar)
        m_value = current.toDouble();
    else
        m_pointValue = current.toPointF();
}

void MovementAnimation::registerWithScheduler() {
    if (!m_scheduler) {
        qWarning("WARNING: No scheduler found! MovementAnimation will not work correctly!");
        return;
    }
    // The contains() check keeps the item from being added twice. The scheduler takes a period in
    // seconds: 60 updates per second give about 0.0167.
    if (!m_scheduler->contains(this))
        m_scheduler->add(this, 1.0 / m_updateInterval);
}

void MovementAnimation::unregisterFromScheduler() {
    // The guarded pointer is null once the scheduler is destroyed, so this also works when the
    // scheduler goes first.
    if (m_scheduler && m_scheduler->contains(this))
        m_scheduler->remove(this);
}

// Before completion a start is only recorded, because target and property may not be assigned yet;
// componentComplete() then registers the item. After completion it takes effect at once.
void MovementAnimation::setRunning(bool running) {
    if (running == m_running)
        return;
    if (running && m_completed) {
        // Without a valid target and property there is nothing to animate: stay stopped.
        if (m_mode == Unresolved && !resolveTarget()) {
            // resolveTarget() has already logged an unknown property name, so only a missing
            // target or name is reported here.
            if (!m_target || m_propertyName.isEmpty())
                qWarning("WARNING: MovementAnimation: no property or target defined, nothing to do");
            return;
        }
        m_running = true;
        // The property may have changed while the animation was stopped; without this read the
        // first step would jump back to the old value.
        readCurrentValue();
        registerWithScheduler();
        emit started();
    } else if (!running) {
        m_running = false;
        unregisterFromScheduler();
        emit stopped();
    } else {
        m_running = true; // registered at completion
    }
    emit runningChanged(m_running);
}

void MovementAnimation::setTarget(QObject* target) {
    if (target == m_target)
        return;
    m_target = target;
    m_targetItem = nullptr;
    m_mode = Unresolved; // resolved again at completion or at the next start
    // A running animation carries on with the new target from that target's current value and
    // keeps its velocity. If the target can't be resolved, the animation stops.
    if (m_completed && m_running && !resolveTarget())
        setRunning(false);
}

void MovementAnimation::setPropertyName(const QString& name) {
    if (name == m_propertyName)
        return;
    m_propertyName = name;
    m_mode = Unresolved;
    // The same rule as in setTarget(): a running animation switches to the new property or stops.
    if (m_completed && m_running && !resolveTarget())
        setRunning(false);
}

void MovementAnimation::setVelocity(const QVariant& velocity) {
    if (m_velocity.assign(velocity))
        emit velocityChanged();
}

void MovementAnimation::setAcceleration(const QVariant& acceleration) {
    if (m_acceleration.assign(acceleration))
        emit accelerationChanged();
}

void MovementAnimation::setMaxVelocity(const QVariant& value) {
    if (m_maxVelocity.assign(value))
        emit maxVelocityChanged();
}

void MovementAnimation::setMinVelocity(const QVariant& value) {
    if (m_minVelocity.assign(value))
        emit minVelocityChanged();
}

void MovementAnimation::setMaxPropertyValue(const QVariant& value) {
    if (m_maxValue.assign(value))
        emit maxPropertyValueChanged();
}

void MovementAnimation::setMinPropertyValue(const QVariant& value) {
    if (m_minValue.assign(value))
        emit minPropertyValueChanged();
}

void MovementAnimation::setMaxPropertyValueDifference(const QVariant& value) {
    // Checked in a temporary, so a refused value leaves the stored limit as it was. A real 5 is
    // tested as (5, 5), the point (5, 0) is refused, and an unset value passes and removes the
    // limit.
    Value candidate;
    candidate.assign(value);
    if (candidate.isSet() && (candidate.point.x() <= 0 || candidate.point.y() <= 0 ||
                              !std::isfinite(candidate.point.x()) || !std::isfinite(candidate.point.y()))) {
        qWarning("MovementAnimation: WARNING: maxPropertyValueDifference must be above 0, value ignored");
        return;
    }
    if (m_maxDifference.assign(value))
        emit maxPropertyValueDifferenceChanged();
}

void MovementAnimation::setWrapping(bool wrapping) {
    if (wrapping == m_wrapping)
        return;
    m_wrapping = wrapping;
    emit wrappingChanged();
}

void MovementAnimation::setUpdateInterval(int updatesPerSecond) {
    if (updatesPerSecond == m_updateInterval)
        return;
    if (updatesPerSecond <= 0) {
        qWarning("MovementAnimation: WARNING: updateInterval must be above 0, value ignored");
        return;
    }
    m_updateInterval = updatesPerSecond;
    // A registered item gets the new period at once; otherwise registerWithScheduler() uses it at
    // the next start.
    if (m_scheduler && m_scheduler->contains(this))
        m_scheduler->setUpdateRate(this, 1.0 / m_updateInterval);
    emit updateIntervalChanged();
}

void MovementAnimation::step(double stepSeconds) {
    // A destroyed target turns the guarded pointer null, and the steps then do nothing.
    if (!m_running || !m_target)
        return;
    if (m_mode == Scalar)
        stepScalar(stepSeconds);
    else if (m_mode == Point)
        stepPoint(stepSeconds);
}

void MovementAnimation::stepScalar(double t) {
    // The velocity is updated before the value, so the new speed already counts in this step:
    // velocity 10, acceleration 4 and t 0.5 give v = 12 and d = 6.
    double v = m_velocity.real + t * m_acceleration.real;
    if (m_minVelocity.isSet() && v < m_minVelocity.real)
        v = m_minVelocity.real;
    if (m_maxVelocity.isSet() && v > m_maxVelocity.real)
        v = m_maxVelocity.real;
    // Storing the bounded velocity makes the next step accelerate from it, and bindings on
    // velocity see the change.
    setVelocity(v);
    double d = t * v;
    // Caps the distance of one step, not the speed: with a limit of 5, d = 6 becomes 5 while the
    // velocity stays 12.
    if (m_maxDifference.isSet())
        d = clampAbs(d, m_maxDifference.real);
    m_value += d;
    // Wrapping lands exactly on the opposite limit and drops the overshoot: between 0 and 100, -3
    // becomes 100, not 97. Without an opposite limit the value is clamped. The signal comes before
    // the write, so a handler still finds the old value in the target.
    if (m_minValue.isSet() && m_value < m_minValue.real) {
        m_value = m_wrapping && m_maxValue.isSet() ? m_maxValue.real : m_minValue.real;
        emit limitReached();
    }
    // The strict comparison keeps a value just wrapped to the maximum from wrapping straight back.
    if (m_maxValue.isSet() && m_value > m_maxValue.real) {
        m_value = m_wrapping && m_minValue.isSet() ? m_minValue.real : m_maxValue.real;
        emit limitReached();
    }
    writeValue();
}

void MovementAnimation::stepPoint(double t) {
    QPointF v = m_velocity.point + t * m_acceleration.point;
    // An unset bound still caches the point (0, 0), so isSet() has to be asked first; otherwise an
    // unset maximum would hold positive velocities at 0.
    auto clampVelocity = [&](qreal& component, qreal minimum, qreal maximum) {
        if (m_minVelocity.isSet() && component < minimum)
            component = minimum;
        if (m_maxVelocity.isSet() && component > maximum)
            component = maximum;
    };
    clampVelocity(v.rx(), m_minVelocity.point.x(), m_maxVelocity.point.x());
    clampVelocity(v.ry(), m_minVelocity.point.y(), m_maxVelocity.point.y());
    setVelocity(v);
    QPointF d = t * v;
    if (m_maxDifference.isSet())
        d = QPointF(clampAbs(d.x(), m_maxDifference.point.x()), clampAbs(d.y(), m_maxDifference.point.y()));
    m_pointValue += d;
    // Each axis wraps or clamps on its own: with limits 0 and 100, (103, 50) wraps to (0, 50). A
    // point that leaves on both axes emits limitReached twice in one step.
    const bool wrapToMax = m_wrapping && m_maxValue.isSet();
    const bool wrapToMin = m_wrapping && m_minValue.isSet();
    if (m_minValue.isSet()) {
        if (m_pointValue.x() < m_minValue.point.x()) {
            m_pointValue.rx() = wrapToMax ? m_maxValue.point.x() : m_minValue.point.x();
            emit limitReached();
        }
        if (m_pointValue.y() < m_minValue.point.y()) {
            m_pointValue.ry() = wrapToMax ? m_maxValue.point.y() : m_minValue.point.y();
            emit limitReached();
        }
    }
    if (m_maxValue.isSet()) {
        if (m_pointValue.x() > m_maxValue.point.x()) {
            m_pointValue.rx() = wrapToMin ? m_minValue.point.x() : m_maxValue.point.x();
            emit limitReached();
        }
        if (m_pointValue.y() > m_maxValue.point.y()) {
            m_pointValue.ry() = wrapToMin ? m_minValue.point.y() : m_maxValue.point.y();
            emit limitReached();
        }
    }
    writeValue();
}

void MovementAnimation::writeValue() {
    // Tested again because a handler of velocityChanged or limitReached may have destroyed the
    // target during this step.
    if (!m_target)
        return;
    // Items are set through their own setters, which saves a variant conversion per step; other
    // properties fall through to the meta-property.
    if (m_targetItem) {
        switch (m_direct) {
        case DirectX:
            m_targetItem->setX(m_value);
            return;
        case DirectY:
            m_targetItem->setY(m_value);
            return;
        case DirectRotation:
            m_targetItem->setRotation(m_value);
            return;
        case DirectPos:
            m_targetItem->setPosition(m_pointValue);
            return;
        case NotDirect:
            break;
        }
    }
    if (m_mode == Scalar)
        m_metaProperty.write(m_target, m_value);
    else
        m_metaProperty.write(m_target, m_pointValue);
}
