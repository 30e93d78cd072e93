import QtQuick 2.15
import Lumo 1.0

// Reads the best score and a preference kept by an earlier run, reports them, and stores new ones.
GameWindow {
    id: window
    width: 100
    height: 100

    Storage {
        id: store
        databaseName: "progress"
    }

    Timer {
        interval: 1
        running: true
        onTriggered: {
            console.log("STORED best=" + window.settings.maximumHighscore + " sound=" + window.settings.soundEnabled
                        + " level=" + store.getValue("level"))
            window.settings.maximumHighscore = window.settings.maximumHighscore + 42
            window.settings.soundEnabled = !window.settings.soundEnabled
            store.setValue("level", (store.getValue("level") || 0) + 1)
            Qt.quit()
        }
    }
}
