// The logic of one LevelEditor (imported without ".pragma library": each editor has its own copy).
// It reaches its editor and stores through the ids of LevelEditor.qml.
.import "LevelFile.js" as LevelFile

function store(location) {
    if (location === editor.authorGeneratedLevelsLocation)
        return authorGeneratedStore
    if (location === editor.applicationQMLLevelsLocation)
        return applicationQMLStore
    if (location === editor.applicationJSONLevelsLocation)
        return applicationJSONStore
    console.debug("ERROR: LevelEditorLogic: unsupported storageLocation in getStore:", location)
    return null
}

function levelLoader() {
    if (editor.levelLoader)
        return editor.levelLoader
    var top = editor
    while (top.parent)
        top = top.parent
    // A level loader is never part of an entity, so the entities of a large level are not searched.
    editor.levelLoader = itemSearch.firstItem(top, ["levelSource", "loadedLevel", "loading"], "entityType")
    return editor.levelLoader
}

// The loaded level document when it derives from LevelBase, else null.
function loadedLevelBase() {
    var loader = levelLoader()
    var level = loader ? loader.loadedLevel : null
    return level && level.levelData !== undefined ? level : null
}

function logNoLevelBase() {
    console.debug("ERROR: LevelEditorLogic: no LevelBase loaded - either no LevelLoader defined or the loaded level was not derived from LevelBase as it has no levelData property!?")
}

function emptyLevel() {
    return {"entityData": {}, "editableComponentData": {}, "levelMetaData": {}, "customData": {}}
}

// entityText: the JsonTextHandle of record.entityData when it was just saved, else undefined to copy
// the map.
function assignMembers(target, record, entityText) {
    if (entityText !== undefined && typeof target.setEntityDataText === "function")
        target.setEntityDataText(entityText)
    else
        target.entityData = LevelFile.copy(record.entityData)
    target.editableComponentData = LevelFile.copy(record.editableComponentData)
    target.levelMetaData = LevelFile.copy(record.levelMetaData)
    target.customData = LevelFile.copy(record.customData)
}

// entityText: the JsonTextHandle of a record just saved, whose entities each LevelData reads from it
// when first used; with it, levelBase is the loaded level base of the save (or null), so it is not
// looked for again.
function makeCurrent(record, entityText, levelBase) {
    if (!record)
        record = emptyLevel()
    editor.currentLevelData = record
    editor.currentLevelId = record.levelMetaData.levelId
    editor.currentLevelName = record.levelMetaData.levelName
    assignMembers(ownLevelData, record, entityText)
    var level = entityText !== undefined ? levelBase : loadedLevelBase()
    if (level && level.levelData === undefined)
        level = null // unloaded while a save ran
    if (level) {
        assignMembers(level.levelData, record, entityText)
        level.levelLoaded()
    } else {
        logNoLevelBase()
    }
}

function removeLevelEntities() {
    if (editor.entityManagerItem)
        editor.entityManagerItem.removeEntitiesByFilter(editor.toRemoveEntityTypes)
}

function metaDataChanged(metaData) {
    var current = editor.currentLevelData && editor.currentLevelData.levelMetaData
                  ? editor.currentLevelData.levelMetaData : {}
    for (var key in metaData) {
        if (JSON.stringify(metaData[key]) !== JSON.stringify(current[key]))
            return true
    }
    return false
}

function loadLevelBase(metaData) {
    var url
    if (metaData.levelBaseUrl) {
        url = metaData.levelBaseUrl
    } else if (metaData.levelBaseName) {
        var map = editor.levelBaseNameToUrlMap
        var entry = map && Object.prototype.hasOwnProperty.call(map, metaData.levelBaseName)
                    ? map[metaData.levelBaseName] : undefined
        if (entry && entry.url)
            url = entry.url
        else
            console.debug("ERROR: LevelEditor: this levelBaseName was not found in the levelBaseNameToUrlMap: ", metaData.levelBaseName)
    }
    var changed = metaDataChanged(metaData)
    if (!url) {
        console.debug("LevelEditor: no levelBaseName or levelBaseUrl set, no loading from LevelLoader is done")
        if (changed)
            removeLevelEntities()
        return
    }
    var loader = levelLoader()
    if (!loader) {
        console.debug("ERROR: LevelEditor: a levelUrl would be set, but no levelLoaderItem is defined! toLoadLevelUrl:", url)
        return
    }
    var resolved = typeof fileUtils !== "undefined" && fileUtils ? fileUtils.getPathUrl(String(url), loader) : url
    if (String(resolved) !== String(loader.levelSource) || changed)
        removeLevelEntities()
    loader.levelSource = resolved
}

