import QtQuick 2.15
import Lumo 1.0

// A video with its controls, and a button that shows it fullscreen. segments.mp4 (of the video tests)
// is red, then green, then blue, 0.4 s each, 64 x 48: the colour shows where playback is. The video's
// controls take the bottom 14 pixels of its 96 x 72: the play/pause button (14 x 14), then the
// position bar (80 x 5). The fullscreen presentation fills the 240 x 160 window: the picture fitted in
// 213 x 160 in the middle, the controls along the window's bottom; the F key ends it. Geometry and
// playback are logged.
Rectangle {
    width: 240
    height: 160
    color: "#203020"
    focus: true
    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_F)
            video.fullscreen = false
    }

    Video {
        id: video
        x: 20
        y: 20
        width: 96
        height: 72
        source: "../../../video/clips/segments.mp4"
        autoPlay: true
        controlsEnabled: true
        onFullscreenChanged: console.log("conformance: fullscreen " + fullscreen + ", the item at " + x + " " + y
                                         + " " + width + " " + height)
        onPaused: console.log("conformance: paused")
    }
    Rectangle {
        x: 160
        y: 20
        width: 60
        height: 30
        color: "#4080e0"
        MouseArea {
            anchors.fill: parent
            onClicked: video.fullscreen = !video.fullscreen
        }
    }
}
