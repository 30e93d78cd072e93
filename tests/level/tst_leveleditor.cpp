// The level editor on real SQLite stores and real files: round trips of every kind of stored value
// through save, restart, export, removal and loading again; damaged level files and stores; level
// names that look like paths; entity types the game does not know.

#include "EntityTypes.h"
#include "LumoFileUtils.h"
#include "ServiceTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "MessageCapture.h"
#include "TextFiles.h"

#include <memory>

// Drives a LevelEditor through scripts and checks what ends up in its stores, exported files and
// log. startGame() writes a small QML game below m_dir and loads it in a new engine; eval() then
// runs script against its root object. Calling startGame() a second time within a test acts as a
// program restart, because the store folder stays while engine and objects are replaced. Tests
// that read or edit a store file directly first drop game and engine. init() empties both folders
// before each test and data row, so no state passes between them.
class LevelEditorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyValueKindSurvivesSaveRestartExportAndReload_data();
    void everyValueKindSurvivesSaveRestartExportAndReload();
    void savingKeepsIdAndCreationTime();
    void savedEntitiesAreTheTextScriptCodeMakesOfThem_data();
    void savedEntitiesAreTheTextScriptCodeMakesOfThem();
    void savedEntitiesAreSeparateMapsOfTheCurrentLevel();
    void damagedLevelFilesAreSkippedWithOneLine_data();
    void damagedLevelFilesAreSkippedWithOneLine();
    void damagedStoredLevelLoadsNothing();
    void hostileLevelNamesAreDataNotPaths_data();
    void hostileLevelNamesAreDataNotPaths();
    void unknownEntityTypesAreLeftOutWithOneLine();
    void removingWithoutCurrentLevelReportsCode3();
    void exportWithoutLevelAndSelectionList();

private:
    // Starts a game with a LevelEditor whose "crate" entities have a property `value` of valueType.
    QObject* startGame(const QString& valueType = QStringLiteral("var"));
    QVariant eval(const QString& body);
    QString levelsDirectory() const { return m_dir.filePath(QStringLiteral("levels")); }
    // The text stored under key in the store of location, read from its file (after a restart).
    QString storedText(const QString& location, const QString& key);
    // The path joins two settings made elsewhere: the offline storage folder that startGame()
    // gives the engine, and the organisation domain from initTestCase(), which begins the file
    // name. If either changes, this has to change with it. For the location "authorGenerated" the
    // file is store/org.lumo.leveltest-authorGenerated.sqlite.
    QString databaseFile(const QString& location) const {
        return m_dir.filePath(QStringLiteral("store/org.lumo.leveltest-") + location +
                              QStringLiteral(".sqlite"));
    }

    // The order of these four members matters, since C++ destroys them from last to first. The
    // game's objects go before their engine, the engine writes its pending changes while the
    // folder still exists, and m_fileUtils outlives the engine that holds a plain pointer to it.
    QTemporaryDir m_dir;
    LumoFileUtils m_fileUtils;
    std::unique_ptr<QQmlEngine> m_engine;
    // Root object of the running game, owned here and not by the engine. It is null before
    // startGame() and after a failed one, so tests check startGame()'s result before they call
    // eval().
    std::unique_ptr<QObject> m_game;
};

void LevelEditorTest::initTestCase() {
    Q_INIT_RESOURCE(lumo_qml);
    QVERIFY(m_dir.isValid());
    // Switches QStandardPaths to its test locations, apart from the user's own folders. It has to
    // come before init(), which deletes and remakes the default writable folder.
    QStandardPaths::setTestModeEnabled(true);
    // The store files carry this text at the start of their names; databaseFile() repeats it.
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.leveltest"));
    // The types are registered once for the process under the module name that the QML texts in
    // startGame() import, so it has to happen before the first engine loads one of them.
    registerServiceTypes("Lumo");
    registerEntityTypes("Lumo");
    MessageCapture::install();
}

// Qt Test calls this before every test function and again before each of its data rows. Game and
// engine go first, because a dying engine still writes to its store and would otherwise do so into
// the freshly emptied folder. The captured messages are cleared after that, so anything logged
// during the teardown is not counted by the next test.
void LevelEditorTest::init() {
    m_game.reset();
    m_engine.reset();
    MessageCapture::clear();
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    // Exports without a path land in this folder, and hostileLevelNamesAreDataNotPaths() expects
    // to find exactly one entry there, so leftovers of earlier rows have to go.
    QDir(m_fileUtils.defaultWritablePath()).removeRecursively();
    QDir().mkpath(m_fileUtils.defaultWritablePath());
}

