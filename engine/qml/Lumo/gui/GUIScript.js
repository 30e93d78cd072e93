// Bindings made at run time by a widget, so that an editor can let a widget drive any property of any
// object. Each widget imports its own copy: the records below belong to that widget alone.

var __bindings = []

function __indexOf(target) {
    for (var i = 0; i < __bindings.length; ++i) {
        if (__bindings[i].target === target)
            return i
    }
    return -1
}

function __create(target, toProp, value, when) {
    if (!target || __indexOf(target) >= 0)
        return false
    var text = "import Lumo 1.0; import QtQuick 2.15; Binding { value: " + value + "; property: " +
            JSON.stringify(String(toProp)) + (when !== undefined ? "; when: " + when : "") + "; }"
    var binding
    try {
        binding = Qt.createQmlObject(text, target, "GUIScriptBinding")
    } catch (e) {
        console.debug("ERROR: GUIScript: binding of", toProp, "failed:", e.message || e)
        return false
    }
    if (!binding)
        return false
    binding.target = target
    __bindings.push({ "target": target, "binding": binding })
    return true
}

// Binds target's property toProp to the QML expression value. False when target already has a binding
// of this widget.
function addBinding(target, toProp, value) {
    return __create(target, toProp, value, undefined)
}

// As addBinding, active only while the expression when is true.
function addBindingWhen(target, toProp, value, when) {
    return __create(target, toProp, value, when)
}

// Destroys the binding made for target; false when there is none.
function removeBinding(target) {
    var i = __indexOf(target)
    if (i < 0)
        return false
    var binding = __bindings[i].binding
    __bindings.splice(i, 1)
    binding.when = false
    binding.destroy()
    return true
}
