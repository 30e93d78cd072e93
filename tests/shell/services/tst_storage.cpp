// Storage and Settings on real SQLite files: value kinds across a restart, request ordering,
// durability at quit, broken database files and values without a JSON form.

#include "ServiceTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "MessageCapture.h"
#include "TextFiles.h"

#include <memory>

// Drives the QML Storage and Settings types through small generated documents and then checks the
// SQLite files they leave behind. Each test builds its objects in a fresh engine, calls script
// functions on them, and reads the rows back with rowsOf() or with a second engine that plays the
// part of the next program start. Writes may stay pending until the store is destroyed, flushed or
// told to quit, so the block ends and reset() calls before a file check are part of the tests. All
// engines share m_dir, which init() empties together with the captured messages, so no test sees
// the rows or log lines of another.
class StorageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void valueKindsSurviveARestart_data();
    void valueKindsSurviveARestart();
    void requestsApplyInOrder_data();
    void requestsApplyInOrder();
    void quitWritesEverythingPending();
    void brokenDatabaseReportsOnceAndKeepsTheCache_data();
    void brokenDatabaseReportsOnceAndKeepsTheCache();
    void valuesWithoutJsonFormAreRefused_data();
    void valuesWithoutJsonFormAreRefused();
    void settingsPersistAcrossTwoEngines();
    void ignoredSettingsAreNeitherLoadedNorStored();
    void unchangedValueIsNotWrittenAgain();
    void storedSettingsOfTheWrongKindAreRepaired_data();
    void storedSettingsOfTheWrongKindAreRepaired();

private:
    std::unique_ptr<QQmlEngine> makeEngine();
    // The caller owns the returned object and must destroy it before the engine; the tests do so
    // by declaring it after the engine.
    QObject* create(QQmlEngine& engine, const QString& body, const QString& type = QStringLiteral("Storage"));
    QString databaseFile(const QString& databaseName) const;
    // Rows of the file as key -> JSON text, read through a connection of its own.
    QMap<QString, QString> rowsOf(const QString& databaseName) const;
    // Writes rows (key -> JSON text) into the file, as another program could have.
    void writeRows(const QString& databaseName, const QMap<QString, QString>& rows) const;

    // One directory serves the whole run. Its path stays the same while init() deletes and
    // recreates the contents.
    QTemporaryDir m_dir;
};

void StorageTest::initTestCase() {
    // Registers the compiled-in QML files by hand, which Qt needs when a resource is linked from a
    // static library. makeEngine() looks for the Lumo module below qrc:/qml.
    Q_INIT_RESOURCE(lumo_qml);
    // A failure in initTestCase() makes Qt Test skip all test functions, so nothing runs without a
    // usable directory.
    QVERIFY(m_dir.isValid());
    // databaseFile() repeats this domain as its file name prefix, so the two must be changed
    // together.
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.storagetest"));
    registerServiceTypes("Lumo");
    MessageCapture::install();
}

// Qt Test calls this before every test function and again before every data row, so each row also
// starts from nothing.
void StorageTest::init() {
    MessageCapture::clear();
    // Every test starts with no database files.
    QDir(m_dir.path()).removeRecursively();
    // removeRecursively() deletes the directory itself as well, so it has to be made again before
    // a database can be created in it.
    QDir().mkpath(m_dir.path());
}

// Each call stands for one program start. Two engines have only the files in m_dir in common,
// which is what the restart tests rely on.
std::unique_ptr<QQmlEngine> StorageTest::makeEngine() {
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qml"));
    // Has to be set before any Storage object opens its database, or the files would land in the
    // user's own data folder and rowsOf() would not find them.
    engine->setOfflineStoragePath(m_dir.path());
    return engine;
}

// Wraps the body in a single root object of the given type, so "databaseName: ..." with the
// default type becomes a complete Storage document. A document that does not compile gives null
// after its errors are logged; callers therefore check the pointer before use.
QObject* StorageTest::create(QQmlEngine& engine, const QString& body, const QString& type) {
    QQmlComponent component(&engine);
    // The URL only names the document in error messages and serves as its base address; no such
    // file has to exist.
    component.setData(("import QtQuick 2.15\nimport Lumo 1.0\n" + type + " {\n" + body + "\n}\n").toUtf8(),
                      QUrl(QStringLiteral("file:///storage-test.qml")));
    QObject* object = component.create();
    if (!object)
        qWarning() << component.errors();
    return object;
}

