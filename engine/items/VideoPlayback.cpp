#include "VideoPlayback.h"

#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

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
    const qint64 position = std::clamp<qint64>(milliseconds, 0, duration > 0 ? duration : 0);
    m_seekPending = m_player.playbackState() == QMediaPlayer::PausedState && position != m_player.position();
    m_seekDeadline.setRemainingTime(2000);
    m_player.setPosition(position);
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
    m_seekPending = false;
    ++m_frameNumber;
    emit pictureChanged();
}

void VideoPlayback::playbackStateChanged(QMediaPlayer::PlaybackState state) {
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