// A local path for a directory or file URL text.
function localPath(url) {
    var text = String(url)
    if (text.indexOf("file://") === 0)
        return decodeURIComponent(text.substring(7))
    if (text.indexOf("qrc:") === 0)
        return ":" + text.substring(4)
    return text
}

function start() {
    if (!editor.entityManagerItem)
        console.debug("ERROR: LevelEditor: the entityManager property is invalid - put an EntityManager to your main.qml file with the id entityManager to solve this error")
    applicationQMLStore.clearAllLevels()
    var list = editor.qmlLevelList
    if (list && list.length) {
        for (var i = 0; i < list.length; ++i)
            applicationQMLStore.saveLevel(list[i])
    }
    applicationJSONStore.clearAllLevels()
    authorGeneratedStore.loadAllLevels()
    var directory = String(editor.applicationJSONLevelsDirectory)
    if (directory === "" || typeof fileUtils === "undefined" || !fileUtils)
        return
    if (directory.charAt(directory.length - 1) !== "/")
        directory += "/"
    var files = fileUtils.listFiles(localPath(directory), ["*.json"])
    files.sort()
    for (var f = 0; f < files.length; ++f) {
        var text = fileUtils.readFile(localPath(directory + files[f]))
        var problem = LevelFile.problemOfLevelText(text)
        if (problem !== "") {
            console.debug("ERROR: LevelEditor: the level file", files[f], "was not loaded:", problem)
            continue
        }
        applicationJSONStore.saveLevel(LevelFile.parseJson(text))
    }
}

function newLevelMetaData(newLevelProperties) {
    var metaData = newLevelProperties && LevelFile.isMap(newLevelProperties.levelMetaData)
                   ? LevelFile.copy(newLevelProperties.levelMetaData) : {}
    delete metaData.levelId
    return metaData
}

function createNewLevel(newLevelProperties) {
    finishRunningSave()
    var metaData = newLevelMetaData(newLevelProperties)
    metaData.storageLocation = editor.authorGeneratedLevelsLocation
    var customData = newLevelProperties && LevelFile.isMap(newLevelProperties.customData)
                     ? LevelFile.copy(newLevelProperties.customData) : {}
    loadLevelBase(metaData)
    makeCurrent({"entityData": {}, "editableComponentData": {}, "levelMetaData": metaData, "customData": customData})
    editor.newLevelFinished(true)
}

function duplicateCurrentLevel(newLevelProperties) {
    var metaData = newLevelMetaData(newLevelProperties)
    var customData = newLevelProperties && LevelFile.isMap(newLevelProperties.customData)
                     ? LevelFile.copy(newLevelProperties.customData) : {}
    saveLevel({"levelMetaData": metaData, "customData": customData}, true,
              function () { editor.newLevelFinished(false) })
}

// Copies the members of the level base's map that saveProperties[member] does not set.
function mergeFromLevelBase(saveProperties, member, baseMap, skipped) {
    for (var key in baseMap) {
        if (key === skipped)
            continue
        if (saveProperties[member][key] !== undefined) {
            console.debug("WARNING: LevelEditorLogic: found a property that was already set in saveProperties to overwrite with saveCurrentLevel() within " + member + ":", key)
            continue
        }
        saveProperties[member][key] = LevelFile.copy(baseMap[key])
    }
}

function saveCurrentLevel(saveProperties) {
    saveLevel(saveProperties, false, function () { editor.saveLevelFinished() })
}

// The save that is running over several frames, or null. A level of more entities than
// editor.entitiesSavedPerFrame has that many entities' records written a frame (natively, by
// recordWriter, into one JSON text that becomes no script string); its text is written to the store
// in the background, and the save finishes (saveLevelFinished) once it is in the file. A smaller
// level is saved and in the file when the call returns. The saved entities reach script code as maps
// read from that text when first used (LevelFile.setEntityDataText, LevelData), so a save makes almost
// no script objects: with thousands of entities alive, a garbage collection it started would hold
// the frame up for several frames' time.
var runningSave = null

