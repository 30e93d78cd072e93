// The item editor's registry: the master copy of the values of every editable type and group, the
// registered components, the controls and the group pages. Imported by ItemEditor.qml alone (each
// panel has its own copy), whose ids it uses: panel, groupArea, editableComponentMaker.

// editable type -> defaultGroup -> master (an external EditableComponent over a value holder)
var masters = {}
var masterList = []
// {component, master, bound}: every registered component in order of registration
var registered = []
// editable type -> defaultGroup -> property name -> control
var controls = {}
var groupPanels = []
// components that came before the panel was ready, that wait for the panel to show, that wait for
// their master to be made; masters that wait to be destroyed
var initQueue = []
var visibilityQueue = []
var masterCreationQueue = []
var masterDestructionQueue = []
// a group asked for with searchAndDisplayHeaderGroup while the panel was hidden
var requestedGroup = ""
// old type name -> new one, so that components of a renamed type still find their master
var renamedTypes = {}

function isMap(value) {
    return value !== null && typeof value === "object" && !Array.isArray(value)
}

function typeName(type) {
    var name = String(type)
    while (renamedTypes[name] !== undefined)
        name = renamedTypes[name]
    return name
}

function isEditable(component) {
    var types = panel.editableTypes
    if (!types || types.length === undefined)
        return true
    for (var i = 0; i < types.length; ++i) {
        if (String(types[i]) === String(component.editableType))
            return true
    }
    return false
}

function findMaster(type, group) {
    var byGroup = masters[typeName(type)]
    return byGroup ? byGroup[group] || null : null
}

function entryOf(component) {
    for (var i = 0; i < registered.length; ++i) {
        if (registered[i].component === component)
            return i
    }
    return -1
}

function removeFrom(list, item) {
    var i = list.indexOf(item)
    if (i >= 0)
        list.splice(i, 1)
    return i >= 0
}

function loadWithCocos(item) {
    if (item && typeof rootGameWindow !== "undefined" && rootGameWindow)
        rootGameWindow.loadItemWithCocos(item)
}

function startLoading(timer) {
    if (panel.state !== "loading") {
        panel.state = "loading"
        panel.loading()
    }
    if (!timer.running)
        timer.start()
}

function finishLoading() {
    if (panel.__loadingTimer.running || panel.__destroyTimer.running)
        return
    panel.state = ""
    panel.loaded()
}

// ---------------------------------------------------------------------------------------------
// Registration

function initialise() {
    var queued = initQueue
    initQueue = []
    for (var i = 0; i < queued.length; ++i)
        createEditableComponent(queued[i])
}

function createEditableComponent(component) {
    if (!component)
        return
    if (!panel.__initialised) {
        if (initQueue.indexOf(component) < 0)
            initQueue.push(component)
        return
    }
    if (!isEditable(component) || entryOf(component) >= 0)
        return
    var entry = { "component": component, "master": null, "bound": false }
    registered.push(entry)
    if (panel.visible && !findMaster(component.editableType, component.defaultGroup)) {
        masterCreationQueue.push(component)
        startLoading(panel.__loadingTimer)
        return
    }
    attach(entry)
}

// Gives the entry its master (made when it is the first of its type and group) and binds it to the
// controls, or, while the panel is hidden, copies the master's values to it and keeps it for later.
function attach(entry) {
    var component = entry.component
    var master = findMaster(component.editableType, component.defaultGroup) || createMaster(component)
    if (!master)
        return
    entry.master = master
    if (panel.visible) {
        bind(entry)
    } else {
        copyValues(master, component.target)
        visibilityQueue.push(entry)
    }
}

function bind(entry) {
    var list = entry.master.storedProperties()
    for (var i = 0; i < list.length; ++i) {
        var control = controlFor(entry.master, list[i])
        if (control)
            control.addTarget(entry.component.target)
    }
    entry.bound = true
    entry.master.referenceCount += 1
}

function unbind(entry) {
    var byProperty = controlsOf(entry.master)
    for (var name in byProperty)
        byProperty[name].removeTarget(entry.component.target)
    if (entry.bound)
        entry.master.referenceCount -= 1
    entry.bound = false
}

function copyValues(master, target) {
    if (!target)
        return
    var list = master.storedProperties()
    for (var i = 0; i < list.length; ++i) {
        var name = list[i].name
        if (name in target)
            target[name] = master.target[name]
    }
}

