import QtQuick 2.15
import Lumo 1.0

// A boolean: a switch.
ItemEditorBaseDelegate {
    id: control

    property alias switchItem: toggle

    onValueChanged: {
        if (toggle.checked !== (value === true))
            toggle.checked = value === true
    }

    Switch {
        id: toggle
        onCheckedChanged: {
            if (control.value !== checked)
                control.value = checked
        }
    }
}
