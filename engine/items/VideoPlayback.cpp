#include "VideoPlayback.h"

#include <QMediaMetaData>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cmath>

namespace {
// Qt Multimedia's FFmpeg back end decodes without any plug-ins of the system's media framework; it is
// chosen unless the environment names another before the first player is made.
QObject* chooseBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return nullptr;
}
} // namespace

VideoPlayback::VideoPlayback(const char* who, QObject* parent)
    : QObject(parent), m_who(who), m_player(chooseBackend()), m_sink(new QVideoSink(this)) {
    m_player.setVideoSink(m_sink);
    // The sink signals on the decoder's thread; the picture is written on this object's thread.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoPlayback::takeFrame, Qt::QueuedConnection);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, &VideoPlayback::playbackStateChanged);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &VideoPlayback::mediaStatusChanged);
    connect(&m_player, &QMediaPlayer::positionChanged, this, &VideoPlayback::positionChanged);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &VideoPlayback::durationChanged);
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& message) { fail(message); });
}

VideoPlayback::~VideoPlayback() {
    m_sink->disconnect(this);
    m_player.disconnect(this);
    m_player.stop();
}

void VideoPlayback::load(const QUrl& url) {
    m_source = url;
    m_wantsPlay = false;
    m_stopRequested = false;
    m_restarting = false;
    m_seekPending = false;
    m_frameSpan = 0;
    m_errorString.clear();
    m_frameNumber = 0;
    m_picture = QImage();
    emit pictureChanged();
    // A new source starts from a clean state: no failure of the old one is kept.
    setStatus(url.isEmpty() ? Null : Loading);
    m_player.setSource(url); // may fail at once (a missing file), reported through fail()
}

void VideoPlayback::play() {
    if (m_status == Null || m_status == Error)
        return;
    m_wantsPlay = true;
    m_stopRequested = false;
    m_player.play();
}

void VideoPlayback::pause() {
    if (m_status == Null || m_status == Error)
        return;
    m_wantsPlay = false;
    m_player.pause();
}

void VideoPlayback::stop() {
    if (m_status == Null || m_status == Error)
        return;
    m_wantsPlay = false;
    m_stopRequested = m_player.playbackState() != QMediaPlayer::StoppedState;
    m_player.stop();
}

void VideoPlayback::seek(qint64 milliseconds) {
    if (m_status != Ready)
        return;
    const qint64 duration = m_player.duration();
    qint64 position = std::clamp<qint64>(milliseconds, 0, duration > 0 ? duration : 0);
    if (m_player.playbackState() == QMediaPlayer::PlayingState && position < m_player.position()) {
        // Playing, the back end stalls after a backward seek; paused for the seek and set playing again
        // (neither reported: the video plays on), it goes on from the new position.
        m_nudging = true;
        m_player.pause();
        m_player.setPosition(position);
        m_player.play();
        m_nudging = false;
        if (m_player.playbackState() != QMediaPlayer::PlayingState)
            playbackStateChanged(m_player.playbackState()); // a failure on the way: reported as it is
        return;
    }
    if (m_player.playbackState() != QMediaPlayer::PausedState) {
        m_player.setPosition(position); // a playing video goes on from there, a stopped one starts there
        return;
    }
    // The decoder shows the first picture that starts at or after the position: past the start of the
    // last one it finds none and ends the video.
    position = std::min(position, lastPictureStart());
    if (position == m_player.position())
        return;
    m_seekPending = true;
    m_seekDeadline.setRemainingTime(2000);
    // Right after a picture the back end may drop a new position (it keeps the old one): asked again,
    // it takes it.
    for (int tries = 0; tries < 3 && m_player.position() != position; ++tries)
        m_player.setPosition(position);
    // A paused player decodes the picture at its new position only now and then (never after a
    // backward seek); set playing and at once paused again, it decodes that picture and stays there.
    // Both state changes come within these calls and are not reported: the video never played.
    m_nudging = true;
    m_player.play();
    m_player.pause();
    m_nudging = false;
    if (m_player.playbackState() != QMediaPlayer::PausedState)
        playbackStateChanged(m_player.playbackState()); // a failure on the way: reported as it is
}

