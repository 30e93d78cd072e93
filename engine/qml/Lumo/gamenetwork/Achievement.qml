import QtQuick 2.15

// One achievement the game defines; its progress comes from the player's entries.
QtObject {
    property string key: ""
    property int target: 1
    property int points: 5
    property bool hidden: false
    property string name: ""
    property string description: ""
    property string descriptionAfterUnlocking: ""
    property string iconSource: ""
    property var data
    property bool registerOnFacebook: true

    property int counter: 0
    readonly property bool unlocked: counter >= target
    readonly property real percent: target > 0 ? counter / target : 0
    property string awardedAt: ""
    property string updatedAt: ""
    property string createdAt: ""
    property string icon: iconSource
    property int pictureId: 0

    // The definition as the service keeps it.
    function generateServerRequestObject() {
        return {"key": key, "target": target, "points": points, "name": name, "description": description,
                "icon": icon, "data": data === undefined ? "" : data, "registered_on_facebook": registerOnFacebook}
    }
}
