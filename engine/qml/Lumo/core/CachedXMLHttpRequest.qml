import QtQuick 2.15

// Reads a JSON file once per run and shares the parsed result between every reader of the same file.
// A reader that asks while another is loading the file waits for that result. A file that cannot be
// read or parsed gives result undefined to every waiting reader (with one log line), and a later
// parseFile tries again.
Item {
    id: request

    property var result
    property string fileName: ""
    // Set once this reader has its answer, successful or not.
    property bool finished: false

    readonly property var _shared: typeof rootGameWindow !== "undefined" && rootGameWindow
                                   ? rootGameWindow.globalProperties : fallbackShared

    Item {
        id: fallbackShared
        property var currentlyReadFiles: ({})
        property var cachedFileReadResults: ({})
    }

    Connections {
        id: waiting
        target: null
        function onCachedFileReadResultsChanged() {
            var results = request._shared.cachedFileReadResults
            if (!results.hasOwnProperty(request.fileName))
                return
            waiting.target = null
            request._take(results[request.fileName])
        }
    }

    function _take(entry) {
        result = entry.ok ? entry.result : undefined
        finished = true
    }

    function _publish(name, ok, value) {
        var reading = _shared.currentlyReadFiles
        delete reading[name]
        _shared.currentlyReadFiles = reading
        var results = _shared.cachedFileReadResults
        results[name] = {"ok": ok, "result": value}
        _shared.cachedFileReadResults = results
        if (!ok) {
            // Failures are not cached: the next reader tries again.
            var after = _shared.cachedFileReadResults
            delete after[name]
            _shared.cachedFileReadResults = after
        }
    }

    function parseFile(name) {
        fileName = name
        finished = false
        var results = _shared.cachedFileReadResults
        if (results.hasOwnProperty(name)) {
            _take(results[name])
            return
        }
        if (_shared.currentlyReadFiles[name]) {
            waiting.target = _shared
            return
        }
        var reading = _shared.currentlyReadFiles
        reading[name] = true
        _shared.currentlyReadFiles = reading
        var url = _resolved(name)
        if (url.indexOf("http:") === 0 || url.indexOf("https:") === 0) {
            var xhr = new XMLHttpRequest()
            xhr.onreadystatechange = function () {
                if (xhr.readyState === XMLHttpRequest.DONE)
                    request._finish(name, xhr.status === 200 ? xhr.responseText : "")
            }
            xhr.open("GET", url)
            xhr.send()
        } else {
            // Local and resource files are read directly (Qt Quick refuses local files to XMLHttpRequest).
            _finish(name, typeof fileUtils !== "undefined" ? fileUtils.readFile(url) : "")
        }
    }

    // name relative to the document that declares this reader (its parent's document).
    function _resolved(name) {
        if (typeof fileUtils !== "undefined" && fileUtils && request.parent)
            return String(fileUtils.getPathUrl(name, request.parent))
        return String(Qt.resolvedUrl(name))
    }

    function _finish(name, text) {
        var value
        var ok = false
        try {
            value = JSON.parse(text)
            ok = true
        } catch (e) {
            console.debug("ERROR: CachedXMLHttpRequest: " + name + " could not be read as JSON")
        }
        _take({"ok": ok, "result": value})
        _publish(name, ok, value)
    }
}
