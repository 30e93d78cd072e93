// Views that do not clip keep delegates beyond the area they show in their cache buffer; Qt Quick
// does not draw those. Both views start scrolled down and scroll back to the top after 0.2 s, so
// the delegates above, held back at first, come into sight.
import QtQuick 2.15

Rectangle {
    width: 200
    height: 200
    color: "#202020"

    ListView {
        id: list
        x: 20; y: 60; width: 60; height: 60
        cacheBuffer: 60
        model: 20
        Component.onCompleted: contentY = 70
        delegate: Rectangle { width: 60; height: 20; color: Qt.rgba(1, index / 20, 0, 1) }
    }
    GridView {
        id: grid
        x: 110; y: 60; width: 60; height: 60
        cellWidth: 30; cellHeight: 30
        cacheBuffer: 60
        model: 20
        Component.onCompleted: contentY = 70
        delegate: Rectangle { width: 30; height: 30; color: Qt.rgba(0, index / 20, 1, 1) }
    }
    Timer {
        interval: 200
        running: true
        onTriggered: { list.contentY = 0; grid.contentY = 0 }
    }
}
