/*
 * Stores image properties and works out how large the picture appears in the item. A new fill
 * mode, texture size or item size leads into updatePaintedGeometry(), which derives painted size,
 * implicit size and sourceSize together. The other setters only store a changed value and signal
 * it.
 */
#include "SimpleImage.h"

#include <algorithm>

SimpleImage::SimpleImage(QQuickItem* parent) : QQuickItem(parent) {}

void SimpleImage::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged(m_source);
}

void SimpleImage::setFillMode(FillMode mode) {
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    updatePaintedGeometry();
    emit fillModeChanged();
}

void SimpleImage::setAsynchronous(bool asynchronous) {
    if (asynchronous == m_asynchronous)
        return;
    m_asynchronous = asynchronous;
    emit asynchronousChanged();
}

void SimpleImage::setCache(bool cache) {
    if (cache == m_cache)
        return;
    m_cache = cache;
    emit cacheChanged();
}

void SimpleImage::setSourceSize(const QSize& size) {
    if (size == m_sourceSize)
        return;
    m_sourceSize = size;
    emit sourceSizeChanged();
}

void SimpleImage::setMirror(bool mirror) {
    if (mirror == m_mirror)
        return;
    m_mirror = mirror;
    emit mirrorChanged();
}

// Geometry is brought up to date before the status signal, so a handler waiting for Ready reads
// the final painted size. A further picture resizes the item without another statusChanged.
void SimpleImage::setTextureSize(const QSize& size) {
    m_textureSize = size;
    updatePaintedGeometry();
    if (m_status != Ready) {
        m_status = Ready;
        emit statusChanged(m_status);
    }
}

QRectF SimpleImage::boundingRect() const {
    return QRectF(0, 0, std::max(width(), paintedWidth()), std::max(height(), paintedHeight()));
}

void SimpleImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        updatePaintedGeometry();
}

void SimpleImage::updatePaintedGeometry() {
    // Nothing to size before the picture is known. Setting the implicit size below changes the
    // geometry again; one pass is enough.
    if (m_updating || m_textureSize.width() < 0)
        return;
    m_updating = true;
    const qreal tw = std::max(0, m_textureSize.width());
    const qreal th = std::max(0, m_textureSize.height());
    bool done = true;
    if (m_fillMode == PreserveAspectFit) {
        // A zero side would divide by zero below; the last painted size stays and no signal is
        // sent.
        if (tw == 0 || th == 0) {
            setImplicitSize(0, 0);
            done = false;
        } else {
            // An unset side counts as the picture's own, not the implicit size from an earlier
            // pass. A 200x100 picture with only width 100 set gives sx 0.5 and sy 1, so it is
            // painted 100x50.
            const qreal w = widthValid() ? width() : tw;
            const qreal h = heightValid() ? height() : th;
            const qreal sx = w / tw;
            const qreal sy = h / th;
            m_paintedSize = sx <= sy ? QSizeF(w, sx * th) : QSizeF(sy * tw, h);
        }
    } else if (m_fillMode == PreserveAspectCrop) {
        if (tw == 0 || th == 0) {
            done = false;
        } else {
            // The larger scale covers the item: 200x100 in a 100x100 item gives max(0.5, 1) = 1,
            // painted 200x100, which is why boundingRect() can exceed the item.
            const qreal s = std::max(width() / tw, height() / th);
            m_paintedSize = QSizeF(s * tw, s * th);
        }
    } else {
        m_paintedSize = QSizeF(widthValid() ? width() : tw, heightValid() ? height() : th);
    }
    if (done) {
        setImplicitSize(m_paintedSize.width(), m_paintedSize.height());
        setSourceSize(QSize(int(tw), int(th)));
        emit paintedGeometryChanged();
    }
    m_updating = false;
}
