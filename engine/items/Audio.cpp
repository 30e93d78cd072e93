/*
 * Drives the process-wide music player on behalf of several possible Audio objects. g_musicOwner
 * records whose play() or setSource() started the current track, so that stopping one object
 * leaves another's music alone. setSource() classifies the URL, opens the file if needed and
 * settles the status, which play() then checks. stopPlayback() is the shared end for stop() and
 * for sources that cannot be played.
 */
#include "Audio.h"

#include "AudioItemRules.h"
#include "AudioSourcePath.h"

#include <QtDebug>

#include <SimpleAudioEngine.h>

using cocos2d::SimpleAudioEngine;

namespace {
// The Audio whose play() started the engine's music; not owned.
const Audio* g_musicOwner = nullptr;

SimpleAudioEngine* engine() {
    return SimpleAudioEngine::sharedEngine();
}
} // namespace

Audio::Audio(QObject* parent) : QObject(parent) {}

// The engine is also told to stop when nobody owns the music, because a file that was only
// preloaded is released by the same call.
Audio::~Audio() {
    // Music another Audio started plays on; its file stays its own.
    if (g_musicOwner == this || !g_musicOwner)
        engine()->stopBackgroundMusic(true);
    if (g_musicOwner == this)
        g_musicOwner = nullptr;
}

void Audio::setSource(const QUrl& source) {
    // Only Ready and Loading count as loaded, so setting the same URL again after an Error tries
    // the file once more.
    const AudioSourcePath::Change change =
        AudioSourcePath::take(this, source, m_status == Ready || m_status == Loading, m_source, m_path);
    if (change == AudioSourcePath::Unchanged)
        return;
    if (change != AudioSourcePath::Playable) {
        stopPlayback();
        setStatus(change == AudioSourcePath::Cleared ? Null : Error);
        if (change == AudioSourcePath::Unplayable)
            qWarning().noquote() << "WARNING: BackgroundMusic: the url for Audio object"
                                 << QStringLiteral("\"%1\"").arg(source.toString())
                                 << "is not a file, no loading possible!";
        emit sourceChanged();
        return;
    }
    const QByteArray path = m_path.toUtf8();
    bool opened = true;
    if (m_autoLoad || m_playing) {
        // Without autoLoad the file is opened (and checked) only when it is played.
        const bool wasReady = m_status == Ready;
        opened = engine()->preloadBackgroundMusic(path.constData());
        // setStatus(Ready) below emits nothing if the status is Ready already, so the change of
        // file is announced here.
        if (opened && wasReady)
            emit loadedChanged();
    }
    if (!opened) {
        stopPlayback();
        setStatus(Error);
    } else {
        setStatus(Ready);
        if (m_playing) {
            // The track is swapped while m_playing stays true, so neither stopped() nor started()
            // is emitted. A paused object keeps its pause on the new file.
            engine()->playBackgroundMusic(path.constData(), true);
            g_musicOwner = this;
            if (m_paused)
                engine()->pauseBackgroundMusic();
        }
    }
    emit sourceChanged();
}

void Audio::setVolume(qreal volume0to1) {
    if (!AudioItemRules::volumesDiffer(volume0to1, m_volume))
        return;
    m_volume = volume0to1;
    engine()->setBackgroundMusicVolume(float(m_volume));
    emit volumeChanged();
}

bool Audio::muted() const {
    return engine()->getBackgroundMusicVolume() == 0.0f;
}

void Audio::setMuted(bool muted) {
    // The signal depends on the engine's volume before and after: with m_volume at 0, unmuting
    // sets 0 again, muted() stays true and nothing is emitted.
    const bool was = this->muted();
    engine()->setBackgroundMusicVolume(muted ? 0.0f : float(m_volume));
    if (this->muted() != was)
        emit mutedChanged();
}

void Audio::setAutoLoad(bool autoLoad) {
    if (autoLoad == m_autoLoad)
        return;
    m_autoLoad = autoLoad;
    emit autoLoadChanged();
}

void Audio::setPaused(bool paused) {
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (m_playing) {
        if (paused) {
            engine()->pauseBackgroundMusic();
            // The parameter hides the signal of the same name, hence this->.
            emit this->paused();
        } else {
            engine()->resumeBackgroundMusic();
            emit resumed();
        }
    }
    emit pausedChanged();
}

void Audio::play() {
    if (m_status != Loading && m_status != Ready)
        return;
    if (!m_playing && engine()->isBackgroundMusicPlaying())
        return; // another Audio's track plays: one music at a time
    if (m_paused) {
        setPaused(false);
    } else if (!m_playing) {
        engine()->playBackgroundMusic(m_path.toUtf8().constData(), true);
        if (!engine()->isBackgroundMusicPlaying()) {
            setStatus(Error); // the engine could not open the file (it logged why)
            return;
        }
        g_musicOwner = this;
    }
    setPlaying(true);
}

void Audio::pause() {
    if (m_playing)
        setPaused(true);
}

void Audio::stop() {
    if (m_playing)
        stopPlayback();
}

void Audio::stopPlayback() {
    // A track owned by another Audio keeps playing; only this object's own state is reset then.
    if (m_playing && g_musicOwner == this) {
        engine()->stopBackgroundMusic(false);
        g_musicOwner = nullptr;
    }
    setPlaying(false);
    // Clearing the pause makes the next play() start the file instead of taking its resume branch.
    // No resumed() is emitted.
    if (m_paused) {
        m_paused = false;
        emit pausedChanged();
    }
}

void Audio::setStatus(Status status) {
    AudioItemRules::setStatus(this, m_status, status);
}

void Audio::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    // Stored before the signals, so handlers of started() and stopped() already read the new value
    // of playing.
    m_playing = playing;
    if (playing)
        emit started();
    else
        emit stopped();
    emit playingChanged();
}
