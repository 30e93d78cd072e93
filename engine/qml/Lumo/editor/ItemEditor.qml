import QtQuick 2.15
import Lumo 1.0
import "EditorStorage.js" as EditorStorage

// The in-game item editor: a panel, declared once with the id itemEditor, that shows a control per
// property of every EditableComponent, grouped in pages, for one editable type at a time. Moving a
// control changes that property on every object of the type at once. The values of all types are
// saved and loaded as JSON maps (a level's editableComponentData) or files.
ItemEditorBase {
    id: panel
    objectName: "itemEditor"

    property var editableTypes
    property var currentEditableType: ""
    property string currentGroup: ""
    property string defaultGroupName: "Properties"
    property var currentMetaData
    property var customTypes
    // The names of all editable types, in order of registration.
    property var editableTypeNames: []
    readonly property alias content: contentHolder.content

    property bool __initialised: false
    // While true every control drives its targets, also those not on show (while values load).
    property bool __allBindingsActive: false
    property var __content: null
    property alias __loadingTimer: loadingTimer
    property alias __destroyTimer: destroyTimer
    property alias __editableComponentMaker: editableComponentMaker

    signal loading()
    signal loaded()
    signal itemEditorDestroyed()

    width: 150
    height: parent ? parent.height : 0

    contentDelegate: ContentDelegate {}
    groupDelegate: GroupDelegate {}
    boolDelegate: BoolDelegate {}
    numberDelegate: NumberDelegate {}
    stringDelegate: StringDelegate {}
    pointDelegate: PointDelegate {}
    colorDelegate: ColorDelegate {}
    textureDelegate: TextureDelegate {}
    arrayDelegate: ArrayDelegate {}

    states: [
        State {
            name: "loading"
        }
    ]

    function getAllEditableTypes() {
        return editableTypeNames.slice()
    }
    function createEditableComponent(component) {
        EditorStorage.createEditableComponent(component)
    }
    function destroyEditableComponent(component) {
        EditorStorage.destroyEditableComponent(component)
    }
    function searchAndDisplayHeaderGroup(group) {
        EditorStorage.searchAndDisplayHeaderGroup(group)
    }
    function addItemsToExternalGroupPanel(groupName, delegateUrl) {
        return EditorStorage.addItemsToExternalGroupPanel(groupName, delegateUrl)
    }
    function showNextGroup() {
        EditorStorage.stepGroup(1)
    }
    function showPreviousGroup() {
        EditorStorage.stepGroup(-1)
    }

    // The values of every editable type by defaultGroup (groups marked preventStorage left out).
    function saveAllComponentsToJSON() {
        return EditorStorage.saveComponents(undefined)
    }
    function saveComponentToJSON(editableType) {
        return EditorStorage.saveComponents(editableType)
    }
    // Loads a map as saveAllComponentsToJSON gives it; a map with any unfit part loads nothing and
    // gives one line. True when loaded.
    function loadAllComponentsFromJSON(map) {
        return EditorStorage.loadComponents(map, "the given values")
    }
    function saveAllComponentsToJSONFile(path, fileName) {
        return EditorStorage.writeJsonFile(String(path) + fileName + ".json", saveAllComponentsToJSON())
    }
    function loadAllComponentsFromJSONFile(path, fileName) {
        var name = String(path) + fileName + ".json"
        var map = EditorStorage.readJsonFile(name)
        return map !== undefined && EditorStorage.loadComponents(map, name)
    }
    // Writes the values of editableType (or the current type), renamed to saveAsItemName when given,
    // to path + type + ".json".
    function saveItem(path, editableType, saveAsItemName) {
        if (editableType)
            currentEditableType = editableType
        if (saveAsItemName && saveAsItemName !== String(currentEditableType))
            renameCurrentEditableType(saveAsItemName)
        var type = String(currentEditableType)
        return EditorStorage.writeJsonFile(String(path) + type + ".json", saveComponentToJSON(type))
    }
    function loadItem(path, editableType) {
        var name = String(path) + (editableType ? editableType : String(currentEditableType)) + ".json"
        var map = EditorStorage.readJsonFile(name)
        return map !== undefined && EditorStorage.loadComponents(map, name)
    }
    function renameCurrentEditableType(toEditableType) {
        EditorStorage.renameCurrentEditableType(toEditableType)
    }

    onCurrentEditableTypeChanged: EditorStorage.typeChanged()
    onVisibleChanged: {
        if (visible && __initialised)
            EditorStorage.startLoading(loadingTimer)
    }

    Component.onCompleted: {
        var made = contentDelegate ? contentDelegate.createObject(contentHolder, { "panel": panel }) : null
        if (!made) {
            console.debug("[ItemEditor] ERROR: Could not load content!")
            return
        }
        __content = made
        contentHolder.content = made
        made.previousButton.visible = false
        made.nextButton.visible = false
        EditorStorage.loadWithCocos(made)
        __initialised = true
        EditorStorage.initialise()
    }
    Component.onDestruction: {
        EditorStorage.destroyAll()
        itemEditorDestroyed()
    }

    Timer {
        id: loadingTimer
        interval: 50
        onTriggered: EditorStorage.finishPendingRegistrations()
    }
    Timer {
        id: destroyTimer
        interval: 50
        onTriggered: EditorStorage.destroyPendingMasters()
    }
    Component {
        id: editableComponentMaker
        EditableComponent {}
    }

    GUIWindow {
        anchors.fill: parent
    }
    Item {
        id: contentHolder
        property var content: null
        x: 4
        y: 4
        z: 1
        width: parent.width - 8
        height: content ? content.height : 0
    }
    Flickable {
        id: groupFlickable
        x: 4
        y: contentHolder.y + contentHolder.height + 6
        width: parent.width - 8
        height: Math.max(0, parent.height - y - 4)
        clip: true
        contentWidth: width
        contentHeight: groupArea.childrenRect.height
        Item {
            id: groupArea
            width: groupFlickable.width
            height: childrenRect.height
        }
    }
}
