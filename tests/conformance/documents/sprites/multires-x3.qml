import QtQuick 2.15
import Lumo 1.0

GameWindow {
    width: 480
    height: 360
    // The QML renderer has no kit texture limit to read: leave the limits out of this scene.
    contentScalingFileSuffixes: ({
        "-sd": { "scaleThreshold": 1, "internalContentScaleFactor": 1 },
        "-hd": { "scaleThreshold": 2, "internalContentScaleFactor": 2 },
        "-hd2": { "scaleThreshold": 2.5, "internalContentScaleFactor": 4 }
    })
    MultiResScene {}
}