function saveLevel(saveProperties, asNewLevel, finished) {
    finishRunningSave()
    saveProperties = LevelFile.isMap(saveProperties) ? saveProperties : {}
    if (!LevelFile.isMap(saveProperties.customData))
        saveProperties.customData = {}
    if (!LevelFile.isMap(saveProperties.levelMetaData))
        saveProperties.levelMetaData = {}
    var level = loadedLevelBase()
    if (level) {
        level.levelAboutToBeSaved()
        mergeFromLevelBase(saveProperties, "customData", level.levelData.customData, "")
        mergeFromLevelBase(saveProperties, "levelMetaData", level.levelData.levelMetaData, "levelId")
    } else {
        logNoLevelBase()
    }
    var editableComponentData = editor.itemEditorItem ? LevelFile.copy(editor.itemEditorItem.saveAllComponentsToJSON()) : {}

    var current = editor.currentLevelData && LevelFile.isMap(editor.currentLevelData.levelMetaData)
                  ? editor.currentLevelData.levelMetaData : {}
    var metaData = LevelFile.copy(current)
    if (asNewLevel)
        delete metaData.levelId
    for (var key in saveProperties.levelMetaData) {
        var value = saveProperties.levelMetaData[key]
        if (JSON.stringify(value) !== JSON.stringify(metaData[key])) {
            console.debug("LevelEditor: overwriting levelMetaData property", key)
            metaData[key] = LevelFile.copy(value)
        }
    }
    if (!metaData.levelName) {
        console.debug("LevelEditor: there was no levelName set when saving the level - thus the levelName was set to 'DefaultLevelName'")
        metaData.levelName = "DefaultLevelName"
    }
    var manager = editor.entityManagerItem
    recordWriter.begin(manager ? manager.allEntities() : [], editor.toStoreEntityTypes, LevelFile.valueJson)
    runningSave = {
        "record": {
            "entityData": {},
            "editableComponentData": editableComponentData,
            "levelMetaData": metaData,
            "customData": LevelFile.copy(saveProperties.customData)
        },
        "levelBase": level,
        "collected": false,
        "writing": false,
        "failed": false,
        "finished": finished
    }
    if (recordWriter.remaining > Math.max(1, editor.entitiesSavedPerFrame)) {
        editor.saving = true // frame by frame from the next frame on (continueRunningSave)
        return
    }
    collectEntities(runningSave, recordWriter.remaining, true)
    // Everything fitted into this call: it returns with the level in the file.
    if (!runningSave.failed)
        authorGeneratedStore.flush()
    endRunningSave()
}

// Writes the records of up to count more entities of the running save (an entity removed since the
// save began is left out); when none are left, stores the level: at once when storeNow is set, else
// in the next frame (which then does nothing else).
function collectEntities(save, count, storeNow) {
    if (!save.collected) {
        if (recordWriter.collect(count) > 0)
            return
        save.collected = true
        if (!storeNow)
            return
    }
    save.writing = true
    var entityText = recordWriter.finish()
    LevelFile.setEntityDataText(save.record, entityText)
    var saved = authorGeneratedStore.saveLevelWithEntityText(save.record, entityText)
    if (!saved) {
        save.failed = true
        return
    }
    makeCurrent(saved, entityText, save.levelBase)
}

// One frame of the running save: the next share of entities, or a look whether the level is in the
// file yet.
function continueRunningSave() {
    var save = runningSave
    if (!save) {
        editor.saving = false
        return
    }
    if (!save.writing)
        collectEntities(save, Math.max(1, editor.entitiesSavedPerFrame), false)
    if (save.writing && (save.failed || !authorGeneratedStore.hasUnwrittenChanges()))
        endRunningSave()
}

// Completes a running save at once, before another level operation changes what it works on.
function finishRunningSave() {
    var save = runningSave
    if (!save)
        return
    if (!save.writing)
        collectEntities(save, recordWriter.remaining, true)
    if (!save.failed)
        authorGeneratedStore.flush()
    endRunningSave()
}

function endRunningSave() {
    var save = runningSave
    runningSave = null
    editor.saving = false
    if (!save)
        return
    if (save.failed) {
        editor.levelError({"code": 1, "requestType": "saveCurrentLevel", "requestParameters": "",
                           "message": "Error at saving level " + save.record.levelMetaData.levelName})
        return
    }
    save.finished()
}

