import QtQuick 2.15
import Lumo 1.0

// A short sound effect, preloaded when source is set so that play() starts at once. Follows the
// player's settings: nothing plays before settings.fullyCompleted, and settings.soundEnabled false
// keeps effects silent (an endless effect the user started resumes when sound is enabled again).
Item {
    id: sound

    property alias source: effect.source
    property alias loops: effect.loops
    property alias playing: effect.playing
    property alias muted: effect.muted
    property alias volume: effect.volume
    property alias status: effect.status
    // What the user last asked for: true after play(), false after stop().
    property bool userPlayState: false

    // The game window's settings, or null when there is no game window.
    readonly property var __settings: typeof rootGameWindow !== "undefined" && rootGameWindow
                                      ? rootGameWindow.settings : null

    function play() {
        userPlayState = true
        if (!__settings || (__settings.soundEnabled && __settings.fullyCompleted))
            effect.play()
    }

    function stop() {
        userPlayState = false
        effect.stop()
    }

    function playIfEnabled() {
        console.debug("Sound: playIfEnabled() is deprecated, please use play() instead.")
        play()
    }

    Connections {
        target: sound.__settings
        ignoreUnknownSignals: true
        function onSoundEnabledChanged() {
            console.debug("Sound: soundEnabled changed to", sound.__settings.soundEnabled)
            if (!sound.__settings.soundEnabled)
                effect.stop()
            else if (effect.loops === SoundEffect.Infinite && sound.userPlayState)
                effect.play()
        }
    }

    SoundEffect {
        id: effect
    }
}
