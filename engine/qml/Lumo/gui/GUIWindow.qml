import QtQuick 2.15
import Lumo 1.0

// A panel for tool widgets: the skin's backgroundImage filling the item, or a framed rectangle
// without one.
Item {
    id: guiWindow

    property var platformStyle: defaultSkin

    GUIWindowSkin {
        id: defaultSkin
    }

    Rectangle {
        anchors.fill: parent
        visible: background.source == ""
        color: platformStyle.backgroundColor !== undefined ? platformStyle.backgroundColor : "#e0182028"
        border.color: platformStyle.borderColor !== undefined ? platformStyle.borderColor : color
        border.width: 1
    }
    Image {
        id: background
        anchors.fill: parent
        visible: source != ""
        source: platformStyle.backgroundImage
    }
}
