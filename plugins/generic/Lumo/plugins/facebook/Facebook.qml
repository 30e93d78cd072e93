import QtQml 2.15

// Desktop stand-in for the social network: there is no session on this platform. Every call is
// accepted and logged at debug level; opening a session reports the session state Closed, so callers
// that wait for an answer get one. No token ever exists, so none can be shown or logged.
QtObject {
    id: facebook

    enum SessionState {
        Closed,
        Opening,
        Opened,
        Failed,
        Error
    }

    // The game's application id on the social network (from the game's configuration).
    property string appId
    property var readPermissions: []
    property var publishPermissions: []
    readonly property int sessionState: Facebook.Closed
    readonly property var grantedPermissions: []
    readonly property string accessToken: ""

    signal getGraphRequestFinished(string graphPath, int resultState, string result)
    signal postGraphRequestFinished(string graphPath, int resultState, string result)

    function openSession() {
        console.debug("Facebook: openSession(): no social network on this platform")
        sessionStateChanged()
    }

    function closeSession() {
        console.debug("Facebook: closeSession()")
    }

    function getGraphRequest(graphPath) {
        console.debug("Facebook: getGraphRequest(" + graphPath + "): no session")
    }

    function postGraphRequest(graphPath) {
        console.debug("Facebook: postGraphRequest(" + graphPath + "): no session")
    }
}
