import QtQuick
import "../scripts/ScriptComponentEntry.js" as Entry

// A component that runs a JavaScript file: the file's onInitialize() runs once when the component
// completes, its onUpdate() on every update() call. script() gives access to all included functions.
ComponentBase {
    id: scriptComponent

    property url javaScriptSourceUrl
    property variant scriptFile: Entry

    function update() { Entry.update() }
    function script() { return Entry.script() }

    onJavaScriptSourceUrlChanged: Entry.sourceUrlChanged()
    Component.onCompleted: Entry.initialize()
}
