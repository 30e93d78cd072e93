/*
 * Draws a particle system's quads one after another with QPainter. The system first refills its
 * vertex array, then each run of six vertices gives one quad, whose corners are mapped to target
 * pixels. A quad becomes a plain polygon or the tinted texture; the tint overwrites the same
 * scratch picture for each particle.
 */
#include "ParticlePainter.h"

#include <QPainter>
#include <QPolygonF>

#include <CCParticleSystemQuad.h>

using namespace cocos2d;

namespace ParticlePainter {

namespace {
constexpr GLenum kOne = 1, kSrcAlpha = 0x0302;

// The texture times the colour (bytes as the kit sends them), texel by texel, into scratch.
void modulate(const QImage& texture, const ccColor4B& color, bool srcAlpha, QImage& scratch) {
    if (scratch.size() != texture.size() || scratch.format() != QImage::Format_ARGB32_Premultiplied)
        scratch = QImage(texture.size(), QImage::Format_ARGB32_Premultiplied);
    // Alpha itself is not scaled by k. With srcAlpha, a red of 200 at alpha 128 gives r = 200 *
    // 128 / 255 = 100, while a stays 128.
    const int k = srcAlpha ? color.a : 255;
    const int r = color.r * k / 255, g = color.g * k / 255, b = color.b * k / 255, a = color.a;
    for (int y = 0; y < texture.height(); ++y) {
        // Rows are read as QRgb, so the texture must have a 32-bit format.
        const QRgb* in = reinterpret_cast<const QRgb*>(texture.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        for (int x = 0; x < texture.width(); ++x) {
            const QRgb t = in[x];
            out[x] = qRgba(qRed(t) * r / 255, qGreen(t) * g / 255, qBlue(t) * b / 255, qAlpha(t) * a / 255);
        }
    }
}
} // namespace

void paint(CCParticleSystemQuad& system, const QImage& texture, const QTransform& worldToTarget,
           QImage& target, QImage& scratch) {
    const unsigned count = system.fillVertices();
    if (count == 0)
        return;
    const CCAffineTransform toWorld = system.nodeToWorldTransform();
    // Qt applies the left factor first: node to world, then world to target.
    const QTransform nodeToTarget =
        QTransform(toWorld.a, toWorld.b, toWorld.c, toWorld.d, toWorld.tx, toWorld.ty) * worldToTarget;
    const ccBlendFunc blend = system.getBlendFunc();
    QPainter painter(&target);
    painter.setCompositionMode(blend.dst == kOne ? QPainter::CompositionMode_Plus
                                                 : QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setPen(Qt::NoPen);
    const bool srcAlpha = blend.src == kSrcAlpha;
    const ccV3F_C4B_T2F* v = system.vertices();
    for (unsigned i = 0; i < count; ++i, v += 6) {
        // Corners: v[0] bottom-left, v[1] bottom-right, v[2] top-left, v[4] top-right.
        const QPointF bl = nodeToTarget.map(QPointF(v[0].x, v[0].y));
        const QPointF br = nodeToTarget.map(QPointF(v[1].x, v[1].y));
        const QPointF tl = nodeToTarget.map(QPointF(v[2].x, v[2].y));
        const QPointF tr = nodeToTarget.map(QPointF(v[4].x, v[4].y));
        // The first corner's colour stands for the whole quad.
        const ccColor4B c = v[0].color;
        if (texture.isNull()) {
            const int k = srcAlpha ? c.a : 255;
            // The kit's colours without a texture are premultiplied.
            const QRgb premultiplied = qRgba(c.r * k / 255, c.g * k / 255, c.b * k / 255, c.a);
            painter.setBrush(QColor::fromRgba(qUnpremultiply(premultiplied)));
            painter.setTransform(QTransform());
            painter.drawPolygon(QPolygonF({tl, tr, br, bl}));
            continue;
        }
        modulate(texture, c, srcAlpha, scratch);
        const qreal w = texture.width(), h = texture.height();
        // Maps the picture's (0,0) to tl, (w,0) to tr and (0,h) to bl. With w = 64, tl.x = 10 and
        // tr.x = 42 the x factor is 0.5, so 64 lands on 10 + 32 = 42.
        painter.setTransform(QTransform((tr.x() - tl.x()) / w, (tr.y() - tl.y()) / w, (bl.x() - tl.x()) / h,
                                        (bl.y() - tl.y()) / h, tl.x(), tl.y()));
        painter.drawImage(QPointF(0, 0), scratch);
    }
}

} // namespace ParticlePainter
