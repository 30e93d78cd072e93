import QtQml
import Lumo 1.0

// A level: its stored entities, the values of its editable components, its metadata and the game's
// own data. The same four members travel as a plain map wherever a level is stored, loaded or
// exported.
//
// entityData (entityId -> {entityId, entityType, variationType, x, y, rotation, and the stored
// properties}) is native (LevelDataBase): after a save it is read from the saved text on first use.
LevelDataBase {
    // defaultGroup of an editable component -> {property name: value}
    property var editableComponentData: ({})
    // levelId, levelName, storageLocation, creationTime, lastModificationTime, optionally
    // levelBaseUrl or levelBaseName, and whatever the game adds
    property var levelMetaData: ({})
    property var customData: ({})
}
