import QtQuick 2.15
import Lumo 1.0

// A thumbnail of ImageViewer: the picture at source, fitted into the item; a click reports it.
Item {
    id: thumbnail

    property url source

    signal selected(url source)

    MultiResolutionImage {
        anchors.centerIn: parent
        width: parent.width
        height: parent.height
        source: thumbnail.source
    }
    MouseArea {
        anchors.fill: parent
        onClicked: thumbnail.selected(thumbnail.source)
    }
}
