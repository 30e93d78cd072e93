import QtQuick 2.15
import Lumo 1.0

// A list: one row per element, each a text field and a button that removes the element, and a
// button below them that appends one. A text element is edited as it reads; any other element
// (number, true or false, a list or a map) as its JSON text, and changes only once the text typed is
// JSON again. Every change makes a new list, which becomes the value.
ItemEditorBaseDelegate {
    id: control

    readonly property int rowHeight: 19
    readonly property int rowSpacing: 3
    // The elements of the value, [] when it is no list.
    readonly property var elements: __elementsOf(value)
    property alias addButton: addButton
    // The rows as they are shown, one per element in order; each has `field` and `removeButton`.
    property var rows: []

    valueText: elements.length === 1 ? "1 element" : elements.length + " elements"

    function __elementsOf(list) {
        if (list === undefined || list === null || typeof list === "string" || list.length === undefined)
            return []
        var copy = []
        for (var i = 0; i < list.length; ++i)
            copy.push(list[i])
        return copy
    }

    // Element i as its field shows it.
    function elementText(i) {
        var element = elements[i]
        if (typeof element === "string")
            return element
        return JSON.stringify(element === undefined ? null : element)
    }

    // Element i from the text typed for it: a text element takes the text as it is; any other takes
    // the value of the text read as JSON. False (and nothing changes) when the text is no JSON.
    function setElementText(i, text) {
        if (i < 0 || i >= elements.length)
            return false
        var element
        if (typeof elements[i] === "string") {
            element = String(text)
        } else {
            try {
                element = JSON.parse(text)
            } catch (e) {
                return false
            }
        }
        if (JSON.stringify(element) === JSON.stringify(elements[i]))
            return true
        var list = __elementsOf(value)
        list[i] = element
        value = list
        return true
    }

    // Appends a copy of the last element ("" for an empty list), ready to be edited.
    function appendElement() {
        var list = __elementsOf(value)
        list.push(list.length > 0 ? JSON.parse(JSON.stringify(list[list.length - 1])) : "")
        value = list
    }

    function removeElement(i) {
        if (i < 0 || i >= elements.length)
            return false
        var list = __elementsOf(value)
        list.splice(i, 1)
        value = list
        return true
    }

    // Rows are made for the elements when their number changes; otherwise each closed field shows its
    // element's text again (an open one keeps what is being typed).
    onElementsChanged: {
        if (rows.length !== elements.length) {
            __makeRows()
            return
        }
        for (var i = 0; i < rows.length; ++i) {
            if (!rows[i].field.inputOpen && rows[i].field.text !== elementText(i))
                rows[i].field.text = elementText(i)
        }
    }

    function __makeRows() {
        // Hidden at once, so that the column lays out only the new rows before the old ones go.
        for (var i = 0; i < rows.length; ++i) {
            rows[i].visible = false
            rows[i].destroy()
        }
        var made = []
        for (var k = 0; k < elements.length; ++k) {
            var row = rowMaker.createObject(rowColumn, { "index": k })
            if (!row) {
                console.debug("[ItemEditor] ERROR: creating delegate failed!")
                continue
            }
            row.field.text = elementText(k)
            if (typeof rootGameWindow !== "undefined" && rootGameWindow)
                rootGameWindow.loadItemWithCocos(row)
            made.push(row)
        }
        rows = made
    }

    Component.onCompleted: __makeRows()

    // The element rows, then the add button, a row's spacing below the last of them.
    Column {
        width: control.width

        Column {
            id: rowColumn
            width: parent.width
            spacing: control.rowSpacing
            bottomPadding: control.rows.length > 0 ? control.rowSpacing : 0
        }
        Button {
            id: addButton
            text: "+"
            marginVertical: 2
            onClicked: control.appendElement()
        }
    }

    Component {
        id: rowMaker
        Item {
            id: row
            property int index: 0
            property alias field: field
            property alias removeButton: removeButton
            width: control.width
            height: control.rowHeight

            Text {
                id: indexText
                width: 22
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: "[" + row.index + "]"
                color: "#c0c8d0"
                font.pixelSize: 10
            }
            Rectangle {
                x: indexText.width
                width: row.width - indexText.width - removeButton.width - 3
                height: row.height
                color: "#202830"
                border.color: field.inputOpen ? "#6f9bd1" : "#404850"
                border.width: 1
                clip: true
                TextInputLumo {
                    id: field
                    x: 3
                    width: parent.width - 6
                    height: parent.height
                    color: "white"
                    font.pixelSize: 11
                    onTextChanged: {
                        if (inputOpen)
                            control.setElementText(row.index, text)
                    }
                }
            }
            Button {
                id: removeButton
                x: row.width - width
                height: row.height
                text: "-"
                marginVertical: 2
                onClicked: control.removeElement(row.index)
            }
        }
    }
}
