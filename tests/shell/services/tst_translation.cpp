// LumoTranslation with catalogues built by lrelease: switching languages (in C++ and in qsTr
// bindings), the fallback, the stored choice across two starts, and Settings.language.

#include "LumoTranslation.h"
#include "PathResolver.h"
#include "ServiceTypes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Created on the first call, which main() makes before the application object exists, and kept
// until the process ends. It holds the settings files of this run, so the user's own are not
// touched.
QTemporaryDir& home() {
    static QTemporaryDir dir;
    return dir;
}

// Asks the installed catalogues directly. Without a match translate() returns the source text, so
// "Play" is also the answer when no translation applies.
QString play() {
    return QCoreApplication::translate("Menu", "Play");
}
} // namespace

// Each test builds its own LumoTranslation, but installed translators and QSettings belong to the
// whole process. A later object can therefore pick up what an earlier one stored, which two of the
// tests use to imitate a second start, and which init() undoes between tests.
class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void selectLanguage_data();
    void selectLanguage();
    void qmlBindingsFollowTheLanguage();
    void choiceIsStoredForTheNextStart();
    void systemLanguageAfterUseSystemLanguage();
    void settingsLanguageFallsBack();
};

void TranslationTest::initTestCase() {
    Q_INIT_RESOURCE(lumo_qml);
    // Every default-constructed QSettings finds its file through these two names, so they must be
    // set before init() first uses one.
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.translationtest"));
    QCoreApplication::setApplicationName(QStringLiteral("translationtest"));
    PathResolver::setBaseDirectory(QStringLiteral(TEST_CATALOGUE_BASE));
    registerServiceTypes("Lumo");
}

// Without this, a language stored by one test would be picked up by the next LumoTranslation that
// is constructed.
void TranslationTest::init() {
    QSettings().clear();
}

void TranslationTest::selectLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("text");
    QTest::newRow("exact catalogue") << "fr"
                                     << "fr"
                                     << "Jouer";
    // The full name stays the active language although the text comes from a catalogue with a
    // shorter name.
    QTest::newRow("shorter catalogue name") << "de_AT"
                                            << "de_AT"
                                            << "Spielen";
    QTest::newRow("no catalogue falls back") << "xx_YY"
                                             << "en_EN"
                                             << "Play";
    // The slash must not be used to reach the German catalogue by a detour: the text has to be
    // "Play", not "Spielen".
    QTest::newRow("a path is not a language") << "../translations/de"
                                              << "en_EN"
                                              << "Play";
}

// Starts from German, which no row selects, so every row is a real change and must give exactly
// one signal, the fallback rows included.
void TranslationTest::selectLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, active);
    QFETCH(QString, text);
    LumoTranslation translation(nullptr, nullptr);
    translation.selectLanguage(QStringLiteral("de"));
    QCOMPARE(play(), QStringLiteral("Spielen"));
    QSignalSpy changed(&translation, &LumoTranslation::languageChanged);
    // Has to be announced before the call that logs it. The test also fails if the warning does
    // not appear, so it is expected for the path row only.
    if (language.contains(QLatin1Char('/')))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not a catalogue name")));
    translation.selectLanguage(language);
    QCOMPARE(translation.activeLanguage(), active);
    QCOMPARE(play(), text);
    QCOMPARE(changed.count(), 1);
    // Selecting moves activeLanguage() only; language() is still empty after two selections.
    QCOMPARE(translation.language(), QString());
}

// Keeps one QML object alive across the switches, so its label can only change if the qsTr()
// binding is evaluated again.
void TranslationTest::qmlBindingsFollowTheLanguage() {
    QQmlEngine engine;
    LumoTranslation translation(&engine, nullptr);
    translation.selectLanguage(QStringLiteral("en_EN"));
    QQmlComponent component(&engine);
    // qsTr() takes its context from the file name, so the document must be called Menu.qml to
    // match the "Menu" entries of the catalogues.
    component.setData("import QtQml 2.15\nQtObject { property string label: qsTr(\"Play\") }\n",
                      QUrl(QStringLiteral("file:///Menu.qml")));
    std::unique_ptr<QObject> menu(component.create());
    QVERIFY(menu);
    QCOMPARE(menu->property("label").toString(), QStringLiteral("Play"));
    translation.selectLanguage(QStringLiteral("de"));
    QCOMPARE(menu->property("label").toString(), QStringLiteral("Spielen"));
    translation.selectLanguage(QStringLiteral("fr_CA"));
    QCOMPARE(menu->property("label").toString(), QStringLiteral("Jouer"));
}