var identifier = /^[a-z_][A-Za-z0-9_]*$/

// A master copy of component: an external EditableComponent whose target holds one property per
// stored value, filled with the component's values.
function createMaster(component) {
    var list = component.storedProperties()
    var kinds = {}
    var declarations = []
    for (var i = 0; i < list.length; ++i) {
        var name = list[i].name
        if (!identifier.test(name)) {
            console.debug("[ItemEditor] ERROR: creating editableComponent element failed! The property",
                          JSON.stringify(name), "cannot be edited")
            continue
        }
        kinds[name] = component.kindOf(name)
        declarations.push((kinds[name] === "url" ? "property url " : "property var ") + name)
    }
    var holder = null
    try {
        // Only property names (identifiers of the game's own objects) are written into the text.
        holder = Qt.createQmlObject("import QtQml 2.15; QtObject { " + declarations.join("; ") + " }",
                                    panel, "EditableComponentValues")
    } catch (e) {
        holder = null
    }
    if (!holder) {
        console.debug("[ItemEditor] ERROR: creating editableComponent element failed!")
        return null
    }
    for (var name2 in kinds) {
        var value = component.target[name2]
        // A url property keeps the text it was given; relative text means the target's document.
        if (kinds[name2] === "url" && value !== undefined && value !== null && String(value) !== "")
            value = fileUtils.getPathUrl(String(value), component.target)
        holder[name2] = value
    }
    var master = panel.__editableComponentMaker.createObject(panel, {
        "external": true,
        "target": holder,
        "editableType": typeName(component.editableType),
        "editableComponentMetaData": component.editableComponentMetaData,
        "defaultGroup": component.defaultGroup,
        "targetEditor": panel,
        "keepOneInstanceInMemory": component.keepOneInstanceInMemory,
        "preventStorage": component.preventStorage,
        "basePath": component.basePath !== "" ? component.basePath : fileUtils.getBasePath(component.target),
        "valueKinds": kinds
    })
    if (!master) {
        holder.destroy()
        console.debug("[ItemEditor] ERROR: creating editableComponent element failed!")
        return null
    }
    // Assigned, not passed at creation, so that the map keeps the game's order of properties.
    master.properties = component.properties
    var type = master.editableType
    if (!masters[type])
        masters[type] = {}
    masters[type][master.defaultGroup] = master
    masterList.push(master)
    if (panel.editableTypeNames.indexOf(type) < 0)
        panel.editableTypeNames = panel.editableTypeNames.concat([type])
    if (masterList.length === 1)
        panel.currentEditableType = type
    else if (String(panel.currentEditableType) === type)
        panel.currentMetaData = master.editableComponentMetaData
    return master
}

function destroyEditableComponent(component) {
    if (!panel.__initialised) {
        console.debug("ERROR: ItemEditor: an EditableComponent got destroyed before the ItemEditor was initialized - this should never happen!?")
        if (!removeFrom(initQueue, component))
            console.debug("ERROR: ItemEditor: the component was not found in the queued list - this means createEditableComponent() wasnt called before")
        return
    }
    var i = entryOf(component)
    if (i < 0)
        return
    var entry = registered.splice(i, 1)[0]
    removeFrom(masterCreationQueue, component)
    var waiting = removeFrom(visibilityQueue, entry)
    var master = entry.master
    if (!master)
        return
    if (!waiting)
        unbind(entry)
    if (master.referenceCount <= 0 && !master.keepOneInstanceInMemory) {
        if (masterDestructionQueue.indexOf(master) < 0)
            masterDestructionQueue.push(master)
        startLoading(panel.__destroyTimer)
    }
}

// Runs after the loading pause: masters waiting to be made, components waiting for the panel to
// show, the controls' values.
function finishPendingRegistrations() {
    var pending = masterCreationQueue
    masterCreationQueue = []
    for (var i = 0; i < pending.length; ++i) {
        var k = entryOf(pending[i])
        if (k >= 0 && !registered[k].master)
            attach(registered[k])
    }
    if (panel.visible) {
        var waiting = visibilityQueue
        visibilityQueue = []
        for (var j = 0; j < waiting.length; ++j) {
            if (registered.indexOf(waiting[j]) >= 0)
                bind(waiting[j])
        }
        refreshControls()
        if (requestedGroup !== "") {
            var group = requestedGroup
            requestedGroup = ""
            searchAndDisplayHeaderGroup(group)
        }
    }
    checkGroup()
    finishLoading()
}

