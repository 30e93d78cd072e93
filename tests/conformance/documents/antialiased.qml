// Rectangles with and without antialiasing (every second column): plain, bordered (columns 2, 3, 6
// and 7), gradient, two columns rounded, at fractional places and sizes; the first two rows upright,
// the others turned by 3, -4, 7 and 30 degrees; after 50 ms a row is turned with its holder, a
// rectangle turned and another set upright.
import QtQuick 2.15

Rectangle {
    width: 330
    height: 300
    color: "#102030"
    readonly property var fractions: [0, 0.25, 0.5, 0.75, 0.3, 0.6, 0.1, 0.9]

    Gradient {
        id: greenToMagenta
        GradientStop { position: 0; color: "#00ff00" }
        GradientStop { position: 1; color: "#ff00ff" }
    }

    Repeater {
        model: 48
        Rectangle {
            readonly property int column: index % 8
            readonly property int row: Math.floor(index / 8)
            x: 6 + column * 40 + fractions[column]
            y: 6 + row * 40 + fractions[(row + column) % 8]
            width: 26 + fractions[(column + row) % 8]
            height: 24 + fractions[(column + 2 * row + 1) % 8]
            rotation: row < 2 ? 0 : [3, -4, 7, 30][row - 2]
            antialiasing: column % 2 == 0
            radius: column == 4 || column == 7 ? 6 : 0
            color: "#ffffff"
            border.width: column % 4 >= 2 ? 2 : 0
            border.color: "#0000ff"
            gradient: (column + row) % 3 == 0 ? greenToMagenta : null
        }
    }

    Item {
        id: holder
        x: 8
        y: 262
        Repeater {
            model: 4
            Rectangle {
                x: index * 60 + 0.5
                width: 40.5
                height: 24
                color: "#ffff00"
                border.width: index % 2 ? 3 : 0
                border.color: "#ff0000"
                radius: index > 1 ? 5 : 0
            }
        }
    }

    Rectangle { id: turning; x: 256.5; y: 262; width: 24; height: 24.5; color: "#00ffff" }
    Rectangle { id: behind; x: 284; y: 254; width: 40; height: 40; color: "#102030" }
    Rectangle { id: upright; x: 292.25; y: 262; width: 24; height: 24; rotation: 10; color: "#ff8000"
        border.width: 2; border.color: "#ffffff" }

    Timer {
        interval: 50
        running: true
        // The square behind the one set upright changes by one step of blue too: Qt Quick then paints
        // all of it again (it leaves a column of the turned edge standing otherwise).
        onTriggered: {
            holder.rotation = -5
            turning.rotation = 8
            upright.rotation = 0
            behind.color = "#102031"
        }
    }
}
