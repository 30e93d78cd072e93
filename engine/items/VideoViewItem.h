#pragma once

#include "VideoFrameLayout.h"
#include "VideoPlayback.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>

// The engine's video player element, QML type Video of "Lumo 1.0". It holds the player's settings as
// properties with change signals, offers play(), pause() and stop(), and hands every change to its
// back end (VideoPlayback, over Qt Multimedia), which decodes the source and reports playback through
// started(), paused(), stopped() and ended().
//
// Drawing: the QML renderer paints the current picture into the item's rectangle by fillMode; the
// cocos renderer's video node manager shows the same picture on a sprite whose texture it updates per
// decoded frame. Both place it with VideoFrameLayout.
//
// Beyond the settings: status (Null, Loading, Ready, Error) and errorString tell whether the source
// could be opened; playing, position and duration (milliseconds) follow playback, and seek() moves it.
//
// controlsEnabled shows playback controls over the picture: a play/pause button and a position bar that
// a press seeks on. fullscreen shows the picture fitted (bars around it keep its aspect) on black over
// the whole game window, the document's root item, above everything else, and the controls with it;
// the item's own geometry stays as it is, so bindings on it hold. Both are ordinary Qt Quick items of
// the module's VideoOverlay, made once when first needed, so both renderers draw them as any other;
// the fullscreen picture is a second Video item that shows this item's playback.
//
// Setters compare first and emit only on a real change. Sizes are pixels.
class VideoViewItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY autoPlayChanged)
    Q_PROPERTY(bool looping READ looping WRITE setLooping NOTIFY loopingChanged)
    Q_PROPERTY(bool fullscreen READ fullscreen WRITE setFullscreen NOTIFY fullscreenChanged)
    Q_PROPERTY(
        bool controlsEnabled READ controlsEnabled WRITE setControlsEnabled NOTIFY controlsEnabledChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY statusChanged)
public:
    enum FillMode { PreserveAspectFit = 0, PreserveAspectCrop = 1, Stretch = 2, None = 3 };
    Q_ENUM(FillMode)
    enum Status {
        Null = VideoPlayback::Null,
        Loading = VideoPlayback::Loading,
        Ready = VideoPlayback::Ready,
        Error = VideoPlayback::Error
    };
    Q_ENUM(Status)

    explicit VideoViewItem(QQuickItem* parent = nullptr);
    ~VideoViewItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool autoPlay);
    bool looping() const { return m_looping; }
    void setLooping(bool looping);
    bool fullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen);
    bool controlsEnabled() const { return m_controlsEnabled; }
    void setControlsEnabled(bool enabled);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    Status status() const { return Status(playback()->status()); }
    QString errorString() const { return playback()->errorString(); }
    bool playing() const { return playback()->isPlaying(); }
    qint64 position() const { return playback()->position(); }
    qint64 duration() const { return playback()->duration(); }

    // The back end: the current picture and its frame count (read by the cocos renderer and tests);
    // the shown item's for an item that shows another's playback.
    const VideoPlayback* playback() const { return m_shown ? m_shown.data() : m_playback; }
    // Makes this item show video's playback (its picture, state and position) instead of its own;
    // play(), pause(), stop() and seek() then act on video. Null shows its own again.
    void showPlaybackOf(VideoViewItem* video);
    // The controls and fullscreen presentation, null until first needed.
    QQuickItem* overlay() const { return m_overlay; }
    // Where the current picture goes in the item's rectangle.
    VideoFrameLayout layout() const;

    void paint(QPainter* painter) override;

    // Lets Qt's events run until no live Video item is opening its source or waiting for its first
    // picture, or until timeoutMs of wall-clock time have passed; false on the timeout. A scripted run
    // calls it before drawing the frame it takes a screenshot of, since decoding follows the wall clock
    // and not the run's fixed step.
    static bool waitForFirstFrames(int timeoutMs);

signals:
    void sourceChanged();
    void autoPlayChanged();
    void loopingChanged();
    void fullscreenChanged();
    void controlsEnabledChanged();
    void fillModeChanged();
    void started();
    void paused();
    void stopped();
    void ended();
    void playingChanged();
    void positionChanged();
    void durationChanged();
    void statusChanged();
    // A new picture (or none, after a new source) is ready to be drawn.
    void pictureChanged();

public slots:
    void play();
    void pause();
    void stop();
    // Moves playback to a position in milliseconds, kept within the video.
    void seek(qint64 milliseconds);

private slots:
    void platform_opacityChanged() {}

protected:
    void componentComplete() override;

private:
    // Opens the source for playback (resolved against the declaring document) and starts it when
    // autoPlay is set and the component is complete.
    void loadSource();
    // Makes the overlay once controls or fullscreen are first wanted (after completion, with an engine),
    // and points its fullscreen layer at the current root item.
    void updateOverlay();
    // The document's root item: the topmost ancestor below the window's content item.
    QQuickItem* rootItem();
    // Forwards the signals of the playback shown to this item's.
    void connectPlayback(VideoPlayback* playback);
    VideoPlayback* controlled() { return m_shown ? m_shown.data() : m_playback; }

    VideoPlayback* m_playback;
    QPointer<VideoPlayback> m_shown;
    QList<QMetaObject::Connection> m_shownConnections;
    QPointer<QQuickItem> m_overlay;
    QUrl m_source;
    bool m_autoPlay = false;
    bool m_looping = false;
    bool m_fullscreen = false;
    bool m_controlsEnabled = false;
    FillMode m_fillMode = PreserveAspectFit;
    bool m_completed = false;
};
