// The process-wide audio engine: one background-music player and one effect player per sound file, over
// SDL2_mixer (WAV and OGG).
//
// Paths are 8-bit (UTF-8) strings; URLs and resource strings ("file:", "qrc:", ":/") are turned into file
// paths by CCFileUtils, relative paths are resolved against its resource root.
//
// Device: the first call opens the audio device. When that fails, one warning is logged and the SDL dummy
// driver (see setFallbackDriver) is tried once; when that fails too the engine runs silent: every call
// succeeds and does nothing, volume getters return the stored values and the music state is only recorded.
//
// Volumes are 0 (mute) to 1 (full); values outside are clamped, the getters return the clamped value.
// Single-threaded: call from the main thread only.
#pragma once

#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace cocos2d {

class SimpleAudioEngine {
public:
    // The shared engine, created (and the device opened) on first use; owned by the engine itself.
    static SimpleAudioEngine* sharedEngine();
    // Closes the music, frees every effect and closes the device. Safe to call twice; a later
    // sharedEngine() starts a fresh engine.
    static void end();
    // SDL audio driver tried once when the system's driver cannot be opened (default "dummy"); empty
    // means no second attempt. Takes effect when the next engine is created.
    static void setFallbackDriver(const std::string& driverName);

    // Loads the file into the music player when no music plays; otherwise only checks that it opens
    // (play loads it then). false (after one warning) when the file cannot be opened as music; while
    // running silent, true when the file is readable.
    bool preloadBackgroundMusic(const char* path);
    // Starts the music player on the file, replacing whatever it played; loop false plays it once.
    void playBackgroundMusic(const char* path, bool loop = true);
    // Stops the music; releaseData also frees the opened file.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while the music player has a track, also while paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume0to1);

    float getEffectsVolume() const;
    void setEffectsVolume(float volume0to1);
    // Plays the file once or looping until stopped; playing an effect that still plays restarts it.
    // Returns the effect's id: the same for every play of one file (a case-insensitive hash of its full
    // path), 0 when the file cannot be opened.
    unsigned playEffect(const char* path, bool loop = false);
    // Stops the effect with that id; an unknown id does nothing.
    void stopEffect(unsigned soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Opens the file's effect player ahead of the first play. false (after one warning) when the file
    // cannot be opened as sound; while running silent, true when the file is readable.
    bool preloadEffect(const char* path);
    // Stops the effect and frees its player.
    void unloadEffect(const char* path);

    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

private:
    struct Effect {
        Mix_Chunk* chunk = nullptr; // owned
        int channel = -1;           // mixer channel of the last play, -1 before the first
    };

    SimpleAudioEngine();
    ~SimpleAudioEngine();

    bool openDevice();
    // The full file path for a URL or path, and the effect id for that full path.
    static std::string resolve(const char* path);
    static unsigned effectId(const std::string& fullPath);
    // The effect player for the file, opened on first use; nullptr (after one warning) when it cannot be.
    Effect* effectFor(const std::string& fullPath, unsigned id);
    bool effectOwnsChannel(const Effect& effect) const;
    void freeMusic();
    // Makes the file the music player's track (kept when it already is); false after one warning.
    bool loadMusic(const std::string& fullPath);
    int playOnFreeChannel(Mix_Chunk* chunk, int loops);
    // What a silent engine can tell of a file: it exists and can be read (one warning when not).
    static bool readableWhileSilent(const std::string& fullPath);

    bool m_deviceOpen = false;
    Mix_Music* m_music = nullptr; // owned
    std::string m_musicPath;
    bool m_musicActive = false; // recorded play state (used while silent)
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::map<unsigned, Effect> m_effects; // keyed by effect id
};

} // namespace cocos2d
