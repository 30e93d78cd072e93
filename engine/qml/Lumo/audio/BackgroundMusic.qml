import QtQuick 2.15
import Lumo 1.0

// One long, always looping music track. Follows the player's settings: nothing plays before
// settings.fullyCompleted (autoPlay starts the track then), settings.musicEnabled false pauses it and
// true resumes it. The track pauses while the application is in the background.
Item {
    id: music

    property alias source: audio.source
    property alias playing: audio.playing
    property alias muted: audio.muted
    property alias volume: audio.volume
    property alias status: audio.status
    property alias autoLoad: audio.autoLoad
    // Start playing once the settings are fully loaded.
    property bool autoPlay: true

    signal paused()
    signal resumed()
    signal started()
    signal stopped()

    // The game window's settings, or null when there is no game window.
    readonly property var __settings: typeof rootGameWindow !== "undefined" && rootGameWindow
                                      ? rootGameWindow.settings : null

    function play() {
        console.debug("BackgroundMusic: play() called, musicEnabled:", __settings ? __settings.musicEnabled : undefined)
        if (!__settings) {
            console.debug("BackgroundMusic: Warning: no settings known, i.e. there is no GameWindow as root item - thus the musicEnabled property could not be found")
            audio.play()
        } else if (__settings.musicEnabled) {
            if (__settings.fullyCompleted)
                audio.play()
        } else {
            console.debug("BackgroundMusic: did not play sound because it is disabled in GameWindow.settings")
            stop()
        }
    }

    function pause() {
        audio.pause()
    }

    function stop() {
        audio.stop()
    }

    function playIfEnabled() {
        console.debug("BackgroundMusic: playIfEnabled() is deprecated, please use play() instead.")
        play()
    }

    function __autoPlay() {
        console.debug("BackgroundMusic: starting to auto play the backgroundMusic with source", source)
        play()
    }

    Connections {
        target: music.__settings
        ignoreUnknownSignals: true
        function onMusicEnabledChanged() {
            console.debug("BackgroundMusic: musicEnabled changed to", music.__settings.musicEnabled)
            if (music.__settings.musicEnabled)
                music.play()
            else
                music.pause()
        }
        function onFullyCompletedChanged() {
            if (music.autoPlay && music.__settings.fullyCompleted)
                music.__autoPlay()
        }
    }

    Connections {
        target: typeof rootGameWindow !== "undefined" ? rootGameWindow : null
        ignoreUnknownSignals: true
        function onApplicationPaused() {
            music.pause()
        }
        function onApplicationResumed() {
            music.play()
        }
    }

    // A track made after the settings were loaded (or without any settings) starts at once.
    Component.onCompleted: {
        if (autoPlay && (!__settings || __settings.fullyCompleted))
            __autoPlay()
    }

    Audio {
        id: audio
        onPaused: music.paused()
        onResumed: music.resumed()
        onStarted: music.started()
        onStopped: music.stopped()
    }
}
