/*
 * Plays one preloaded effect through the shared audio engine. A source change resolves the path,
 * preloads the file and sets the status, which play() then checks before it starts a sound and
 * keeps its id for stop(). Volume and mute go straight to the engine, so they are shared with
 * other effects.
 */
#include "SoundEffect.h"

#include "AudioItemRules.h"
#include "AudioSourcePath.h"

#include <QtDebug>

#include <SimpleAudioEngine.h>

using cocos2d::SimpleAudioEngine;

SoundEffect::SoundEffect(QObject* parent) : QObject(parent) {}

void SoundEffect::setSource(const QUrl& source) {
    const AudioSourcePath::Change change =
        AudioSourcePath::take(this, source, m_status == Ready || m_status == Loading, m_source, m_path);
    if (change == AudioSourcePath::Unchanged)
        return;
    // The id belongs to a sound of the earlier source, so stop() must not use it for the new one.
    m_hasSoundId = false;
    if (change != AudioSourcePath::Playable) {
        setStatus(change == AudioSourcePath::Cleared ? Null : Error);
    } else {
        // Must be read before setStatus() below overwrites m_status.
        const bool wasReady = m_status == Ready;
        const bool opened = SimpleAudioEngine::sharedEngine()->preloadEffect(m_path.toUtf8().constData());
        setStatus(opened ? Ready : Error);
        if (opened && wasReady)
            emit loadedChanged(); // another file is loaded; readiness itself did not change
    }
    emit sourceChanged();
}

void SoundEffect::setLoops(int loops) {
    if (loops < 0 && loops != Infinite) {
        qWarning("SoundEffect: loops should be SoundEffect.Infinite, 0 or positive integer");
        return;
    }
    // Done before the comparison, so setting 0 while 1 is stored changes nothing and sends no
    // signal.
    if (loops == 0)
        loops = 1;
    if (loops == m_loops)
        return;
    m_loops = loops;
    emit loopCountChanged();
}

void SoundEffect::setVolume(qreal volume0to1) {
    if (!AudioItemRules::volumesDiffer(volume0to1, m_volume))
        return;
    m_volume = volume0to1;
    SimpleAudioEngine::sharedEngine()->setEffectsVolume(float(m_volume));
    emit volumeChanged();
}

bool SoundEffect::muted() const {
    return SimpleAudioEngine::sharedEngine()->getEffectsVolume() == 0.0f;
}

void SoundEffect::setMuted(bool muted) {
    const bool was = this->muted();
    // m_volume is left alone, so unmuting restores it: at 0.6, muting writes 0 and unmuting writes
    // 0.6. With a volume of 0, unmuting leaves muted() true and sends no signal.
    SimpleAudioEngine::sharedEngine()->setEffectsVolume(muted ? 0.0f : float(m_volume));
    if (this->muted() != was)
        emit mutedChanged();
}

void SoundEffect::play() {
    if (m_status != Loading && m_status != Ready)
        return;
    const bool loop = m_loops >= 2 || m_loops == Infinite;
    m_soundId = SimpleAudioEngine::sharedEngine()->playEffect(m_path.toUtf8().constData(), loop);
    m_hasSoundId = true;
    setPlaying(true);
}

void SoundEffect::stop() {
    if (m_hasSoundId)
        SimpleAudioEngine::sharedEngine()->stopEffect(m_soundId);
    setPlaying(false);
}

void SoundEffect::setStatus(Status status) {
    AudioItemRules::setStatus(this, m_status, status);
}

void SoundEffect::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit playingChanged();
}
