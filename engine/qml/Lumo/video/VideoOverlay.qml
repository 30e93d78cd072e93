import QtQuick 2.15
import Lumo 1.0

// What a Video item shows beyond its own picture, made once by the item when its controls or its
// fullscreen presentation are first wanted. Ordinary items, so both renderers draw them as any other.
//
// The controls, a bar along the bottom of the picture: a play/pause button (two bars while playing, a
// triangle otherwise) and a position bar whose fill follows the position; a click on the button toggles
// playback, a press on the bar seeks to the place pressed. The fullscreen layer is black over the whole
// window item, above everything else, with the picture fitted in it and the controls over it; presses
// on it go no further.
Item {
    id: overlay

    // Set by the Video item: itself, and the item the fullscreen layer fills.
    property Item video
    property Item windowItem

    readonly property bool fullscreen: video !== null && video.fullscreen && video.visible
    // The strip of the controls: a fifth of what they lie on, from 12 to 24 pixels high.
    readonly property real stripHeight: Math.round(Math.max(12, Math.min(24, controls.height / 5)))

    // Holds the two parts below, which are shown elsewhere.
    visible: false

    Rectangle {
        id: screen
        objectName: "fullscreenLayer"
        parent: overlay.windowItem
        anchors.fill: parent
        z: 1000000
        visible: overlay.fullscreen
        color: "#000000"

        MouseArea {
            anchors.fill: parent
        }
        Video {
            objectName: "fullscreenPicture" // shows the item's playback
            anchors.fill: parent
            fillMode: Video.PreserveAspectFit
        }
    }

    Item {
        id: controls
        objectName: "controls"
        parent: overlay.fullscreen ? screen : overlay.video
        anchors.fill: parent
        visible: overlay.video !== null && overlay.video.controlsEnabled

        Rectangle {
            id: strip
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: overlay.stripHeight
            color: "#202020"

            Item {
                id: button
                objectName: "playPauseButton"
                width: strip.height
                height: strip.height

                readonly property real unit: Math.max(1, Math.round(strip.height / 6))

                // Pause: two bars.
                Repeater {
                    model: 2
                    Rectangle {
                        visible: overlay.video !== null && overlay.video.playing
                        x: button.unit * (1.5 + index * 2)
                        y: button.unit
                        width: button.unit
                        height: button.height - 2 * button.unit
                        color: "#ffffff"
                    }
                }
                // Play: a triangle pointing right, in steps.
                Repeater {
                    model: 4
                    Rectangle {
                        visible: overlay.video !== null && !overlay.video.playing
                        x: button.unit * (1 + index)
                        y: button.unit * (1 + index / 2)
                        width: button.unit
                        height: button.height - button.unit * (2 + index)
                        color: "#ffffff"
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (overlay.video.playing)
                            overlay.video.pause()
                        else
                            overlay.video.play()
                    }
                }
            }

            Rectangle {
                id: track
                objectName: "positionBar"
                x: button.width
                width: Math.max(0, strip.width - button.width - button.unit)
                height: Math.max(2, Math.round(strip.height / 3))
                y: Math.round((strip.height - height) / 2)
                color: "#606060"

                Rectangle {
                    height: parent.height
                    width: overlay.video !== null && overlay.video.duration > 0
                           ? Math.round(parent.width * Math.min(1, overlay.video.position / overlay.video.duration))
                           : 0
                    color: "#ffffff"
                }
                // The whole height of the strip takes presses.
                MouseArea {
                    x: 0
                    y: -track.y
                    width: track.width
                    height: strip.height
                    onPressed: function (mouse) {
                        var share = Math.max(0, Math.min(1, mouse.x / Math.max(1, width)))
                        overlay.video.seek(Math.round(share * overlay.video.duration))
                    }
                }
            }
        }
    }
}
