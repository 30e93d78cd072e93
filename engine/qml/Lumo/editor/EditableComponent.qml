import QtQuick 2.15
import Lumo 1.0

// Marks properties of an object (by default its parent) as tunable in the item editor. Every object
// of one editableType shares one set of values: the editor keeps them in a master copy of this
// component (external), and its controls drive the property on all of them at once.
//
// properties maps a property name of the target to its metadata ({label, min, max, stepsize, ...});
// a name that is not a property of the target names a group, whose value is again such a map.
Item {
    id: editableComponent
    objectName: "editableComponent"

    property var target: parent
    property string editableType: ""
    property var editableComponentMetaData: ({ "displayname": editableType })
    property string defaultGroup: editableType
    property var properties
    property var targetEditor: typeof itemEditor !== "undefined" ? itemEditor : null
    property bool external: false
    property int referenceCount: 0
    property string basePath: ""
    property bool keepOneInstanceInMemory: true
    property bool preventStorage: false

    // Masters only: the kind of each stored value ("number", "point", "url", ...) as the registering
    // object's property has it, since the master's own holder keeps every value in a plain variant.
    property var valueKinds: null
    property bool __editorGone: false
    property bool __registered: false

    visible: false

    // The stored properties as [{name, group}], groups flattened; group is "" for ungrouped ones.
    function storedProperties() {
        var found = []
        var seen = {}
        function walk(map, group) {
            if (!map || typeof map !== "object")
                return
            for (var name in map) {
                if (target && name in target) {
                    if (!seen[name]) {
                        seen[name] = true
                        found.push({ "name": name, "group": group, "metaData": map[name] || {} })
                    }
                } else {
                    walk(map[name], name)
                }
            }
        }
        walk(properties, "")
        return found
    }

    // The kind of a stored value, as the item editor chooses its control and reads stored text.
    function kindOf(name) {
        if (valueKinds && valueKinds[name] !== undefined)
            return valueKinds[name]
        var list = storedProperties()
        for (var i = 0; i < list.length; ++i) {
            if (list[i].name === name && list[i].metaData.propertyType)
                return list[i].metaData.propertyType
        }
        return system.typeOf(target[name])
    }

    // The values as a plain map. Colours that are not opaque are written as their "#aarrggbb" text,
    // which keeps their alpha (the JSON writer writes a colour's red, green and blue only).
    function values() {
        var map = {}
        var list = storedProperties()
        for (var i = 0; i < list.length; ++i) {
            var value = target[list[i].name]
            if (kindOf(list[i].name) === "color" && value !== undefined && value !== null)
                value = String(value)
            map[list[i].name] = value
        }
        return map
    }

    function toJSON() {
        if (basePath !== "")
            return system.stringifyWithBasePath(values(), [], basePath)
        return system.stringify(values(), [], target)
    }

    function toJSONMap() {
        return system.parse(toJSON())
    }

    // The value a stored one becomes for the property name: url text resolved against basePath (or
    // the target's document), point text parsed; anything else as it is.
    function storedToValue(name, stored) {
        var kind = kindOf(name)
        if (kind === "url")
            return basePath !== "" ? fileUtils.getPathUrl(String(stored), basePath)
                                   : fileUtils.getPathUrl(String(stored), target)
        if (kind === "point" && typeof stored === "string")
            return system.pointFFromString(stored)
        return stored
    }

    function loadFromJSONMap(map) {
        if (!map || typeof map !== "object" || !target)
            return
        var list = storedProperties()
        for (var i = 0; i < list.length; ++i) {
            var name = list[i].name
            if (map[name] !== undefined)
                target[name] = storedToValue(name, map[name])
        }
    }

    Connections {
        target: editableComponent.__registered ? editableComponent.targetEditor : null
        ignoreUnknownSignals: true
        function onItemEditorDestroyed() {
            editableComponent.__editorGone = true
        }
    }

    Component.onCompleted: {
        if (external)
            return
        if (targetEditor && typeof targetEditor.createEditableComponent === "function") {
            __registered = true
            targetEditor.createEditableComponent(editableComponent)
        } else {
            console.debug("[WARNING] EditableComponent construction without a defined and active ItemEditor. Ensure your Scene knows about the id: itemEditor or provide an explicit targetEditor!")
        }
    }
    Component.onDestruction: {
        if (external)
            return
        // An editor that went first has let go of its components already.
        if (__registered && !__editorGone && targetEditor)
            targetEditor.destroyEditableComponent(editableComponent)
        else if (!__registered)
            console.debug("[WARNING] EditableComponent Destruction without a defined and active ItemEditor.  Ensure your Scene knows about the id: itemEditor or provide an explicit targetEditor!")
    }
}
