import QtQuick 2.15

// The player as the game network knows them. Stored under "userData" as a map with exactly the
// members of storedMap(); the session and social-network tokens are never stored.
QtObject {
    id: user

    property string deviceId: typeof system !== "undefined" && system ? system.installationId : ""
    property string facebookId: ""
    property string facebookToken: ""
    property bool facebookTokenValid: false
    property int userId: 0
    property string name: ""
    property string firstName: ""
    property string lastName: ""
    property string gender: ""
    property string locale: ""
    property string profileImageUrl: ""
    property int profileImageId: 0
    property string authenticationToken: ""
    property int timestamp: 1

    // A name that starts with a digit is the service's number for a player without a chosen name.
    readonly property string displayName: /^[0-9]/.test(name) ? qsTr("Player ") + name : name

    function storedMap() {
        return {"deviceId": deviceId, "facebookId": facebookId, "facebookToken": "",
                "facebookTokenValid": facebookTokenValid, "userId": userId, "name": name,
                "firstName": firstName, "lastName": lastName, "gender": gender, "locale": locale,
                "profileImageUrl": profileImageUrl, "profileImageId": profileImageId,
                "authenticationToken": "", "timestamp": timestamp}
    }

    // Takes the members of a stored map (unknown members and wrong types are ignored).
    function loadMap(map) {
        if (!map || typeof map !== "object")
            return
        var names = ["deviceId", "facebookId", "name", "firstName", "lastName", "gender", "locale",
                     "profileImageUrl"]
        for (var i = 0; i < names.length; ++i) {
            if (typeof map[names[i]] === "string" && (names[i] !== "deviceId" || map[names[i]] !== ""))
                user[names[i]] = map[names[i]]
        }
        if (typeof map.userId === "number")
            userId = map.userId
        if (typeof map.profileImageId === "number")
            profileImageId = map.profileImageId
        if (typeof map.timestamp === "number" && map.timestamp >= 1)
            timestamp = map.timestamp
        if (typeof map.facebookTokenValid === "boolean")
            facebookTokenValid = map.facebookTokenValid
    }

    // Takes the service's user object of a login or user-update answer.
    function updateFromServer(serverUser, oauthToken, oauthTokenValid) {
        if (!serverUser)
            return
        if (serverUser.id !== undefined)
            userId = serverUser.id
        if (serverUser.name !== undefined && serverUser.name !== null)
            name = serverUser.name
        if (serverUser.first_name !== undefined && serverUser.first_name !== null)
            firstName = serverUser.first_name
        if (serverUser.last_name !== undefined && serverUser.last_name !== null)
            lastName = serverUser.last_name
        if (serverUser.profile_picture !== undefined && serverUser.profile_picture !== null)
            profileImageUrl = serverUser.profile_picture
        if (serverUser.picture_id !== undefined && serverUser.picture_id !== null)
            profileImageId = serverUser.picture_id
        if (serverUser.facebook_id !== undefined && serverUser.facebook_id !== null)
            facebookId = serverUser.facebook_id
        if (oauthToken !== undefined && oauthToken !== null)
            facebookToken = oauthToken
        if (oauthTokenValid !== undefined && oauthTokenValid !== null)
            facebookTokenValid = oauthTokenValid
    }
}