// Leaves the store and level folders alone, so what an earlier call in the same test saved is
// there for the new engine. The returned pointer stays owned by m_game and is valid until the next
// startGame() or reset. If Main.qml or a type it uses cannot be created, the errors are logged and
// null is returned.
QObject* LevelEditorTest::startGame(const QString& valueType) {
    m_game.reset();
    m_engine.reset(); // destroying the engine writes every pending change: a restart
    // The property's QML type is filled in for each start, so one crate type serves every kind of
    // value: with "point" the text becomes `property point value`. A test that restarts has to
    // pass the same type again, as the file is written anew.
    writeText(m_dir.filePath(QStringLiteral("game/Crate.qml")),
              QStringLiteral(
                  "import QtQuick\nimport Lumo 1.0\n"
                  "EntityBase { entityType: \"crate\"; property %1 value; toStoreProperties: [\"value\"] }\n")
                  .arg(valueType));
    // A second type that is known to the manager but missing from toStoreEntityTypes. It shows
    // which entities a save leaves out.
    writeText(m_dir.filePath(QStringLiteral("game/Barrel.qml")),
              QStringLiteral("import QtQuick\nimport Lumo 1.0\nEntityBase { entityType: \"barrel\" }\n"));
    // The aliases `editor`, `manager`, `components` and `list` are the names that the scripts
    // given to eval() use. The LevelEditor gets no property pointing to the entity manager,
    // itemEditor or levelLoader, so keep those ids as they are. itemEditor hands out a JSON copy
    // of its values, which keeps a saved record from sharing objects with the live ones. The
    // levels directory goes in as a file URL.
    writeText(
        m_dir.filePath(QStringLiteral("game/Main.qml")),
        QStringLiteral(
            "import QtQuick\nimport Lumo 1.0\n"
            "Item {\n"
            "  width: 400; height: 300\n"
            "  property alias editor: levelEditor\n"
            "  property alias manager: entityManager\n"
            "  property alias components: itemEditor\n"
            "  Item { id: level; anchors.fill: parent }\n"
            "  EntityManager { id: entityManager; entityContainer: level\n"
            "    dynamicCreationEntityList: [Qt.resolvedUrl(\"Crate.qml\"), Qt.resolvedUrl(\"Barrel.qml\")] "
            "}\n"
            "  QtObject { id: itemEditor; property var values: ({})\n"
            "    function saveAllComponentsToJSON() { return JSON.parse(JSON.stringify(values)) }\n"
            "    function loadAllComponentsFromJSON(data) { values = data } }\n"
            "  LevelLoader { id: levelLoader }\n"
            "  property alias list: levelList\n"
            "  property var selected\n"
            "  LevelSelectionList { id: levelList; levelMetaDataArray: levelEditor.authorGeneratedLevels\n"
            "    onLevelSelected: function (data) { selected = data } }\n"
            "  LevelEditor { id: levelEditor; toStoreEntityTypes: [\"crate\"]; toRemoveEntityTypes: "
            "[\"crate\"]\n"
            "    applicationJSONLevelsDirectory: \"%1\" }\n"
            "}\n")
            .arg(QUrl::fromLocalFile(levelsDirectory()).toString()));
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qml"));
    // Storage path and `fileUtils` have to be in place before the component is created, because
    // the objects in Main.qml may use them as soon as they exist. The path keeps all stores inside
    // m_dir.
    m_engine->setOfflineStoragePath(m_dir.filePath(QStringLiteral("store")));
    m_engine->rootContext()->setContextProperty(QStringLiteral("fileUtils"), &m_fileUtils);
    QQmlComponent component(m_engine.get(),
                            QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("game/Main.qml"))));
    m_game.reset(component.create());
    if (!m_game)
        qWarning() << component.errors();
    return m_game.get();
}

// Opens the SQLite file over a connection of its own, so the engine should be gone by then and its
// changes written. An empty text comes back when the file cannot be opened, the query fails or the
// key is absent; callers therefore check the content and not just the call.
QString LevelEditorTest::storedText(const QString& location, const QString& key) {
    QString text;
    {
        // The inner block ends the life of `db` and `query` before removeDatabase() is called. Qt
        // warns that a connection is still in use if handles to it exist at that moment.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read"));
        db.setDatabaseName(databaseFile(location));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT value FROM settings WHERE setting = ?"));
            query.addBindValue(key);
            if (query.exec() && query.next())
                text = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("read"));
    return text;
}

// Wraps the body in a function that is called at once, so it may hold several statements and needs
// a `return` to yield a value. Inside, `e` is the editor and `m` the entity manager; the root's
// other properties are reachable by name. A script error is logged and gives an invalid QVariant,
// which later reads as 0, false or an empty text, so an expected value of that kind does not by
// itself prove that the script ran. Needs a running game.
QVariant LevelEditorTest::eval(const QString& body) {
    QQmlExpression expression(qmlContext(m_game.get()), m_game.get(),
                              QStringLiteral("(function() { var e = editor, m = manager; ") + body +
                                  QStringLiteral(" })()"));
    const QVariant result = expression.evaluate();
    if (expression.hasError())
        qWarning() << "script error:" << expression.error().toString();
    return result;
}

