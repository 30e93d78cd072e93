// Texts: each horizontal and vertical alignment, wrapping with line height, elision, a font with every
// decoration, styles and styled text.
import QtQuick 2.15

Rectangle {
    width: 240
    height: 200
    color: "#102030"

    Rectangle { x: 10; y: 5; width: 100; height: 40; color: "#203040" }
    Text { x: 10; y: 5; width: 100; height: 40; text: "Top left"; color: "white"; font.pixelSize: 12 }
    Text { x: 10; y: 5; width: 100; height: 40; text: "Centre"; color: "#ffff00"; font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
    Text { x: 10; y: 5; width: 100; height: 40; text: "Bottom right"; color: "#00ffff"; font.pixelSize: 12
        horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignBottom }

    Text { x: 120; y: 5; width: 110; wrapMode: Text.WordWrap; lineHeight: 1.2; color: "white"
        font.pixelSize: 12; horizontalAlignment: Text.AlignHCenter
        text: "A chicken falls through an endlessly rising henhouse" }
    Text { x: 10; y: 55; width: 100; elide: Text.ElideRight; color: "white"; font.pixelSize: 14
        text: "Grain for bonus points" }
    Text { x: 120; y: 60; width: 110; height: 30; wrapMode: Text.WordWrap; elide: Text.ElideRight
        color: "white"; font.pixelSize: 12; text: "Loses as soon as it touches the border above or below" }
    Text { x: 10; y: 95; color: "#ff8080"; font.family: "DejaVu Serif"; font.pointSize: 11; font.bold: true
        font.italic: true; font.underline: true; font.strikeout: true; font.letterSpacing: 1
        font.capitalization: Font.AllUppercase; text: "Roost" }
    Text { x: 120; y: 95; color: "white"; style: Text.Raised; styleColor: "black"; font.pixelSize: 16
        text: "Raised" }
    Text { x: 10; y: 130; color: "white"; font.pixelSize: 14
        text: "<b>Best</b> <i>score</i> <font color='#ff0000'>120</font>" }
    Text { x: 10; y: 160; width: 220; color: "white"; font.pixelSize: 14; textFormat: Text.RichText
        wrapMode: Text.WordWrap; text: "<b>Rich</b> text <font color='#00ff00'>wraps</font> in a document" }
}
