// Qt Quick Layouts changed at 100 ms (frame 6): in a RowLayout a child's preferred width falls from
// 50 to 20; a second RowLayout narrows from 100 to 60 pixels and a ColumnLayout shrinks from 104 to 68,
// their children filling them; in a second ColumnLayout the middle child is hidden.
import QtQuick 2.15
import QtQuick.Layouts 1.15

Rectangle {
    id: root
    width: 240
    height: 130
    color: "#102030"
    property bool changed: false
    Timer { interval: 100; running: true; onTriggered: root.changed = true }

    RowLayout {
        x: 10; y: 10; width: 100; height: 20; spacing: 0
        Rectangle { Layout.preferredWidth: root.changed ? 20 : 50; Layout.fillHeight: true; color: "#ff8000" }
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#0080ff" }
    }
    RowLayout {
        x: 10; y: 40; width: root.changed ? 60 : 100; height: 20; spacing: 0
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#ff8000" }
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#0080ff" }
    }
    ColumnLayout {
        x: 130; y: 10; width: 40; height: root.changed ? 68 : 104; spacing: 4
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#ff0080" }
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#80ff00" }
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#00ffff" }
    }
    ColumnLayout {
        x: 190; y: 10; width: 20; height: 104; spacing: 4
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#ff0080" }
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#80ff00"; visible: !root.changed }
        Rectangle { Layout.fillWidth: true; Layout.fillHeight: true; color: "#00ffff" }
    }
}
