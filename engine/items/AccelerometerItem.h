#pragma once

#include <CCAccelerometerDelegate.h>

#include <QQuickItem>

#include "AccelerometerReading.h"

// The device's acceleration on three axes (QML name Accelerometer): an invisible item that takes the
// platform accelerometer's readings while it is active and replaces its exposed reading, emitting
// readingChanged, only when an axis moved by more than changeSignalThreshold (g). The platform has one
// receiver: the item completed or activated last gets the readings; an item that is deactivated or
// destroyed stops being that receiver. Main thread only.
class AccelerometerItem : public QQuickItem, public cocos2d::CCAccelerometerDelegate {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(AccelerometerReading* reading READ reading NOTIFY readingChanged)
    Q_PROPERTY(qreal changeSignalThreshold READ changeSignalThreshold WRITE setChangeSignalThreshold NOTIFY
                   changeSignalThresholdChanged)
    Q_PROPERTY(qreal filterFactor READ filterFactor WRITE setFilterFactor NOTIFY filterValueChanged)
public:
    explicit AccelerometerItem(QQuickItem* parent = nullptr);
    ~AccelerometerItem() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    AccelerometerReading* reading() const { return m_reading; }
    qreal changeSignalThreshold() const { return m_changeSignalThreshold; }
    void setChangeSignalThreshold(qreal threshold);
    // Weight of the smoothing blend; with 1e-12 < |factor| < 1 each axis is blended as
    // raw * factor + raw * (1 - factor), which leaves the raw value.
    qreal filterFactor() const { return m_filterFactor; }
    void setFilterFactor(qreal factor);

    void didAccelerate(cocos2d::CCAcceleration* acceleration) override;

signals:
    void activeChanged();
    void readingChanged();
    void changeSignalThresholdChanged();
    void filterValueChanged();

protected:
    void componentComplete() override;

private:
    void attach();
    void detach();

    bool m_active = true;
    bool m_completed = false;
    AccelerometerReading* m_reading;
    AccelerometerReading* m_raw;
    qreal m_changeSignalThreshold = qreal(0.01f);
    qreal m_filterFactor = qreal(0.05f);
};