// The name "order" gives org.lumo.storagetest-order.sqlite inside m_dir.
QString StorageTest::databaseFile(const QString& databaseName) const {
    return m_dir.filePath(QStringLiteral("org.lumo.storagetest-") + databaseName + QStringLiteral(".sqlite"));
}

// Gives an empty map when the file cannot be opened and also when it has no settings table.
// Callers that look up a single key then get an empty string, which differs from every JSON text
// they expect.
QMap<QString, QString> StorageTest::rowsOf(const QString& databaseName) const {
    QMap<QString, QString> rows;
    {
        // A connection name of its own keeps this apart from the default connection and from the
        // one in writeRows(). The block around it ends the life of db and query before the
        // connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(databaseFile(databaseName));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT setting, value FROM settings"), db);
            while (query.next())
                rows.insert(query.value(0).toString(), query.value(1).toString());
        }
        db.close();
    }
    // Qt requires that no QSqlDatabase or QSqlQuery still uses the connection at this point; the
    // name is then free for the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return rows;
}

// The json column is compared as text, both with the row in the file and with what
// JSON.stringify() gives after the restart, so spacing and key order count too.
void StorageTest::valueKindsSurviveARestart_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // script expression
    QTest::addColumn<QString>("json");  // expected compact JSON text in the file

    QTest::newRow("zero") << "n"
                          << "0"
                          << "0";
    QTest::newRow("false") << "b"
                           << "false"
                           << "false";
    QTest::newRow("empty text") << "s"
                                << "\"\""
                                << "\"\"";
    QTest::newRow("fraction") << "f"
                              << "-0.5"
                              << "-0.5";
    // JavaScript prints whole numbers below 1e21 with all their digits, so 1e20 is stored as a 1
    // followed by twenty zeros and not in exponent form.
    QTest::newRow("large number") << "big"
                                  << "1e20"
                                  << "100000000000000000000";
    // A stored null must come back as null and not as a missing key; readText() returns
    // "undefined" for the latter.
    QTest::newRow("null") << "nothing"
                          << "null"
                          << "null";
    // The script receives one letter directly and the other as an escape; the file must hold both
    // as plain characters.
    QTest::newRow("unicode text") << "name"
                                  << "\"Jürgen \\u00e9\""
                                  << "\"Jürgen é\"";
    // The quote in the key would end a string literal in SQL put together from text. The row can
    // only match if key and value reach SQLite as data, and if the table is still there to be
    // read.
    QTest::newRow("quotes and SQL in key and value") << "k'); DROP TABLE settings; --\""
                                                     << "\"it's \\\"x\\\"; DELETE FROM settings;\""
                                                     << "\"it's \\\"x\\\"; DELETE FROM settings;\"";
    QTest::newRow("empty array") << "a0"
                                 << "[]"
                                 << "[]";
    QTest::newRow("empty object") << "o0"
                                  << "({})"
                                  << "{}";
    // The key z comes before a on purpose: the text must keep the order of insertion, which a
    // container with sorted keys would lose.
    QTest::newRow("nested") << "level"
                            << "({z: 1, a: [1, [2, 3], {b: true, c: null}], s: \"t\"})"
                            << "{\"z\":1,\"a\":[1,[2,3],{\"b\":true,\"c\":null}],\"s\":\"t\"}";
}

