import QtQuick
import Lumo 1.0
import "../scripts/LevelEditorLogic.js" as Logic

// The level API of a game: create, duplicate, save, load, list, export and remove levels of
// entities, editable-component values, metadata and custom data. Levels the player or author saves
// live in the "authorGenerated" store; "applicationQML" (qmlLevelList) and "applicationJSON" (the
// JSON files of applicationJSONLevelsDirectory) are rebuilt at every start.
Item {
    id: editor

    property variant toStoreEntityTypes
    property variant toRemoveEntityTypes
    property variant currentLevelData: ({})
    property variant currentLevelName
    property variant currentLevelId
    property string currentLevelNameString: currentLevelName ? String(currentLevelName) : "UndefinedLevel"

    property alias applicationQMLLevels: applicationQMLStore.allLevels
    property alias applicationJSONLevels: applicationJSONStore.allLevels
    property alias authorGeneratedLevels: authorGeneratedStore.allLevels

    property string applicationJSONLevelsLocation: "applicationJSON"
    property string applicationQMLLevelsLocation: "applicationQML"
    property string authorGeneratedLevelsLocation: "authorGenerated"

    property url applicationJSONLevelsDirectory
    property variant qmlLevelList
    property variant levelBaseNameToUrlMap

    // The game's LevelLoader; when unset, the first LevelLoader in the editor's item tree is used.
    property variant levelLoader: null
    property variant itemEditorItem: typeof itemEditor !== "undefined" ? itemEditor : null
    property variant entityManagerItem: typeof entityManager !== "undefined" ? entityManager : null

    // The current level's four members.
    property alias levelData: ownLevelData

    // A level of more entities is saved over several frames, this many entities a frame; it is saved
    // when saveLevelFinished arrives. A smaller level is saved, and in the file, when the call returns.
    property int entitiesSavedPerFrame: 1000
    // True while a save runs over several frames. Any other level operation started meanwhile first
    // completes it.
    property bool saving: false

    // errorData: {code, requestType, requestParameters, message}
    signal levelError(variant errorData)
    signal saveLevelFinished()
    signal loadLevelFinished()
    signal newLevelFinished(bool createEmptyLevel)
    signal loadAllLevelsFromStorageLocationFinished(string storageLocation, variant allLevelsData)
    signal exportLevelAsFileFinished()
    signal removeLevelFinished(string removedLevelName)

    onLevelError: function (errorData) {
        console.debug("ERROR: LevelEditor: onLevelError occured with the following errorData:", JSON.stringify(errorData))
    }

    function createNewLevel(newLevelProperties) { Logic.createNewLevel(newLevelProperties) }
    function duplicateCurrentLevel(newLevelProperties) { Logic.duplicateCurrentLevel(newLevelProperties) }
    function saveCurrentLevel(saveProperties) { Logic.saveCurrentLevel(saveProperties) }
    function removeCurrentLevel() { Logic.removeCurrentLevel() }
    function loadSingleLevel(levelMetaData) { Logic.loadSingleLevel(levelMetaData) }
    function loadAllLevelsFromStorageLocation(storageLocation) { Logic.loadAllLevelsFromStorageLocation(storageLocation) }
    // Publishing has no behaviour yet.
    function publishLevel(storageLocation, levelId) { }
    function exportLevelAsFile(filename) { Logic.exportLevelAsFile(filename) }
    function clearAllLevels() { Logic.clearAllLevels() }

    LevelData {
        id: ownLevelData
    }
    EntityRecordWriter {
        id: recordWriter
    }
    ItemTreeSearch {
        id: itemSearch
    }
    LevelStorage {
        id: authorGeneratedStore
        storageLocation: editor.authorGeneratedLevelsLocation
        onStorageError: Logic.storageFailed()
    }
    LevelStorage {
        id: applicationQMLStore
        storageLocation: editor.applicationQMLLevelsLocation
    }
    LevelStorage {
        id: applicationJSONStore
        storageLocation: editor.applicationJSONLevelsLocation
    }

    FrameAnimation {
        running: editor.saving
        onTriggered: Logic.continueRunningSave()
    }

    Component.onCompleted: Logic.start()
}
