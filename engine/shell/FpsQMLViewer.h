#pragma once

#include "QmlApplicationViewer.h"

#include <QElapsedTimer>

// The view of the QML renderer with a painted-frames counter. Publishes "avgFps" (frames per second
// over the last 25 frames, an int), "paintFps" and "declarativeView" into its root context.
class FpsQMLViewer : public QmlApplicationViewer {
    Q_OBJECT
public:
    explicit FpsQMLViewer(QWindow* parent = nullptr);

    int avgFps() const { return m_avgFps; }

    // Counts one painted frame; elapsedMs is the time since the first frame of the current window of
    // 25 frames. Called from the view's frame-swapped signal; public so that the arithmetic is testable.
    void countFrame(qint64 elapsedMs);

public slots:
    void setFpsCountingEnabled(bool enabled) { m_countingEnabled = enabled; }
    void setSize(int width, int height) { resize(width, height); }

signals:
    void paintingFinished();

private:
    void onFrameSwapped();

    QElapsedTimer m_clock;
    int m_count = 0;
    int m_avgFps = 0;
    bool m_countingEnabled = true;
};