// Writes in one engine, checks the raw row once the store is gone, then reads the value through a
// second engine, so a fault in writing can be told from one in reading.
void StorageTest::valueKindsSurviveARestart() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, json);
    // Lets the JSON writer do the quoting of the key. It takes an array or object at the top
    // level, so the key n becomes ["n"] and the script picks it out again with [0].
    const QString keyLiteral =
        QString::fromUtf8(QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact));
    // Passing both arguments to one arg() call replaces the markers in a single pass, so a percent
    // sign inside a key or value would not be taken for another marker.
    const QString body = QStringLiteral("databaseName: \"kinds\"\n"
                                        "function write() { return setValue(%1[0], %2) }\n"
                                        "function readText() { var v = getValue(%1[0]); "
                                        "return v === undefined ? \"undefined\" : JSON.stringify(v) }")
                             .arg(keyLiteral, value);
    {
        auto engine = makeEngine();
        std::unique_ptr<QObject> storage(create(*engine, body));
        QVERIFY(storage);
        QVariant result;
        QMetaObject::invokeMethod(storage.get(), "write", Q_RETURN_ARG(QVariant, result));
        // A write that is accepted returns 1; the tests for broken files and refused values cover
        // the other outcome.
        QCOMPARE(result.toInt(), 1);
    } // destroying the store writes everything pending
    // A missing row gives an empty string here, and no expected text is empty, so this also proves
    // that the row exists.
    QCOMPARE(rowsOf(QStringLiteral("kinds")).value(key), json);
    {
        // The first store and its engine no longer exist, so the value has to come back from the
        // file.
        auto engine = makeEngine();
        std::unique_ptr<QObject> storage(create(*engine, body));
        QVERIFY(storage);
        QVariant text;
        QMetaObject::invokeMethod(storage.get(), "readText", Q_RETURN_ARG(QVariant, text));
        QCOMPARE(text.toString(), json);
    }
}

void StorageTest::requestsApplyInOrder_data() {
    QTest::addColumn<QString>("script");   // runs in one frame, on instances a and b of one data set
    QTest::addColumn<QString>("expected"); // JSON of {x, y} read by a fresh engine; absent keys omitted

    QTest::newRow("write then remove stays removed") << "a.setValue('x', 1); a.clearValue('x')"
                                                     << "{}";
    QTest::newRow("remove then write keeps the write") << "a.clearValue('x'); a.setValue('x', 2)"
                                                       << "{\"x\":2}";
    // Requests on both sides of clearAll() must keep their places: x and the first y are wiped,
    // and only y = 3, written afterwards, is left.
    QTest::newRow("write, clear all, write") << "a.setValue('x', 1); a.setValue('y', 1); a.clearAll(); "
                                                "a.setValue('y', 3)"
                                             << "{\"y\":3}";
    // The loop ends with i = 49, so 49 must survive however the fifty writes are grouped.
    QTest::newRow("last write wins") << "for (var i = 0; i < 50; ++i) a.setValue('x', i)"
                                     << "{\"x\":49}";
    // Instance b must read the 5 that a has just set and so store 6. Reading nothing would make
    // the sum NaN.
    QTest::newRow("other instance sees a pending write")
        << "a.setValue('x', 5); b.setValue('y', b.getValue('x') + 1)"
        << "{\"x\":5,\"y\":6}";
    // The comparison yields true only if b sees the removal that a requested in the same script,
    // before anything had to reach the file.
    QTest::newRow("other instance does not see a removed value")
        << "a.setValue('x', 5); a.clearValue('x'); b.setValue('y', b.getValue('x') === undefined)"
        << "{\"y\":true}";
    // No file and no table exist when clearAll() runs, and the reader afterwards must simply find
    // nothing.
    QTest::newRow("clear all on a database never opened") << "a.clearAll()"
                                                          << "{}";
}

// Runs the whole script in one call without returning to an event loop, so the requests pile up.
// The block then destroys both instances, and a new engine reads the result.
void StorageTest::requestsApplyInOrder() {
    QFETCH(QString, script);
    QFETCH(QString, expected);
    {
        auto engine = makeEngine();
        // A plain QtObject holds the two Storage objects as properties, so both live in one
        // engine, use the same databaseName and are destroyed together.
        std::unique_ptr<QObject> root(
            create(*engine,
                   QStringLiteral("property Storage a: Storage { databaseName: \"order\" }\n"
                                  "property Storage b: Storage { databaseName: \"order\" }\n"
                                  "function run() { %1 }")
                       .arg(script),
                   QStringLiteral("QtObject")));
        QVERIFY(root);
        QVERIFY(QMetaObject::invokeMethod(root.get(), "run"));
    }
    auto engine = makeEngine();
    // Keys that are absent are left out of r, so a removed key cannot pass for a stored null.
    // Adding x before y fixes the order of the text that is compared.
    std::unique_ptr<QObject> reader(
        create(*engine, QStringLiteral("databaseName: \"order\"\n"
                                       "function read() { var r = {}; "
                                       "var x = getValue('x'); var y = getValue('y'); "
                                       "if (x !== undefined) r.x = x; "
                                       "if (y !== undefined) r.y = y; "
                                       "return JSON.stringify(r) }")));
    QVERIFY(reader);
    QVariant text;
    QMetaObject::invokeMethod(reader.get(), "read", Q_RETURN_ARG(QVariant, text));
    QCOMPARE(text.toString(), expected);
    // A key written and then removed leaves no row behind.
    if (!expected.contains(QLatin1String("\"x\"")))
        QVERIFY(!rowsOf(QStringLiteral("order")).contains(QStringLiteral("x")));
}

