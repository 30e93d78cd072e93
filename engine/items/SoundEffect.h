#pragma once

#include <QObject>
#include <QUrl>

// A short sound effect (QML type SoundEffect, wrapped by the library's Sound): the file is preloaded
// into the process-wide audio engine as soon as source is set, so play() starts at once.
//
// source: a file URL (relative URLs are taken against the declaring document; resource URLs name the
// file of that path below the asset folder). A file the audio engine cannot open gives status Error,
// as does any other URL scheme; play() then does nothing.
// loops: plays per play(); the engine knows only once and forever, so 2 or more loop until stop().
// volume 0..1 and muted act on every effect together (one engine, one effects volume).
class SoundEffect : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int loops READ loops WRITE setLoops NOTIFY loopCountChanged)
    Q_PROPERTY(qreal volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_CLASSINFO("DefaultMethod", "play()")
public:
    enum Loop { Infinite = -2 };
    Q_ENUM(Loop)
    enum Status { Null = 0, Loading = 1, Ready = 2, Error = 3 };
    Q_ENUM(Status)

    explicit SoundEffect(QObject* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    int loops() const { return m_loops; }
    // -2 (Infinite), 0 (stored as 1) or a positive count; other values are refused with a warning.
    void setLoops(int loops);
    qreal volume() const { return m_volume; }
    void setVolume(qreal volume0to1);
    // True while the engine's effects volume is 0.
    bool muted() const;
    void setMuted(bool muted);
    // What the last play()/stop() asked for; not reset when the sound ends by itself.
    bool playing() const { return m_playing; }
    Status status() const { return m_status; }

    // The local file path the effect plays (empty for no source).
    QString localPath() const { return m_path; }

public slots:
    void play();
    void stop();

signals:
    void sourceChanged();
    void loopCountChanged();
    void volumeChanged();
    void mutedChanged();
    void playingChanged();
    void statusChanged();
    void loadedChanged();

private:
    void setStatus(Status status);
    void setPlaying(bool playing);

    QUrl m_source;
    QString m_path;
    int m_loops = 1;
    qreal m_volume = 1.0;
    bool m_playing = false;
    Status m_status = Null;
    unsigned m_soundId = 0;
    bool m_hasSoundId = false;
};
