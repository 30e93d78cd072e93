// Texts whose look Qt Quick computes: the font size fontSizeMode picks, line heights and maximum line
// counts of styled and rich text, decorations of rich text, links, Markdown, paddings, a point size
// Qt Quick rounds, inline images (one resolved against baseUrl), and a box sized by the text's
// contentWidth and contentHeight. At frame 10 the fitted texts get narrower, one may get smaller, and
// other texts change.
import QtQuick 2.15

Rectangle {
    id: root
    width: 240
    height: 240
    color: "#102030"
    property bool changed: false

    Timer { interval: 150; running: true; onTriggered: root.changed = true }

    Rectangle { x: 5; y: 5; width: fit.width; height: 30; color: "#203040" }
    Text { id: fit; x: 5; y: 5; width: root.changed ? 70 : 110; height: 30; color: "white"
        font.pixelSize: 40; fontSizeMode: Text.Fit; minimumPixelSize: 8; text: "Fit to the box" }
    Rectangle { x: 125; y: 5; width: 110; height: 30; color: "#203040" }
    Text { x: 125; y: 5; width: root.changed ? 80 : 110; height: 30; color: "white"; font.pointSize: 30
        fontSizeMode: Text.HorizontalFit; minimumPointSize: 6; text: "Horizontal fit" }
    Text { x: 5; y: 40; width: 110; height: root.changed ? 14 : 22; color: "#ffff80"; font.pixelSize: 40
        fontSizeMode: Text.VerticalFit; text: "Vertical" }
    Text { x: 125; y: 40; width: 60; height: 20; color: "#80ffff"; font.pixelSize: 30
        fontSizeMode: Text.Fit; minimumPixelSize: root.changed ? 8 : 16; elide: Text.ElideRight
        text: "Not below sixteen" }

    Text { x: 5; y: 65; width: 110; color: "white"; font.pixelSize: 12; wrapMode: Text.WordWrap
        lineHeight: root.changed ? 1.2 : 1.5; maximumLineCount: 2; elide: Text.ElideRight
        text: "<b>Styled</b> text with <i>line height</i> and a maximum line count that elides" }
    Text { x: 125; y: 65; width: 110; color: "white"; font.pixelSize: 12; wrapMode: Text.WordWrap
        lineHeight: 17; lineHeightMode: Text.FixedHeight; textFormat: Text.StyledText
        text: "Fixed <font color='#ff8080'>line height</font> in styled text" }
    Text { x: 5; y: 110; width: 110; color: "white"; font.pixelSize: 12; wrapMode: Text.WordWrap
        lineHeight: 18; lineHeightMode: Text.FixedHeight; textFormat: Text.RichText; maximumLineCount: 2
        text: "<b>Rich</b> text with <i>fixed line height</i> and more lines" }
    Text { x: 125; y: 110; width: 110; color: "white"; font.pixelSize: 12; wrapMode: Text.WordWrap
        lineHeight: 1.4; textFormat: Text.RichText; horizontalAlignment: Text.AlignHCenter
        text: root.changed ? "<u>under</u> and <s>struck</s> rich text" : "<u>under</u> <s>strike</s> <a href='x'>link</a>" }

    Text { x: 5; y: 165; color: "white"; font.pixelSize: 14; textFormat: Text.MarkdownText
        text: "**bold** _it_ ~~gone~~" }
    Text { x: 125; y: 165; color: "white"; font.pixelSize: 14; linkColor: "#00ff00"
        text: "<a href='x'>link</a> <u>u</u> <s>s</s>" }
    Rectangle { x: 5; y: 185; width: 100; height: 30; color: "#203040" }
    Text { x: 5; y: 185; width: 100; height: 30; color: "white"; font.pixelSize: 12; padding: 4; leftPadding: 12
        verticalAlignment: Text.AlignBottom; horizontalAlignment: Text.AlignRight; text: "padded" }
    Text { x: 125; y: 185; color: "white"; font.pointSize: 9.3; renderType: Text.NativeRendering
        text: "point 9.3" }

    Rectangle { x: sized.x - 2; y: sized.y - 2; width: Math.ceil(sized.contentWidth) + 4; height: Math.ceil(sized.contentHeight) + 4
        color: "#406080" }
    Text { id: sized; x: 5; y: 220; color: "white"; font.pixelSize: 12
        text: root.changed ? "grown content" : "content" }
    Text { x: 100; y: 218; color: "white"; font.pixelSize: 14
        text: "a <img src='halves.png' width='20' height='20'> b" }
    Text { x: 160; y: 218; color: "white"; font.pixelSize: 14; textFormat: Text.RichText; baseUrl: Qt.resolvedUrl("parts/")
        text: "c <img src='badge.png'> d" }
}
