import QtQuick 2.15
import Lumo 1.0

// A page of the panel: the controls of one property group, one below the other.
Column {
    id: groupPanel

    property string groupName: ""
    // A page the game added itself (addItemsToExternalGroupPanel): shown even without controls.
    property bool external: false
    readonly property int elementCount: children.length
    property alias elements: groupPanel.children

    // True when one of the controls would show for the editable type.
    function showsType(editableType) {
        if (external)
            return true
        for (var i = 0; i < children.length; ++i) {
            if (children[i].editableType === editableType)
                return true
        }
        return false
    }

    spacing: 6
}
