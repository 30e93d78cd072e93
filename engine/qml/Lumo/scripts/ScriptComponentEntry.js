// Script side of one ScriptComponent (imported without ".pragma library": one copy per component).
// The file named by javaScriptSourceUrl is included into this script's scope, so its functions, and
// the hooks onInitialize() and onUpdate(), become callable from here. It reaches its component
// through the id "scriptComponent".

var __initialized = false
var __hasUpdateFunction = false

// A relative url counts from the document that set it, not from this file.
function includeSource(url) {
    console.debug("including source file '" + url + "' from ScriptComponent")
    var result = Qt.include(String(Qt.resolvedUrl(url, scriptComponent)))
    if (result.status !== result.OK)
        console.debug("ERROR AT READING SOURCE FILE, NOT FOUND!")
    if (typeof onUpdate === "function")
        __hasUpdateFunction = true
}

function initialize() {
    __initialized = true
    console.debug("ScriptComponentEntry.initialize()")
    if (String(scriptComponent.javaScriptSourceUrl) !== "")
        includeSource(scriptComponent.javaScriptSourceUrl)
    else
        console.debug("ASSERT! no file name specified for ScriptComponent ", scriptComponent.parent ? scriptComponent.parent.objectName : "")
    if (typeof onInitialize === "function")
        onInitialize()
}

// Included functions accumulate: nothing is removed when the url changes.
function sourceUrlChanged() {
    if (!__initialized)
        return
    includeSource(scriptComponent.javaScriptSourceUrl)
}

function update() {
    if (__hasUpdateFunction)
        onUpdate()
}

// Every function of this script and of the included files, by name (undefined for unknown names).
function script() {
    return new Proxy({}, {
        "get": function (target, name) {
            try {
                return eval(String(name))
            } catch (error) {
                return undefined
            }
        }
    })
}