function destroyPendingMasters() {
    var pending = masterDestructionQueue
    masterDestructionQueue = []
    for (var i = 0; i < pending.length; ++i) {
        var master = pending[i]
        var used = false
        for (var k = 0; k < registered.length; ++k)
            used = used || registered[k].master === master
        if (!used)
            destroyMaster(master)
    }
    checkGroup()
    finishLoading()
}

function destroyMaster(master) {
    var type = master.editableType
    var byProperty = controlsOf(master)
    for (var name in byProperty)
        destroyControl(master, name)
    if (masters[type]) {
        delete masters[type][master.defaultGroup]
        if (Object.keys(masters[type]).length === 0) {
            delete masters[type]
            panel.editableTypeNames = panel.editableTypeNames.filter(function (t) { return t !== type })
        }
    }
    removeFrom(masterList, master)
    var holder = master.target
    master.destroy()
    if (holder)
        holder.destroy()
    if (String(panel.currentEditableType) === type && !masters[type])
        panel.currentEditableType = panel.editableTypeNames.length > 0 ? panel.editableTypeNames[0] : ""
}

// ---------------------------------------------------------------------------------------------
// Controls and group pages

function controlsOf(master) {
    var byGroup = controls[master.editableType]
    if (!byGroup || !byGroup[master.defaultGroup])
        return {}
    return byGroup[master.defaultGroup]
}

function delegateFor(kind) {
    switch (kind) {
    case "boolean":
        return panel.boolDelegate
    case "number":
    case "double":
        return panel.numberDelegate
    case "point":
        return panel.pointDelegate
    case "url":
        return panel.textureDelegate
    case "color":
        return panel.colorDelegate
    case "string":
        return panel.stringDelegate
    case "list":
        return panel.arrayDelegate
    }
    var custom = panel.customTypes ? panel.customTypes[kind] : undefined
    if (!custom)
        return null
    var made = Qt.createComponent(custom)
    if (made.status !== Component.Ready) {
        console.debug("[ItemEditor] ERROR: loading component failed:", made.errorString())
        return null
    }
    return made
}

// The control of a stored property of master, made (with the master as its first target) when
// there is none yet.
function controlFor(master, property) {
    var byProperty = controlsOf(master)
    if (byProperty[property.name])
        return byProperty[property.name]
    var kind = master.kindOf(property.name)
    var delegate = delegateFor(kind)
    if (!delegate) {
        console.debug("[ItemEditor] ERROR: No delegate created! Type unknown: " + kind)
        return null
    }
    var groupPanel = groupPanelFor(property.group !== "" ? property.group : panel.defaultGroupName)
    if (!groupPanel)
        return null
    var control = delegate.createObject(groupPanel, {
        "propName": property.name,
        "propMetaData": isMap(property.metaData) ? property.metaData : {},
        "editableType": master.editableType,
        "group": master.defaultGroup
    })
    if (!control) {
        console.debug("[ItemEditor] ERROR: creating delegate failed!")
        return null
    }
    control.visible = Qt.binding(function () { return control.editableType === String(panel.currentEditableType) })
    control.bindingActive = Qt.binding(function () { return panel.__allBindingsActive || control.visible })
    if ("editorBase" in control)
        control.editorBase = panel
    control.addTarget(master.target)
    var type = master.editableType
    if (!controls[type])
        controls[type] = {}
    if (!controls[type][master.defaultGroup])
        controls[type][master.defaultGroup] = {}
    controls[type][master.defaultGroup][property.name] = control
    loadWithCocos(control)
    updateButtons()
    return control
}

function destroyControl(master, name) {
    var byProperty = controlsOf(master)
    var control = byProperty[name]
    if (!control)
        return
    delete byProperty[name]
    var groupPanel = control.parent
    control.parent = null
    control.destroy()
    if (groupPanel && groupPanel.elementCount === 0 && !groupPanel.external) {
        removeFrom(groupPanels, groupPanel)
        if (panel.currentGroup === groupPanel.groupName)
            panel.currentGroup = groupPanels.length > 0 ? groupPanels[0].groupName : ""
        groupPanel.destroy()
    }
}

function findGroupPanel(name) {
    for (var i = 0; i < groupPanels.length; ++i) {
        if (groupPanels[i].groupName === name)
            return groupPanels[i]
    }
    return null
}

