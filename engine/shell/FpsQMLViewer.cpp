#include "FpsQMLViewer.h"

#include <QQmlContext>

FpsQMLViewer::FpsQMLViewer(QWindow* parent) : QmlApplicationViewer(parent) {
    QQmlContext* context = rootContext();
    context->setContextProperty(QStringLiteral("avgFps"), 0);
    context->setContextProperty(QStringLiteral("paintFps"), QVariant());
    context->setContextProperty(QStringLiteral("declarativeView"), this);
    connect(this, &QQuickWindow::frameSwapped, this, &FpsQMLViewer::onFrameSwapped);
}

void FpsQMLViewer::onFrameSwapped() {
    if (m_countingEnabled) {
        if (m_count == 0)
            m_clock.start();
        countFrame(m_clock.elapsed());
    }
    emit paintingFinished();
}

void FpsQMLViewer::countFrame(qint64 elapsedMs) {
    if (m_count > 24) {
        // Frames per second over the window, in floating point: a window painted in under one
        // millisecond per frame must not divide by zero.
        if (elapsedMs > 0) {
            m_avgFps = int(1000.0 * m_count / double(elapsedMs));
            rootContext()->setContextProperty(QStringLiteral("avgFps"), m_avgFps);
        }
        m_count = 0;
        m_clock.restart();
    }
    ++m_count;
}
