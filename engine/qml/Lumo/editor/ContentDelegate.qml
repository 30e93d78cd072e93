import QtQuick 2.15
import Lumo 1.0

// The panel's header: the shown type's display name (tap it for the list of all editable types), the
// shown group's name between a previous and a next button.
Item {
    id: content

    property var panel: null
    property alias previousButton: previous
    property alias nextButton: next
    property alias typeList: typeList
    readonly property string displayName: panel && panel.currentMetaData && panel.currentMetaData.displayname
                                          ? String(panel.currentMetaData.displayname)
                                          : (panel ? String(panel.currentEditableType) : "")

    width: parent ? parent.width : 150
    height: header.height + groupRow.height + 4

    Rectangle {
        id: header
        width: parent.width
        height: 22
        color: "#3a5f8f"
        Text {
            anchors.centerIn: parent
            width: parent.width - 8
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: content.displayName
            color: "white"
            font.pixelSize: 12
            font.bold: true
        }
        MouseArea {
            anchors.fill: parent
            onClicked: typeList.visible = !typeList.visible
        }
    }
    Item {
        id: groupRow
        y: header.height + 2
        width: parent.width
        height: 22
        Button {
            id: previous
            x: 0
            anchors.verticalCenter: parent.verticalCenter
            text: "<"
            marginVertical: 3
            onClicked: content.panel.showPreviousGroup()
        }
        Text {
            anchors.centerIn: parent
            width: parent.width - 2 * previous.width - 8
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: content.panel ? content.panel.currentGroup : ""
            color: "white"
            font.pixelSize: 11
        }
        Button {
            id: next
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: ">"
            marginVertical: 3
            onClicked: content.panel.showNextGroup()
        }
    }
    // Every editable type; choosing one shows its controls.
    Item {
        id: typeList
        y: header.height
        z: 10
        width: parent.width
        height: typeRepeater.count * 20
        visible: false
        Repeater {
            id: typeRepeater
            model: content.panel ? content.panel.editableTypeNames : []
            Rectangle {
                y: index * 20
                width: typeList.width
                height: 20
                color: modelData === content.panel.currentEditableType ? "#6f9bd1" : "#202830"
                border.color: "#404850"
                Text {
                    anchors.centerIn: parent
                    text: modelData
                    color: "white"
                    font.pixelSize: 11
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        content.panel.currentEditableType = modelData
                        typeList.visible = false
                    }
                }
            }
        }
    }
}
