// Positioners and a list view laid out again after a change at 100 ms (frame 6): a Column child grows,
// a Row child is hidden, a Grid's model grows from 3 to 7, a Flow narrows from 5 to 2 cells a row,
// and a ListView's model grows from 2 to 4 rows.
import QtQuick 2.15

Rectangle {
    id: root
    width: 240
    height: 160
    color: "#102030"
    property bool changed: false
    Timer {
        interval: 100
        running: true
        onTriggered: {
            root.changed = true
            rows.append({ shade: "#ffff00" })
            rows.append({ shade: "#00ffff" })
        }
    }

    Column {
        x: 10; y: 10; spacing: 4
        Rectangle { width: 30; height: 10; color: "#ff8000" }
        Rectangle { width: 30; height: root.changed ? 30 : 10; color: "#00ff80" }
        Rectangle { width: 30; height: 10; color: "#8000ff" }
    }
    Row {
        x: 60; y: 10; spacing: 4
        Rectangle { width: 10; height: 30; color: "#ff0080" }
        Rectangle { width: 10; height: 30; color: "#80ff00"; visible: !root.changed }
        Rectangle { width: 10; height: 30; color: "#0080ff" }
    }
    Grid {
        x: 110; y: 10; columns: 3; spacing: 2
        Repeater {
            model: root.changed ? 7 : 3
            Rectangle {
                width: 12; height: 12
                color: ["#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff", "#ffffff"][index]
            }
        }
    }
    Flow {
        x: 10; y: 80; width: root.changed ? 60 : 120; spacing: 4
        Repeater {
            model: 5
            Rectangle {
                width: 20; height: 15
                color: ["#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff"][index]
            }
        }
    }
    ListView {
        x: 170; y: 10; width: 40; height: 100; spacing: 2; interactive: false
        model: ListModel {
            id: rows
            ListElement { shade: "#ff0000" }
            ListElement { shade: "#00ff00" }
        }
        delegate: Rectangle { width: 40; height: 20; color: shade }
    }
}
