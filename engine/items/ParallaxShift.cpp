/*
 * Keeps a translation, asks for an update only when it changes, and applies it.
 */
#include "ParallaxShift.h"

#include <QMatrix4x4>

void ParallaxShift::setShift(const QPointF& shift) {
    if (shift == m_shift)
        return;
    m_shift = shift;
    update();
}

void ParallaxShift::applyTo(QMatrix4x4* matrix) const {
    matrix->translate(float(m_shift.x()), float(m_shift.y()));
}
