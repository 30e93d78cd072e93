import QtQuick 2.15
import Lumo 1.0

// A persistent key-value store. Values are any JSON-serialisable script value; each key holds one
// value, kept as compact JSON text in the SQLite database of the data set named by databaseName.
// Instances with the same databaseName share the data set; each keeps its own cache.
//
// Reads are synchronous. With the cache on (the default) writes return at once and reach the file
// in the background, strictly in request order together with removals and clears; everything is
// written before the program ends. With the cache off, setValue waits for its write.
QtObject {
    id: storage

    property string databaseName: ""
    property bool cacheEnabled: true
    property bool logOutputStorageEnabled: false

    // The database name ("<identifier>-<databaseName>"), fixed on first use so that it stays usable
    // while the system object is gone during shutdown.
    property string databaseID: ""
    property bool isInitialized: false

    // errorData: {code, message, requestType}; code 10 for reads, 11 for writes.
    signal storageError(var errorData)

    property StorageBackend _backend: StorageBackend {
        cacheEnabled: storage.cacheEnabled
        onFailed: function (code, requestType, message) {
            storage.storageError({"code": code, "message": message, "requestType": requestType})
        }
    }

    Component.onCompleted: storage.storageError.connect(storage._logStorageError)

    function _logStorageError(errorData) {
        if (errorData)
            console.debug(errorData.message)
        else
            console.debug("ERROR: Storage.onStorageError called without errorData")
    }

    function log() {
        if (!logOutputStorageEnabled)
            return
        var parts = []
        for (var i = 0; i < arguments.length; ++i)
            parts.push(String(arguments[i]))
        console.debug(parts.join(" "))
    }

    function _identifier() {
        if (typeof system !== "undefined" && system) {
            var id = system.getConfigValue("identifier")
            if (id !== undefined && id !== null && String(id) !== "")
                return String(id)
        }
        return Qt.application.domain
    }

    function initialize() {
        if (isInitialized)
            return
        if (databaseID === "")
            databaseID = _identifier() + "-" + databaseName
        _backend.databaseName = databaseID
        isInitialized = true
    }

    // The JSON text of key (undefined when nothing is stored, null when the database failed).
    function getData(key) {
        if (!isInitialized)
            initialize()
        return _backend.getData(key)
    }

    // The write path runs for every setValue: no work beyond the JSON text and one native call.
    function setData(key, value) {
        var text
        try {
            text = JSON.stringify(value)
        } catch (e) {
            text = undefined
        }
        if (text === undefined) {
            storageError({"code": 11, "message": "setValue for key '" + key + "' failed: the value has no JSON form",
                          "requestType": "setValue"})
            return undefined
        }
        return setJsonText(key, text)
    }

    // Stores an already made JSON text under key, as setValue stores the text of a value; for values
    // whose text is made a part at a time. Returns 1 when accepted, undefined when it failed.
    function setJsonText(key, text) {
        if (!isInitialized)
            initialize()
        return _written(key, _backend.setData(key, text))
    }

    // Stores under key the text prefix + middle + suffix, where middle is a JSON text or a
    // JsonTextHandle: for a large value whose main part was written natively and is put together with
    // the rest there, never as a script string. Returns 1 when accepted, undefined when it failed.
    function setJsonTextAround(key, prefix, middle, suffix) {
        if (!isInitialized)
            initialize()
        return _written(key, _backend.setDataAround(key, prefix, middle, suffix))
    }

    function _written(key, accepted) {
        if (accepted) {
            if (logOutputStorageEnabled)
                log("Storage: setValue for key", key)
            return 1
        }
        console.debug("ERROR: Storage: call of Storage.setData() was not successful for key", key)
        storageError({"code": 11, "message": "setValue for key '" + key + "' failed: " + _backend.lastError,
                      "requestType": "setValue"})
        return undefined
    }

    // Returns the value stored for key, or undefined. With a callback and a stored value, the callback
    // gets the value and undefined is returned.
    function getValue(key, callback) {
        var k = String(key)
        var text = getData(k)
        if (text === null)
            return undefined // the database failed; already reported
        var value
        if (text !== undefined) {
            try {
                value = JSON.parse(text)
            } catch (e) {
                storageError({"code": 10, "message": "getValue for key '" + k + "' failed: the stored text is not JSON",
                              "requestType": "getValue"})
                return undefined
            }
        }
        if (value === undefined) {
            storageError({"code": 10, "message": "getValue for key '" + k + "' failed", "requestType": "getValue"})
            return undefined
        }
        log("Storage: getValue for key", k)
        if (callback) {
            callback(value)
            return undefined
        }
        return value
    }

    // Stores value under key. Returns 1 when accepted, undefined when it failed (storageError, code 11).
    function setValue(key, value) {
        return setData(String(key), value)
    }

    function clearValue(key) {
        initialize()
        log("Storage: clearValue for key", key)
        _backend.clearData(String(key))
    }

    function clearAll() {
        initialize()
        log("Storage: clearAll")
        _backend.clearAll()
    }

    // Waits until every change requested so far is in the file.
    function flush() {
        initialize()
        _backend.flush()
    }

    // Whether a change requested so far is not in the file yet (it is there once this turns false;
    // a change that failed is reported through storageError).
    function hasUnwrittenChanges() {
        initialize()
        return _backend.hasUnwrittenChanges()
    }
}
