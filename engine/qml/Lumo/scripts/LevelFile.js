.pragma library

// The level record as it is stored, exported and read back: checks of outside text, copies and the
// name of an exported file. Nothing here touches a file or the entity manager.

var members = ["entityData", "editableComponentData", "levelMetaData", "customData"]

function isMap(value) {
    return value !== null && typeof value === "object" && !Array.isArray(value)
}

// The value of a JSON text, or undefined when the text is not JSON.
function parseJson(text) {
    try {
        return JSON.parse(String(text))
    } catch (e) {
        return undefined
    }
}

// "" when value is a usable level record, else what is wrong with it. Missing members count as
// empty; present ones must have the right shape, so that a damaged record is refused as a whole
// before any of it is used.
function problemOfLevel(value) {
    if (!isMap(value))
        return "the level is not a JSON object"
    for (var i = 0; i < members.length; ++i) {
        var member = value[members[i]]
        if (member !== undefined && !isMap(member))
            return "its " + members[i] + " is not an object"
    }
    var entities = value.entityData
    for (var id in entities) {
        var entity = entities[id]
        if (!isMap(entity))
            return "the entity " + JSON.stringify(id) + " is not an object"
        if (typeof entity.entityType !== "string" || entity.entityType === "")
            return "the entity " + JSON.stringify(id) + " has no entityType"
        var coordinates = ["x", "y", "rotation"]
        for (var c = 0; c < coordinates.length; ++c) {
            var v = entity[coordinates[c]]
            if (v !== undefined && (typeof v !== "number" || !isFinite(v)))
                return "the entity " + JSON.stringify(id) + " has a " + coordinates[c] + " that is not a number"
        }
    }
    var groups = value.editableComponentData
    for (var group in groups) {
        if (!isMap(groups[group]))
            return "the editable component group " + JSON.stringify(group) + " is not an object"
    }
    var metaData = value.levelMetaData
    if (metaData) {
        var id = metaData.levelId
        if (id !== undefined && id !== null && typeof id !== "number" && typeof id !== "string")
            return "its levelId is neither a number nor a text"
        if (metaData.levelName !== undefined && typeof metaData.levelName !== "string")
            return "its levelName is not a text"
    }
    return ""
}

// "" when text holds a usable level record, else what is wrong with it.
function problemOfLevelText(text) {
    var value = parseJson(text)
    if (value === undefined)
        return "the text is not JSON"
    return problemOfLevel(value)
}

// Colours of QML properties are written as their "#aarrggbb" or "#rrggbb" text, which a colour
// property reads back; the script engine would write all their components instead.
function jsonValue(key, value) {
    if (value !== null && typeof value === "object" && "hslLightness" in value && "valid" in value)
        return value.toString()
    return value
}

// A deep copy of the value as JSON keeps it (points become {x, y}, colours their text).
function copy(value) {
    if (value === undefined)
        return undefined
    return JSON.parse(JSON.stringify(value, jsonValue))
}

// The same as copy(value), without writing the JSON text of everything: texts, numbers and true or
// false are taken as they are (a text is shared, not copied), plain lists and maps member by member,
// and only other values (colours, points, dates, objects) through their JSON text. A saved level's
// copies are made so, since making them through text filled the script engine's heap with strings
// whose garbage collection held up the frames of the save.
function plainCopy(value) {
    var type = typeof value
    if (type === "string" || type === "boolean" || value === null)
        return value
    if (type === "number")
        return isFinite(value) ? value : null
    if (type === "undefined" || type === "function" || type === "symbol")
        return undefined
    if (Array.isArray(value)) {
        var list = []
        for (var i = 0; i < value.length; ++i) {
            var element = plainCopy(value[i])
            list.push(element === undefined ? null : element)
        }
        return list
    }
    if (Object.getPrototypeOf(value) === Object.prototype && typeof value.toJSON !== "function") {
        var map = {}
        for (var key in value) {
            if (!Object.prototype.hasOwnProperty.call(value, key))
                continue
            var member = plainCopy(value[key])
            if (member !== undefined)
                map[key] = member
        }
        return map
    }
    return copy(value)
}

function toJson(value) {
    return JSON.stringify(value, jsonValue)
}

// The JSON text of holder[key] as a stored level holds it (undefined when it is left out): for the
// values the native entity record writer leaves to script code.
function valueJson(holder, key) {
    return toJson(plainCopy(holder[key]))
}

// Makes record.entityData the map of the JSON map text of handle (a JsonTextHandle), read from it
// the first time it is used: a saved level's entities stay a native text until some script code
// looks at them, so that saving a large level makes no script objects (whose garbage collection
// would hold the frame up). Assigning record.entityData replaces the map as usual.
function setEntityDataText(record, handle) {
    var map
    var read = false
    Object.defineProperty(record, "entityData", {
        "get": function () {
            if (!read) {
                read = true
                var value = parseJson(handle.text())
                map = isMap(value) ? value : {}
            }
            return map
        },
        "set": function (value) {
            read = true
            map = value
        },
        "enumerable": true,
        "configurable": true
    })
}

function hasExactly(map, keys) {
    var own = Object.keys(map)
    if (own.length !== keys.length)
        return false
    for (var i = 0; i < keys.length; ++i) {
        if (typeof map[keys[i]] !== "number")
            return false
    }
    return true
}

// The creation map of a stored entity: {x, y}, {width, height} and {x, y, width, height} maps become
// a point, a size and a rectangle, which properties of those types need (a plain map is not
// converted) and which var properties store as the same JSON.
function creationProperties(record) {
    var properties = copy(record)
    for (var key in properties) {
        var v = properties[key]
        if (!isMap(v))
            continue
        if (hasExactly(v, ["x", "y"]))
            properties[key] = Qt.point(v.x, v.y)
        else if (hasExactly(v, ["width", "height"]))
            properties[key] = Qt.size(v.width, v.height)
        else if (hasExactly(v, ["x", "y", "width", "height"]))
            properties[key] = Qt.rect(v.x, v.y, v.width, v.height)
    }
    return properties
}

// A fresh record with all four members (missing or malformed ones empty).
function normalisedLevel(value) {
    var record = {}
    for (var i = 0; i < members.length; ++i) {
        var member = value ? value[members[i]] : undefined
        record[members[i]] = isMap(member) ? copy(member) : {}
    }
    return record
}

// The file name (without ".json") an exported level gets from its level name: the name with every
// character that could make it a path or a hidden or special file replaced by "_". Letters of any
// script stay.
function fileNameOfLevelName(levelName) {
    var name = String(levelName).replace(/[\/\\:*?"'<>|\x00-\x1f\x7f]/g, "_").replace(/^[.\s]+/, "_")
    name = name.replace(/\.\./g, "__")
    return name === "" ? "_" : name
}
