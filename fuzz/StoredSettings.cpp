// Fuzzing driver: a value in the "settings" data set, as another program or a damaged file may have
// left it. The first byte picks the setting, the rest is the stored text. Settings must load every
// setting, and afterwards the row holds JSON of the kind the setting takes.
#include "FuzzCheck.h"
#include "ServiceTypes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// The engine's QML library, registered from outside any namespace as Qt requires.
static void initialiseEngineResources() {
    Q_INIT_RESOURCE(lumo_qml);
}

namespace {

struct Harness {
    Harness() {
        static int argc = 1;
        static char name[] = "fuzz_StoredSettings";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Lives until the process ends: destroyed during static destruction it would run Qt's
        // post routines after the engine's own statics are gone.
        application = new QGuiApplication(argc, argv);
        QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.fuzz"));
        initialiseEngineResources();
        registerServiceTypes("Lumo");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }
    QString databaseFile() const { return folder.filePath(QStringLiteral("org.lumo.fuzz-settings.sqlite")); }

    QGuiApplication* application = nullptr;
    QTemporaryDir folder;
};

// Runs statements on the data set's file through a connection of its own.
void withDatabase(const QString& file, const std::function<void(QSqlDatabase&)>& work) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        db.setDatabaseName(file);
        FUZZ_CHECK(db.open(), "the data set cannot be opened");
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz"));
}

const char* const kSettings[] = {"soundEnabled", "musicEnabled",     "particlesEnabled",
                                 "customData",   "maximumHighscore", "username"};

bool fitsSetting(const char* key, const QJsonValue& value) {
    const QByteArray name(key);
    if (name.endsWith("Enabled"))
        return value.isBool();
    if (name == "maximumHighscore")
        return value.isDouble() && value.toDouble() == double(qint64(value.toDouble())) &&
               value.toDouble() >= -2147483648.0 && value.toDouble() <= 2147483647.0;
    if (name == "username")
        return value.isString();
    return !value.isUndefined();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    if (size == 0)
        return 0;
    const char* key = kSettings[data[0] % (sizeof kSettings / sizeof kSettings[0])];
    const QString stored = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QFile::remove(harness.databaseFile());
    withDatabase(harness.databaseFile(), [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        FUZZ_CHECK(query.exec(QStringLiteral("CREATE TABLE settings(setting TEXT UNIQUE, value TEXT)")),
                   "no table");
        query.prepare(QStringLiteral("INSERT INTO settings VALUES(?, ?)"));
        query.addBindValue(QString::fromLatin1(key));
        query.addBindValue(stored);
        FUZZ_CHECK(query.exec(), "no row");
    });
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qml"));
        engine.setOfflineStoragePath(harness.folder.path());
        QQmlComponent component(&engine);
        component.setData("import Lumo 1.0\nSettings {}\n",
                          QUrl(QStringLiteral("file:///fuzz-settings.qml")));
        std::unique_ptr<QObject> settings(component.create());
        FUZZ_CHECK(settings, "Settings cannot be made");
        FUZZ_CHECK(settings->property("fullyCompleted").toBool(), "the settings did not load completely");
    }
    withDatabase(harness.databaseFile(), [&](QSqlDatabase& db) {
        for (const char* name : kSettings) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT value FROM settings WHERE setting = ?"));
            query.addBindValue(QString::fromLatin1(name));
            FUZZ_CHECK(query.exec() && query.next(), "a setting has no row after loading");
            const QByteArray text = query.value(0).toString().toUtf8();
            const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]");
            FUZZ_CHECK(document.isArray() && document.array().size() == 1, "a row holds no JSON");
            FUZZ_CHECK(fitsSetting(name, document.array().at(0)), "a row holds a value of the wrong kind");
        }
    });
    return 0;
}