// Queues 500 writes and calls Qt.quit() in the same script. That call emits the engine's quit()
// signal and no event loop is running, so the writing has to be finished by the time run()
// returns.
void StorageTest::quitWritesEverythingPending() {
    auto engine = makeEngine();
    std::unique_ptr<QObject> storage(create(*engine, QStringLiteral("databaseName: \"quit\"\n"
                                                                    "function run() { "
                                                                    "for (var i = 0; i < 500; ++i) "
                                                                    "setValue('k' + i, i); Qt.quit() }")));
    QVERIFY(storage);
    QVERIFY(QMetaObject::invokeMethod(storage.get(), "run"));
    // Qt.quit() returned: the rows are in the file while the engine still exists.
    const QMap<QString, QString> rows = rowsOf(QStringLiteral("quit"));
    // The keys k0 to k499 are all different, so 500 rows mean that none was lost; k499 is the last
    // one queued.
    QCOMPARE(rows.size(), 500);
    QCOMPARE(rows.value(QStringLiteral("k499")), QStringLiteral("499"));
}

// Crosses two kinds of damage with the cache switch, because the switch decides whether a write is
// accepted first and reported later or has to be confirmed at once.
void StorageTest::brokenDatabaseReportsOnceAndKeepsTheCache_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("cacheEnabled");
    QTest::newRow("corrupt file, cache on") << "corrupt" << true;
    QTest::newRow("corrupt file, cache off") << "corrupt" << false;
    QTest::newRow("path is a folder, cache on") << "folder" << true;
    QTest::newRow("path is a folder, cache off") << "folder" << false;
}

// Damages the path before the engine exists, makes five writes and a flush, and then compares
// return values, error signals and log lines for the two cache modes.
void StorageTest::brokenDatabaseReportsOnceAndKeepsTheCache() {
    QFETCH(QString, damage);
    QFETCH(bool, cacheEnabled);
    const QString file = databaseFile(QStringLiteral("broken"));
    if (damage == QLatin1String("corrupt")) {
        // 8192 letters x do not start with the header of an SQLite file, so SQLite refuses the
        // content although the file itself can be opened.
        QVERIFY(writeFile(file, QByteArray(8192, 'x')));
    } else {
        // Creates a directory under the very name the database file should have, so it cannot be
        // opened as a file.
        QVERIFY(QDir().mkpath(file));
    }
    auto engine = makeEngine();
    // The handler gathers the error codes in an array, which keeps both their number and their
    // order for the checks below. The results of setValue() are gathered the same way in r.
    std::unique_ptr<QObject> storage(
        create(*engine, QStringLiteral("databaseName: \"broken\"\n"
                                       "cacheEnabled: %1\n"
                                       "property var codes: []\n"
                                       "onStorageError: function (errorData) { codes.push(errorData.code) }\n"
                                       "function run() { var r = []; "
                                       "for (var i = 0; i < 5; ++i) "
                                       "r.push(setValue('score' + i, 100 + i)); "
                                       "flush(); return r }\n"
                                       "function read() { return getValue('score4') }")
                            .arg(cacheEnabled ? "true" : "false")));
    QVERIFY(storage);
    QVariant results;
    QMetaObject::invokeMethod(storage.get(), "run", Q_RETURN_ARG(QVariant, results));
    // Delivers whatever run() left in the event queue, so that late error signals are in codes
    // before it is read.
    QCoreApplication::processEvents();
    const QVariantList accepted = results.toList();
    QCOMPARE(accepted.size(), 5);
    const QVariantList codes = storage->property("codes").toList();
    if (cacheEnabled) {
        // Accepted and kept in memory; one report and one log line for the broken file.
        for (const QVariant& r : accepted)
            QCOMPARE(r.toInt(), 1);
        // Five failed writes share a single report here, so the list has exactly one entry.
        QCOMPARE(codes, QVariantList{11});
        QCOMPARE(MessageCapture::count(QStringLiteral("failed")), 1);
        QVariant value;
        QMetaObject::invokeMethod(storage.get(), "read", Q_RETURN_ARG(QVariant, value));
        // The last write was 100 + 4, and it must still be readable although it never reached a
        // file.
        QCOMPARE(value.toInt(), 104);
    } else {
        // A confirmed write reports every failure to its caller.
        for (const QVariant& r : accepted)
            QVERIFY(!r.isValid() || r.isNull());
        // The round brackets matter: they build five entries of 11, where braces would build the
        // two entries 5 and 11.
        QCOMPARE(codes, QVariantList(5, 11));
        QCOMPARE(MessageCapture::count(QStringLiteral("call of Storage.setData() was not successful")), 5);
    }
    // The damaged file was not replaced.
    QCOMPARE(QFileInfo(file).isDir(), damage == QLatin1String("folder"));
}

