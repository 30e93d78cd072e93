import QtQuick 2.15
import Lumo 1.0

// What every control of the item editor shares: a label ("name: value"), the value, and the targets
// whose property propName follows the value. The first target (the editor's master copy of the
// values) also feeds the value back when it changes, which is how loaded values reach the control and
// through it every other target. A derived control puts its widget into `content` and sets `value`
// when the player changes it.
Item {
    id: control

    property string propName: ""
    property var propMetaData: ({})
    property string editableType: ""
    property string group: ""
    property var value
    // The targets follow the value only while this is true (the editor keeps it true for the controls
    // on show and while it loads values).
    property bool bindingActive: false
    property string valueText: value === undefined || value === null ? "" : String(value)
    readonly property string labelText: (propMetaData && propMetaData.label ? propMetaData.label : propName)
                                        + ": " + valueText
    property alias label: labelItem
    default property alias content: contentColumn.data
    property var __targets: []
    property bool __completed: false

    width: parent ? parent.width : 140
    height: column.height

    // Makes target's propName follow the value (set at once); the first target gives the value.
    function addTarget(target) {
        if (!target || __indexOf(target) >= 0)
            return false
        var binding = bindingMaker.createObject(control)
        if (!binding) {
            console.debug("[ItemEditor] ERROR: Add binding was not successfull!")
            return false
        }
        binding.target = target
        binding.property = propName
        if (__targets.length === 0) {
            value = target[propName]
            target[propName + "Changed"].connect(__followFirstTarget)
        } else {
            target[propName] = value
        }
        binding.value = Qt.binding(function () { return control.value })
        binding.when = Qt.binding(function () { return control.bindingActive })
        __targets.push({ "target": target, "binding": binding })
        return true
    }
    function removeTarget(target) {
        var i = __indexOf(target)
        if (i < 0)
            return false
        var entry = __targets.splice(i, 1)[0]
        if (i === 0 && entry.target)
            entry.target[propName + "Changed"].disconnect(__followFirstTarget)
        entry.binding.destroy()
        return true
    }
    function targetCount() {
        return __targets.length
    }
    // Takes the value of the first target again.
    function refresh() {
        __followFirstTarget()
    }
    function __followFirstTarget() {
        if (__targets.length === 0 || !__targets[0].target)
            return
        var v = __targets[0].target[propName]
        if (!__same(v, value))
            value = v
    }
    function __same(a, b) {
        if (a === b)
            return true
        if (a === undefined || b === undefined || a === null || b === null)
            return false
        // Lists by their elements: ["a,b"] and ["a", "b"] read alike as text.
        if (Array.isArray(a) || Array.isArray(b))
            return JSON.stringify(a) === JSON.stringify(b)
        return String(a) === String(b) && typeof a === typeof b
    }
    function __indexOf(target) {
        for (var i = 0; i < __targets.length; ++i) {
            if (__targets[i].target === target)
                return i
        }
        return -1
    }

    Component.onDestruction: {
        for (var i = __targets.length - 1; i >= 0; --i)
            removeTarget(__targets[i].target)
    }

    Component {
        id: bindingMaker
        Binding {
            restoreMode: Binding.RestoreNone
            when: false
        }
    }

    // The label, and the control's widget below it.
    Column {
        id: column
        width: parent.width
        spacing: 2
        Text {
            id: labelItem
            width: parent.width
            text: control.labelText
            elide: Text.ElideRight
            color: control.propMetaData && control.propMetaData.color ? control.propMetaData.color : "white"
            font.pixelSize: 11
        }
        Item {
            id: contentColumn
            width: parent.width
            height: childrenRect.height
        }
    }
}
