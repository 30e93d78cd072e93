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

function findLevelLoader(item) {
    if (!item)
        return null
    var children = item.children
    for (var i = 0; children && i < children.length; ++i) {
        var child = children[i]
        // A level loader is never part of an entity, so the entities of a large level are not searched.
        if (!child || child.entityType !== undefined)
            continue
        if (child.levelSource !== undefined && child.loadedLevel !== undefined && typeof child.loading === "function")
            return child
        var found = findLevelLoader(child)
        if (found)
            return found
    }
    return null
}

function levelLoader() {
    if (editor.levelLoader)
        return editor.levelLoader
    var top = editor
    while (top.parent)
        top = top.parent
    editor.levelLoader = findLevelLoader(top)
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

// entityData: a copy of record.entityData made beforehand, or undefined to copy it here.
function assignMembers(target, record, entityData) {
    target.entityData = entityData !== undefined ? entityData : LevelFile.copy(record.entityData)
    target.editableComponentData = LevelFile.copy(record.editableComponentData)
    target.levelMetaData = LevelFile.copy(record.levelMetaData)
    target.customData = LevelFile.copy(record.customData)
}

// entityDataCopies: optional {own, levelBase}, copies of record.entityData made beforehand; with
// them, levelBase is the loaded level base they were made for (or null), so it is not looked for again.
function makeCurrent(record, entityDataCopies, levelBase) {
    if (!record)
        record = emptyLevel()
    var copies = entityDataCopies ? entityDataCopies : {}
    editor.currentLevelData = record
    editor.currentLevelId = record.levelMetaData.levelId
    editor.currentLevelName = record.levelMetaData.levelName
    assignMembers(ownLevelData, record, copies.own)
    var level = entityDataCopies ? levelBase : loadedLevelBase()
    if (level && level.levelData === undefined)
        level = null // unloaded while a save ran
    if (level) {
        assignMembers(level.levelData, record, copies.levelBase)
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
// editor.entitiesSavedPerFrame is collected that many entities a frame, so that saving never holds
// the frame up for long; its text is written to the store in the background, and the save finishes
// (saveLevelFinished) once it is in the file. A smaller level is saved and in the file when the call
// returns.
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
    runningSave = {
        "record": {
            "entityData": {},
            "editableComponentData": editableComponentData,
            "levelMetaData": metaData,
            "customData": LevelFile.copy(saveProperties.customData)
        },
        "copies": {"own": {}, "levelBase": level ? {} : undefined},
        "levelBase": level,
        "texts": [],
        "entities": manager ? manager.allEntities() : [],
        "next": 0,
        "writing": false,
        "failed": false,
        "finished": finished
    }
    if (runningSave.entities.length > Math.max(1, editor.entitiesSavedPerFrame)) {
        editor.saving = true // frame by frame from the next frame on (continueRunningSave)
        return
    }
    collectEntities(runningSave, runningSave.entities.length)
    // Everything fitted into this call: it returns with the level in the file.
    if (!runningSave.failed)
        authorGeneratedStore.flush()
    endRunningSave()
}

// Stores the records of up to count more entities of the running save; when none are left, writes
// the level.
function collectEntities(save, count) {
    var manager = editor.entityManagerItem
    var end = Math.min(save.entities.length, save.next + count)
    var types = editor.toStoreEntityTypes
    // The share's records, written as one JSON map text; the store joins the shares' texts. Little
    // text is made per entity (the copies share the records' texts), so that the script engine's
    // garbage collection, which with many entities holds a frame up for long, seldom runs meanwhile.
    var share = {}
    for (; save.next < end; ++save.next) {
        // An entity removed since the save began is left out.
        var entity = save.entities[save.next]
        var record = manager && entity && entity.entityId !== undefined
                     ? manager.storedEntityRecord(entity, types) : undefined
        if (record === undefined)
            continue
        var plain = LevelFile.plainCopy(record)
        share[plain.entityId] = plain
        save.record.entityData[plain.entityId] = plain
        save.copies.own[plain.entityId] = LevelFile.plainCopy(plain)
        if (save.copies.levelBase)
            save.copies.levelBase[plain.entityId] = LevelFile.plainCopy(plain)
    }
    save.texts.push(JSON.stringify(share))
    if (save.next < save.entities.length)
        return
    save.entities = []
    save.writing = true
    var saved = authorGeneratedStore.saveLevelWithEntityTexts(save.record, save.texts)
    save.texts = []
    if (!saved) {
        save.failed = true
        return
    }
    makeCurrent(saved, save.copies, save.levelBase)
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
        collectEntities(save, Math.max(1, editor.entitiesSavedPerFrame))
    if (save.writing && (save.failed || !authorGeneratedStore.hasUnwrittenChanges()))
        endRunningSave()
}

// Completes a running save at once, before another level operation changes what it works on.
function finishRunningSave() {
    var save = runningSave
    if (!save)
        return
    if (!save.writing)
        collectEntities(save, save.entities.length)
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
