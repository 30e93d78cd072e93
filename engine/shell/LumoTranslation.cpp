/*
 * Picks a language at start, from the stored setting or else the system's, and swaps the loaded
 * catalogue whenever another is selected. Each selection goes through load(), falls back when that
 * fails, then reinstalls the translator, refreshes the QML texts and emits the signals. Saving is
 * a separate step: selectLanguage() changes only the running game, and storeActiveLanguage()
 * writes or removes the setting.
 */
#include "LumoTranslation.h"

#include "PathResolver.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QSettings>
#include <QtDebug>

namespace {
// Read by the constructor and written by storeActiveLanguage(); with another key, choices already
// saved would no longer be found.
const char* const kSettingsKey = "currentLanguage";
const char* const kFallbackLanguage = "en_EN";
} // namespace

LumoTranslation::LumoTranslation(QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_engine(engine), m_systemLanguage(QLocale::system().name()) {
    QCoreApplication::installTranslator(&m_translator);
    // A default QSettings finds its storage through the application's organisation and name, so
    // these must be set before this object is made.
    const QString stored = QSettings().value(QLatin1String(kSettingsKey)).toString();
    selectLanguage(stored.isEmpty() ? m_systemLanguage : stored);
}

LumoTranslation::~LumoTranslation() {
    QCoreApplication::removeTranslator(&m_translator);
}

bool LumoTranslation::load(const QString& languageFile, const QString& folder) {
    // A language is a catalogue name, never a path.
    if (languageFile.isEmpty() || languageFile.startsWith(QLatin1Char('.')) ||
        languageFile.contains(QLatin1Char('/')) || languageFile.contains(QLatin1Char('\\'))) {
        if (!languageFile.isEmpty())
            qWarning().noquote() << "LumoTranslation: WARNING: the language" << ('"' + languageFile + '"')
                                 << "is not a catalogue name and is ignored";
        return false;
    }
    return !folder.isEmpty() && m_translator.load(languageFile, folder);
}

void LumoTranslation::selectLanguage(const QString& languageFile) {
    const QString folder = PathResolver::resolve(QStringLiteral("qml/translations"));
    const QString previous = m_activeLanguage;
    if (load(languageFile, folder)) {
        m_activeLanguage = languageFile;
    } else {
        // The fallback becomes the active language even when its own catalogue is missing too.
        m_activeLanguage = QLatin1String(kFallbackLanguage);
        load(m_activeLanguage, folder); // untranslated texts when there is no such catalogue either
    }
    // Installing again tells every object of the application that the language changed.
    QCoreApplication::removeTranslator(&m_translator);
    QCoreApplication::installTranslator(&m_translator);
    // Comes after the reinstall so that the bindings are evaluated with the new catalogue.
    if (m_engine)
        m_engine->retranslate();
    if (m_activeLanguage != previous)
        emit activeLanguageChanged();
    emit languageChanged();
}

void LumoTranslation::setUseSystemLanguage(bool useSystemLanguage) {
    if (m_useSystemLanguage == useSystemLanguage)
        return;
    m_useSystemLanguage = useSystemLanguage;
    // Reads the flag set just above, so the order matters. The language on screen stays as it is.
    storeActiveLanguage();
    emit useSystemLanguageChanged();
}

void LumoTranslation::storeActiveLanguage() {
    QSettings settings;
    if (m_useSystemLanguage)
        settings.remove(QLatin1String(kSettingsKey));
    else
        settings.setValue(QLatin1String(kSettingsKey), m_activeLanguage);
    // Writes at once, so that the status checked next covers this change.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning() << "LumoTranslation: WARNING: the language choice could not be saved";
}
