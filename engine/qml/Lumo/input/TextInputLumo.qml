import QtQuick 2.15
import Lumo 1.0

// A one-line text field: a click opens it for typing, a press-and-hold closes it. Return accepts the
// text (accepted()) and closes the field.
TextInputItem {
    id: textInputItem

    MouseArea {
        anchors.fill: parent
        onClicked: textInputItem.openSoftwareInputPanel()
        onPressAndHold: textInputItem.closeSoftwareInputPanel()
    }
}
