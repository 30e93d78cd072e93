#pragma once

#include <QObject>

// One reading of the accelerometer, in units of g on three axes. Owned by its Accelerometer item,
// which replaces the values; bindings to reading.x re-evaluate through the item's readingChanged.
class AccelerometerReading : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal x READ x CONSTANT)
    Q_PROPERTY(qreal y READ y CONSTANT)
    Q_PROPERTY(qreal z READ z CONSTANT)
public:
    using QObject::QObject;

    qreal x() const { return m_x; }
    qreal y() const { return m_y; }
    qreal z() const { return m_z; }
    void set(qreal x, qreal y, qreal z) {
        m_x = x;
        m_y = y;
        m_z = z;
    }

private:
    qreal m_x = 0;
    qreal m_y = 0;
    qreal m_z = 0;
};