function groupPanelFor(name, external) {
    var existing = findGroupPanel(name)
    if (existing)
        return existing
    if (!panel.groupDelegate) {
        console.debug("[ItemEditor] ERROR: loading content or group component failed: no group delegate")
        return null
    }
    var groupPanel = panel.groupDelegate.createObject(groupArea, { "groupName": name, "external": external === true })
    if (!groupPanel) {
        console.debug("[ItemEditor] ERROR: Group was not created successfully!")
        return null
    }
    groupPanel.width = Qt.binding(function () { return groupArea.width })
    groupPanel.visible = Qt.binding(function () { return panel.currentGroup === groupPanel.groupName })
    groupPanels.push(groupPanel)
    if (groupPanels.length === 1)
        panel.currentGroup = name
    loadWithCocos(groupPanel)
    updateButtons()
    return groupPanel
}

function showingGroups() {
    var type = String(panel.currentEditableType)
    return groupPanels.filter(function (g) { return g.showsType(type) })
}

function updateButtons() {
    var content = panel.__content
    if (!content)
        return
    var several = panel.__initialised && showingGroups().length > 1
    content.previousButton.visible = several
    content.nextButton.visible = several
}

// Steps through the group pages in order of creation, wrapping at both ends, past pages that show
// nothing of the current type.
function stepGroup(direction) {
    var n = groupPanels.length
    if (n === 0)
        return
    var current = findGroupPanel(panel.currentGroup)
    var start = current ? groupPanels.indexOf(current) : -1
    var type = String(panel.currentEditableType)
    for (var step = 1; step <= n; ++step) {
        var candidate = groupPanels[((start + direction * step) % n + n) % n]
        if (candidate.showsType(type)) {
            panel.currentGroup = candidate.groupName
            return
        }
    }
}

function checkGroup() {
    var current = findGroupPanel(panel.currentGroup)
    if (!current || !current.showsType(String(panel.currentEditableType)))
        stepGroup(1)
    updateButtons()
}

function searchAndDisplayHeaderGroup(group) {
    if (!panel.visible) {
        requestedGroup = String(group)
        return
    }
    var start = panel.currentGroup
    for (var i = 0; i < groupPanels.length && panel.currentGroup !== String(group); ++i) {
        stepGroup(1)
        if (panel.currentGroup === start)
            break
    }
}

function addItemsToExternalGroupPanel(groupName, delegateUrl) {
    var groupPanel = groupPanelFor(String(groupName), true)
    if (!groupPanel)
        return null
    var made = Qt.createComponent(delegateUrl)
    if (made.status !== Component.Ready) {
        console.debug("[ItemEditor] ERROR: loading component failed:", made.errorString())
        return null
    }
    var element = made.createObject(groupPanel)
    if (!element) {
        console.debug("[ItemEditor] ERROR: creating external gui element failed!")
        return null
    }
    loadWithCocos(element)
    updateButtons()
    return element
}

function refreshControls() {
    for (var type in controls) {
        for (var group in controls[type]) {
            for (var name in controls[type][group])
                controls[type][group][name].refresh()
        }
    }
}

function typeChanged() {
    var byGroup = masters[String(panel.currentEditableType)]
    var first = null
    for (var group in byGroup) {
        first = byGroup[group]
        break
    }
    panel.currentMetaData = first ? first.editableComponentMetaData : undefined
    checkGroup()
}

function renameCurrentEditableType(to) {
    var from = String(panel.currentEditableType)
    to = String(to)
    if (to === "" || to === from || masters[to] || !masters[from])
        return
    masters[to] = {}
    for (var group in masters[from]) {
        var master = masters[from][group]
        master.editableType = to
        var newGroup = group === from ? to : group
        if (group === from)
            master.defaultGroup = to
        masters[to][newGroup] = master
    }
    delete masters[from]
    if (controls[from]) {
        controls[to] = {}
        for (var g in controls[from]) {
            var byProperty = controls[from][g]
            for (var name in byProperty) {
                byProperty[name].editableType = to
                byProperty[name].group = g === from ? to : g
            }
            controls[to][g === from ? to : g] = byProperty
        }
        delete controls[from]
    }
    renamedTypes[from] = to
    panel.editableTypeNames = panel.editableTypeNames.map(function (t) { return t === from ? to : t })
    panel.currentEditableType = to
}

// ---------------------------------------------------------------------------------------------
// Saving and loading

