import QtQuick 2.15
import Lumo 1.0

// Base of FeatherFall's five screens: a 320 x 480 scene that fades in and out over 350 ms when its
// opacity changes (which cross-fades the screens), is visible only while it shows, and reports the
// platform's back key (and Backspace on desktops) as backPressed.
Scene {
    id: sceneBase

    width: 320
    height: 480
    opacity: 0
    visible: opacity > 0

    signal backPressed

    Behavior on opacity {
        NumberAnimation { duration: 350 }
    }

    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Back || (system.desktopPlatform && event.key === Qt.Key_Backspace)) {
            event.accepted = true
            backPressed()
        }
    }
}
