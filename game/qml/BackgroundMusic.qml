import QtQml 2.15

// Stand-in, until the engine offers BackgroundMusic: accepts the calls and stays silent.
QtObject {
    property url source
    property bool autoPlay: true
    function play() {}
    function pause() {}
    function stop() {}
}
