#include "FixedStepAnimationDriver.h"

#include <cmath>

FixedStepAnimationDriver::FixedStepAnimationDriver(QObject* parent) : QAnimationDriver(parent) {}

void FixedStepAnimationDriver::advance(double dtSeconds) {
    m_elapsedMs += dtSeconds * 1000.0;
    QAnimationDriver::advance();
}

qint64 FixedStepAnimationDriver::elapsed() const {
    return qint64(std::llround(m_elapsedMs));
}
