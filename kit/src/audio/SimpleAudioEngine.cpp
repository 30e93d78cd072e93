/*
 * Plays one background track and any number of short effects through SDL_mixer. Paths are resolved
 * to full paths; effects are then cached under a hash of that path, which is also the sound id
 * callers get, while music is a single loaded track remembered by path. If no device opens, not
 * even through the fallback driver, the engine stays usable but silent: volumes, ids and the music
 * flag are still kept, and preloading only tests that the file opens.
 */
#include "SimpleAudioEngine.h"

#include "CCFileUtils.h"

#include <QtCore/QtGlobal>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace cocos2d {

namespace {
SimpleAudioEngine* g_engine = nullptr;

// A function-local static is built on first use, so the name can be set before the engine or other
// globals exist.
std::string& fallbackDriver() {
    static std::string name = "dummy";
    return name;
}

// Output format asked of the device; SDL converts if the device prefers another one.
constexpr int kFrequencyHz = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSizeFrames = 1024;

float clampVolume(float volume) {
    if (!(volume > 0.0f)) { // also catches NaN
        return 0.0f;
    }
    return volume > 1.0f ? 1.0f : volume;
}

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64. Expects a value already clamped to 0..1.
int mixerVolume(float volume0to1) {
    return static_cast<int>(std::lround(volume0to1 * MIX_MAX_VOLUME));
}

void warnOpenFailed(const std::string& fullPath) {
    qWarning("WARNING: opening audio failed for file %s", fullPath.c_str());
}

// Opens the mixer on the audio subsystem with the driver SDL picks from SDL_AUDIODRIVER/the system.
bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSizeFrames) != 0) {
        // Balances the init above, so a failed attempt leaves the subsystem count unchanged and
        // another driver can be tried.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
} // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    if (!g_engine) {
        g_engine = new SimpleAudioEngine();
    }
    return g_engine;
}

// Frees all sounds and closes the device. The next sharedEngine call builds a new engine with
// default volumes.
void SimpleAudioEngine::end() {
    delete g_engine;
    g_engine = nullptr;
}

// Read only while the engine is being constructed, so it must be set before the first sharedEngine
// call. An empty name turns the second attempt off.
void SimpleAudioEngine::setFallbackDriver(const std::string& driverName) {
    fallbackDriver() = driverName;
}

SimpleAudioEngine::SimpleAudioEngine() {
    m_deviceOpen = openDevice();
    if (m_deviceOpen) {
        // OGG decoding may live in a loadable library; WAV is always built in.
        Mix_Init(MIX_INIT_OGG);
        Mix_VolumeMusic(mixerVolume(m_musicVolume));
        Mix_Volume(-1, mixerVolume(m_effectsVolume));
    }
}

SimpleAudioEngine::~SimpleAudioEngine() {
    if (!m_deviceOpen) {
        return;
    }
    // Playback stops before chunks are freed, as the mixer may still be reading them, and the
    // chunks are freed before the mixer closes.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& entry : m_effects) {
        Mix_FreeChunk(entry.second.chunk);
    }
    m_effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SimpleAudioEngine::openDevice() {
    if (openMixer()) {
        return true;
    }
    qWarning("WARNING: SimpleAudioEngine: no audio device, sound is off: %s", SDL_GetError());
    const std::string fallback = fallbackDriver();
    if (fallback.empty()) {
        return false;
    }
    // Overrides SDL_AUDIODRIVER for this one attempt only; the hint is reset right after.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, fallback.c_str(), SDL_HINT_OVERRIDE);
    const bool opened = openMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

// A null path gives an empty string, which the loaders below treat as a file that cannot be
// opened.
std::string SimpleAudioEngine::resolve(const char* path) {
    if (!path) {
        return std::string();
    }
    return CCFileUtils::fullPathFromRelativePath(CCFileUtils::pathFromUrlOrPath(path).c_str());
}

// The id depends on the path alone, so it is the same after unloading and in silent mode. Paths
// that differ only in ASCII case share one id and so one cached effect.
unsigned SimpleAudioEngine::effectId(const std::string& fullPath) {
    // 32-bit FNV-1a over the ASCII-lower-cased bytes; 0 is kept free for "could not be opened".
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : fullPath) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c - 'A' + 'a');
        }
        hash = (hash ^ c) * 16777619u;
    }
    return hash == 0 ? 1u : hash;
}

