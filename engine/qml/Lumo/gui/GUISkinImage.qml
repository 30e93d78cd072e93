import QtQuick 2.15
import Lumo 1.0

// A skin's picture filling the item, made only while the skin names one (skins without pictures draw
// rectangles instead).
Item {
    id: skinImage

    property url source
    property bool mirrorX: false
    property bool mirrorY: false

    visible: source != ""

    Loader {
        anchors.fill: parent
        active: skinImage.source != ""
        sourceComponent: MultiResolutionImage {
            source: skinImage.source
            mirrorX: skinImage.mirrorX
            mirrorY: skinImage.mirrorY
        }
    }
}