// JSON.stringify() fails in two ways, and both are covered: it returns undefined for undefined and
// for a function, and it throws for an object that contains itself.
void StorageTest::valuesWithoutJsonFormAreRefused_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("undefined") << "undefined";
    QTest::newRow("function") << "function () {}";
    // The value is pasted in as an argument of setValue(), so the cycle has to be built inside one
    // expression, a function that is called on the spot.
    QTest::newRow("cyclic object") << "(function () { var o = {}; o.self = o; return o })()";
}

// Stores a good value first and then tries the bad one under the same key, to show that a refusal
// leaves the earlier value alone.
void StorageTest::valuesWithoutJsonFormAreRefused() {
    QFETCH(QString, value);
    auto engine = makeEngine();
    std::unique_ptr<QObject> storage(
        create(*engine, QStringLiteral("databaseName: \"refused\"\n"
                                       "property var codes: []\n"
                                       "onStorageError: function (errorData) { codes.push(errorData.code) }\n"
                                       "function run() { setValue('k', 'kept'); "
                                       "var r = setValue('k', %1); "
                                       "return [r === undefined, getValue('k')] }")
                            .arg(value)));
    QVERIFY(storage);
    QVariant result;
    QMetaObject::invokeMethod(storage.get(), "run", Q_RETURN_ARG(QVariant, result));
    // The first entry says that the refused call returned undefined, the second that the key still
    // holds the earlier text.
    QCOMPARE(result.toList(), (QVariantList{true, QStringLiteral("kept")}));
    QCOMPARE(storage->property("codes").toList(), QVariantList{11});
    QCOMPARE(MessageCapture::count(QStringLiteral("has no JSON form")), 1);
}

// The first engine writes defaults and changed values, the rows are checked in the file, and a
// second engine must load the same state.
void StorageTest::settingsPersistAcrossTwoEngines() {
    {
        auto engine = makeEngine();
        std::unique_ptr<QObject> settings(create(*engine, QString(), QStringLiteral("Settings")));
        QVERIFY(settings);
        QVERIFY(settings->property("fullyCompleted").toBool());
        // First run: every default is written.
        settings->setProperty("soundEnabled", false);
        settings->setProperty("maximumHighscore", 1234);
        settings->setProperty("username", QStringLiteral("Hen"));
        // Evaluated with the settings object as its scope, so the name customData resolves to its
        // property and receives a real script object, with no conversion from a C++ type.
        QQmlExpression(qmlContext(settings.get()), settings.get(),
                       QStringLiteral("customData = {level: 3, unlocked: [\"a\", \"b\"]}"))
            .evaluate();
    }
    const QMap<QString, QString> rows = rowsOf(QStringLiteral("settings"));
    QCOMPARE(rows.value(QStringLiteral("soundEnabled")), QStringLiteral("false"));
    // Neither musicEnabled nor particlesEnabled was set above, so these two rows prove that
    // untouched defaults are stored as well.
    QCOMPARE(rows.value(QStringLiteral("musicEnabled")), QStringLiteral("true"));
    QCOMPARE(rows.value(QStringLiteral("particlesEnabled")), QStringLiteral("true"));
    QCOMPARE(rows.value(QStringLiteral("maximumHighscore")), QStringLiteral("1234"));
    // The quotes belong to the stored text, because values are kept as JSON.
    QCOMPARE(rows.value(QStringLiteral("username")), QStringLiteral("\"Hen\""));
    QCOMPARE(rows.value(QStringLiteral("customData")),
             QStringLiteral("{\"level\":3,\"unlocked\":[\"a\",\"b\"]}"));

    // The first run started without any rows and may have logged missing keys. Dropping those
    // messages makes the count at the end speak for the second run alone.
    MessageCapture::clear();
    auto engine = makeEngine();
    std::unique_ptr<QObject> settings(create(*engine, QString(), QStringLiteral("Settings")));
    QVERIFY(settings);
    QCOMPARE(settings->property("soundEnabled").toBool(), false);
    QCOMPARE(settings->property("musicEnabled").toBool(), true);
    QCOMPARE(settings->property("maximumHighscore").toInt(), 1234);
    QCOMPARE(settings->property("username").toString(), QStringLiteral("Hen"));
    QCOMPARE(QQmlExpression(qmlContext(settings.get()), settings.get(),
                            QStringLiteral("JSON.stringify(customData)"))
                 .evaluate()
                 .toString(),
             QStringLiteral("{\"level\":3,\"unlocked\":[\"a\",\"b\"]}"));
    // The second run finds every key: no misses are reported.
    QCOMPARE(MessageCapture::count(QStringLiteral("getValue for key")), 0);
}

