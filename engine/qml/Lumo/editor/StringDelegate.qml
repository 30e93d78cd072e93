import QtQuick 2.15
import Lumo 1.0

// A text: a one-line text field, 19 high, with a placeholder while it is empty. Typing changes the
// value at every key.
ItemEditorBaseDelegate {
    id: control

    property alias textField: field

    onValueChanged: {
        var text = value === undefined || value === null ? "" : String(value)
        if (field.text !== text)
            field.text = text
    }

    Rectangle {
        width: control.width
        height: 19
        color: "#202830"
        border.color: field.activeFocus ? "#6f9bd1" : "#404850"
        border.width: 1
        TextInput {
            id: field
            anchors.fill: parent
            anchors.leftMargin: 3
            anchors.rightMargin: 3
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            color: "white"
            font.pixelSize: 11
            onTextEdited: {
                if (control.value !== text)
                    control.value = text
            }
        }
        Text {
            anchors.fill: field
            verticalAlignment: Text.AlignVCenter
            visible: field.text === "" && !field.activeFocus
            text: "< Click here and enter text >"
            color: "#8090a0"
            font.pixelSize: 11
            elide: Text.ElideRight
        }
        MouseArea {
            anchors.fill: parent
            enabled: !field.activeFocus
            onClicked: field.forceActiveFocus()
        }
    }
}
