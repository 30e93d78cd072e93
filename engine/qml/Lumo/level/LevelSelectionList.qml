import QtQuick
import Lumo 1.0

// A vertically scrolling list of level buttons, one per entry of levelMetaDataArray (metadata maps
// as the LevelEditor lists them); clicking one emits levelSelected with its entry.
Flickable {
    id: levelSelectionList

    property variant levelMetaDataArray
    property alias levelColumn: column
    property Component levelItemDelegate: SimpleButton {
        width: levelSelectionList.width
        height: 20
        text: modelData && modelData.levelName !== undefined ? String(modelData.levelName) : ""
        onClicked: levelSelectionList.levelSelected(modelData)
    }

    signal levelSelected(variant levelData)

    // The buttons are as wide as the list, so the list does not take its width from them.
    width: 200
    height: parent ? Math.min(column.height, parent.height) : column.height
    contentWidth: width
    contentHeight: column.height
    flickableDirection: Flickable.VerticalFlick
    clip: true

    onLevelMetaDataArrayChanged: {
        console.debug("LevelSelectionList: listModel changed to", JSON.stringify(levelMetaDataArray))
        if (typeof rootGameWindow !== "undefined" && rootGameWindow)
            rootGameWindow.loadItemWithCocos(column)
    }

    Column {
        id: column
        spacing: 2
        Repeater {
            model: levelSelectionList.levelMetaDataArray
            delegate: levelSelectionList.levelItemDelegate
        }
    }
}