void LevelEditorTest::everyValueKindSurvivesSaveRestartExportAndReload_data() {
    QTest::addColumn<QString>("type");  // QML type of the entity's stored property
    QTest::addColumn<QString>("value"); // script expression
    QTest::addColumn<QString>("json");  // its JSON text in the stored level

    // -12.625 is a sum of powers of two, so a double holds it exactly and the text has to come
    // back digit for digit.
    QTest::newRow("fraction") << "real"
                              << "-12.625"
                              << "-12.625";
    // Zero, false and the empty text all count as false in script. Code that tests a value with a
    // plain `if (value)` would drop them or put a default in their place, which these rows would
    // show.
    QTest::newRow("zero") << "int"
                          << "0"
                          << "0";
    QTest::newRow("false") << "bool"
                           << "false"
                           << "false";
    QTest::newRow("empty text") << "string"
                                << "\"\""
                                << "\"\"";
    QTest::newRow("quotes and backslash") << "string"
                                          << "\"it's \\\"quoted\\\" \\\\ ; --\""
                                          << "\"it's \\\"quoted\\\" \\\\ ; --\"";
    QTest::newRow("non-ASCII text") << "string"
                                    << "\"Hühnerstall 鸡舍 🐔\""
                                    << "\"Hühnerstall 鸡舍 🐔\"";
    QTest::newRow("point") << "point"
                           << "Qt.point(1.5, -2)"
                           << "{\"x\":1.5,\"y\":-2}";
    // The first two digits are the alpha value, so a form that kept only red, green and blue would
    // fail here.
    QTest::newRow("colour") << "color"
                            << "\"#80ff2000\""
                            << "\"#80ff2000\"";
    QTest::newRow("nested object") << "var"
                                   << "({a: [1, {b: null, c: false}], n: 0, s: \"\"})"
                                   << "{\"a\":[1,{\"b\":null,\"c\":false}],\"n\":0,\"s\":\"\"}";
}

// Starts the game three times. The first run saves the level, the second loads it from the store,
// exports it and removes it, and the third has nothing but the exported file to load from. The
// record's text is taken once, after the first save, and compared after each load, so a value that
// changes on either way is noticed.
void LevelEditorTest::everyValueKindSurvivesSaveRestartExportAndReload() {
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, json);
    // Colours as their text, the form a level stores them in.
    const QString valueJson = QStringLiteral("var v = m.getEntityArrayByType('crate')[0].value; "
                                             "return JSON.stringify(v !== null && typeof v === 'object' && "
                                             "'hslLightness' in v ? v.toString() : v)");
    // The record without its levelMetaData; name and difficulty are checked on their own further
    // down.
    const QString recordJson =
        QStringLiteral("return JSON.stringify([e.currentLevelData.entityData, "
                       "e.currentLevelData.editableComponentData, e.currentLevelData.customData])");
    QVERIFY(startGame(type));
    // The value goes to three places: the crate's property, a component group and the level's
    // customData. Around it stand 0, false and empty texts, and a position and rotation that are
    // not defaults, which have to survive as well.
    eval(QStringLiteral(
             "var id = m.createEntityFromEntityTypeAndVariationType({entityType: 'crate', x: 0, y: -0.5,"
             " rotation: 90}); m.getEntityById(id).value = %1;"
             " components.values = {Tuning: {value: %1, zero: 0, off: false, none: ''}};"
             " e.saveCurrentLevel({levelMetaData: {levelName: 'Round trip', difficulty: 0},"
             " customData: {value: %1, empty: ''}})")
             .arg(value));
    QCOMPARE(eval(valueJson).toString(), json);
    const QString saved = eval(recordJson).toString();
    // One match each for the entity, the component group and customData. A value missing from one
    // of them would give 2, even if the later comparisons of equal records went through.
    QVERIFY2(saved.count(QStringLiteral("\"value\":") + json) == 3, qPrintable(saved));
    const QVariant levelId = eval(QStringLiteral("return e.currentLevelId"));

    // After a restart the author level loads identical, and is exported and removed.
    QVERIFY(startGame(type));
    // A start lists the stored levels but loads none, so the crate found further down can only
    // come from loadSingleLevel().
    QCOMPARE(eval(QStringLiteral("return m.getEntityArrayByType('crate').length")).toInt(), 0);
    eval(QStringLiteral("components.values = {}; e.loadSingleLevel(e.authorGeneratedLevels[0])"));
    QCOMPARE(eval(QStringLiteral("return e.currentLevelId")), levelId);
    QCOMPARE(eval(recordJson).toString(), saved);
    QCOMPARE(eval(valueJson).toString(), json);
    QCOMPARE(eval(QStringLiteral("return JSON.stringify(components.values.Tuning.value)")).toString(), json);
    QCOMPARE(
        eval(QStringLiteral("return JSON.stringify(e.currentLevelData.levelMetaData.difficulty)")).toString(),
        QStringLiteral("0"));
    // Putting the path into a JSON list and taking element 0, as in `["/some/dir/round"][0]`,
    // makes a correctly quoted script text of whatever the folder is called. The path is given
    // without an ending; the export adds ".json".
    eval(QStringLiteral("e.exportLevelAsFile(%1); e.removeCurrentLevel()")
             .arg(QString::fromUtf8(QJsonDocument(QJsonArray{levelsDirectory() + QStringLiteral("/round")})
                                        .toJson(QJsonDocument::Compact)) +
                  QStringLiteral("[0]")));
    QVERIFY(QFile::exists(levelsDirectory() + QStringLiteral("/round.json")));
    QCOMPARE(eval(QStringLiteral("return e.authorGeneratedLevels.length")).toInt(), 0);
    // Removing a level takes it out of the store's list but leaves its entities in the scene.
    QCOMPARE(eval(QStringLiteral("return m.getEntityArrayByType('crate').length")).toInt(), 1);

    // The exported file, read as a level of the game at the next start, loads identical again.
    QVERIFY(startGame(type));
    QCOMPARE(eval(QStringLiteral("return e.authorGeneratedLevels.length")).toInt(), 0);
    QCOMPARE(eval(QStringLiteral("return e.applicationJSONLevels.length")).toInt(), 1);
    eval(QStringLiteral("e.loadSingleLevel(e.applicationJSONLevels[0])"));
    QCOMPARE(eval(recordJson).toString(), saved);
    QCOMPARE(eval(valueJson).toString(), json);
    // Compares the live state with the record it was loaded from: entities stored again and
    // component values on one side, entityData and editableComponentData on the other. The
    // replacer turns colour values into their text, as the record holds them.
    QCOMPARE(
        eval(QStringLiteral("return JSON.stringify([m.storeEntitiesAsJson(['crate']), components.values], "
                            "function (k, v) { return v !== null && typeof v === 'object' && "
                            "'hslLightness' in v ? v.toString() : v })"))
            .toString(),
        eval(QStringLiteral("return JSON.stringify([e.currentLevelData.entityData, "
                            "e.currentLevelData.editableComponentData])"))
            .toString());
    QCOMPARE(eval(QStringLiteral("return e.currentLevelName")).toString(), QStringLiteral("Round trip"));
}

