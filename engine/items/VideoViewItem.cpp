/*
 * The item paints the latest picture of a playback, normally its own, and forwards that playback's
 * signals as its own. It can instead show the playback of another item, which is how the
 * fullscreen picture inside the controls overlay mirrors the video without decoding it twice.
 * Loading and building the overlay wait for componentComplete(), and later property changes act at
 * once. A static wait runs the event loop until no live item's playback still owes its first
 * picture.
 */
#include "VideoViewItem.h"

#include "SourcePath.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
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
    connectPlayback(m_playback);
    liveItems().push_back(this);
}

VideoViewItem::~VideoViewItem() {
    auto& items = liveItems();
    // waitForFirstFrames() follows these raw pointers, so an item must leave the list before it is
    // gone.
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    delete m_overlay.data(); // its fullscreen picture shows this item's playback
    showPlaybackOf(nullptr);
    // The playback is a child object, deleted by the QObject base destructor after this class's
    // members are gone; nothing it emits by then may reach them.
    m_playback->disconnect(this);
}

// Runs once for the item's own playback and again for each other one shown. The own connections
// stay in place meanwhile.
void VideoViewItem::connectPlayback(VideoPlayback* playback) {
    QList<QMetaObject::Connection> made{
        connect(playback, &VideoPlayback::started, this, &VideoViewItem::started),
        connect(playback, &VideoPlayback::paused, this, &VideoViewItem::paused),
        connect(playback, &VideoPlayback::stopped, this, &VideoViewItem::stopped),
        connect(playback, &VideoPlayback::ended, this, &VideoViewItem::ended),
        connect(playback, &VideoPlayback::statusChanged, this, &VideoViewItem::statusChanged),
        connect(playback, &VideoPlayback::playingChanged, this, &VideoViewItem::playingChanged),
        connect(playback, &VideoPlayback::positionChanged, this, &VideoViewItem::positionChanged),
        connect(playback, &VideoPlayback::durationChanged, this, &VideoViewItem::durationChanged),
        connect(playback, &VideoPlayback::pictureChanged, this,
                [this, playback] {
                    // With two playbacks connected, only the displayed one may cause a repaint.
                    if (this->playback() != playback)
                        return;
                    update();
                    emit pictureChanged();
                }),
    };
    // Only connections to another item's playback are recorded, so showPlaybackOf() can drop them
    // without cutting the item's own.
    if (playback != m_playback)
        m_shownConnections = made;
}

void VideoViewItem::showPlaybackOf(VideoViewItem* video) {
    // Null or the item itself means going back to its own playback.
    VideoPlayback* shown = video && video != this ? video->m_playback : nullptr;
    if (shown == m_shown)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_shownConnections))
        disconnect(connection);
    m_shownConnections.clear();
    m_shown = shown;
    if (shown)
        connectPlayback(shown);
    // The new playback may differ in every one of these values without any change of its own to
    // report, so bindings are told here to read them again.
    update();
    emit pictureChanged();
    emit statusChanged();
    emit playingChanged();
    emit positionChanged();
    emit durationChanged();
}

void VideoViewItem::setSource(const QUrl& source) {
    if (m_source == source)
        return;
    m_source = source;
    // Before completion the URL is only stored, and componentComplete() loads it once with the
    // other initial properties set.
    if (m_completed)
        loadSource();
    emit sourceChanged();
}

void VideoViewItem::setAutoPlay(bool autoPlay) {
    if (m_autoPlay == autoPlay)
        return;
    // Read only when a source is loaded: turning it on later does not start a video already open.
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
    updateOverlay();
    emit fullscreenChanged();
}

void VideoViewItem::setControlsEnabled(bool enabled) {
    if (m_controlsEnabled == enabled)
        return;
    m_controlsEnabled = enabled;
    updateOverlay();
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
    controlled()->play();
}

void VideoViewItem::pause() {
    controlled()->pause();
}

void VideoViewItem::stop() {
    controlled()->stop();
}

void VideoViewItem::seek(qint64 milliseconds) {
    controlled()->seek(milliseconds);
}

void VideoViewItem::componentComplete() {
    QQuickPaintedItem::componentComplete();
    m_completed = true;
    loadSource();
    updateOverlay();
}

// Climbs to the ancestor just below the window's content item, or to the topmost one when there is
// no window.
QQuickItem* VideoViewItem::rootItem() {
    QQuickItem* content = window() ? window()->contentItem() : nullptr;
    QQuickItem* root = this;
    while (root->parentItem() && root->parentItem() != content)
        root = root->parentItem();
    return root;
}

void VideoViewItem::updateOverlay() {
    // An item showing another's playback builds no controls of its own.
    if (!m_completed || m_shown)
        return;
    // The overlay is made when first needed and then kept, even when controls and fullscreen are
    // both off again.
    if (!m_overlay) {
        if (!m_controlsEnabled && !m_fullscreen)
            return;
        QQmlEngine* engine = qmlEngine(this);
        if (!engine)
            return; // made without QML: nothing to build the controls with
        QQmlComponent component(engine);
        component.setData("import Lumo 1.0\nVideoOverlay {}", QUrl());
        // Creation is split so that video and windowItem are set before completeCreate() finishes
        // the bindings and runs the completion handlers.
        QObject* made = component.beginCreate(qmlContext(this));
        auto* overlay = qobject_cast<QQuickItem*>(made);
        if (!overlay) {
            qWarning().noquote() << QStringLiteral("VideoViewItem: WARNING: the controls cannot be made: %1")
                                        .arg(component.errorString().trimmed());
            delete made;
            return;
        }
        // The first parent owns the object, the second places it in the visual tree; both are
        // needed.
        overlay->setParent(this);
        overlay->setParentItem(this);
        overlay->setProperty("video", QVariant::fromValue<QObject*>(this));
        overlay->setProperty("windowItem", QVariant::fromValue<QObject*>(rootItem()));
        component.completeCreate();
        m_overlay = overlay;
        // The picture inside the overlay borrows this item's playback and so has to go before it,
        // as the destructor sees to.
        if (auto* picture = overlay->findChild<VideoViewItem*>(QStringLiteral("fullscreenPicture")))
            picture->showPlaybackOf(this);
    }
    // The root may have changed since (the item moved to another tree).
    m_overlay->setProperty("windowItem", QVariant::fromValue<QObject*>(rootItem()));
}

void VideoViewItem::loadSource() {
    m_playback->load(SourcePath::resolvedUrl(this, m_source));
    // Must follow load(), which clears an earlier play request. The playback accepts play() while
    // still loading, and ignores it for an empty URL or a source that failed at once.
    if (m_autoPlay)
        m_playback->play();
}

VideoFrameLayout VideoViewItem::layout() const {
    // Before the first frame the picture is null and its size empty, so the layout is empty and
    // paint() draws nothing.
    return VideoFrameLayout::place(m_fillMode, size(), playback()->picture().size());
}

void VideoViewItem::paint(QPainter* painter) {
    const VideoFrameLayout placed = layout();
    if (placed.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth());
    painter->drawImage(placed.target, playback()->picture(), placed.source);
}

// True once nothing is awaited, at once if no item is waiting; false when the time runs out first.
// A source that fails is no longer waited for.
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
    // With a wake-up every 10 ms, a passed deadline is noticed soon even if no other event comes.
    wake.start(10);
    // The list is read afresh each round, since the events handled below may create or destroy
    // items.
    while (waiting()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
