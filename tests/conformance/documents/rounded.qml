// Rounded rectangles: every pair of the fractions below as x and y, with fractional widths and heights,
// radii of whole and fractional units (one larger than half the shorter side), borders of whole and
// fractional widths, some with a gradient, some antialiased; below them a row at whole places and
// sizes, two of them circles.
import QtQuick 2.15

Rectangle {
    width: 320
    height: 370
    color: "#102030"
    readonly property var fractions: [0, 0.25, 0.5, 0.75, 0.3, 0.6, 0.1, 0.9]
    readonly property var radii: [2, 3.5, 5, 8, 6.6, 100, 4, 10]
    readonly property var borders: [0, 1, 2.5, 4, 0, 2, 0, 1.5]

    Gradient {
        id: greenToMagenta
        GradientStop { position: 0; color: "#00ff00" }
        GradientStop { position: 1; color: "#ff00ff" }
    }

    Repeater {
        model: 64
        Rectangle {
            readonly property int column: index % 8
            readonly property int row: Math.floor(index / 8)
            x: 4 + column * 40 + fractions[column]
            y: 4 + row * 40 + fractions[row]
            width: 30 + fractions[(column + row) % 8]
            height: 28 + fractions[(column + 2 * row + 1) % 8]
            radius: radii[(column + row) % 8]
            color: "#ffffff"
            border.width: borders[(column * 3 + row) % 8]
            border.color: "#0000ff"
            gradient: index % 3 ? null : greenToMagenta
            antialiasing: index % 5 == 0
        }
    }

    Repeater {
        model: 8
        Rectangle {
            x: 4 + index * 40
            y: 332
            width: index < 2 ? 24 + index : 30
            height: index < 2 ? width : 28
            radius: [100, 100, 3, 7, 5, 9, 12, 1][index]
            color: "#ffff00"
            border.width: [0, 3, 1, 2, 0, 3, 4, 1][index]
            border.color: "#ff00ff"
            gradient: index % 2 ? greenToMagenta : null
        }
    }
}