// An id belongs to a level for good: saving after a restart, even under a new name, overwrites the
// same level and keeps its creation time. Only duplicating makes a second level with another id.
void LevelEditorTest::savingKeepsIdAndCreationTime() {
    QVERIFY(startGame());
    // Without any metadata the level gets the default name.
    eval(QStringLiteral("e.saveCurrentLevel({})"));
    QCOMPARE(eval(QStringLiteral("return e.currentLevelName")).toString(),
             QStringLiteral("DefaultLevelName"));
    const int id = eval(QStringLiteral("return e.currentLevelId")).toInt();
    QVERIFY2(id >= 1 && id <= 10001, qPrintable(QString::number(id)));
    // On a first save both times have to be equal. The script returns an empty text if they
    // differ, which the check below turns into a failure.
    const QString created =
        eval(QStringLiteral("var d = e.currentLevelData.levelMetaData; "
                            "return d.creationTime === d.lastModificationTime ? d.creationTime : ''"))
            .toString();
    QVERIFY(!created.isEmpty());
    QVERIFY(startGame());
    eval(QStringLiteral("e.loadSingleLevel(e.authorGeneratedLevels[0]); e.saveCurrentLevel({levelMetaData: "
                        "{levelName: 'B'}})"));
    QCOMPARE(eval(QStringLiteral("return e.currentLevelId")).toInt(), id);
    QCOMPARE(eval(QStringLiteral("return e.authorGeneratedLevels.length")).toInt(), 1);
    QCOMPARE(eval(QStringLiteral("return e.currentLevelData.levelMetaData.creationTime")).toString(),
             created);
    eval(QStringLiteral("e.duplicateCurrentLevel({levelMetaData: {levelName: 'C'}})"));
    QCOMPARE(
        eval(QStringLiteral("return e.authorGeneratedLevels.map(function (l) { return l.levelName }).join()"))
            .toString(),
        QStringLiteral("B,C"));
    QVERIFY(eval(QStringLiteral("return e.currentLevelId")).toInt() != id);
}

