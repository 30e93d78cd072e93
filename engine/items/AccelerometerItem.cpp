/*
 * Registers the item as the platform accelerometer's delegate and turns its callbacks into a
 * reading for QML. Attaching waits for componentComplete(), so an item declared with active false
 * does not take the delegate away from another one; from then on setActive() attaches and detaches
 * at once. didAccelerate() overwrites the one exposed reading object in place.
 */
#include "AccelerometerItem.h"

#include "AccelerometerReading.h"

#include <CCAccelerometer.h>

#include <cmath>

using cocos2d::CCAccelerometer;

AccelerometerItem::AccelerometerItem(QQuickItem* parent)
    : QQuickItem(parent), m_reading(new AccelerometerReading(this)), m_raw(new AccelerometerReading(this)) {}

// The platform holds a plain pointer to its delegate, so it must be withdrawn before the item is
// gone.
AccelerometerItem::~AccelerometerItem() {
    detach();
}

void AccelerometerItem::componentComplete() {
    QQuickItem::componentComplete();
    m_completed = true;
    if (m_active)
        attach();
}

void AccelerometerItem::attach() {
    if (CCAccelerometer* platform = CCAccelerometer::sharedAccelerometer())
        platform->setDelegate(this);
}

// Only the item that receives the readings gives them up: deactivating another item leaves it be.
void AccelerometerItem::detach() {
    CCAccelerometer* platform = CCAccelerometer::sharedAccelerometer();
    if (platform && platform->delegate() == this)
        platform->setDelegate(nullptr);
}

void AccelerometerItem::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    if (m_completed) {
        if (active)
            attach();
        else
            detach();
    }
    emit activeChanged();
}

void AccelerometerItem::setChangeSignalThreshold(qreal threshold) {
    if (threshold == m_changeSignalThreshold)
        return;
    m_changeSignalThreshold = threshold;
    emit changeSignalThresholdChanged();
}

void AccelerometerItem::setFilterFactor(qreal factor) {
    if (factor == m_filterFactor)
        return;
    m_filterFactor = factor;
    emit filterValueChanged();
}

void AccelerometerItem::didAccelerate(cocos2d::CCAcceleration* acceleration) {
    if (!acceleration)
        return;
    qreal x = acceleration->x, y = acceleration->y, z = acceleration->z;
    const qreal f = std::abs(m_filterFactor);
    if (f > 1e-12 && f < 1) {
        m_raw->set(x, y, z);
        x = x * m_filterFactor + x * (1 - m_filterFactor);
        y = y * m_filterFactor + y * (1 - m_filterFactor);
        z = z * m_filterFactor + z * (1 - m_filterFactor);
    }
    // The comparison is with the last published reading, not the previous sample, so slow drift
    // adds up: with a threshold of 0.01 and a published x of 0, samples 0.004 and 0.008 are
    // dropped and 0.012 is published. One axis over the threshold is enough to store all three.
    if (std::abs(x - m_reading->x()) > m_changeSignalThreshold ||
        std::abs(y - m_reading->y()) > m_changeSignalThreshold ||
        std::abs(z - m_reading->z()) > m_changeSignalThreshold) {
        m_reading->set(acceleration->x, acceleration->y, acceleration->z);
        emit readingChanged();
    }
}
