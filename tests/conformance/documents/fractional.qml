// Plain rectangles at fractional places and sizes: every pair of the fractions below as x and y, with
// fractional widths and heights, each holding a smaller one at a fractional offset of its own.
import QtQuick 2.15

Rectangle {
    width: 320
    height: 320
    color: "#102030"
    readonly property var fractions: [0, 0.25, 0.5, 0.75, 0.3, 0.6, 0.1, 0.9]

    Repeater {
        model: 64
        Rectangle {
            readonly property int column: index % 8
            readonly property int row: Math.floor(index / 8)
            x: 4 + column * 40 + fractions[column]
            y: 4 + row * 40 + fractions[row]
            width: 24 + fractions[(column + row) % 8]
            height: 24 + fractions[(column + 2 * row + 1) % 8]
            color: "#ffffff"
            Rectangle {
                x: 3 + fractions[(column + 3) % 8]
                y: 3 + fractions[(row + 5) % 8]
                width: 10 + fractions[(column + row + 2) % 8]
                height: 10 + fractions[(2 * column + row) % 8]
                color: "#ff0000"
            }
        }
    }
}