void LevelEditorTest::savedEntitiesAreTheTextScriptCodeMakesOfThem_data() {
    QTest::addColumn<QString>("type");  // QML type of the crates' stored property `value`
    QTest::addColumn<QString>("setup"); // script making the entities

    // Makes three crates, with `value` a script expression that may use i from 0 to 2. The
    // positions vary too: x is 0, 1.25 and 2.5, and y is -0, -1/3 and -2/3, so each row also
    // covers negative zero and endless fractions in the built-in fields.
    const auto crates = [](const QString& value) {
        return QStringLiteral(
                   "for (var i = 0; i < 3; ++i) { var id = m.createEntityFromEntityTypeAndVariationType("
                   "{entityType: 'crate', x: i * 1.25, y: -i / 3, rotation: i * 45});"
                   " m.getEntityById(id).value = %1 }")
            .arg(value);
    };
    QTest::newRow("whole numbers") << "real"
                                   << crates(QStringLiteral("[0, 100, 1e20, 123456789012345680000][i]"));
    // Script writes whole numbers in plain digits below 1e21 and with an exponent from there on.
    // 5e-324 is the smallest positive double.
    QTest::newRow("large and small numbers")
        << "real" << crates(QStringLiteral("[1e21, 1.5e300, 5e-324][i]"));
    // 0.1 + 0.2 needs all 17 digits, 0.30000000000000004. At the small end 0.000001 is still
    // written out, while 1.5e-7 takes an exponent.
    QTest::newRow("fractions") << "real" << crates(QStringLiteral("[0.1 + 0.2, 0.000001, 1.5e-7][i]"));
    // JSON text has no negative zero from script: JSON.stringify(-0) gives 0. The last value is
    // the lowest finite double.
    QTest::newRow("negative numbers")
        << "real" << crates(QStringLiteral("[-0, -2.5, -1.7976931348623157e308][i]"));
    QTest::newRow("int") << "int" << crates(QStringLiteral("[2147483647, -2147483648, 7][i]"));
    QTest::newRow("bool") << "bool" << crates(QStringLiteral("i === 1"));
    QTest::newRow("control characters and quotes")
        << "string"
        << crates(QStringLiteral("'\\u0000\\u0001\\u001f\\b\\f\\n\\r\\t \"q\" \\\\ \\u007f \\u2028' + i"));
    QTest::newRow("non-ASCII") << "string" << crates(QStringLiteral("'Hühner 鸡 🐔 ' + i"));
    QTest::newRow("point") << "point" << crates(QStringLiteral("Qt.point(i / 3, -i)"));
    QTest::newRow("size") << "size" << crates(QStringLiteral("Qt.size(i / 3, 2)"));
    QTest::newRow("rect") << "rect" << crates(QStringLiteral("Qt.rect(1, i, 3.5, 4)"));
    // An opaque colour is written with six digits, one with alpha with eight, so '#ff2000' and
    // '#80ff2000' keep their lengths and 'transparent' becomes '#00000000'.
    QTest::newRow("colours") << "color"
                             << crates(QStringLiteral("['#ff2000', '#80ff2000', 'transparent'][i]"));
    QTest::newRow("url") << "url" << crates(QStringLiteral("['http://example.org/a?b=c', '', 'x.png'][i]"));
    QTest::newRow("vector") << "vector3d" << crates(QStringLiteral("Qt.vector3d(i, 0.5, -1)"));
    QTest::newRow("date") << "date" << crates(QStringLiteral("new Date(Date.UTC(2026, 11, 22 + i))"));
    // Covers JSON.stringify's special cases: undefined and functions vanish from objects but
    // become null in lists, NaN becomes null, a Date its ISO text, and the keys 2 and 10 come
    // before b although they were given later. The other two crates hold null and undefined as
    // their whole value.
    QTest::newRow("script values")
        << "var"
        << crates(QStringLiteral(
               "[({b: 1, 10: 'ten', 2: [1, undefined, function () {}, null, {c: new Date(0)}], a: {}, "
               "f: function () {}, u: undefined, q: Qt.point(1, 2), col: Qt.rgba(1, 0, 0, 0.5), n: NaN}),"
               " null, undefined][i]"));
    QTest::newRow("script texts and lists")
        << "var" << crates(QStringLiteral("['text', [[], [1, 'a', Infinity], {}], true][i]"));
    // Keys that are array indices come first in a script map; hidden, protected and other types'
    // entities are left out, a barrel of the variation "crate" is kept; names stored twice or that are
    // no properties.
    QTest::newRow("ids, types and names")
        << "var"
        << QStringLiteral(
               "var ids = ['b', '10', '2', 'a', '0', '01', '4294967295'];"
               " for (var i = 0; i < ids.length; ++i) m.createEntityFromEntityTypeAndVariationType("
               "{entityType: 'crate', entityId: ids[i], value: i});"
               " m.createEntityFromEntityTypeAndVariationType({entityType: 'crate', entityId: 'hidden', "
               "visible: false});"
               " m.createEntityFromEntityTypeAndVariationType({entityType: 'crate', entityId: 'kept',"
               " preventFromRemovalFromEntityManager: true});"
               " m.createEntityFromEntityTypeAndVariationType({entityType: 'barrel', entityId: 'barrel'});"
               " m.createEntityFromEntityTypeAndVariationType({entityType: 'barrel', variationType: 'crate',"
               " entityId: 'crateBarrel'});"
               " m.getEntityById('a').toStoreProperties = ['value', 'x', 'missing', 'value', 'getComponent',"
               " 'objectName', 'entityType', 'missing']");
}

// A saved level's entities are stored as the JSON text script code makes of the entity manager's
// records (so levels saved before, exports and files of either kind read the same).
void LevelEditorTest::savedEntitiesAreTheTextScriptCodeMakesOfThem() {
    QFETCH(QString, type);
    QFETCH(QString, setup);
    QVERIFY(startGame(type));
    eval(setup);
    // Builds the reference in script: one record per entity, keyed by id, with undefined meaning
    // that the entity is not stored. As the map is a script object, the ids '0', '2' and '10' move
    // to the front in numeric order, while '01' and '4294967295' are no array indices and keep
    // their place among the texts. Colours become text through the replacer.
    const QString expected =
        eval(
            QStringLiteral(
                "var records = {}, all = m.allEntities();"
                " for (var i = 0; i < all.length; ++i) { var r = m.storedEntityRecord(all[i], "
                "e.toStoreEntityTypes);"
                " if (r !== undefined) records[r.entityId] = r }"
                " return JSON.stringify(records, function (k, v) { return v !== null && typeof v === 'object'"
                " && 'hslLightness' in v && 'valid' in v ? v.toString() : v })"))
            .toString();
    // An empty map is "{}", two characters. Without this check a row whose entities were not made
    // could pass by comparing nothing with nothing.
    QVERIFY(expected.size() > 2);
    // Building the reference also goes through the entities' stored properties, so its messages
    // are dropped and only those of the save are counted.
    MessageCapture::clear();
    eval(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: 'text'}})"));
    // 'missing' is listed twice in that row's toStoreProperties, yet the save reports it once.
    // Every other row has to save without this message.
    QCOMPARE(MessageCapture::count(QStringLiteral("does not have the property defined in toStoreProperties")),
             QTest::currentDataTag() == QByteArray("ids, types and names") ? 1 : 0);
    const QString id = eval(QStringLiteral("return String(e.currentLevelId)")).toString();
    // The store file is read next, and the engine's pending changes reach it when the engine is
    // destroyed. The objects go first, as they belong to that engine.
    m_game.reset();
    m_engine.reset();
    const QString stored = storedText(QStringLiteral("authorGenerated"), id);
    const QString prefix = QStringLiteral("{\"entityData\":");
    QVERIFY2(stored.startsWith(prefix), qPrintable(stored));
    // Compares exactly as many characters as the reference has. The check after it wants the next
    // key to follow directly, so the stored map has to end where the reference ends.
    QCOMPARE(stored.mid(prefix.size(), expected.size()), expected);
    QVERIFY(stored.mid(prefix.size() + expected.size())
                .startsWith(QStringLiteral(",\"editableComponentData\":")));
}

