#pragma once

#include <QObject>
#include <QUrl>

// Background music (QML type Audio, wrapped by the library's BackgroundMusic): one always looping track
// at a time on the process-wide audio engine's single music player.
//
// source: as for SoundEffect (file URLs, relative to the declaring document; a file the engine cannot
// open or another URL scheme gives status Error and play() does nothing). With autoLoad the file is
// preloaded when source is set. A new source while playing restarts playback with the new file.
// play() does nothing while another Audio's music plays; paused keeps the track and its position.
// volume 0..1 and muted act on the engine's music volume.
// Destroying the Audio that plays the music stops it and frees the file.
class Audio : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool autoLoad READ autoLoad WRITE setAutoLoad NOTIFY autoLoadChanged)
    Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
public:
    enum Status { Null = 0, Loading = 1, Ready = 2, Error = 3 };
    Q_ENUM(Status)

    explicit Audio(QObject* parent = nullptr);
    ~Audio() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    qreal volume() const { return m_volume; }
    void setVolume(qreal volume0to1);
    bool muted() const; // true while the engine's music volume is 0
    void setMuted(bool muted);
    // True between a successful play() and stop(), also while paused.
    bool playing() const { return m_playing; }
    bool autoLoad() const { return m_autoLoad; }
    void setAutoLoad(bool autoLoad);
    bool isPaused() const { return m_paused; }
    // Pauses or resumes the engine's music while this object plays; otherwise only recorded.
    void setPaused(bool paused);
    Status status() const { return m_status; }

    QString localPath() const { return m_path; }

public slots:
    void play();
    void pause();
    void stop();

signals:
    void sourceChanged();
    void volumeChanged();
    void mutedChanged();
    void playingChanged();
    void autoLoadChanged();
    void pausedChanged();
    void statusChanged();
    void loadedChanged();
    void started();
    void resumed();
    void paused();
    void stopped();

private:
    void setStatus(Status status);
    void setPlaying(bool playing);
    // Ends this object's playback (the engine's music stops when this object started it).
    void stopPlayback();

    QUrl m_source;
    QString m_path;
    qreal m_volume = 1.0;
    bool m_playing = false;
    bool m_autoLoad = true;
    bool m_paused = false;
    Status m_status = Null;
};
