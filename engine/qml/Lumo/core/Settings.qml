import QtQuick 2.15

// The game's shared preference store: a Storage on the data set "settings" whose preference
// properties load themselves when the component completes (storing their defaults on the first run)
// and save themselves on every change. The game window makes the one instance and publishes it as
// its settings property.
Storage {
    id: settings

    databaseName: "settings"

    property bool soundEnabled: true
    property bool musicEnabled: true
    property bool particlesEnabled: true
    property int maximumHighscore: 0
    property string username: ""
    property var customData: ({})
    // Language of the translations; kept by the translation object, not in this data set.
    property string language: ""
    // Names of properties that are neither loaded nor stored.
    property var ignoredPropertiesForStoring
    // True once every stored setting is loaded.
    property bool fullyCompleted: false
    // Changes seen while the component is still being created are its initial values, not changes
    // to store; storing starts with the loading.
    property bool _loadingStarted: false

    onSoundEnabledChanged: storePropertyToDatabase("soundEnabled")
    onMusicEnabledChanged: storePropertyToDatabase("musicEnabled")
    onParticlesEnabledChanged: storePropertyToDatabase("particlesEnabled")
    onMaximumHighscoreChanged: storePropertyToDatabase("maximumHighscore")
    onUsernameChanged: storePropertyToDatabase("username")
    onCustomDataChanged: storePropertyToDatabase("customData")

    onLanguageChanged: {
        if (typeof translation === "undefined" || !translation || language === translation.activeLanguage)
            return
        translation.selectLanguage(language)
        if (translation.activeLanguage !== language)
            language = translation.activeLanguage
        translation.storeActiveLanguage()
    }

    Component.onCompleted: {
        console.debug("Settings: onCompleted()", soundEnabled, musicEnabled)
        _loadingStarted = true
        var names = ["soundEnabled", "musicEnabled", "particlesEnabled", "customData", "maximumHighscore", "username"]
        for (var i = 0; i < names.length; ++i)
            loadUserSettingOrStoreIfNotExisting(names[i])
        if (typeof translation !== "undefined" && translation) {
            language = translation.activeLanguage
            translation.storeActiveLanguage()
        }
        fullyCompleted = true
    }

    function isIgnoredProperty(propertyName) {
        if (!ignoredPropertiesForStoring)
            return false
        if (ignoredPropertiesForStoring.indexOf(propertyName) === -1)
            return false
        console.debug("Settings: this property is ignored for storing:", propertyName)
        return true
    }

    // The kind of value each loaded setting holds; a stored value of another kind is not loaded.
    readonly property var _settingKinds: ({"soundEnabled": "bool", "musicEnabled": "bool",
                                           "particlesEnabled": "bool", "maximumHighscore": "int",
                                           "username": "string", "customData": "var"})

    function _fitsSetting(propertyName, value) {
        switch (_settingKinds[propertyName]) {
        case "bool":
            return typeof value === "boolean"
        case "int":
            return typeof value === "number" && Number.isInteger(value) && value >= -2147483648 && value <= 2147483647
        case "string":
            return typeof value === "string"
        default:
            return value !== undefined
        }
    }

    function loadUserSettingOrStoreIfNotExisting(propertyName) {
        if (isIgnoredProperty(propertyName))
            return
        var stored = getValue(propertyName)
        if (stored !== undefined) {
            // A stored value that does not fit (a row written by hand or by another program) would
            // throw here and stop every later setting: the default replaces it, in the store too.
            if (_fitsSetting(propertyName, stored)) {
                try {
                    settings[propertyName] = stored
                    return
                } catch (error) {
                }
            }
            console.debug("WARNING: Settings: the stored value of", propertyName, "does not fit the setting:",
                          JSON.stringify(stored), "- the default", JSON.stringify(settings[propertyName]), "is used and stored")
        }
        if (settings[propertyName] !== undefined)
            setValue(propertyName, settings[propertyName])
    }

    function storePropertyToDatabase(propertyName) {
        if (!_loadingStarted || isIgnoredProperty(propertyName))
            return
        setValue(propertyName, settings[propertyName])
    }
}