// After a save the current level's record, the editor's LevelData and the level base's LevelData each
// hold a map of the saved entities of their own, which script code uses as any map.
void LevelEditorTest::savedEntitiesAreSeparateMapsOfTheCurrentLevel() {
    QVERIFY(startGame());
    // Written before createNewLevel() below, which names it as the level base. It gives the level
    // a loaded object with a LevelData of its own, the third holder of the entities.
    QVERIFY(writeText(m_dir.filePath(QStringLiteral("game/Base.qml")),
                      QStringLiteral("import QtQuick\nimport Lumo 1.0\nLevelBase { }\n")));
    eval(QStringLiteral("e.createNewLevel({levelMetaData: {levelBaseUrl: 'Base.qml', levelName: 'maps'}});"
                        " for (var i = 0; i < 3; ++i) m.createEntityFromEntityTypeAndVariationType("
                        "{entityType: 'crate', entityId: 'c' + i, x: i, value: 'v' + i});"
                        " e.saveCurrentLevel()"));
    QVERIFY(eval(QStringLiteral("return e.levelLoader.loadedLevel !== null")).toBool());
    const QString maps = QStringLiteral("[e.currentLevelData.entityData, e.levelData.entityData,"
                                        " e.levelLoader.loadedLevel.levelData.entityData]");
    // Goes through the ways in which script reads a map: Object.keys, for-in, `in` for present and
    // absent keys, hasOwnProperty and plain member access.
    QCOMPARE(
        eval(QStringLiteral("var maps = %1; var keys = [];"
                            " for (var k in maps[1]) keys.push(k);"
                            " return [Object.keys(maps[0]).join(), keys.join(), 'c1' in maps[2],"
                            " maps[0].hasOwnProperty('c2'), 'c9' in maps[1], maps[2].c1.value].join(' ')")
                 .arg(maps))
            .toString(),
        QStringLiteral("c0,c1,c2 c0,c1,c2 true true false v1"));
    // Changes each map in a different way and then lists all three. c0.x turns 7 only in the
    // first, c1 is gone only from the second and n appears only in the third, so neither the maps
    // nor the records inside them are shared.
    QCOMPARE(eval(QStringLiteral(
                      "var maps = %1; maps[0].c0.x = 7; delete maps[1].c1; maps[2].n = {value: 1};"
                      " return maps.map(function (map) { return Object.keys(map).join() + ':' + map.c0.x })"
                      ".join(' ')")
                      .arg(maps))
                 .toString(),
             QStringLiteral("c0,c1,c2:7 c0,c2:0 c0,c1,c2,n:0"));
    // c2 was not touched by the changes above, so its record still has every field, in the order
    // in which it is stored.
    QCOMPARE(
        eval(QStringLiteral("return JSON.stringify(e.levelData.entityData.c2)")).toString(),
        QStringLiteral("{\"entityId\":\"c2\",\"entityType\":\"crate\",\"variationType\":\"\",\"x\":2,\"y\":0,"
                       "\"rotation\":0,\"value\":\"v2\"}"));
}

void LevelEditorTest::damagedLevelFilesAreSkippedWithOneLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    QTest::newRow("empty file") << ""
                                << "is not JSON";
    QTest::newRow("truncated") << "{\"entityData\": {\"a\": {\"entityType\": \"crate\""
                               << "is not JSON";
    QTest::newRow("array") << "[1, 2]"
                           << "is not a JSON object";
    QTest::newRow("entityData is a list") << "{\"entityData\": []}"
                                          << "entityData is not an object";
    QTest::newRow("entity without type") << "{\"entityData\": {\"a\": {\"x\": 1}}}"
                                         << "has no entityType";
    QTest::newRow("position is text")
        << "{\"entityData\": {\"a\": {\"entityType\": \"crate\", \"x\": \"1; rm\"}}}"
        << "x that is not a number";
    QTest::newRow("entity is a number") << "{\"entityData\": {\"a\": 7}}"
                                        << "is not an object";
    QTest::newRow("level name is a number") << "{\"levelMetaData\": {\"levelName\": 5}}"
                                            << "levelName is not a text";
    QTest::newRow("component group is text") << "{\"editableComponentData\": {\"g\": \"x\"}}"
                                             << "group \"g\" is not an object";
}

