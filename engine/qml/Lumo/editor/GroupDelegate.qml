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

    // Lays the controls out again once the current events are handled. A Column lays itself out when
    // the window is polished, which the cocos renderer's hidden window never is: controls made,
    // shown, hidden or resized after the start ask for it here.
    // (Called from other objects' signals and later by the event loop: names go through the id, which
    // is null once the page is being destroyed.)
    function scheduleLayout() {
        if (!groupPanel || groupPanel.__layoutPending)
            return
        groupPanel.__layoutPending = true
        Qt.callLater(groupPanel.__layout)
    }
    property bool __layoutPending: false
    function __layout() {
        if (!groupPanel)
            return
        groupPanel.__layoutPending = false
        groupPanel.forceLayout()
    }
    onChildrenChanged: scheduleLayout()
}
