#include "VideoViewItem.h"

#include "SourcePath.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QTimer>

#include <algorithm>

#include <vector>

namespace {
// Live items, for waitForFirstFrames (main thread only).
std::vector<VideoViewItem*>& liveItems() {
    static std::vector<VideoViewItem*> items;
    return items;
}
} // namespace

VideoViewItem::VideoViewItem(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_playback(new VideoPlayback("VideoViewItem", this)) {
    setFlag(ItemHasContents, true);
    setRenderTarget(QQuickPaintedItem::Image);
    connect(m_playback, &VideoPlayback::started, this, &VideoViewItem::started);
    connect(m_playback, &VideoPlayback::paused, this, &VideoViewItem::paused);
    connect(m_playback, &VideoPlayback::stopped, this, &VideoViewItem::stopped);
    connect(m_playback, &VideoPlayback::ended, this, &VideoViewItem::ended);
    connect(m_playback, &VideoPlayback::statusChanged, this, &VideoViewItem::statusChanged);
    connect(m_playback, &VideoPlayback::pictureChanged, this, [this] {
        update();
        emit pictureChanged();
    });
    liveItems().push_back(this);
}

VideoViewItem::~VideoViewItem() {
    auto& items = liveItems();
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    m_playback->disconnect(this);
}

void VideoViewItem::setSource(const QUrl& source) {
    if (m_source == source)
        return;
    m_source = source;
    if (m_completed)
        loadSource();
    emit sourceChanged();
}

void VideoViewItem::setAutoPlay(bool autoPlay) {
    if (m_autoPlay == autoPlay)
        return;
    m_autoPlay = autoPlay;
    emit autoPlayChanged();
}

void VideoViewItem::setLooping(bool looping) {
    if (m_looping == looping)
        return;
    m_looping = looping;
    m_playback->setLooping(looping);
    emit loopingChanged();
}

void VideoViewItem::setFullscreen(bool fullscreen) {
    if (m_fullscreen == fullscreen)
        return;
    m_fullscreen = fullscreen;
    emit fullscreenChanged();
}

void VideoViewItem::setControlsEnabled(bool enabled) {
    if (m_controlsEnabled == enabled)
        return;
    m_controlsEnabled = enabled;
    emit controlsEnabledChanged();
}

void VideoViewItem::setFillMode(FillMode mode) {
    if (m_fillMode == mode)
        return;
    m_fillMode = mode;
    update();
    emit fillModeChanged();
}

void VideoViewItem::play() {
    m_playback->play();
}

void VideoViewItem::pause() {
    m_playback->pause();
}

void VideoViewItem::stop() {
    m_playback->stop();
}

void VideoViewItem::componentComplete() {
    QQuickPaintedItem::componentComplete();
    m_completed = true;
    loadSource();
}

void VideoViewItem::loadSource() {
    m_playback->load(SourcePath::resolvedUrl(this, m_source));
    if (m_autoPlay)
        m_playback->play();
}

VideoFrameLayout VideoViewItem::layout() const {
    return VideoFrameLayout::place(m_fillMode, size(), m_playback->picture().size());
}

void VideoViewItem::paint(QPainter* painter) {
    const VideoFrameLayout placed = layout();
    if (placed.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth());
    painter->drawImage(placed.target, m_playback->picture(), placed.source);
}

bool VideoViewItem::waitForFirstFrames(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    auto waiting = [] {
        for (const VideoViewItem* item : liveItems())
            if (item->m_playback->awaitsFirstFrame())
                return true;
        return false;
    };
    // Frames arrive as events posted by the decoder's threads; the timer wakes the wait to look at the
    // deadline when none come.
    QTimer wake;
    wake.start(10);
    while (waiting()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