function orderedMasters(type) {
    var list = masterList.filter(function (m) { return type === undefined || m.editableType === String(type) })
    return list.sort(function (a, b) {
        if (a.editableType !== b.editableType)
            return a.editableType < b.editableType ? -1 : 1
        return a.defaultGroup < b.defaultGroup ? -1 : a.defaultGroup > b.defaultGroup ? 1 : 0
    })
}

function saveComponents(type) {
    var map = {}
    var list = orderedMasters(type)
    for (var i = 0; i < list.length; ++i) {
        if (!list[i].preventStorage)
            map[list[i].defaultGroup] = list[i].toJSONMap()
    }
    return map
}

var number = "[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"
var pointText = new RegExp("^\\s*" + number + "\\s*,\\s*" + number + "\\s*$")
var colourText = /^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/

// "" when a stored value fits a property of the given kind, else what is wrong with it.
function problemOfValue(kind, value) {
    switch (kind) {
    case "number":
    case "double":
        return typeof value === "number" && isFinite(value) ? "" : "is not a number"
    case "boolean":
        return typeof value === "boolean" ? "" : "is neither true nor false"
    case "string":
        return typeof value === "string" ? "" : "is not a text"
    case "url":
        return typeof value === "string" ? "" : "is not a file name"
    case "point":
        return typeof value === "string" && pointText.test(value) ? "" : "is not a point (\"x, y\")"
    case "color":
        return typeof value === "string" && (colourText.test(value) || /^[a-z]+$/.test(value) && Qt.colorEqual(value, value))
               ? "" : "is not a colour"
    case "list":
        return Array.isArray(value) ? "" : "is not a list"
    }
    return ""
}

// "" when every group of map that a master has, and every value in it, can be loaded.
function problemOfValues(map) {
    if (!isMap(map))
        return "the values are not a JSON object"
    for (var i = 0; i < masterList.length; ++i) {
        var master = masterList[i]
        var values = map[master.defaultGroup]
        if (values === undefined || master.preventStorage)
            continue
        if (!isMap(values))
            return "the group " + JSON.stringify(master.defaultGroup) + " is not an object"
        var list = master.storedProperties()
        for (var k = 0; k < list.length; ++k) {
            var name = list[k].name
            if (values[name] === undefined)
                continue
            var problem = problemOfValue(master.kindOf(name), values[name])
            if (problem !== "")
                return "the value of " + master.defaultGroup + "." + name + " " + problem
        }
    }
    return ""
}

// Loads every master's group of map, then gives the values to every registered object. Nothing is
// loaded when any part of map is unfit (one line says what). True when loaded.
function loadComponents(map, source) {
    var problem = problemOfValues(map)
    if (problem !== "") {
        console.debug("ERROR: ItemEditor: nothing was loaded from " + source + ": " + problem)
        return false
    }
    panel.__allBindingsActive = true
    for (var i = 0; i < masterList.length; ++i) {
        var master = masterList[i]
        if (!master.preventStorage && isMap(map[master.defaultGroup]))
            master.loadFromJSONMap(map[master.defaultGroup])
    }
    for (var k = 0; k < registered.length; ++k) {
        if (registered[k].master)
            copyValues(registered[k].master, registered[k].component.target)
    }
    panel.__allBindingsActive = false
    return true
}

function readJsonFile(fileName) {
    var text = fileUtils.readFile(fileName)
    if (text === "") {
        console.debug("ERROR: ItemEditor: nothing was loaded from " + fileName + ": the file is missing or empty")
        return undefined
    }
    try {
        return JSON.parse(text)
    } catch (e) {
        console.debug("ERROR: ItemEditor: nothing was loaded from " + fileName + ": the file is not JSON")
        return undefined
    }
}

function writeJsonFile(fileName, map) {
    var ok = fileUtils.writeFile(fileName, system.stringify(map))
    if (!ok)
        console.debug("ERROR: ItemEditor: the values could not be written to " + fileName)
    return ok
}

// ---------------------------------------------------------------------------------------------
// The panel goes

function destroyAll() {
    for (var type in controls) {
        for (var group in controls[type]) {
            for (var name in controls[type][group])
                controls[type][group][name].destroy()
        }
    }
    controls = {}
    for (var i = 0; i < masterList.length; ++i) {
        var holder = masterList[i].target
        masterList[i].destroy()
        if (holder)
            holder.destroy()
    }
    masterList = []
    masters = {}
    registered = []
}
