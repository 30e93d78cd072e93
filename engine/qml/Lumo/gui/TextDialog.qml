import QtQuick 2.15
import Lumo 1.0

// A box that types its pages one after the other. When a page is complete a next button shows at the
// bottom right; past the last page the dialog starts again at the first and, unless dialogTextRepeat,
// hides itself.
Item {
    id: textDialog

    property var platformStyle: defaultSkin
    // The pages: a list of texts, or one text.
    property var dialogText: ""
    // The part of the current page typed so far.
    property string dialogTextVisible: ""
    // Milliseconds per character.
    property int dialogTextDelay: 40
    property bool dialogTextRepeat: false
    property int __index: 0
    readonly property string __page: {
        var pages = dialogText
        if (pages === undefined || pages === null)
            return ""
        if (typeof pages === "string")
            return __index === 0 ? pages : ""
        return __index < pages.length ? String(pages[__index]) : ""
    }
    readonly property int __pageCount: (typeof dialogText === "string" || !dialogText) ? 1 : dialogText.length

    width: 200
    height: 55

    // Before the typewriter has typed anything it is either not set up yet (set-up types the current
    // page from its first character) or still at the first character: nothing to restart.
    property bool __typerStarted: false

    function restart() {
        dialogTextVisible = ""
        nextButton.visible = false
        if (!__typerStarted)
            return
        typer.stop()
        typer.start()
    }
    function next() {
        nextButton.visible = false
        if (__index + 1 < __pageCount) {
            __index = __index + 1
            restart()
            return
        }
        __index = 0
        if (dialogTextRepeat) {
            restart()
        } else {
            if (__typerStarted)
                typer.stop()
            visible = false
        }
    }

    onVisibleChanged: {
        if (visible)
            restart()
    }
    on__PageChanged: restart()

    TextDialogSkin {
        id: defaultSkin
    }

    TypeWriterItem {
        id: typer
        textSource: textDialog.__page
        typeDelay: Math.max(1, textDialog.dialogTextDelay)
        onTypeWriterTextChanged: {
            textDialog.__typerStarted = true
            textDialog.dialogTextVisible = typeWriterText
        }
        onTypeWriterFinished: {
            textDialog.__typerStarted = true
            nextButton.visible = true
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: background.source == ""
        color: platformStyle.backgroundColor
    }
    GUISkinImage {
        id: background
        anchors.fill: parent
        visible: source != ""
        source: platformStyle.backgroundImage
    }
    Text {
        anchors.fill: parent
        anchors.margins: 6
        anchors.rightMargin: 38
        wrapMode: Text.WordWrap
        text: textDialog.dialogTextVisible
        color: platformStyle.textColor
        font.pixelSize: platformStyle.fontPixelSize
    }
    Item {
        id: nextButton
        objectName: "textDialogNextButton"
        visible: false
        width: 32
        height: 32
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Rectangle {
            anchors.fill: parent
            visible: nextImage.source == ""
            color: platformStyle.buttonColor
        }
        GUISkinImage {
            id: nextImage
            anchors.fill: parent
            visible: source != ""
            source: platformStyle.buttonImage
        }
        MouseArea {
            anchors.fill: parent
            onClicked: textDialog.next()
        }
    }
}