// The block ends the first object's life, and the constructor of the second must both read the
// stored name and install the catalogue.
void TranslationTest::choiceIsStoredForTheNextStart() {
    {
        LumoTranslation translation(nullptr, nullptr);
        translation.selectLanguage(QStringLiteral("de"));
        translation.storeActiveLanguage();
    }
    QCOMPARE(QSettings().value(QStringLiteral("currentLanguage")).toString(), QStringLiteral("de"));
    LumoTranslation next(nullptr, nullptr);
    QCOMPARE(next.activeLanguage(), QStringLiteral("de"));
    QCOMPARE(play(), QStringLiteral("Spielen"));
}

void TranslationTest::systemLanguageAfterUseSystemLanguage() {
    {
        LumoTranslation translation(nullptr, nullptr);
        QCOMPARE(translation.systemLanguage(), QStringLiteral("fr_FR")); // from LC_ALL, set in main()
        QVERIFY(!translation.useSystemLanguage());
        translation.selectLanguage(QStringLiteral("de"));
        // Stores a choice first, so that its disappearance from QSettings below proves something.
        translation.storeActiveLanguage();
        QSignalSpy changed(&translation, &LumoTranslation::useSystemLanguageChanged);
        translation.setUseSystemLanguage(true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!QSettings().contains(QStringLiteral("currentLanguage")));
    }
    // No chosen language is stored any more, so this start takes fr_FR from the system, and its
    // text comes from the French catalogue.
    LumoTranslation next(nullptr, nullptr);
    QCOMPARE(next.activeLanguage(), QStringLiteral("fr_FR"));
    QCOMPARE(play(), QStringLiteral("Jouer"));
}

void TranslationTest::settingsLanguageFallsBack() {
    // Declared before the engine so that the directory outlives it and the settings object that
    // writes there.
    QTemporaryDir storage;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qml"));
    engine.setOfflineStoragePath(storage.path());
    LumoTranslation translation(&engine, nullptr);
    translation.selectLanguage(QStringLiteral("fr"));
    // Must be set before the component is created, so that Settings finds the name while its
    // bindings are first evaluated.
    engine.rootContext()->setContextProperty(QStringLiteral("translation"), &translation);
    QQmlComponent component(&engine);
    component.setData("import Lumo 1.0\nSettings {}\n", QUrl(QStringLiteral("file:///settings-test.qml")));
    std::unique_ptr<QObject> settings(component.create());
    QVERIFY2(settings, qPrintable(component.errorString()));
    QCOMPARE(settings->property("language").toString(), QStringLiteral("fr"));

    // Writing the QML property has to switch the active language and store the choice in one step.
    settings->setProperty("language", QStringLiteral("de"));
    QCOMPARE(translation.activeLanguage(), QStringLiteral("de"));
    QCOMPARE(QSettings().value(QStringLiteral("currentLanguage")).toString(), QStringLiteral("de"));

    // There is no catalogue for xx, so the property itself must read back as en_EN, and the
    // fallback name is what gets stored.
    settings->setProperty("language", QStringLiteral("xx"));
    QCOMPARE(settings->property("language").toString(), QStringLiteral("en_EN"));
    QCOMPARE(translation.activeLanguage(), QStringLiteral("en_EN"));
    QCOMPARE(QSettings().value(QStringLiteral("currentLanguage")).toString(), QStringLiteral("en_EN"));
}

int main(int argc, char** argv) {
    if (!home().isValid())
        return 1;
    // The environment is set before QGuiApplication is constructed, so that Qt sees these values
    // from its start and QSettings writes below home().
    qputenv("HOME", home().path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home().filePath(QStringLiteral(".config")).toUtf8());
    // LC_ALL outranks the other locale variables, so the system language is the same on every
    // machine.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    QGuiApplication app(argc, argv);
    TranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translation.moc"
