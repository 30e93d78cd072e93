import QtQuick

// Base of a document holding the static part of a level. The level editor fills levelData when the
// level is loaded or saved and tells the document through the two signals.
Item {
    property alias levelData: data_

    signal levelAboutToBeSaved()
    signal levelLoaded()

    LevelData {
        id: data_
    }
}