// A damaged file lies beside a good one. The damaged one has to cost exactly one message, which
// names the problem, and must not keep the good one from being listed. Both files are written
// before startGame(), since the editor reads the directory at the start.
void LevelEditorTest::damagedLevelFilesAreSkippedWithOneLine() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QVERIFY(writeText(levelsDirectory() + QStringLiteral("/a-damaged.json"), text));
    writeText(
        levelsDirectory() + QStringLiteral("/b-good.json"),
        QStringLiteral("{\"levelMetaData\": {\"levelName\": \"good\"}, \"entityData\": "
                       "{\"c\": {\"entityId\": \"c\", \"entityType\": \"crate\", \"x\": 4, \"y\": 5}}}"));
    QVERIFY(startGame());
    QCOMPARE(MessageCapture::count(QStringLiteral("was not loaded")), 1);
    QCOMPARE(MessageCapture::count(problem), 1);
    QCOMPARE(
        eval(QStringLiteral("return e.applicationJSONLevels.map(function (l) { return l.levelName }).join()"))
            .toString(),
        QStringLiteral("good"));
}

// Loading is all or nothing. The edited record has one entity that could be made and one without a
// type; neither may appear, and the scene in place before the load has to stay as it was.
void LevelEditorTest::damagedStoredLevelLoadsNothing() {
    QVERIFY(startGame());
    eval(QStringLiteral(
        "m.createEntityFromEntityTypeAndVariationType({entityType: 'crate', x: 3, value: 'kept'});"
        " e.saveCurrentLevel({levelMetaData: {levelName: 'one'}})"));
    const QString id = eval(QStringLiteral("return String(e.currentLevelId)")).toString();
    // Dropping the engine writes the saved level to the file and ends its use of the store, so the
    // edit below finds the row and is not overwritten later.
    m_game.reset();
    m_engine.reset();
    {
        // Edited by hand: the record's second entity lost its type.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(databaseFile(QStringLiteral("authorGenerated")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE settings SET value = ? WHERE setting = ?"));
        query.addBindValue(
            QStringLiteral("{\"entityData\": {\"a\": {\"entityType\": \"crate\", \"x\": 9}, "
                           "\"b\": {\"x\": 1}}, \"levelMetaData\": {\"levelName\": \"edited\"}}"));
        query.addBindValue(id);
        QVERIFY(query.exec());
        // One changed row proves that the level was stored under its id; with none the test would
        // go on with an undamaged level.
        QCOMPARE(query.numRowsAffected(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    QVERIFY(startGame());
    // A crate from outside the level. "crate" is among toRemoveEntityTypes, so a load that cleared
    // the scene before checking the record would lose it. The expected "1:3:kept" means one crate,
    // at x 3 and not at the record's x 9.
    eval(QStringLiteral(
        "m.createEntityFromEntityTypeAndVariationType({entityType: 'crate', x: 3, value: 'kept'})"));
    MessageCapture::clear();
    eval(QStringLiteral("e.loadSingleLevel(e.authorGeneratedLevels[0])"));
    QCOMPARE(MessageCapture::count(QStringLiteral("is damaged and was not loaded")), 1);
    QCOMPARE(
        eval(
            QStringLiteral(
                "var c = m.getEntityArrayByType('crate'); return c.length + ':' + c[0].x + ':' + c[0].value"))
            .toString(),
        QStringLiteral("1:3:kept"));
    // The failed load must not make the level current either, or a later save would go to its id.
    QVERIFY(eval(QStringLiteral("return e.currentLevelId === undefined")).toBool());
}

void LevelEditorTest::hostileLevelNamesAreDataNotPaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName"); // of the export, below the documents folder

    // Quotes, slashes and backslashes become underscores, while spaces, semicolons, brackets and
    // dashes stay. Only the file name is changed this way; the stored level name keeps every
    // character.
    QTest::newRow("quotes") << "it's \"mine\""
                            << "it_s _mine_.json";
    QTest::newRow("parent folders") << "../../outside"
                                    << "_____outside.json";
    QTest::newRow("slashes") << "a/b\\c"
                             << "a_b_c.json";
    QTest::newRow("dot dot") << ".."
                             << "_.json";
    QTest::newRow("absolute path") << "/tmp/evil"
                                   << "_tmp_evil.json";
    QTest::newRow("SQL") << "x'); DROP TABLE settings; --"
                         << "x_); DROP TABLE settings; --.json";
}

void LevelEditorTest::hostileLevelNamesAreDataNotPaths() {
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    // Quotes the name for script by way of a JSON list, for example `["a/b\\c"][0]`, so that no
    // name can end the text early.
    const QString nameLiteral =
        QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact)) +
        QStringLiteral("[0]");
    QVERIFY(startGame());
    eval(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: %1}}); e.exportLevelAsFile()")
             .arg(nameLiteral));
    // The restart makes the name come from the store and not from the editor's memory.
    QVERIFY(startGame());
    QCOMPARE(eval(QStringLiteral("return e.authorGeneratedLevels[0].levelName")).toString(), name);
    const QString documents = m_fileUtils.defaultWritablePath();
    // Hidden entries and folders are listed too, so a name that made a subfolder or a second file
    // would fail here. The path is joined to the file name without a separator below, so it has to
    // end in a slash.
    QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{fileName});
    // The exported text holds the real name. mid(1) and chopped(1) cut the list's brackets off,
    // leaving the quoted JSON text.
    QVERIFY(readText(documents + fileName)
                .contains(QStringLiteral("\"levelName\":") +
                          QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact))
                              .mid(1)
                              .chopped(1)));
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("store")))
                 .entryList(QDir::Files)
                 .filter(QStringLiteral("outside")),
             QStringList());
}

