import QtQuick
import Lumo 1.0

// An entity with one property of each kind the pooled-property restore must handle. It snapshots
// itself when it completes and, unless told otherwise, restores the snapshot when it is reused.
EntityBase {
    id: entity
    entityType: "restorable"
    poolingEnabled: true
    width: 10
    height: 20

    property int count: 1
    property real speed: 2.5
    property string label: "a"
    property bool armed: true
    property color tint: "red"
    property point spot: Qt.point(1, 2)
    property var path: [1, 2]
    property int hits: 0
    // QML binding on a property of the document
    property string mood: hits > 0 ? "hurt" : "fine"
    readonly property int doubled: count * 2

    property alias child: part
    Item {
        id: part
        objectName: "part"
        property int frame: 0
        // QML binding on a bindable property of Item
        x: entity.count * 3
    }

    property bool resetOnReuse: true

    Component.onCompleted: saveProperties(entity)
    onUsedFromPool: {
        if (resetOnReuse)
            resetDefaultProperties()
    }
}
