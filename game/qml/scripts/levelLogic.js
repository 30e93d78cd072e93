// FeatherFall's row generator, loaded into the level's scope: it reads the level's properties and the
// ids level, physicsWorld and entityManager directly.
//
// Random draws come from a small seeded generator (mulberry32). The game's configuration value
// "randomSeed" (a number) fixes the seed, so that the same input gives the same game; without it the
// seed is new at every start of the program.

var roostUrl = Qt.resolvedUrl("../entities/Roost.qml")
var coinUrl = Qt.resolvedUrl("../entities/Coin.qml")
var windowUrl = Qt.resolvedUrl("../entities/HenhouseWindow.qml")

// Kept between calls, so that making a row creates no garbage in the frame that moves the level.
var roostCentre = Qt.point(0, 0)
var cellAbove = Qt.point(0, 0)
var windowCorner = Qt.point(0, 0)
var roostProperties = { "x": 0, "y": 0 }
var coinProperties = { "x": 0, "y": 0 }
var windowProperties = { "x": 0, "y": 0, "z": 0 }

var randomState = initialSeed()

function initialSeed() {
    var configured = system.getConfigValue("randomSeed")
    if (typeof configured === "number" && isFinite(configured)) {
        console.debug("FeatherFall: random seed " + configured + " from the configuration")
        return configured >>> 0
    }
    return Math.floor(Math.random() * 4294967296) >>> 0
}

// Uniform in [0, 1).
function random() {
    randomState = (randomState + 0x6D2B79F5) >>> 0
    var t = randomState
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
}

// The manager adds its keys to the map it is given; only x and y (and z for windows) are ours.
function resetProperties(properties, x, y) {
    for (var key in properties) {
        if (key !== "x" && key !== "y" && key !== "z")
            delete properties[key]
    }
    properties.x = x
    properties.y = y
    return properties
}

function createRandomRowForRowNumber(rowNumber) {
    var gridSize = level.gridSize
    for (var i = 0; i < level.roostColumns; ++i) {
        if (random() < level.platformCreationProbability) {
            roostCentre.x = i * gridSize + gridSize / 2
            roostCentre.y = rowNumber * gridSize + gridSize / 2
            // A window already covers the cell.
            if (physicsWorld.bodyAt(roostCentre))
                continue
            entityManager.createEntityFromUrlWithProperties(roostUrl, resetProperties(roostProperties, roostCentre.x, roostCentre.y))
            if (random() < level.coinCreationPropability) {
                cellAbove.x = roostCentre.x
                cellAbove.y = roostCentre.y - gridSize
                if (!physicsWorld.bodyAt(cellAbove))
                    entityManager.createEntityFromUrlWithProperties(coinUrl, resetProperties(coinProperties, cellAbove.x, cellAbove.y + 0.7 * gridSize))
            }
        } else if (i < level.roostColumns - 1 && random() < level.windowCreationProbability) {
            windowCorner.x = i * gridSize
            windowCorner.y = rowNumber * gridSize
            if (windowCorner.y - level.lastWindowY < level.minimumWindowHeightDifference)
                continue
            if (physicsWorld.bodyAt(windowCorner))
                continue
            var properties = resetProperties(windowProperties, windowCorner.x, windowCorner.y)
            properties.z = 0
            entityManager.createEntityFromUrlWithProperties(windowUrl, properties)
            level.lastWindowY = windowCorner.y
        }
    }
}
