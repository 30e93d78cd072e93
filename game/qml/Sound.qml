import QtQml 2.15

// Stand-in, until the engine offers Sound: accepts the calls and stays silent.
QtObject {
    property url source
    function play() {
        console.debug("Sound: play " + source + " (no audio back end yet)")
    }
    function stop() {}
}
