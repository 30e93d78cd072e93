import QtQuick

// Loads a level document (usually a LevelBase) into an item filling its parent. States: "" (idle or
// loaded), "loading" and "error".
Item {
    id: levelLoader
    anchors.fill: parent

    property alias levelSource: loader.source
    property alias loadedLevel: loader.item

    signal error()
    signal loaded()
    signal loading()

    onError: console.debug("ERROR: LeveLoader: error at loading level with url", levelSource, "- is the url correct?")

    states: [
        State { name: "loading" },
        State { name: "error" }
    ]

    Loader {
        id: loader
        anchors.fill: parent
        onStatusChanged: {
            if (status === Loader.Loading) {
                levelLoader.state = "loading"
                levelLoader.loading()
            } else if (status === Loader.Ready) {
                if (typeof rootGameWindow !== "undefined" && rootGameWindow)
                    rootGameWindow.loadItemWithCocos(item)
                levelLoader.state = ""
                levelLoader.loaded()
            } else if (status === Loader.Error || (status === Loader.Null && String(source) !== "")) {
                levelLoader.state = "error"
                levelLoader.error()
            }
        }
    }
}
