import QtQuick 2.15
import Lumo 1.0

// Requests to the game-network service: encryption, the sending queue and the connection state.
// At most one request is in flight; the service checks that timestamps increase, so requests are
// never sent side by side.
//
// A request is a plain object {action, ...fields}. Members starting with "_" stay on the client:
// _callback(answer) runs after the answer was handled, _ignoreToken sends it without the session
// token, _requestId (given to every write when it is first made) is sent as "request_id", so that a
// write that reached the service but whose answer was lost is applied only once when it is sent again.
Item {
    id: api

    property int gameId: 0
    property string password: ""
    property string hostingUrl: ""
    readonly property string url: hostingUrl + gameId + "?data="
    // The session token, kept in memory only.
    property string token: ""
    // The next request's timestamp; 1 after each login.
    property int timestamp: 1
    property bool authenticated: false
    property bool initialized: false
    property bool pauseRequests: false
    property bool connectionError: false
    readonly property bool waitingForResponse: _inFlight !== null || pauseRequests
    // Milliseconds before an unanswered request counts as a lost connection.
    property int requestTimeout: 15000
    // While the connection is lost, the first failed request is sent again this often (milliseconds;
    // 0 waits for the next request instead), so that waiting writes go out once the service is back.
    property int retryInterval: 10000

    // Hands every decoded answer to the facade: answer is {status, data}.
    signal answerReceived(var request, var answer)
    // errorData: {code, errorType, serverRequest, message, ...}.
    signal errorOccurred(var errorData)

    property var _queue: []
    property var _inFlight: null
    property var _firstFailedRequest: null
    property int _sequence: 0
    property var _xhr: null
    // Wall-clock times (ms) of the last sending and the last probe: network waits follow real time,
    // not the game's clock, which a fixed-step run advances much faster than replies arrive.
    property real _sentAt: 0
    property real _probedAt: 0

    readonly property var writeActions: ["login", "save_level", "submit_score", "add_score",
        "add_achievement_progress", "create_challenge", "accept_challenge", "update_user",
        "disconnect_device", "delete_user_facebook_data"]

    function isWriteAction(action) {
        return writeActions.indexOf(action) !== -1
    }

    // Queues or sends request.
    function sendRequest(request) {
        if (!request || !request.action) {
            console.debug("ERROR: LumoGameNetworkAPI: a request needs an action")
            return
        }
        if (isWriteAction(request.action) && request.action !== "login" && !request._requestId)
            request._requestId = GameNetworkSettings.randomId()
        if (!initialized || pauseRequests || _inFlight !== null || !_canGo(request)) {
            _queue.push(request)
            return
        }
        if (connectionError && _firstFailedRequest && request !== _firstFailedRequest) {
            // Report it (a write is kept by the offline handler), then probe with the first failure.
            errorOccurred(_connectionErrorFor(request, false))
            var probe = _firstFailedRequest
            if (_inFlight === null)
                _send(probe)
            return
        }
        _send(request)
    }

    // The wire form of request: its own members, the session token, the timestamps and the request id.
    function wireForm(request) {
        var wire = {}
        for (var name in request) {
            if (name.charAt(0) !== "_")
                wire[name] = request[name]
        }
        if (authenticated && token !== "" && !request._ignoreToken)
            wire.token = token
        if (request.action !== "login") {
            wire.timestamp = timestamp
            timestamp = timestamp + 1
        }
        wire.requestTimeStamp = Date.now()
        if (request._requestId)
            wire.request_id = request._requestId
        return wire
    }

    // The full URL of request, encrypted, without sending it.
    function urlFor(request) {
        var text = AesCipher.encrypt(JSON.stringify(wireForm(request)), password)
        return url + encodeURIComponent(text)
    }

    function _send(request) {
        if (password === "" || hostingUrl === "") {
            console.debug("ERROR: LumoGameNetworkAPI: no service address or secret is configured")
            _inFlight = request
            _finish(request, "")
            return
        }
        _inFlight = request
        var sequence = ++_sequence
        var xhr = new XMLHttpRequest()
        _xhr = xhr
        xhr.onreadystatechange = function () {
            if (xhr.readyState !== XMLHttpRequest.DONE || sequence !== api._sequence)
                return
            timeoutTimer.stop()
            api._xhr = null
            api._finish(request, xhr.status === 200 ? xhr.responseText : (xhr.responseText || ""))
        }
        xhr.open("GET", urlFor(request))
        xhr.send()
        _sentAt = Date.now()
        timeoutTimer.restart()
    }

    // Handles the body of request's answer ("" when no connection).
    function _finish(request, body) {
        if (_inFlight !== request)
            return
        var answer = null
        if (body && body.length > 0) {
            var plain = AesCipher.decrypt(body, password)
            try {
                answer = plain !== "" ? JSON.parse(plain) : null
            } catch (e) {
                answer = null
            }
            if (!answer || typeof answer !== "object")
                answer = {"status": "error", "data": {"code": 0, "message": "The answer could not be read."}}
        }
        if (answer === null) {
            _inFlight = null
            var first = !connectionError
            if (first) {
                _firstFailedRequest = request
                connectionError = true
                errorOccurred(_connectionErrorFor(request, true))
            } else if (request !== _firstFailedRequest) {
                errorOccurred(_connectionErrorFor(request, false))
            } else {
                // A repeated failure of the probe: tell the offline handler without a dialog.
                errorOccurred(_connectionErrorFor(request, false, true))
            }
            return
        }
        var success = answer.status === "success"
        if (success && request.action === "login" && answer.data && answer.data.token)
            token = answer.data.token
        answerReceived(request, answer)
        if (success && request.action === "login")
            authenticated = true
        if (typeof request._callback === "function")
            request._callback(answer)
        _inFlight = null
        _firstFailedRequest = null
        connectionError = false
        _sendNext()
    }

    function _connectionErrorFor(request, firstTime, repeatedProbe) {
        return {"code": 1, "errorType": "connectionError", "serverRequest": request,
                "message": "Could not establish internet connection",
                "firstTimeConnectionErrorOccured": firstTime, "repeatedProbe": repeatedProbe === true}
    }

    // Requests that need a session wait for the login; the login itself and requests sent without a
    // token go at once.
    function _canGo(request) {
        return authenticated || request.action === "login" || request._ignoreToken === true
    }

    function _sendNext() {
        if (pauseRequests || _inFlight !== null)
            return
        for (var i = 0; i < _queue.length; ++i) {
            if (_canGo(_queue[i])) {
                var next = _queue.splice(i, 1)[0]
                sendRequest(next)
                return
            }
        }
    }

    // Takes every queued request out of the in-memory queue.
    function takeQueue() {
        var queued = _queue
        _queue = []
        return queued
    }

    // Forgets the session: a login follows.
    function resetSession() {
        token = ""
        timestamp = 1
        authenticated = false
    }

    onInitializedChanged: _sendNext()
    onPauseRequestsChanged: _sendNext()
    onAuthenticatedChanged: _sendNext()

    Timer {
        id: timeoutTimer
        interval: Math.max(1, Math.min(50, api.requestTimeout))
        repeat: true
        onTriggered: {
            var request = api._inFlight
            if (!request) {
                stop()
                return
            }
            if (Date.now() - api._sentAt < api.requestTimeout)
                return
            stop()
            ++api._sequence
            if (api._xhr)
                api._xhr.abort()
            api._xhr = null
            api._finish(request, "")
        }
    }

    Timer {
        id: retryTimer
        interval: Math.max(1, Math.min(50, api.retryInterval))
        repeat: true
        running: api.connectionError && api.retryInterval > 0 && api.initialized
        onTriggered: {
            if (Date.now() - api._probedAt < api.retryInterval)
                return
            if (api._inFlight === null && api._firstFailedRequest && !api.pauseRequests) {
                api._probedAt = Date.now()
                api._send(api._firstFailedRequest)
            }
        }
    }

    Component.onDestruction: {
        ++_sequence
        if (_xhr)
            _xhr.abort()
    }
}