// Returns the cached effect or loads it; null if the file cannot be loaded. A chunk stays in
// memory until unloadEffect or the destructor, and failures are not cached.
SimpleAudioEngine::Effect* SimpleAudioEngine::effectFor(const std::string& fullPath, unsigned id) {
    auto found = m_effects.find(id);
    if (found != m_effects.end()) {
        return &found->second;
    }
    Mix_Chunk* chunk = fullPath.empty() ? nullptr : Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        warnOpenFailed(fullPath);
        return nullptr;
    }
    Effect& effect = m_effects[id];
    effect.chunk = chunk;
    return &effect;
}

// The recorded channel may since have been given to another sound, so the mixer is asked which
// chunk it last held. This stays true after the effect has ended, until the channel is reused.
bool SimpleAudioEngine::effectOwnsChannel(const Effect& effect) const {
    return effect.channel >= 0 && Mix_GetChunk(effect.channel) == effect.chunk;
}

// Halts first because the mixer must not read a track being freed. The path is cleared with it, so
// loadMusic cannot mistake it for loaded.
void SimpleAudioEngine::freeMusic() {
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    m_musicPath.clear();
}

bool SimpleAudioEngine::loadMusic(const std::string& fullPath) {
    if (m_music && fullPath == m_musicPath) {
        return true;
    }
    // The old track goes before the new one is tried, so a failed load leaves no music at all.
    freeMusic();
    m_music = fullPath.empty() ? nullptr : Mix_LoadMUS(fullPath.c_str());
    if (!m_music) {
        warnOpenFailed(fullPath);
        return false;
    }
    m_musicPath = fullPath;
    return true;
}

// Plays on any idle channel and returns its number, or a negative value if even the enlarged mixer
// refuses.
int SimpleAudioEngine::playOnFreeChannel(Mix_Chunk* chunk, int loops) {
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
        // Every channel is busy: every file keeps its own player, so the mixer grows instead of
        // cutting a sound off. New channels start at full volume and get the effects volume.
        const int count = Mix_AllocateChannels(-1);
        // Doubles the channels, for example from 8 to 16. The -1 above only asks for the count.
        Mix_AllocateChannels(count > 0 ? count * 2 : MIX_CHANNELS);
        Mix_Volume(-1, mixerVolume(m_effectsVolume));
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

// Stands in for loading when there is no device: it shows only that the file opens, not that it
// can be decoded.
bool SimpleAudioEngine::readableWhileSilent(const std::string& fullPath) {
    std::FILE* file = fullPath.empty() ? nullptr : std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        warnOpenFailed(fullPath);
        return false;
    }
    std::fclose(file);
    return true;
}

bool SimpleAudioEngine::preloadBackgroundMusic(const char* path) {
    const std::string fullPath = resolve(path);
    if (!m_deviceOpen) {
        return readableWhileSilent(fullPath);
    }
    // loadMusic would free the current track, so it may run only while none is playing. A paused
    // track counts as playing.
    if (!Mix_PlayingMusic()) {
        return loadMusic(fullPath);
    }
    if (fullPath == m_musicPath) {
        return true;
    }
    // The playing track stays; the file is only opened to see that it can be.
    Mix_Music* probe = fullPath.empty() ? nullptr : Mix_LoadMUS(fullPath.c_str());
    if (!probe) {
        warnOpenFailed(fullPath);
        return false;
    }
    Mix_FreeMusic(probe);
    return true;
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
    // Set before the device test, so a silent engine still reports music as playing until it is
    // stopped.
    m_musicActive = true;
    if (!m_deviceOpen) {
        return;
    }
    const std::string fullPath = resolve(path);
    // Stops the track even if the same file is asked for again; loadMusic then keeps it loaded and
    // it starts from the beginning.
    Mix_HaltMusic();
    if (!loadMusic(fullPath)) {
        m_musicActive = false;
        return;
    }
    // For music -1 repeats for ever and 1 plays once, unlike effects, where 0 means no repeat.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        m_musicActive = false;
        qWarning("WARNING: SimpleAudioEngine: playing music failed for file %s: %s", fullPath.c_str(),
                 Mix_GetError());
    }
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    m_musicActive = false;
    if (!m_deviceOpen) {
        return;
    }
    Mix_HaltMusic();
    // Without releaseData the track stays loaded, and playing the same path again skips the load.
    if (releaseData) {
        freeMusic();
    }
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (m_deviceOpen) {
        Mix_PauseMusic();
    }
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (m_deviceOpen) {
        Mix_ResumeMusic();
    }
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    // The mixer knows when a track played once has ended; while silent only the record is left.
    return m_deviceOpen ? Mix_PlayingMusic() != 0 : m_musicActive;
}

