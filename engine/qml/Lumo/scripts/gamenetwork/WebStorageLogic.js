// The web storage's logic: local entries with their sync state, the persistent write queue, and the
// strategies for writes that meet a newer value on the service.

var deletedMarker = "_deleted_"

function entryKey(ws, key) {
    return ws.databaseName + "_" + key
}

function indexKey(ws) {
    return ws.databaseName + "____allKeys"
}

function queueKey(ws) {
    return ws.databaseName + "_requestQueue"
}

function readIndex(ws) {
    var index = ws.localStore.getValue(indexKey(ws))
    return index && typeof index === "object" ? index : {}
}

function readEntry(ws, key) {
    var entry = ws.localStore.getValue(entryKey(ws, key))
    return entry && typeof entry === "object" && entry.metaData ? entry : null
}

function writeEntry(ws, key, data, inServerSync, updatedAt) {
    ws.localStore.setValue(entryKey(ws, key), {"data": data, "metaData": {"inServerSync": inServerSync,
                                                                        "updatedAt": updatedAt}})
    var index = readIndex(ws)
    index[key] = updatedAt
    ws.localStore.setValue(indexKey(ws), index)
}

function getValue(ws, key) {
    var entry = readEntry(ws, key)
    if (!entry || entry.data === deletedMarker)
        return undefined
    return entry.data
}

function setValue(ws, key, value) {
    var now = Date.now()
    writeEntry(ws, key, value, false, now)
    enqueue(ws, {"key": key, "value": value, "client_updated_at": now})
    ws.valueChanged(key, value)
    return true
}

function keys(ws) {
    var index = readIndex(ws)
    var list = []
    for (var key in index) {
        var entry = readEntry(ws, key)
        if (entry && entry.data !== deletedMarker)
            list.push(key)
    }
    return list
}

function queue(ws) {
    var stored = ws.localStore.getValue(queueKey(ws))
    return Array.isArray(stored) ? stored : []
}

function enqueue(ws, write) {
    var list = queue(ws)
    // A newer write of the same key replaces an unsent older one.
    for (var i = list.length - 1; i >= 0; --i) {
        if (list[i].key === write.key && !(ws._inFlight && ws._inFlight.key === write.key && i === 0))
            list.splice(i, 1)
    }
    list.push(write)
    ws.localStore.setValue(queueKey(ws), list)
    sendNext(ws)
}

function canSend(ws) {
    var gn = ws.gameNetworkItem
    return gn && gn.api && gn.api.authenticated && !gn.api.connectionError
}

function sendNext(ws) {
    if (ws._inFlight || !canSend(ws))
        return
    var list = queue(ws)
    if (list.length === 0)
        return
    var write = list[0]
    ws._inFlight = write
    var value = write.value
    ws.gameNetworkItem.api.sendRequest({
        "action": ws.perUserStore ? "set_user_data" : "set_data",
        "key": entryKey(ws, write.key),
        "value": typeof value === "string" ? value : JSON.stringify(value),
        "client_updated_at": write.client_updated_at,
        "_callback": function (answer) { answered(ws, write, answer) }
    })
}

function parsedServerValue(text) {
    if (text === deletedMarker)
        return deletedMarker
    try {
        return JSON.parse(text)
    } catch (e) {
        return text
    }
}

function isPlainObject(value) {
    return value !== null && typeof value === "object" && !Array.isArray(value)
}

// Members of over win; objects are merged member by member.
function merge(base, over) {
    if (!isPlainObject(base) || !isPlainObject(over))
        return over
    var result = {}
    for (var a in base)
        result[a] = base[a]
    for (var b in over)
        result[b] = base.hasOwnProperty(b) ? merge(base[b], over[b]) : over[b]
    return result
}

function answered(ws, write, answer) {
    ws._inFlight = null
    var list = queue(ws)
    if (list.length > 0 && list[0].key === write.key && list[0].client_updated_at === write.client_updated_at)
        list.shift()
    ws.localStore.setValue(queueKey(ws), list)
    if (!answer || answer.status !== "success") {
        sendNext(ws)
        return
    }
    var data = answer.data || {}
    if (!data.conflict) {
        var entry = readEntry(ws, write.key)
        if (entry && entry.metaData.updatedAt === write.client_updated_at)
            writeEntry(ws, write.key, entry.data, true, write.client_updated_at)
        sendNext(ws)
        return
    }
    // A write made again must be newer than the one the service holds.
    resolve(ws, write.key, write.value, parsedServerValue(data.value), (data.client_updated_at || 0) + 1)
    sendNext(ws)
}

function resolve(ws, key, clientValue, serverValue, serverUpdatedAt) {
    var strategy = ws.dataConflictStrategy
    var resolved
    if (strategy === "serverDataOverwritesClientData") {
        resolved = serverValue
        writeEntry(ws, key, resolved, true, serverUpdatedAt)
    } else if (strategy === "clientDataOverwritesServerData") {
        resolved = clientValue
        writeEntry(ws, key, resolved, false, serverUpdatedAt)
        enqueue(ws, {"key": key, "value": resolved, "client_updated_at": serverUpdatedAt})
    } else if (strategy === "clientDataMergesServerData") {
        resolved = merge(serverValue, clientValue)
        writeEntry(ws, key, resolved, false, serverUpdatedAt)
        enqueue(ws, {"key": key, "value": resolved, "client_updated_at": serverUpdatedAt})
    } else if (strategy === "userResolve") {
        resolved = undefined
        ws._pendingConflicts[key] = serverUpdatedAt
    } else {
        // serverDataMergesClientData, the default
        resolved = merge(clientValue, serverValue)
        writeEntry(ws, key, resolved, false, serverUpdatedAt)
        enqueue(ws, {"key": key, "value": resolved, "client_updated_at": serverUpdatedAt})
    }
    ws.writeConflict(key, serverValue, clientValue, resolved, strategy)
}

// The game's answer to a "userResolve" conflict.
function resolveConflict(ws, key, value) {
    var serverUpdatedAt = ws._pendingConflicts[key]
    if (serverUpdatedAt === undefined)
        return false
    delete ws._pendingConflicts[key]
    writeEntry(ws, key, value, false, serverUpdatedAt)
    enqueue(ws, {"key": key, "value": value, "client_updated_at": serverUpdatedAt})
    return true
}

// After a login: the service's index, and every key that changed there since this client last saw it.
function sync(ws) {
    if (!canSend(ws))
        return
    ws.gameNetworkItem.api.sendRequest({
        "action": ws.perUserStore ? "get_user_data" : "get_data",
        "_ignoreToken": !ws.perUserStore,
        "_callback": function (answer) { synced(ws, answer) }
    })
}

function synced(ws, answer) {
    if (!answer || answer.status !== "success" || !answer.data)
        return
    var prefix = ws.databaseName + "_"
    for (var serverKey in answer.data) {
        if (serverKey.indexOf(prefix) !== 0 || serverKey === indexKey(ws) || serverKey === queueKey(ws))
            continue
        var key = serverKey.substring(prefix.length)
        var server = answer.data[serverKey]
        var entry = readEntry(ws, key)
        if (entry && !entry.metaData.inServerSync)
            continue // a local change waits to be written; its answer settles the conflict
        if (!entry || server.updated_at > entry.metaData.updatedAt) {
            var value = parsedServerValue(server.value)
            writeEntry(ws, key, value, true, server.updated_at)
            ws.valueChanged(key, value === deletedMarker ? undefined : value)
        }
    }
    ws.synced()
    sendNext(ws)
}
