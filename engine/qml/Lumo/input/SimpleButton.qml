import QtQuick

// A plain button for development and debug screens: a rectangle around a centred text that emits
// clicked. It follows the text's size plus the margins (pixels) unless a size is set.
Rectangle {
    id: button

    property int marginHorizontal: 10
    property int marginVertical: 5
    property alias text: buttonText.text
    property alias textColor: buttonText.color
    property alias font: buttonText.font
    property alias textItem: buttonText
    property alias mouseArea: mouseArea

    signal clicked

    color: "darkblue"
    width: buttonText.width + 2 * marginHorizontal
    height: buttonText.height + 2 * marginVertical

    Text {
        id: buttonText
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 18
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
