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

    function loadUserSettingOrStoreIfNotExisting(propertyName) {
        if (isIgnoredProperty(propertyName))
            return
        var stored = getValue(propertyName)
        if (stored !== undefined)
            settings[propertyName] = stored
        else if (settings[propertyName] !== undefined)
            setValue(propertyName, settings[propertyName])
    }

    function storePropertyToDatabase(propertyName) {
        if (!_loadingStarted || isIgnoredProperty(propertyName))
            return
        setValue(propertyName, settings[propertyName])
    }
}
