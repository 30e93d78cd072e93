import QtQuick 2.15
import Lumo 1.0

// Video in every fill mode. bands.mp4 is one still picture of 64 x 48: a green band on top, red in the
// middle, blue below (16 rows each), so a probe's colour shows which part of the picture lies where.
Rectangle {
    width: 250
    height: 100
    color: "#202020"

    // The whole picture on 60 x 80.
    Video { x: 10; y: 10; width: 60; height: 80; fillMode: Video.Stretch; source: "bands.mp4"; autoPlay: true }
    // Fitted: 40 x 30 in the middle of 70 x 30 (x 95 to 135), bars beside it.
    Video { x: 80; y: 10; width: 70; height: 30; source: "bands.mp4"; autoPlay: true }
    // Cropped: the middle rows of the picture fill 70 x 20.
    Video { x: 80; y: 50; width: 70; height: 20; fillMode: Video.PreserveAspectCrop; source: "bands.mp4"; autoPlay: true }
    // Its own size, centred on 80 x 80 (x 168 to 232, y 26 to 74).
    Video { x: 160; y: 10; width: 80; height: 80; fillMode: Video.None; source: "bands.mp4"; autoPlay: true }
}
