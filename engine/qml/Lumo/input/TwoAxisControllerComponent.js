// Pressed state of the actions of one TwoAxisController (included into its ScriptComponent's script,
// one copy per controller). The map is built once, when the controller has been completed, from the
// action names of inputActionsToKeyCode; a flag for any other name is made by its first write.

var actions = {}

function onInitialize() {
    actions = {}
    var map = scriptComponent.inputActionsToKeyCode
    for (var name in map)
        actions[name] = false
}

function isPressed(action) {
    return actions[action]
}

function setPressed(action, value) {
    actions[action] = value
}
