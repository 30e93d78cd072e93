import QtQuick 2.15

// The about page.
Item {
    Text {
        anchors { fill: parent; margins: 12 }
        wrapMode: Text.WordWrap
        color: "#ffffff"
        font.pixelSize: 13
        text: qsTr("Lumo Game Network keeps your scores and achievements and compares them with other players. "
                   + "Scores you make while offline are kept and sent when you are online again.")
    }
}
