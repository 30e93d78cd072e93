// Inline images of texts drawn at other sizes than their own: striped pictures shrunk and stretched in
// rich and styled text, smooth and not. Below, underlines of large plain and rich texts, thicker than
// a pixel.
import QtQuick 2.15

Rectangle {
    width: 240
    height: 110
    color: "#102030"

    Text { x: 5; y: 5; color: "white"; font.pixelSize: 14; textFormat: Text.RichText
        text: "a <img src='stripes.png' width='13' height='11'> <img src='stripes.png' width='47' height='21'> b" }
    Text { x: 125; y: 5; color: "white"; font.pixelSize: 14; textFormat: Text.RichText; smooth: false
        text: "c <img src='stripes.png' width='13' height='11'> <img src='stripes.png' width='47' height='21'> d" }
    Text { x: 5; y: 40; color: "white"; font.pixelSize: 14
        text: "e <img src='stripes.png' width='13' height='11'> <img src='stripes.png' width='47' height='21'> f" }
    Text { x: 125; y: 40; color: "white"; font.pixelSize: 14; smooth: false
        text: "g <img src='stripes.png' width='13' height='11'> <img src='stripes.png' width='47' height='21'> h" }
    Text { x: 5; y: 68; color: "white"; font.pixelSize: 29; font.underline: true; text: "Thick" }
    Text { x: 125; y: 68; color: "white"; font.pixelSize: 37; textFormat: Text.RichText; text: "<u>line</u>" }
}
