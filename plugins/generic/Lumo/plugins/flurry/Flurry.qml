import QtQml 2.15

// Desktop stand-in for the analytics service: events are accepted and written to the debug log, and
// nothing leaves the machine. The application key is kept but never logged.
QtObject {
    id: flurry

    // The game's key for the analytics service (from the game's configuration).
    property string applicationKey
    // Names of the timed events begun and not yet ended, for the log.
    property var __openTimedEvents: ({})

    function logTimedEvent(name) {
        __openTimedEvents[name] = true
        console.debug("Flurry: begin timed event " + name)
    }

    function endTimedEvent(name) {
        if (!__openTimedEvents[name]) {
            console.debug("Flurry: WARNING: end of timed event " + name + " that was not begun")
            return
        }
        delete __openTimedEvents[name]
        console.debug("Flurry: end timed event " + name)
    }

    // logEvent(name) or logEvent(name, parameters): a plain event, optionally with a map of values.
    function logEvent(name, parameters) {
        if (parameters === undefined)
            console.debug("Flurry: event " + name)
        else
            console.debug("Flurry: event " + name + " " + JSON.stringify(parameters))
    }
}
