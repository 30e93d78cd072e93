// The game network's persistent offline queue and its error dialogs.
//
// A write request stays in the stored "offlineSendingQueue" until its success answer arrives, so a
// game closed while writes are on their way sends them again at the next start. Every queued write
// carries a request id: the same write is never queued twice, and the service applies a write it has
// already seen only once.

function strippedCopy(request) {
    var copy = {}
    for (var name in request) {
        if (name === "token" || name === "oauth_token" || name === "_callback" || name === "timestamp"
                || name === "requestTimeStamp")
            continue
        copy[name] = request[name]
    }
    return copy
}

function indexOfRequest(queue, request) {
    if (!request._requestId)
        return -1
    for (var i = 0; i < queue.length; ++i) {
        if (queue[i]._requestId === request._requestId)
            return i
    }
    return -1
}

// Keeps a write in the offline queue (once).
function keep(gn, request) {
    if (!request || !gn.api.isWriteAction(request.action) || request.action === "login")
        return false
    if (indexOfRequest(gn.offlineSendingQueue, request) !== -1)
        return false
    var queue = gn.offlineSendingQueue
    queue.push(strippedCopy(request))
    gn.offlineSendingQueue = queue.slice()
    return true
}

function store(gn) {
    gn.localStorage.setValue(gn.localStorage.offlineSendingQueueKey, gn.offlineSendingQueue)
}

// A write was answered with success: it leaves the stored queue.
function acknowledge(gn, request) {
    var index = indexOfRequest(gn.offlineSendingQueue, request)
    if (index === -1)
        return
    var queue = gn.offlineSendingQueue
    queue.splice(index, 1)
    gn.offlineSendingQueue = queue.slice()
    store(gn)
}

function showDialog(gn, title, text) {
    if (typeof nativeUtils !== "undefined" && nativeUtils)
        nativeUtils.displayMessageBox(title, text)
    else
        console.debug("WARNING: OfflineHandler: " + title)
}

function dialogFor(gn, errorData) {
    var level = gn.errorReportingLevel
    if (errorData.code === 2) {
        if (level >= 1)
            showDialog(gn, "GameNetwork Error", "An error with code " + errorData.serverCode
                       + " occured when connecting to the GameNetwork Server. Please try again later.\n\nError Message: "
                       + errorData.message)
    } else if (errorData.code === 1) {
        if (errorData.firstTimeConnectionErrorOccured && level >= 2)
            showDialog(gn, "Connection Error", "Could not connect to the internet. The services of Lumo Game Network will be available again when you have internet access.")
    } else if (errorData.code === 90) {
        if (level >= 3)
            showDialog(gn, "No Login Request Sent", "A request was made before the login: "
                       + (errorData.serverRequest ? errorData.serverRequest.action : ""))
    } else if (level >= 1) {
        // Only the kind of error is shown: requests and answers may hold tokens and ids.
        showDialog(gn, "Unknown error code in OfflineHandler", "Handle this error in OfflineHandler: "
                   + JSON.stringify({"code": errorData.code, "errorType": errorData.errorType}))
    }
}

function isPending(gn, entry) {
    var api = gn.api
    if (api._inFlight && api._inFlight._requestId === entry._requestId)
        return true
    return indexOfRequest(api._queue, entry) !== -1
}

function copyOf(entry) {
    var request = {}
    for (var name in entry) {
        if (name !== "_refused")
            request[name] = entry[name]
    }
    return request
}

// Every error: a dialog by level; the failed write and every queued write go to the offline queue;
// queued reads are dropped. A write the service refused is kept but waits for the next login or
// reconnection, so that it does not hold back the writes made after it.
function handleError(gn, errorData) {
    if (!errorData.repeatedProbe)
        dialogFor(gn, errorData)
    var changed = false
    var failed = errorData.serverRequest
    if (failed)
        changed = keep(gn, failed) || changed
    if (failed && errorData.code === 2) {
        var index = indexOfRequest(gn.offlineSendingQueue, failed)
        if (index !== -1 && !gn.offlineSendingQueue[index]._refused) {
            var queue = gn.offlineSendingQueue
            queue[index]._refused = true
            gn.offlineSendingQueue = queue.slice()
            changed = true
        }
    }
    var queued = gn.api.takeQueue()
    for (var i = 0; i < queued.length; ++i)
        changed = keep(gn, queued[i]) || changed
    if (changed)
        store(gn)
}

// After a login or when the connection is back: every stored write, in order.
function sendAll(gn) {
    gn.synchAllStorages()
    var queue = gn.offlineSendingQueue
    var cleared = false
    for (var i = 0; i < queue.length; ++i) {
        if (queue[i]._refused) {
            delete queue[i]._refused
            cleared = true
        }
    }
    if (cleared) {
        gn.offlineSendingQueue = queue.slice()
        store(gn)
    }
    sendPending(gn)
}

// Sends, in order, every stored write that is neither on its way nor refused, while the session and
// the connection are up. New writes go through here, behind the ones stored before them.
function sendPending(gn) {
    if (!gn.api.authenticated || gn.api.connectionError)
        return
    var queue = gn.offlineSendingQueue
    for (var i = 0; i < queue.length; ++i) {
        if (queue[i]._refused || isPending(gn, queue[i]))
            continue
        gn.api.sendRequest(copyOf(queue[i]))
    }
}
