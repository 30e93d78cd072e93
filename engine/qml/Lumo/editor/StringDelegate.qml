import QtQuick 2.15
import Lumo 1.0

// A text: a one-line text field (TextInputLumo), 19 high, with a placeholder while it is empty. A
// click opens it; what the player types changes the value at every key.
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
        border.color: field.inputOpen ? "#6f9bd1" : "#404850"
        border.width: 1
        clip: true
        TextInputLumo {
            id: field
            x: 3
            width: parent.width - 6
            height: parent.height
            placeholderText: "< Click here and enter text >"
            placeholderColor: "#8090a0"
            color: "white"
            font.pixelSize: 11
            onTextChanged: {
                if (inputOpen && control.value !== text)
                    control.value = text
            }
        }
    }
}