// Two entities of the type "ghost" give one message, not two. "constructor" is a name that every
// script object inherits, so a lookup of types in a plain object would find something under it; it
// has to be reported as unknown as well. That makes two messages in all, and the crate and the
// level itself still load.
void LevelEditorTest::unknownEntityTypesAreLeftOutWithOneLine() {
    writeText(
        levelsDirectory() + QStringLiteral("/ghosts.json"),
        QStringLiteral("{\"levelMetaData\": {\"levelName\": \"ghosts\"}, \"entityData\": {"
                       "\"g1\": {\"entityId\": \"g1\", \"entityType\": \"ghost\"},"
                       "\"c\": {\"entityId\": \"c\", \"entityType\": \"crate\", \"x\": 4, \"value\": 1},"
                       "\"g2\": {\"entityId\": \"g2\", \"entityType\": \"ghost\"},"
                       "\"p\": {\"entityId\": \"p\", \"entityType\": \"constructor\"}}}"));
    QVERIFY(startGame());
    MessageCapture::clear();
    eval(QStringLiteral("e.loadSingleLevel(e.applicationJSONLevels[0])"));
    QCOMPARE(MessageCapture::count(QStringLiteral("ghost failed")), 1);
    QCOMPARE(MessageCapture::count(QStringLiteral("constructor failed")), 1);
    QCOMPARE(MessageCapture::count(QStringLiteral("failed - did you add it")), 2);
    QCOMPARE(eval(QStringLiteral("var c = m.getEntityArrayByType('crate'); return c.length + ':' + c[0].x"))
                 .toString(),
             QStringLiteral("1:4"));
    QCOMPARE(eval(QStringLiteral("return e.currentLevelName")).toString(), QStringLiteral("ghosts"));
}

// Nothing is current after a restart, so the removal has to fail with code 3 and leave the stored
// level alone. That "other" is the only level left also shows that clearAllLevels() had removed
// "keep" for good.
void LevelEditorTest::removingWithoutCurrentLevelReportsCode3() {
    QVERIFY(startGame());
    eval(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: 'keep'}}); e.clearAllLevels();"
                        " e.saveCurrentLevel({levelMetaData: {levelName: 'other'}});"
                        " e.loadSingleLevel({levelId: -1})"));
    QVERIFY(startGame());
    // The handler is connected before the call, as the codes are read right after it. A result of
    // "3" means that the signal came exactly once.
    QCOMPARE(eval(QStringLiteral("var codes = []; e.levelError.connect(function (d) { codes.push(d.code) });"
                                 " e.removeCurrentLevel(); return codes.join()"))
                 .toString(),
             QStringLiteral("3"));
    QCOMPARE(MessageCapture::count(
                 QStringLiteral("RemoveCurrentLevel failed, because there is none active currently")),
             1);
    QCOMPARE(
        eval(QStringLiteral("return e.authorGeneratedLevels.map(function (l) { return l.levelName }).join()"))
            .toString(),
        QStringLiteral("other"));
}

// An export with no current level still writes a file, under a fixed name. The second half checks
// that the selection list follows authorGeneratedLevels while the game runs.
void LevelEditorTest::exportWithoutLevelAndSelectionList() {
    QVERIFY(startGame());
    eval(QStringLiteral("e.exportLevelAsFile()"));
    QVERIFY(QFile::exists(m_fileUtils.defaultWritablePath() + QStringLiteral("UndefinedLevel.json")));
    eval(QStringLiteral("e.saveCurrentLevel({levelMetaData: {levelName: 'first'}});"
                        " e.duplicateCurrentLevel({levelMetaData: {levelName: 'second'}})"));
    // Children without a `text` are passed over, because the column may hold items other than the
    // level buttons.
    QCOMPARE(
        eval(QStringLiteral(
                 "var c = list.levelColumn.children; var names = [];"
                 " for (var i = 0; i < c.length; ++i) if (c[i].text !== undefined) names.push(c[i].text);"
                 " return names.join()"))
            .toString(),
        QStringLiteral("first,second"));
    // Emits the second button's signal directly, with no window or mouse event. The handler in
    // Main.qml puts the level's metadata into `selected`, which has to match the button's place in
    // the list.
    eval(QStringLiteral("list.levelColumn.children[1].clicked()"));
    QCOMPARE(eval(QStringLiteral("return selected.levelName")).toString(), QStringLiteral("second"));
}

// The tests create Qt Quick items, which need a GUI application object and not just a core one.
QTEST_MAIN(LevelEditorTest)
#include "tst_leveleditor.moc"
