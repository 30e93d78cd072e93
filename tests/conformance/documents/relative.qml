// Relative URLs resolve against the document that declares them: the badge's image lies in parts/,
// the halves beside this file.
import QtQuick 2.15
import "parts"

Rectangle {
    width: 160
    height: 60
    color: "black"
    Badge { x: 0; y: 0 }
    Loader { x: 50; y: 0; source: "parts/Badge.qml" }
    Image { x: 110; y: 10; source: "halves.png" }
}
