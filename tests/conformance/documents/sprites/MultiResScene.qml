import QtQuick 2.15
import Lumo 1.0

// A 160 x 120 scene with one unsized and one sized multi-resolution image of "pic.png" (each variant of
// the picture has its own colour: -sd red, -hd green, -hd2 blue).
Scene {
    width: 160
    height: 120

    Rectangle { anchors.fill: parent; color: "#202020" }
    MultiResolutionImage { x: 10; y: 10; source: "pic-sd.png" }
    MultiResolutionImage { x: 10; y: 40; width: 40; height: 30; source: "pic.png" }
}