// Stores "First" normally, then starts again with username on the ignore list. "Second" must
// survive loading and "Third" must not reach the file.
void StorageTest::ignoredSettingsAreNeitherLoadedNorStored() {
    {
        auto engine = makeEngine();
        std::unique_ptr<QObject> settings(
            create(*engine, QStringLiteral("username: \"First\""), QStringLiteral("Settings")));
        QVERIFY(settings);
    }
    auto engine = makeEngine();
    std::unique_ptr<QObject> settings(create(*engine,
                                             QStringLiteral("ignoredPropertiesForStoring: [\"username\"]\n"
                                                            "username: \"Second\""),
                                             QStringLiteral("Settings")));
    QVERIFY(settings);
    // If the key were loaded despite the list, the stored "First" would have replaced the value
    // given in the document.
    QCOMPARE(settings->property("username").toString(), QStringLiteral("Second"));
    settings->setProperty("username", QStringLiteral("Third"));
    // Destroys the object now, so that any write still pending would be in the file before the row
    // is checked.
    settings.reset();
    QCOMPARE(rowsOf(QStringLiteral("settings")).value(QStringLiteral("username")),
             QStringLiteral("\"First\""));
}

// A failing QVERIFY leaves only this helper. The test is then marked as failed, but the calling
// function carries on.
void StorageTest::writeRows(const QString& databaseName, const QMap<QString, QString>& rows) const {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("write"));
        db.setDatabaseName(databaseFile(databaseName));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Works on a new file as well as on one a Storage object has already set up. The UNIQUE
        // key column is what makes INSERT OR REPLACE overwrite a row instead of adding a second
        // one.
        QVERIFY(query.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS settings(setting TEXT UNIQUE, value TEXT)")));
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            QVERIFY(query.prepare(QStringLiteral("INSERT OR REPLACE INTO settings VALUES(?, ?)")));
            query.addBindValue(it.key());
            query.addBindValue(it.value());
            QVERIFY(query.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("write"));
}

// Uses a change made behind the storage's back as a probe: if the foreign value is still there
// after a set, nothing was written.
void StorageTest::unchangedValueIsNotWrittenAgain() {
    auto engine = makeEngine();
    std::unique_ptr<QObject> storage(create(*engine, QStringLiteral("databaseName: \"same\"")));
    QVERIFY(storage);
    // flush() is called on this inner object, so the test needs it in addition to the QML item.
    QObject* backend = storage->property("_backend").value<QObject*>();
    QVERIFY(backend);
    // Flushes after every set, so the file is up to date when rowsOf() reads it. A failing QVERIFY
    // returns from the lambda only.
    auto set = [&](int value) {
        QVERIFY(QMetaObject::invokeMethod(storage.get(), "setValue", Q_ARG(QVariant, QStringLiteral("k")),
                                          Q_ARG(QVariant, value)));
        QVERIFY(QMetaObject::invokeMethod(backend, "flush"));
    };
    set(1);
    QCOMPARE(rowsOf(QStringLiteral("same")).value(QStringLiteral("k")), QStringLiteral("1"));
    // Another program changes the row; the same value again is no change for this storage, so the
    // row is not written.
    writeRows(QStringLiteral("same"), {{QStringLiteral("k"), QStringLiteral("2")}});
    set(1);
    // The 2 is still in place, so setting 1 a second time caused no write; a write would have put
    // 1 back.
    QCOMPARE(rowsOf(QStringLiteral("same")).value(QStringLiteral("k")), QStringLiteral("2"));
    set(3);
    // A value that really differs is written again and replaces the foreign row.
    QCOMPARE(rowsOf(QStringLiteral("same")).value(QStringLiteral("k")), QStringLiteral("3"));
}

