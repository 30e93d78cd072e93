#pragma once

#include <QImage>
#include <QTransform>

namespace cocos2d {
class CCParticleSystemQuad;
}

// Paints a kit particle system into a picture with QPainter, for the QML renderer: the same quads,
// colours and texture coordinates the kit draws with GL (CCParticleSystemQuad::fillVertices), the
// texture modulated by each particle's colour, blended as the system's blend function says (additive
// when the destination factor is GL_ONE, else source over; a GL_SRC_ALPHA source factor multiplies the
// colour by its alpha once more).
namespace ParticlePainter {

// Paints into target (premultiplied ARGB); worldToTarget maps the kit's world points (y up) to the
// target's pixels. texture is the particle picture (null paints plain squares); scratch is a picture
// the caller keeps from frame to frame, so that painting allocates nothing once it has its size.
void paint(cocos2d::CCParticleSystemQuad& system, const QImage& texture, const QTransform& worldToTarget,
           QImage& target, QImage& scratch);

} // namespace ParticlePainter
