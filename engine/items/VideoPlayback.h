#pragma once

#include "VideoFrameConverter.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

class QVideoFrame;
class QVideoSink;

// The desktop video back end of the Video item, over Qt Multimedia (its FFmpeg back end unless
// QT_MEDIA_BACKEND names another): opens a source, plays, pauses and stops it, loops it on request and
// turns every decoded frame into the RGBX8888 picture both renderers draw (see VideoFrameConverter).
//
// Threads: the decoder delivers frames on its own threads; each reaches this object queued, on the
// thread it lives in (the main thread), where the picture is written. Nothing else leaves that thread.
//
// Signals: started() when playback begins or resumes, paused() when it pauses, stopped() after stop()
// of a playing or paused video, ended() when the end is reached without looping (a looping video starts
// again and never ends). None of them follows a failure: a source that is missing, damaged or holds no
// video logs one line, makes the status Error and plays nothing until another source is set.
class VideoPlayback : public QObject {
    Q_OBJECT
public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    // who names the owner in log lines ("VideoViewItem").
    explicit VideoPlayback(const char* who, QObject* parent = nullptr);
    ~VideoPlayback() override;

    // Opens url (a file, resource or network URL, already resolved); an empty URL closes the video.
    void load(const QUrl& url);
    void play();
    void pause();
    void stop();
    void setLooping(bool looping) { m_looping = looping; }
    // Moves to a position in milliseconds (kept within the video); a paused video shows the picture
    // there and stays paused, forward or backward, without reporting any play (no started(), paused()
    // or playingChanged()). A paused video sought at or past the start of its last picture shows that
    // picture and stands at its start, and does not end. Nothing before the source is open.
    void seek(qint64 milliseconds);

    Status status() const { return m_status; }
    QString errorString() const { return m_errorString; }
    bool isPlaying() const { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    // Milliseconds; 0 while nothing is open.
    qint64 position() const { return m_player.position(); }
    qint64 duration() const { return m_player.duration(); }
    // The last decoded picture (RGBX8888), null before the first frame.
    const QImage& picture() const { return m_picture; }
    // Pictures delivered since the source was set.
    quint64 frameNumber() const { return m_frameNumber; }
    // Frames that went through Qt's allocating conversion (see VideoFrameConverter).
    int slowConversions() const { return m_converter.fallbackCount(); }
    // True while the video is opening, or playing or paused without a picture yet, or, for up to 2 s
    // of wall-clock time, paused after a seek whose picture has not come yet (the bound holds should
    // the decoder never deliver it).
    bool awaitsFirstFrame() const;

signals:
    void statusChanged();
    void pictureChanged();
    void playingChanged();
    void positionChanged();
    void durationChanged();
    void started();
    void paused();
    void stopped();
    void ended();

private:
    void takeFrame(const QVideoFrame& frame);
    void playbackStateChanged(QMediaPlayer::PlaybackState state);
    // started(), paused() or stopped() for the player's new state.
    void reportState(QMediaPlayer::PlaybackState state);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void fail(const QString& reason);
    void setStatus(Status status);
    void restart();
    // Start of the video's last picture in milliseconds: the duration less one picture's time; the
    // duration when that time is not known.
    qint64 lastPictureStart() const;

    const char* m_who;
    QMediaPlayer m_player;
    QVideoSink* m_sink;
    VideoFrameConverter m_converter;
    QImage m_picture;
    quint64 m_frameNumber = 0;
    QUrl m_source;
    QString m_errorString;
    Status m_status = Null;
    bool m_looping = false;
    bool m_stopRequested = false;
    bool m_restarting = false;     // a looping video going back to its start: no stopped() or started()
    bool m_wantsPlay = false;      // play() called and neither pause() nor stop() since
    bool m_seekPending = false;    // paused and sought: the picture at the new position is on its way
    bool m_nudging = false;        // the player briefly set playing to decode a paused seek's picture
    qint64 m_frameSpan = 0;        // microseconds one picture lasts, from the frames seen; 0 unknown
    QDeadlineTimer m_seekDeadline; // how long a pending seek is waited for at most
    // The player's state reached while the source was still opening, reported when it is Ready.
    QMediaPlayer::PlaybackState m_stateWhileLoading = QMediaPlayer::StoppedState;
};