// The last column is the row expected afterwards, the default of that setting in JSON form: 0, an
// empty text or true.
void StorageTest::storedSettingsOfTheWrongKindAreRepaired_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("repaired");
    QTest::newRow("text as high score") << "maximumHighscore"
                                        << "\"x\""
                                        << "0";
    QTest::newRow("null as high score") << "maximumHighscore"
                                        << "null"
                                        << "0";
    // 1e300 is valid JSON and a finite number but far outside the range of int, so being a number
    // is not enough to be accepted.
    QTest::newRow("high score beyond int") << "maximumHighscore"
                                           << "1e300"
                                           << "0";
    // A fraction counts as the wrong kind and is not cut down to 12; the default 0 takes its
    // place.
    QTest::newRow("fractional high score") << "maximumHighscore"
                                           << "12.5"
                                           << "0";
    QTest::newRow("object as user name") << "username"
                                         << "{\"a\":1}"
                                         << "\"\"";
    QTest::newRow("text as switch") << "soundEnabled"
                                    << "\"yes\""
                                    << "true";
    // The number 0 must not be read as false. The expected true shows that the default is used
    // instead of a conversion.
    QTest::newRow("number as switch") << "particlesEnabled"
                                      << "0"
                                      << "true";
}

// Prepares a file with one unfit value, starts Settings on it, and checks three things: the other
// values load, the file is repaired, and the next start is quiet.
void StorageTest::storedSettingsOfTheWrongKindAreRepaired() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, repaired);
    // The bad row comes first in load order before the good ones; musicEnabled is missing.
    QMap<QString, QString> rows{{QStringLiteral("soundEnabled"), QStringLiteral("false")},
                                {QStringLiteral("maximumHighscore"), QStringLiteral("77")},
                                {QStringLiteral("username"), QStringLiteral("\"Hen\"")}};
    // Replaces the good value when the key is already in the map, as with username. For
    // particlesEnabled it adds a fourth row.
    rows.insert(key, stored);
    writeRows(QStringLiteral("settings"), rows);
    {
        auto engine = makeEngine();
        std::unique_ptr<QObject> settings(create(*engine, QString(), QStringLiteral("Settings")));
        QVERIFY(settings);
        // One unfit row must not stop the loading from finishing.
        QVERIFY(settings->property("fullyCompleted").toBool());
        // The key is part of the text searched for, so this counts the warnings about the damaged
        // setting only.
        QCOMPARE(MessageCapture::count(QStringLiteral("WARNING: Settings: the stored value of ") + key), 1);
        // The other settings load.
        if (key != QLatin1String("soundEnabled"))
            QCOMPARE(settings->property("soundEnabled").toBool(), false);
        if (key != QLatin1String("maximumHighscore"))
            QCOMPARE(settings->property("maximumHighscore").toInt(), 77);
        else
            QCOMPARE(settings->property("maximumHighscore").toInt(), 0);
        if (key != QLatin1String("username"))
            QCOMPARE(settings->property("username").toString(), QStringLiteral("Hen"));
    }
    const QMap<QString, QString> after = rowsOf(QStringLiteral("settings"));
    // Read after the block has destroyed the first Settings object, so the repaired value has been
    // written by now.
    QCOMPARE(after.value(key), repaired);
    QCOMPARE(after.value(QStringLiteral("musicEnabled")), QStringLiteral("true")); // missing default written
    // Repaired: the next start loads without a word.
    MessageCapture::clear();
    auto engine = makeEngine();
    std::unique_ptr<QObject> settings(create(*engine, QString(), QStringLiteral("Settings")));
    QCOMPARE(MessageCapture::count(QStringLiteral("does not fit")), 0);
}

// The application object has to exist before any QML engine and must outlive the test object,
// hence the order. Destroying the test object also removes its temporary directory.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    StorageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storage.moc"
