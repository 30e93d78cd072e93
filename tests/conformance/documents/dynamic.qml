// The tree changes at run time (at 0.5 s, frame 30): a Loader switches its item, another one switches
// ten times in one frame, objects are made with createObject (one destroyed at once), an item moves
// to a parent that had nothing to draw, one is destroyed, one loses its parent, a reparenting that
// would make a cycle is refused, and two items swap their places in the tree in one frame.
import QtQuick 2.15

Rectangle {
    id: root
    width: 240
    height: 120
    color: "black"

    Component { id: redBox; Rectangle { width: 20; height: 20; color: "#ff0000" } }
    Component { id: greenBox; Rectangle { width: 20; height: 20; color: "#00ff00" } }
    Component { id: blueBox; Rectangle { width: 20; height: 20; color: "#0000ff" } }

    Loader { id: loader; x: 10; y: 10; sourceComponent: redBox }
    Loader { id: busy; x: 40; y: 10; sourceComponent: redBox }
    Item { id: emptyHolder; x: 70; y: 10 }
    Item { id: left; x: 100; y: 10
        Rectangle { id: mover; width: 20; height: 20; color: "#ffff00" } }
    Item { id: right; x: 100; y: 50 }
    Rectangle { id: doomed; x: 130; y: 10; width: 20; height: 20; color: "#ff00ff" }
    Item { id: a; x: 160; y: 10
        Rectangle { y: 30; width: 20; height: 20; color: "#008080" }
        Item { id: b; y: 60
            Rectangle { width: 20; height: 20; color: "#00ffff" } } }
    Rectangle { id: orphan; x: 190; y: 10; width: 20; height: 20; color: "white" }

    Timer {
        interval: 500
        running: true
        onTriggered: {
            loader.sourceComponent = greenBox
            for (var i = 0; i < 10; ++i)
                busy.sourceComponent = i % 2 ? redBox : greenBox
            busy.sourceComponent = blueBox
            blueBox.createObject(emptyHolder)
            greenBox.createObject(emptyHolder, { y: 30 }).destroy()
            mover.parent = right
            doomed.destroy()
            a.parent = b // refused by Qt Quick: b lies inside a
            b.parent = root
            a.parent = b
            orphan.parent = null
            console.log("conformance: tree changed")
        }
    }
}
