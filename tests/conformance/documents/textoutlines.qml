// Outlined, raised and sunken texts: plain, styled and rich, in one colour and in several, with words of
// other fonts and sizes beside each other.
import QtQuick 2.15
Rectangle { width: 240; height: 120; color: "#102030"
    Text { x: 5; y: 5; color: "white"; font.pixelSize: 15; style: Text.Raised; styleColor: "#ff0000"
        text: "Raised plain text" }
    Text { x: 125; y: 5; color: "white"; font.pixelSize: 15; style: Text.Sunken; styleColor: "#00ff00"
        text: "<u>ace</u>lid ace<font color='#ffff00'>lid</font>" }
    Text { x: 5; y: 30; color: "white"; font.pixelSize: 15; style: Text.Outline; styleColor: "#ff0000"
        textFormat: Text.RichText; text: "<b>Bold</b> <i>italic</i> <font color='#80c0ff'>blue</font>" }
    Text { x: 125; y: 30; color: "white"; font.pixelSize: 15; style: Text.Raised; styleColor: "#ff00ff"
        textFormat: Text.RichText; text: "ace<a href='x'>lid</a> <big>ace</big>" }
    Text { x: 5; y: 55; width: 110; color: "white"; font.pixelSize: 13; style: Text.Outline
        styleColor: "#0000ff"; wrapMode: Text.WordWrap; text: "<s>Wrapped</s> styled text <b>outlined</b>" }
    Text { x: 125; y: 55; width: 110; color: "white"; font.pixelSize: 13; style: Text.Sunken
        styleColor: "#ff8000"; wrapMode: Text.WordWrap; textFormat: Text.RichText
        text: "Wrapped rich text<br><font size='5'>sunken</font> too" }
}
