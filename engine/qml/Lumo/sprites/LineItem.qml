import QtQuick 2.15
import Lumo 1.0

// A thick line through points (a list of {x, y} in the item's coordinates), drawn as one filled outline
// polygon lineWidth wide. Within a straight vertical or horizontal stretch the inner points make no
// corners. Repeated points are skipped. width and height do not follow from the points; set them to
// transform the line about a sensible origin.
PolygonItem {
    id: line

    property var points
    property int lineWidth: 1

    fill: true
    close: true
    transformOrigin: Item.TopLeft

    function __outline() {
        var p = []
        if (points) {
            for (var k = 0; k < points.length; ++k) {
                if (p.length === 0 || points[k].x !== p[p.length - 1].x || points[k].y !== p[p.length - 1].y)
                    p.push(points[k])
            }
        }
        var n = p.length
        if (n < 2)
            return []
        var front = []
        var back = []
        var anchor = null
        var runEnd = 0
        for (var i = 0; i < n - 1; ++i) {
            var start = p[i]
            var end = p[i + 1]
            var sameX = anchor && anchor.x === start.x && start.x === end.x
            var sameY = anchor && anchor.y === start.y && start.y === end.y
            if (sameX || sameY) {
                for (var j = i; j < n - 1; ++j) {
                    if (sameX ? (p[j].x === anchor.x && p[j + 1].x === anchor.x)
                              : (p[j].y === anchor.y && p[j + 1].y === anchor.y)) {
                        end = p[j + 1]
                        runEnd = j
                    } else {
                        break
                    }
                }
            } else {
                anchor = start
            }
            var dx = end.x - start.x
            var dy = end.y - start.y
            var length = Math.sqrt(dx * dx + dy * dy)
            var tx = -dy / length * lineWidth / 2
            var ty = dx / length * lineWidth / 2
            if (runEnd === 0) {
                front.push(Qt.point(start.x + tx, start.y + ty))
                back.push(Qt.point(start.x - tx, start.y - ty))
            } else {
                i = runEnd
                anchor = null
                runEnd = 0
            }
            front.push(Qt.point(end.x + tx, end.y + ty))
            back.push(Qt.point(end.x - tx, end.y - ty))
        }
        return front.concat(back.reverse())
    }

    vertices: __outline()
}
