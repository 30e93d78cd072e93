#include "FixedStepAnimationDriver.h"

#include <QCoreApplication>

#include <cmath>

FixedStepAnimationDriver::FixedStepAnimationDriver(QObject* parent) : QAnimationDriver(parent) {
    m_keepAlive = new KeepAlive(this);
    m_keepAlive->start();
}

FixedStepAnimationDriver::~FixedStepAnimationDriver() {
    m_keepAlive->stop();
}

void FixedStepAnimationDriver::advance(double dtSeconds) {
    m_elapsedMs += dtSeconds * 1000.0;
    QAnimationDriver::advance();
    QCoreApplication::sendPostedEvents();
}

qint64 FixedStepAnimationDriver::elapsed() const {
    return qint64(std::llround(m_elapsedMs));
}
