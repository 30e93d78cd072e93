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
        if (child && child.levelSource !== undefined && child.loadedLevel !== undefined && typeof child.loading === "function")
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

function assignMembers(target, record) {
    target.entityData = LevelFile.copy(record.entityData)
    target.editableComponentData = LevelFile.copy(record.editableComponentData)
    target.levelMetaData = LevelFile.copy(record.levelMetaData)
    target.customData = LevelFile.copy(record.customData)
}

function makeCurrent(record) {
    if (!record)
        record = emptyLevel()
    editor.currentLevelData = record
    editor.currentLevelId = record.levelMetaData.levelId
    editor.currentLevelName = record.levelMetaData.levelName
    assignMembers(ownLevelData, record)
    var level = loadedLevelBase()
    if (level) {
        assignMembers(level.levelData, record)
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
    saveLevel({"levelMetaData": metaData, "customData": customData}, true)
    editor.newLevelFinished(false)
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
    saveLevel(saveProperties, false)
    editor.saveLevelFinished()
}

function saveLevel(saveProperties, asNewLevel) {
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
    var entityData = editor.entityManagerItem ? LevelFile.copy(editor.entityManagerItem.storeEntitiesAsJson(editor.toStoreEntityTypes)) : {}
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
    var saved = authorGeneratedStore.saveLevel({
        "entityData": entityData,
        "editableComponentData": editableComponentData,
        "levelMetaData": metaData,
        "customData": saveProperties.customData
    })
    if (saved)
        makeCurrent(saved)
}

function loadSingleLevel(levelMetaData) {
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
    authorGeneratedStore.clearAllLevels()
    makeCurrent(null)
}

function loadAllLevelsFromStorageLocation(location) {
    var levelStore = store(location)
    var levels = levelStore ? levelStore.loadAllLevels() : []
    editor.loadAllLevelsFromStorageLocationFinished(location, levels)
}