float SimpleAudioEngine::getBackgroundMusicVolume() const {
    return m_musicVolume;
}

// The clamped value is kept in silent mode too, so the getter agrees with what was set.
void SimpleAudioEngine::setBackgroundMusicVolume(float volume0to1) {
    m_musicVolume = clampVolume(volume0to1);
    if (m_deviceOpen) {
        Mix_VolumeMusic(mixerVolume(m_musicVolume));
    }
}

float SimpleAudioEngine::getEffectsVolume() const {
    return m_effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume0to1) {
    m_effectsVolume = clampVolume(volume0to1);
    if (m_deviceOpen) {
        // Channel -1 means all existing channels; those added later get the volume in
        // playOnFreeChannel.
        Mix_Volume(-1, mixerVolume(m_effectsVolume));
    }
}

// Returns the id for stopEffect, or 0 if the file could not be loaded. In silent mode the id is
// returned without checking the file.
unsigned SimpleAudioEngine::playEffect(const char* path, bool loop) {
    const std::string fullPath = resolve(path);
    const unsigned id = effectId(fullPath);
    if (!m_deviceOpen) {
        return id;
    }
    Effect* effect = effectFor(fullPath, id);
    if (!effect) {
        return 0;
    }
    if (effectOwnsChannel(*effect)) {
        // Replaying restarts the effect on its own channel.
        Mix_HaltChannel(effect->channel);
        effect->channel = Mix_PlayChannel(effect->channel, effect->chunk, loop ? -1 : 0);
    } else {
        effect->channel = playOnFreeChannel(effect->chunk, loop ? -1 : 0);
    }
    // The id is returned even so: the effect is loaded, and the negative channel makes the next
    // call look for a free one.
    if (effect->channel < 0) {
        qWarning("WARNING: SimpleAudioEngine: playing effect failed for file %s: %s", fullPath.c_str(),
                 Mix_GetError());
    }
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned soundId) {
    if (!m_deviceOpen) {
        return;
    }
    const auto found = m_effects.find(soundId);
    // Unknown ids, 0 among them, are ignored, and so is an effect whose channel now plays another
    // sound. The chunk stays cached.
    if (found != m_effects.end() && effectOwnsChannel(found->second)) {
        Mix_HaltChannel(found->second.channel);
    }
}

void SimpleAudioEngine::pauseAllEffects() {
    if (m_deviceOpen) {
        Mix_Pause(-1);
    }
}

void SimpleAudioEngine::resumeAllEffects() {
    if (m_deviceOpen) {
        Mix_Resume(-1);
    }
}

void SimpleAudioEngine::stopAllEffects() {
    if (m_deviceOpen) {
        Mix_HaltChannel(-1);
    }
}

bool SimpleAudioEngine::preloadEffect(const char* path) {
    const std::string fullPath = resolve(path);
    if (!m_deviceOpen) {
        return readableWhileSilent(fullPath);
    }
    return effectFor(fullPath, effectId(fullPath)) != nullptr;
}

void SimpleAudioEngine::unloadEffect(const char* path) {
    if (!m_deviceOpen) {
        return;
    }
    const auto found = m_effects.find(effectId(resolve(path)));
    if (found == m_effects.end()) {
        return;
    }
    // Stopped first if it still holds its channel, since the chunk is freed right after.
    if (effectOwnsChannel(found->second)) {
        Mix_HaltChannel(found->second.channel);
    }
    Mix_FreeChunk(found->second.chunk);
    m_effects.erase(found);
}

} // namespace cocos2d