// A write of the running save failed (the store reports it once it has tried).
function storageFailed() {
    if (runningSave && runningSave.writing)
        runningSave.failed = true
}

function loadSingleLevel(levelMetaData) {
    finishRunningSave()
    if (!LevelFile.isMap(levelMetaData)) {
        console.debug("ERROR: LevelEditor: levelData was undefined, so a problem occured at loading the level for levelObject:", JSON.stringify(levelMetaData))
        return
    }
    var location = levelMetaData.storageLocation ? levelMetaData.storageLocation : editor.authorGeneratedLevelsLocation
    console.debug("LevelEditor: loadSingleLevel for levelObject:", JSON.stringify(levelMetaData))
    var levelStore = store(location)
    if (!levelStore)
        return
    // The whole record is read and checked before anything of the current level changes, so a
    // missing or damaged level leaves the current one as it was.
    var record = levelStore.getLevel(levelMetaData.levelId)
    if (!record) {
        console.debug("ERROR: LevelEditor: levelData was undefined, so a problem occured at loading the level for levelObject:", JSON.stringify(levelMetaData))
        return
    }
    loadLevelBase(record.levelMetaData)
    if (location !== editor.applicationQMLLevelsLocation)
        createEntities(record.entityData)
    if (editor.itemEditorItem)
        editor.itemEditorItem.loadAllComponentsFromJSON(record.editableComponentData)
    else if (Object.keys(record.editableComponentData).length > 0)
        console.debug("ERROR: LevelEditor: read editableComponentData, but no itemEditor exists! programmer error - set the itemEditor property")
    makeCurrent(record)
    editor.loadLevelFinished()
}

// Entities of types the entity manager cannot create are left out, one line per type.
function createEntities(entityData) {
    var manager = editor.entityManagerItem
    if (!manager)
        return
    var failedTypes = Object.create(null)
    for (var id in entityData) {
        var properties = entityData[id]
        var type = properties.entityType
        if (failedTypes[type])
            continue
        if (typeof manager.hasEntityType === "function" && !manager.hasEntityType(type)) {
            failedTypes[type] = true
            console.debug("ERROR: LevelEditor: loading the entity of type ", type, "failed - did you add it to EntityManager.dynamicCreationEntityList?")
            continue
        }
        if (manager.createEntityFromEntityTypeAndVariationType(LevelFile.creationProperties(properties)) === undefined) {
            failedTypes[type] = true
            console.debug("ERROR: LevelEditor: loading the entity of type ", type, "failed - did you add it to EntityManager.dynamicCreationEntityList?")
        }
    }
}

function removeCurrentLevel() {
    finishRunningSave()
    var id = editor.currentLevelId
    if (id === undefined || id === null || id === "") {
        editor.levelError({"code": 3, "requestType": "removeCurrentLevel", "requestParameters": "",
                           "message": "RemoveCurrentLevel failed, because there is none active currently"})
        return
    }
    var name = editor.currentLevelNameString
    authorGeneratedStore.removeLevel(id)
    makeCurrent(null)
    editor.removeLevelFinished(name)
}

function exportLevelAsFile(filename) {
    finishRunningSave()
    var name = filename ? String(filename) : LevelFile.fileNameOfLevelName(editor.currentLevelNameString)
    var record = {
        "entityData": ownLevelData.entityData,
        "editableComponentData": ownLevelData.editableComponentData,
        "levelMetaData": ownLevelData.levelMetaData,
        "customData": ownLevelData.customData
    }
    var written = typeof fileUtils !== "undefined" && fileUtils
                  && fileUtils.writeFile(name + ".json", LevelFile.toJson(record))
    if (!written) {
        editor.levelError({"code": 2, "requestType": "exportLevelAsFile", "requestParameters": "",
                           "message": "Error at saving level as file with filename " + name})
        return
    }
    editor.exportLevelAsFileFinished()
}

function clearAllLevels() {
    finishRunningSave()
    authorGeneratedStore.clearAllLevels()
    makeCurrent(null)
}

function loadAllLevelsFromStorageLocation(location) {
    finishRunningSave()
    var levelStore = store(location)
    var levels = levelStore ? levelStore.loadAllLevels() : []
    editor.loadAllLevelsFromStorageLocationFinished(location, levels)
}
