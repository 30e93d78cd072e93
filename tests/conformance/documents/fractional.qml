// Plain rectangles at fractional places and sizes: every pair of the fractions below as x and y, with
// fractional widths and heights, each holding a smaller one at a fractional offset of its own (every
// second one bordered) and a gradient one; a bordered one below with each edge on pixel centres.
import QtQuick 2.15

Rectangle {
    width: 320
    height: 340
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
                border.width: index % 2 ? 2 : 0
                border.color: "#0000ff"
            }
            Rectangle {
                x: 14 + fractions[(column + 5) % 8]
                y: 14 + fractions[(row + 1) % 8]
                width: 6 + fractions[(column + 2 * row + 5) % 8]
                height: 6 + fractions[(row + 3) % 8]
                gradient: Gradient {
                    GradientStop { position: 0; color: "#00ff00" }
                    GradientStop { position: 1; color: "#ffff00" }
                }
            }
        }
    }

    Rectangle { x: 4.5; y: 318.5; width: 60.5; height: 16.5; color: "#ffffff"; border.width: 2; border.color: "#0000ff" }
}