qint64 VideoPlayback::lastPictureStart() const {
    const qint64 duration = std::max<qint64>(m_player.duration(), 0);
    qint64 span = (m_frameSpan + 999) / 1000;
    if (span <= 0) {
        const double rate = m_player.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
        span = rate > 0 ? qint64(std::ceil(1000.0 / rate)) : 0;
    }
    return std::max<qint64>(duration - span, 0);
}

bool VideoPlayback::awaitsFirstFrame() const {
    if (m_status == Loading)
        return true;
    if (m_seekPending && !m_seekDeadline.hasExpired() && m_status == Ready &&
        m_player.playbackState() == QMediaPlayer::PausedState)
        return true;
    return m_status == Ready && m_picture.isNull() && m_player.playbackState() != QMediaPlayer::StoppedState;
}

void VideoPlayback::takeFrame(const QVideoFrame& frame) {
    if (m_status == Error || m_status == Null)
        return;
    if (!m_converter.convert(frame, &m_picture))
        return; // an empty frame (a stop, a seek): the last picture stays
    const qint64 start = frame.startTime(), end = frame.endTime();
    if (start >= 0 && end > start)
        m_frameSpan = end - start;
    m_seekPending = false;
    ++m_frameNumber;
    emit pictureChanged();
}

void VideoPlayback::playbackStateChanged(QMediaPlayer::PlaybackState state) {
    if (m_nudging)
        return; // see seek()
    if (state != QMediaPlayer::PausedState)
        m_seekPending = false;
    emit playingChanged();
    if (m_status == Error || m_status == Null)
        return;
    if (m_status == Loading) {
        // Reported once the source is known to hold a video (see setStatus).
        m_stateWhileLoading = state;
        return;
    }
    reportState(state);
}

void VideoPlayback::reportState(QMediaPlayer::PlaybackState state) {
    switch (state) {
    case QMediaPlayer::PlayingState:
        if (m_restarting)
            m_restarting = false;
        else
            emit started();
        break;
    case QMediaPlayer::PausedState:
        emit paused();
        break;
    case QMediaPlayer::StoppedState:
        if (m_stopRequested) {
            m_stopRequested = false;
            emit stopped();
        }
        break;
    }
}

void VideoPlayback::mediaStatusChanged(QMediaPlayer::MediaStatus status) {
    if (m_status == Error || m_status == Null)
        return;
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        if (!m_player.hasVideo())
            fail(QStringLiteral("it holds no video stream"));
        else if (m_status == Loading)
            setStatus(Ready);
        break;
    case QMediaPlayer::InvalidMedia:
        fail(QStringLiteral("the file cannot be decoded"));
        break;
    case QMediaPlayer::EndOfMedia:
        if (m_looping && m_wantsPlay) {
            m_restarting = true;
            // After the player has finished its own handling of the end.
            QMetaObject::invokeMethod(this, &VideoPlayback::restart, Qt::QueuedConnection);
        } else {
            m_wantsPlay = false;
            emit ended();
        }
        break;
    default:
        break;
    }
}

void VideoPlayback::restart() {
    if (!m_restarting || m_status != Ready)
        return;
    m_player.setPosition(0);
    m_player.play();
}

void VideoPlayback::fail(const QString& reason) {
    if (m_status == Error || m_status == Null)
        return;
    m_errorString = reason;
    m_wantsPlay = false;
    m_restarting = false;
    qWarning().noquote() << QStringLiteral("%1: WARNING: cannot play \"%2\": %3")
                                .arg(QLatin1String(m_who), m_source.toString(), reason);
    setStatus(Error);
    m_player.stop(); // its state changes are ignored from now on
}

void VideoPlayback::setStatus(Status status) {
    if (m_status == status)
        return;
    const Status previous = m_status;
    m_status = status;
    emit statusChanged();
    if (previous == Loading && status == Ready && m_stateWhileLoading != QMediaPlayer::StoppedState)
        reportState(m_stateWhileLoading);
    m_stateWhileLoading = QMediaPlayer::StoppedState;
}
