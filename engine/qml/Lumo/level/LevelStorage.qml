import QtQml
import Lumo 1.0
import "../scripts/LevelFile.js" as LevelFile

// A store of levels on its own data set, named by storageLocation. The key "levels" holds the
// metadata of every level in the order they were first saved; each level's record is stored under its
// levelId. Level names are data only: they never name a key or a file.
Storage {
    id: levelStorage

    property string storageLocation: ""
    // The "levels" array as last read or written.
    property var allLevels: []
    // The level record last read or saved, or undefined.
    property var currentActiveLevel

    databaseName: storageLocation

    onStorageError: function (errorData) {
        if (allLevels && allLevels.length > 0)
            console.debug("ERROR: LevelStorage: onStorageError for storageLocation", storageLocation, ":",
                          JSON.stringify(errorData))
    }

    // The stored "levels" array, or [] when there is none or it is not an array.
    function _readLevels() {
        var text = getData("levels")
        if (text === undefined || text === null)
            return []
        var levels = LevelFile.parseJson(text)
        if (!Array.isArray(levels)) {
            console.debug("ERROR: LevelStorage: the level list of storageLocation", storageLocation,
                          "is damaged and was ignored")
            return []
        }
        return levels
    }

    function _indexOfLevel(levels, levelId) {
        if (levelId === undefined || levelId === null || levelId === "")
            return -1
        for (var i = 0; i < levels.length; ++i) {
            if (levels[i] && levels[i].levelId == levelId)
                return i
        }
        return -1
    }

    // Stores the record (entityData, editableComponentData, levelMetaData, customData); a level
    // without a levelId gets a fresh one from 1 to 10001. Returns the stored record.
    function saveLevel(levelData) {
        var record = LevelFile.normalisedLevel(levelData)
        return saveLevelWithEntityText(record, LevelFile.toJson(record.entityData))
    }

    // Stores record, a level with all four members, whose entityData has the JSON map text
    // entityDataText: a text, or a JsonTextHandle for the entities of a large level written natively.
    // The record itself is kept, not copied; its levelMetaData gets the id and the times. Returns it,
    // or undefined when the write was refused (storageError).
    function saveLevelWithEntityText(record, entityDataText) {
        var metaData = record.levelMetaData
        metaData.lastModificationTime = new Date().toUTCString()
        metaData.storageLocation = storageLocation
        var levels = _readLevels()
        var index = _indexOfLevel(levels, metaData.levelId)
        if (index !== -1) {
            if (levels[index].creationTime !== undefined)
                metaData.creationTime = levels[index].creationTime
            levels[index] = metaData
            console.debug("LevelStorage: overwrite existing level with id", metaData.levelId, "and name",
                          metaData.levelName)
        } else {
            if (metaData.levelId !== undefined && metaData.levelId !== null && metaData.levelId !== "") {
                console.debug("LevelStorage: no level with id", metaData.levelId, "existed, storing it as a new level")
            } else {
                var id
                do {
                    id = Math.round(Math.random() * 10000) + 1
                } while (_indexOfLevel(levels, id) !== -1)
                metaData.levelId = id
            }
            metaData.creationTime = metaData.lastModificationTime
            levels.push(metaData)
        }
        var rest = ",\"editableComponentData\":" + LevelFile.toJson(record.editableComponentData)
                + ",\"levelMetaData\":" + LevelFile.toJson(metaData)
                + ",\"customData\":" + LevelFile.toJson(record.customData) + "}"
        if (setJsonTextAround(String(metaData.levelId), "{\"entityData\":", entityDataText, rest) === undefined)
            return undefined
        setValue("levels", levels)
        allLevels = levels
        currentActiveLevel = record
        return record
    }

    // The stored record of levelId (also in currentActiveLevel), or undefined when there is none or
    // it is damaged (logged once).
    function getLevel(levelId) {
        var text = getData(String(levelId))
        var record
        if (text !== undefined && text !== null) {
            var problem = LevelFile.problemOfLevelText(text)
            if (problem === "")
                record = LevelFile.normalisedLevel(LevelFile.parseJson(text))
            else
                console.debug("ERROR: LevelStorage: the level with id", levelId, "in storageLocation",
                              storageLocation, "is damaged and was not loaded:", problem)
        }
        currentActiveLevel = record
        return record
    }

    function removeLevel(levelId) {
        var levels = _readLevels()
        var index = _indexOfLevel(levels, levelId)
        if (index !== -1) {
            levels.splice(index, 1)
            console.debug("LevelStorage: removed level with id", levelId)
            setValue("levels", levels)
            allLevels = levels
        } else {
            console.debug("LevelStorage: no level with id found to remove for id:", levelId)
        }
        clearValue(String(levelId))
        if (currentActiveLevel && currentActiveLevel.levelMetaData
                && currentActiveLevel.levelMetaData.levelId == levelId)
            currentActiveLevel = undefined
    }

    function loadAllLevels() {
        allLevels = _readLevels()
        return allLevels
    }

    function clearAllLevels() {
        clearAll()
        allLevels = []
        currentActiveLevel = undefined
    }
}
