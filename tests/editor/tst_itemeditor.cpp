// The item editor in a QML engine of its own: every kind of value saved to a file and loaded again
// after a restart, one control driving every object of an editable type, and editor files that are
// damaged or edited by hand, which load nothing. Time advances by a fixed step.

#include "FixedStepAnimationDriver.h"
#include "LumoFileUtils.h"
#include "LumoTypeRegistry.h"
#include "System.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "MessageCapture.h"
#include "TextFiles.h"

#include <memory>

namespace {

// An object of editable type "Crate" with a property of every kind the editor has a control for.
const char* const crateDocument = R"(import QtQuick
import Lumo 1.0
Rectangle {
    width: 10; height: 10
    color: "#336699"
    property real weight: 2.5
    property int count: 3
    property bool solid: true
    property string label: "crate"
    property point anchor: Qt.point(1, 2)
    property url picture: "img/a.png"
    property var tags: ["a"]
    EditableComponent {
        editableType: "Crate"
        properties: ({ "weight": { "min": 1, "max": 5, "stepsize": 0.5 }, "count": {}, "solid": {},
                       "label": {}, "anchor": {}, "picture": {}, "tags": {},
                       "Look": { "color": {}, "opacity": { "min": 0, "max": 1, "stepsize": 0.1 } } })
    }
}
)";

// Two crates share one editable type, so a test can see one control move both. The lamp has a
// property of the same name, weight, under another type, which shows whether an edit leaks across
// types. The fourth type sets preventStorage and should be missing from what is saved. crate()
// starts its object with weight 4 and label "other", which differ from the declared 2.5 and
// "crate", so a test can tell whether the type's values replaced them. The aliases let the test
// scripts name these objects directly.
const char* const mainDocument = R"(import QtQuick
import Lumo 1.0
Item {
    id: root
    width: 400; height: 300
    property var late: null
    property alias editor: itemEditor
    property alias a: crateA
    property alias b: crateB
    property alias lamp: lamp
    Crate { id: crateA }
    Crate { id: crateB }
    Rectangle {
        id: lamp
        property real weight: 7
        EditableComponent { editableType: "Lamp"; properties: ({ "weight": {} }) }
    }
    Rectangle {
        property real weight: 1
        EditableComponent { editableType: "Secret"; preventStorage: true; properties: ({ "weight": {} }) }
    }
    ItemEditor { id: itemEditor; height: 300 }
    function crate() {
        late = Qt.createComponent("Crate.qml").createObject(root, { "weight": 4, "label": "other" })
        return late
    }
}
)";
// A level editor that stores the editor's values with each level.
const char* const levelDocument = R"(import QtQuick
import Lumo 1.0
Item {
    width: 400; height: 300
    property alias editor: itemEditor
    property alias levels: levelEditor
    property alias a: crateA
    Crate { id: crateA }
    Item { id: level }
    EntityManager { id: entityManager; entityContainer: level }
    LevelLoader { id: levelLoader }
    ItemEditor { id: itemEditor; height: 300 }
    LevelEditor { id: levelEditor }
}
)";
// A game's own control for a custom property type, a game's own panel page, and a property whose
// type has no control at all.
const char* const customDocument = R"(import QtQuick
import Lumo 1.0
Item {
    width: 400; height: 300
    property alias editor: itemEditor
    property alias hen: hen
    Rectangle {
        id: hen
        property int stars: 2
        property int planets: 1
        EditableComponent {
            editableType: "Hen"
            properties: ({ "stars": { "propertyType": "stars" }, "planets": { "propertyType": "planets" } })
        }
    }
    ItemEditor { id: itemEditor; height: 300; customTypes: ({ "stars": Qt.resolvedUrl("StarsDelegate.qml") }) }
}
)";
// The objectName tells the test that the control it finds was built from this document. addStar()
// edits through the base delegate's value, the same path the other tests use when they assign
// c.value, so it needs no visible parts.
const char* const starsDelegateDocument = R"(import QtQuick
import Lumo 1.0
ItemEditorBaseDelegate {
    objectName: "stars"
    function addStar() { value = value + 1 }
}
)";
// This is a plain item with no tie to the editor's delegate type, because a page of the panel may
// hold anything. The test finds it again by its objectName.
const char* const toolsPageDocument = R"(import QtQuick
Rectangle { objectName: "tools"; width: 100; height: 20 }
)";
} // namespace

// Tests start a document with startGame(), find a panel control with control(), open its page with
// show() and drive it with scripts through eval(). A second startGame() within a test stands for a
// restart of the game: the engine and its objects are replaced, while the files in m_dir stay.
// That folder is shared by all tests of the run, so a file one test leaves behind is still there
// for the next.
class ItemEditorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // inherit a running game or its messages.
    void init();

    void everyValueKindSurvivesSaveRestartAndLoad_data();
    void everyValueKindSurvivesSaveRestartAndLoad();
    void oneControlDrivesEveryObjectOfItsType();
    void hiddenPanelStillGivesEveryObjectTheValues();
    void storageSkipsPreventStorageGroups();
    void savedItemIsRenamedAndLoadsBack();
    void pictureControlShowsTheTargetsFolder();
    void aLevelKeepsTheEditorValues();
    void numberControlTakesItsRangeFromTheMetadata_data();
    void numberControlTakesItsRangeFromTheMetadata();
    void damagedOrHandEditedFilesLoadNothing_data();
    void damagedOrHandEditedFilesLoadNothing();
    void listControlEditsItsElements_data();
    void listControlEditsItsElements();
    void customTypesGetTheGamesControl();
    void externalGroupPanelIsAPageOfItsOwn();

private:
    // Returns the root object, or null when the document does not load. It destroys the game
    // before it, so pointers obtained earlier from control() dangle after this call and have to be
    // looked up again.
    QObject* startGame(const QString& document = QStringLiteral("Main.qml"));
    // Runs body as a script function in the game's context, with `c` bound to control (may be null).
    QVariant eval(const QString& body, QObject* control = nullptr);
    // The editor's control of property name of editable type type.
    QQuickItem* control(const QString& type, const QString& name);
    // Shows the type and the group of the control, as a player picks them in the panel.
    void show(QQuickItem* control);
    void advance(double seconds);
    // Ends in a slash because callers append file names to it directly and hand it to the editor
    // as the folder argument.
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

    // The members from here on are destroyed in reverse order: game, window, engine, driver, the
    // two helpers, then the folder. The engine's context holds plain pointers to m_system and
    // m_fileUtils, and objects made by an engine must go before it, so keep this order when adding
    // members.
    QTemporaryDir m_dir;
    System m_system;
    LumoFileUtils m_fileUtils;
    std::unique_ptr<FixedStepAnimationDriver> m_driver;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;
    std::unique_ptr<QObject> m_game;
};

void ItemEditorTest::initTestCase() {
    // Registers the resources that hold the QML module; startGame() points the import path at
    // them. Resources in a static library may stay unregistered without this call. The macro has
    // to be used outside a namespace.
    Q_INIT_RESOURCE(lumo_qml);
    // A failed check here ends the whole run, since Qt Test skips the test functions when
    // initTestCase() fails. The documents written below are needed by all of them.
    QVERIFY(m_dir.isValid());
    LumoTypeRegistry::registerAll(true);
    m_driver = std::make_unique<FixedStepAnimationDriver>();
    // From here on Qt's animations in this thread take their time from this driver and move when
    // advance() is called, not with the wall clock. It is installed once and serves the engines of
    // all tests.
    m_driver->install();
    // The file name makes the type: Main.qml and Level.qml can write Crate { } because QML looks
    // for types in the document's own folder first. Renaming this file breaks both of them, as
    // well as crate(), which loads it by name.
    QVERIFY(writeText(m_dir.filePath(QStringLiteral("Crate.qml")), QString::fromUtf8(crateDocument)));
    QVERIFY(writeText(m_dir.filePath(QStringLiteral("Main.qml")), QString::fromUtf8(mainDocument)));
    QVERIFY(writeText(m_dir.filePath(QStringLiteral("Level.qml")), QString::fromUtf8(levelDocument)));
    QVERIFY(writeText(m_dir.filePath(QStringLiteral("Custom.qml")), QString::fromUtf8(customDocument)));
    QVERIFY(writeText(m_dir.filePath(QStringLiteral("StarsDelegate.qml")),
                      QString::fromUtf8(starsDelegateDocument)));
    QVERIFY(writeText(m_dir.filePath(QStringLiteral("ToolsPage.qml")), QString::fromUtf8(toolsPageDocument)));
    // Test mode moves the standard writable locations to separate folders, so a run does not touch
    // the files of the user who starts it.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.itemeditortest"));
    MessageCapture::install();
}

// The objects go before the log is cleared, so messages printed while the last game is torn down
// do not count in the next test.
void ItemEditorTest::init() {
    m_game.reset();
    m_window.reset();
    m_engine.reset();
    MessageCapture::clear();
}

// Builds the surroundings the controls expect and then the document itself. The context properties
// are set before component.create(), because the document's bindings and startup handlers already
// run in that call.
QObject* ItemEditorTest::startGame(const QString& document) {
    m_game.reset();
    m_window.reset();
    // Released explicitly before the next line: assigning the new engine straight away would
    // construct it while the old one was still alive, with two engines on the same storage folder.
    m_engine.reset();
    // A new engine, not just a new component, makes the restart a real one: no script state or QML
    // singleton of the last game carries over.
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qml"));
    // Lies inside m_dir and is the same for each engine, so what a game puts into offline storage
    // can be read again after a restart.
    m_engine->setOfflineStoragePath(m_dir.filePath(QStringLiteral("store")));
    // The engine does not take ownership of objects passed this way; they are members and outlive
    // it.
    m_engine->rootContext()->setContextProperty(QStringLiteral("system"), &m_system);
    m_engine->rootContext()->setContextProperty(QStringLiteral("fileUtils"), &m_fileUtils);
    // What the controls use of the game window: its helpers, and handing items to the renderer.
    QQmlComponent window(m_engine.get());
    window.setData("import QtQuick\nimport Lumo 1.0\nQtObject { property var utils: Utils {}\n"
                   "  function loadItemWithCocos(item) {} }\n",
                   QUrl(QStringLiteral("qrc:/window.qml")));
    m_window.reset(window.create());
    m_engine->rootContext()->setContextProperty(QStringLiteral("rootGameWindow"), m_window.get());
    // Loading from a local file finishes at once, so create() can follow directly. The file's URL
    // is also the base for relative addresses, which turns "img/a.png" into a picture in m_dir.
    QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(m_dir.filePath(document)));
    m_game.reset(component.create());
    // The errors are printed here because the caller's QVERIFY(startGame()) can report no more
    // than a null pointer.
    if (!m_game)
        qWarning() << component.errors();
    // Six steps of a sixtieth of a second. Without them the controls may not have been made yet
    // when a test looks for them.
    advance(0.1); // the panel's pause for making masters
    return m_game.get();
}

// Rounds up to whole steps: for 0.1 the loop runs with t at 0, 0.0167, 0.0333, 0.05, 0.0667 and
// 0.0833, six steps, and stops at 0.1000002. Many small steps rather than one large one let timers
// and animations pass through their states in order.
void ItemEditorTest::advance(double seconds) {
    for (double t = 0; t < seconds; t += 0.0166667)
        m_driver->advance(0.0166667);
}

// The body runs in a temporary child context of the game, so `c` is visible to this one script and
// leaves no trace in the game. A script that throws gives a warning and an invalid QVariant, which
// reads as false, 0 or an empty string in the checks.
QVariant ItemEditorTest::eval(const QString& body, QObject* control) {
    QQmlContext context(qmlContext(m_game.get()));
    context.setContextProperty(QStringLiteral("c"), control);
    // Wrapping the body in a function lets it hold several statements and a return; "return
    // late.weight" becomes "(function() { var e = editor; return late.weight })()". A body without
    // return yields undefined, which is fine for plain edits. With the game as scope object, the
    // root's properties and functions, such as a, lamp or crate(), can be named without a prefix.
    QQmlExpression expression(&context, m_game.get(),
                              QStringLiteral("(function() { var e = editor; ") + body +
                                  QStringLiteral(" })()"));
    const QVariant result = expression.evaluate();
    if (expression.hasError())
        qWarning() << "script error:" << expression.error().toString();
    // Numbers, strings and booleans arrive as plain variants, but objects and arrays may arrive
    // wrapped in a QJSValue. Unwrapping them gives a QVariantMap or QVariantList, which the
    // toMap() call in storageSkipsPreventStorageGroups() depends on.
    return result.metaType() == QMetaType::fromType<QJSValue>() ? result.value<QJSValue>().toVariant()
                                                                : result;
}

// Searches the editor's whole object tree and returns the first match, or null when the panel has
// no such control. Both conditions are needed, since Crate, Lamp and Secret each have a property
// named weight.
QQuickItem* ItemEditorTest::control(const QString& type, const QString& name) {
    QObject* editor = m_game->property("editor").value<QObject*>();
    if (!editor)
        return nullptr;
    const QList<QQuickItem*> items = editor->findChildren<QQuickItem*>();
    for (QQuickItem* item : items) {
        if (item->property("propName").toString() == name &&
            item->property("editableType").toString() == type)
            return item;
    }
    return nullptr;
}

// The control must not be null: its parent is the group item whose name is searched for. The type
// is chosen first, then the group within it.
void ItemEditorTest::show(QQuickItem* control) {
    eval(QStringLiteral(
             "e.currentEditableType = c.editableType; e.searchAndDisplayHeaderGroup(c.parent.groupName)"),
         control);
    // A failed QVERIFY in a helper leaves this function alone; the calling test is marked as
    // failed but goes on with its next line.
    QVERIFY(control->isVisible());
}

// The json column is a piece of the file text that must occur in it, including the spaces the
// editor writes around the colon. Where the rest of the layout does not matter, it is just the
// beginning, as in the point and list rows. New rows need a value that differs from the one Crate
// declares, because the test checks that a restart loses it.
void ItemEditorTest::everyValueKindSurvivesSaveRestartAndLoad_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value"); // script expression, set through the property's control
    QTest::addColumn<QString>("json");  // how the editor file holds it

    QTest::newRow("fraction") << "weight"
                              << "3.5"
                              << "\"weight\" : 3.5";
    // Zero, false and the empty text in the rows below all count as false in a script condition,
    // so they catch code that tests a value's truth where it should test its presence.
    QTest::newRow("zero") << "count"
                          << "0"
                          << "\"count\" : 0";
    QTest::newRow("false") << "solid"
                           << "false"
                           << "\"solid\" : false";
    QTest::newRow("empty text") << "label"
                                << "\"\""
                                << "\"label\" : \"\"";
    QTest::newRow("quotes, backslash, non-ASCII") << "label"
                                                  << "\"it's \\\"quoted\\\" \\\\ Hühner 鸡舍 🐔\""
                                                  << "\"label\" : \"it's \\\"quoted\\\" \\\\ Hühner 鸡舍 🐔\"";
    QTest::newRow("point") << "anchor"
                           << "Qt.point(-1.5, 40)"
                           << "\"anchor\" : \"-1.5, 40";
    QTest::newRow("opaque colour") << "color"
                                   << "\"#ff2000\""
                                   << "\"color\" : \"#ff2000\"";
    // Alpha comes first in the text: 0.5 becomes 80, red 1 becomes ff, green 0.125 * 255 = 31.9
    // rounds to 32, which is 20 in hexadecimal, and blue is 00. The opaque colour above has no
    // alpha digits.
    QTest::newRow("colour with alpha") << "color"
                                       << "Qt.rgba(1, 0.125, 0, 0.5)"
                                       << "\"color\" : \"#80ff2000\"";
    // The control receives an absolute address, while the file must hold it relative to the game,
    // so that the values still work when the folder is moved.
    QTest::newRow("picture beside the game") << "picture"
                                             << "Qt.resolvedUrl(\"img/chosen.png\")"
                                             << "\"picture\" : \"img/chosen.png\"";
    QTest::newRow("list") << "tags"
                          << "[1, \"two\", false]"
                          << "\"tags\" : [ 1";
}

void ItemEditorTest::everyValueKindSurvivesSaveRestartAndLoad() {
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QString, json);
    QVERIFY(startGame());
    QQuickItem* c = control(QStringLiteral("Crate"), property);
    QVERIFY2(c, qPrintable(property));
    show(c);
    // The edit goes through the control and not to a crate, so the check that follows also covers
    // the way from the control to both objects.
    eval(QStringLiteral("c.value = ") + value, c);
    // Numbers and booleans compare as they are, lists by their JSON text, other kinds by their text.
    const QString same =
        QStringLiteral("var v = ") + value +
        QStringLiteral(
            "; function is(x) { return typeof v === \"number\" || typeof v === \"boolean\" ? x === v"
            " : Array.isArray(v) ? JSON.stringify(x) === JSON.stringify(v) : String(x) === String(v) }"
            " return is(a.%1) && is(b.%1)")
            .arg(property);
    // `same` is kept as script text rather than a result, so it can be run again after the restart
    // and after the load. Numbers and booleans are compared strictly: a weight that came back as
    // the text "3.5" would not pass.
    QVERIFY2(eval(same).toBool(),
             qPrintable(eval(QStringLiteral("return String(a.%1)").arg(property)).toString()));
    // The name is passed without its ending; the editor adds .json, as the file read next shows.
    QVERIFY(eval(QStringLiteral("return e.saveAllComponentsToJSONFile(\"%1\", \"values\")").arg(folder()))
                .toBool());
    const QString text = readText(folder() + QStringLiteral("values.json"));
    QVERIFY2(text.contains(json), qPrintable(text));

    // A restart gives the declared values; loading the file gives the saved ones back to every crate.
    QVERIFY(startGame());
    // Proves that the restart really dropped the edit. Otherwise a load that did nothing could
    // pass the check after it.
    QVERIFY(!eval(same).toBool());
    QVERIFY(eval(QStringLiteral("return e.loadAllComponentsFromJSONFile(\"%1\", \"values\")").arg(folder()))
                .toBool());
    QVERIFY2(eval(same).toBool(),
             qPrintable(eval(QStringLiteral("return String(a.%1)").arg(property)).toString()));
    // The control is looked up anew because c belonged to the game before the restart. It has to
    // show the loaded value too, not just pass it on to the crates.
    QCOMPARE(eval(QStringLiteral("return String(c.value) === String(a.%1)").arg(property),
                  control(QStringLiteral("Crate"), property))
                 .toBool(),
             true);
}

void ItemEditorTest::oneControlDrivesEveryObjectOfItsType() {
    QVERIFY(startGame());
    // Sorted, so the order in which the components register does not matter. Secret is listed:
    // preventStorage keeps a type out of the files, not out of the panel.
    QCOMPARE(eval(QStringLiteral("return e.getAllEditableTypes().sort().join()")).toString(),
             QStringLiteral("Crate,Lamp,Secret"));
    QQuickItem* weight = control(QStringLiteral("Crate"), QStringLiteral("weight"));
    QVERIFY(weight);
    show(weight);
    eval(QStringLiteral("c.value = 4.5"), weight);
    QCOMPARE(eval(QStringLiteral("return [a.weight, b.weight, lamp.weight].join()")).toString(),
             QStringLiteral("4.5,4.5,7"));
    // A crate made later, with values of its own, gets the type's values at once, also while another
    // type is shown.
    eval(QStringLiteral("e.currentEditableType = \"Lamp\""));
    QVERIFY(eval(QStringLiteral("return crate() !== null")).toBool());
    advance(0.1);
    // The new crate was given 4 and "other". The edited weight replaces the first, and the label,
    // which no one edited, still falls back to the type's "crate".
    QCOMPARE(eval(QStringLiteral("return [late.weight, late.label].join()")).toString(),
             QStringLiteral("4.5,crate"));
    show(weight);
    eval(QStringLiteral("c.value = 1.5"), weight);
    QCOMPARE(eval(QStringLiteral("return [a.weight, b.weight, late.weight, lamp.weight].join()")).toString(),
             QStringLiteral("1.5,1.5,1.5,7"));
    // A crate that goes is let go of; the others still follow.
    eval(QStringLiteral("late.destroy()"));
    // destroy() defers the deletion to an event, and this test does not return to an event loop.
    // Sending the event by hand makes the crate really gone before the next edit, which is the
    // case being tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    eval(QStringLiteral("c.value = 2"), weight);
    QCOMPARE(eval(QStringLiteral("return [a.weight, b.weight].join()")).toString(), QStringLiteral("2,2"));
    // The lamp's own control drives the lamp alone.
    QQuickItem* lampWeight = control(QStringLiteral("Lamp"), QStringLiteral("weight"));
    QVERIFY(lampWeight);
    show(lampWeight);
    eval(QStringLiteral("c.value = 9"), lampWeight);
    QCOMPARE(eval(QStringLiteral("return [a.weight, b.weight, lamp.weight].join()")).toString(),
             QStringLiteral("2,2,9"));
}

// Covers the work that must not depend on visible controls: a new object taking the type's values,
// and a load reaching all objects, with the controls catching up once the panel is shown.
void ItemEditorTest::hiddenPanelStillGivesEveryObjectTheValues() {
    QVERIFY(startGame());
    eval(QStringLiteral("e.visible = false"));
    // Made while the panel is hidden: it takes the type's values but has no control yet.
    QVERIFY(eval(QStringLiteral("return crate() !== null")).toBool());
    advance(0.1);
    // The 2.5 is the type's value; the crate itself was created with 4.
    QCOMPARE(eval(QStringLiteral("return late.weight")).toDouble(), 2.5);
    QVERIFY(
        eval(QStringLiteral(
                 "return e.loadAllComponentsFromJSON({ \"Crate\": { \"weight\": 3, \"label\": \"x\" } })"))
            .toBool());
    QCOMPARE(eval(QStringLiteral("return [a.weight, b.weight, late.weight, a.label, late.label].join()"))
                 .toString(),
             QStringLiteral("3,3,3,x,x"));
    // Shown again, the panel binds it to the controls.
    eval(QStringLiteral("e.visible = true"));
    advance(0.1);
    QQuickItem* weight = control(QStringLiteral("Crate"), QStringLiteral("weight"));
    QVERIFY(weight);
    show(weight);
    // The load happened while the panel was hidden, so this shows that the control took up the
    // loaded 3. The edit after it then shows that the crate made in the meantime is bound to it.
    QCOMPARE(weight->property("value").toDouble(), 3.0);
    eval(QStringLiteral("c.value = 5"), weight);
    QCOMPARE(eval(QStringLiteral("return [a.weight, b.weight, late.weight].join()")).toString(),
             QStringLiteral("5,5,5"));
}

void ItemEditorTest::storageSkipsPreventStorageGroups() {
    QVERIFY(startGame());
    const QVariantMap saved = eval(QStringLiteral("return e.saveAllComponentsToJSON()")).toMap();
    // Secret is absent. QVariantMap keeps its keys sorted, so the order of this list is fixed.
    QCOMPARE(saved.keys(), (QStringList{"Crate", "Lamp"}));
    QCOMPARE(saved.value("Lamp").toMap().value("weight").toDouble(), 7.0);
    // A single saved component is still wrapped in an object under its type's name, the same form
    // the full save has.
    QCOMPARE(eval(QStringLiteral("return Object.keys(e.saveComponentToJSON(\"Lamp\")).join()")).toString(),
             QStringLiteral("Lamp"));
}

// The item is saved with weight 7 under the new name, then edited to 2, so the 7 at the end can
// come from nowhere but the file.
void ItemEditorTest::savedItemIsRenamedAndLoadsBack() {
    QVERIFY(startGame());
    QVERIFY(eval(QStringLiteral("return e.saveItem(\"%1\", \"Lamp\", \"Lantern\")").arg(folder())).toBool());
    // Saving under a new name renames the type in the running editor as well: Lantern takes the
    // place of Lamp in the list and becomes the type on show.
    QCOMPARE(eval(QStringLiteral("return e.currentEditableType")).toString(), QStringLiteral("Lantern"));
    QCOMPARE(eval(QStringLiteral("return e.getAllEditableTypes().sort().join()")).toString(),
             QStringLiteral("Crate,Lantern,Secret"));
    const QString text = readText(folder() + QStringLiteral("Lantern.json"));
    QVERIFY2(text.contains(QLatin1String("\"Lantern\" : { \"weight\" : 7")), qPrintable(text));
    // The renamed type's control still drives the lamp, and the saved item loads back.
    QQuickItem* weight = control(QStringLiteral("Lantern"), QStringLiteral("weight"));
    QVERIFY(weight);
    eval(QStringLiteral("c.value = 2"), weight);
    QCOMPARE(eval(QStringLiteral("return lamp.weight")).toDouble(), 2.0);
    QVERIFY(eval(QStringLiteral("return e.loadItem(\"%1\", \"Lantern\")").arg(folder())).toBool());
    QCOMPARE(eval(QStringLiteral("return lamp.weight")).toDouble(), 7.0);
}

void ItemEditorTest::pictureControlShowsTheTargetsFolder() {
    // There is no plain a.png, just three variants of it, so the viewer must reduce their names to
    // img/a.png and drop the repeats. The contents need not be a real picture, as the test
    // compares names alone.
    for (const char* name : {"img/a-sd.png", "img/a-hd.png", "img/a-hd2.png", "img/b.png"})
        QVERIFY(writeText(m_dir.filePath(QLatin1String(name)), QStringLiteral("png")));
    QVERIFY(startGame());
    // The crate's picture is relative text of its document; the control holds where it points.
    QQuickItem* picture = control(QStringLiteral("Crate"), QStringLiteral("picture"));
    QVERIFY(picture);
    const QString folderUrl = QUrl::fromLocalFile(folder()).toString();
    QCOMPARE(eval(QStringLiteral("return String(c.value)"), picture).toString(),
             folderUrl + QStringLiteral("img/a.png"));
    // One thumbnail per picture, whatever resolution variants it has.
    QCOMPARE(eval(QStringLiteral("return c.imageViewer.imageSources.join()"), picture).toString(),
             folderUrl + QStringLiteral("img/a.png,") + folderUrl + QStringLiteral("img/b.png"));
    QVERIFY(eval(QStringLiteral("return e.saveAllComponentsToJSONFile(\"%1\", \"pictures\")").arg(folder()))
                .toBool());
    const QString text = readText(folder() + QStringLiteral("pictures.json"));
    // The control works with the full address, but the file keeps the short form the crate
    // declared.
    QVERIFY2(text.contains(QLatin1String("\"picture\" : \"img/a.png\"")), qPrintable(text));
}

void ItemEditorTest::aLevelKeepsTheEditorValues() {
    QVERIFY(startGame(QStringLiteral("Level.qml")));
    QQuickItem* weight = control(QStringLiteral("Crate"), QStringLiteral("weight"));
    QQuickItem* colour = control(QStringLiteral("Crate"), QStringLiteral("color"));
    QVERIFY(weight && colour);
    show(weight);
    eval(QStringLiteral("c.value = 4.5"), weight);
    show(colour);
    eval(QStringLiteral("c.value = Qt.rgba(1, 0.125, 0, 0.5)"), colour);
    // Old levels are cleared first, so the one saved here is the entry at index 0 that is loaded
    // after the restart. The store folder outlives the engine and could otherwise hold more.
    eval(QStringLiteral(
        "levels.clearAllLevels(); levels.saveCurrentLevel({ levelMetaData: { levelName: \"tuned\" } })"));

    // After a restart the crate has its declared values until the level is loaded.
    QVERIFY(startGame(QStringLiteral("Level.qml")));
    QCOMPARE(eval(QStringLiteral("return [a.weight, String(a.color)].join()")).toString(),
             QStringLiteral("2.5,#336699"));
    eval(QStringLiteral("levels.loadSingleLevel(levels.authorGeneratedLevels[0])"));
    // The number and the half-transparent colour come back through the level's own storage, not
    // through an editor file as in the tests above.
    QCOMPARE(eval(QStringLiteral("return [a.weight, String(a.color)].join()")).toString(),
             QStringLiteral("4.5,#80ff2000"));
}

// The first row's range comes from the metadata in crateDocument. The lamp declares weight with an
// empty object, which gives the second row its defaults.
void ItemEditorTest::numberControlTakesItsRangeFromTheMetadata_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("range"); // minimum, maximum, step of the slider
    QTest::addColumn<QString>("label");
    QTest::newRow("metadata 1 to 5 in steps of 0.5") << "Crate"
                                                     << "weight"
                                                     << "1,5,0.5"
                                                     << "weight: 2.5";
    QTest::newRow("no metadata: 0 to 100 in steps of 1") << "Lamp"
                                                         << "weight"
                                                         << "0,100,1"
                                                         << "weight: 7";
}

void ItemEditorTest::numberControlTakesItsRangeFromTheMetadata() {
    QFETCH(QString, type);
    QFETCH(QString, property);
    QFETCH(QString, range);
    QFETCH(QString, label);
    QVERIFY(startGame());
    eval(QStringLiteral("e.currentEditableType = \"%1\"").arg(type));
    QQuickItem* c = control(type, property);
    QVERIFY(c);
    // The three numbers are joined in the script, so one comparison covers them and a failure
    // shows them together.
    QCOMPARE(eval(QStringLiteral(
                      "return [c.slider.minimumValue, c.slider.maximumValue, c.slider.stepSize].join()"),
                  c)
                 .toString(),
             range);
    QCOMPARE(c->property("labelText").toString(), label);
}

// The problem column is a piece of the error message, which has to name the place of the fault,
// such as Crate.anchor, and not just say that loading failed.
void ItemEditorTest::damagedOrHandEditedFilesLoadNothing_data() {
    QTest::addColumn<QString>("text"); // the editor file; empty: no file at all
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << ""
                             << "missing or empty";
    QTest::newRow("cut short") << "{ \"Crate\" : { \"weight\" : 3"
                               << "not JSON";
    QTest::newRow("a list") << "[ 1, 2 ]"
                            << "not a JSON object";
    // The valid Lamp group stands before the broken one. A loader that applied groups as it read
    // them would leave the lamp at 3, which the last check of the test would catch.
    QTest::newRow("a group that is a number") << "{ \"Lamp\" : { \"weight\" : 3 }, \"Crate\" : 5 }"
                                              << "group \"Crate\" is not an object";
    QTest::newRow("a text for a number, after a good group")
        << "{ \"Lamp\" : { \"weight\" : 3 }, \"Crate\" : { \"weight\" : \"heavy\" } }"
        << "Crate.weight";
    // The same trap within one group: the good weight 3 must not reach the crates when the anchor
    // after it is bad.
    QTest::newRow("a bad point after a good value")
        << "{ \"Crate\" : { \"weight\" : 3, \"anchor\" : \"nowhere\" } }"
        << "Crate.anchor";
    QTest::newRow("a bad colour") << "{ \"Crate\" : { \"color\" : \"#12\" } }"
                                  << "Crate.color";
    // The 1 is not converted to true, though a script would treat it so; a value of the wrong kind
    // makes the whole file invalid.
    QTest::newRow("a number for a boolean") << "{ \"Crate\" : { \"solid\" : 1 } }"
                                            << "Crate.solid";
    QTest::newRow("null for a text") << "{ \"Crate\" : { \"label\" : null } }"
                                     << "Crate.label";
    QTest::newRow("a text for a list") << "{ \"Crate\" : { \"tags\" : \"a\" } }"
                                       << "Crate.tags";
}

void ItemEditorTest::damagedOrHandEditedFilesLoadNothing() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const QString file = folder() + QStringLiteral("damaged.json");
    // The rows share one file name in a folder that persists, so the row without a file needs the
    // last one gone.
    QFile::remove(file);
    if (!text.isEmpty())
        QVERIFY(writeText(file, text));
    QVERIFY(startGame());
    const QString before =
        eval(QStringLiteral("return JSON.stringify(e.saveAllComponentsToJSON())")).toString();
    // Messages from the start of the game are dropped here, so the count of one below belongs to
    // the load alone.
    MessageCapture::clear();
    QVERIFY(!eval(QStringLiteral("return e.loadAllComponentsFromJSONFile(\"%1\", \"damaged\")").arg(folder()))
                 .toBool());
    QCOMPARE(MessageCapture::messages().size(), 1);
    QVERIFY2(MessageCapture::messages().first().startsWith(
                 QLatin1String("ERROR: ItemEditor: nothing was loaded from")),
             qPrintable(MessageCapture::messages().first()));
    QVERIFY2(MessageCapture::messages().first().contains(problem),
             qPrintable(MessageCapture::messages().first()));
    QCOMPARE(eval(QStringLiteral("return JSON.stringify(e.saveAllComponentsToJSON())")).toString(), before);
    // The comparison above asks the editor for its values; this one reads the objects themselves,
    // the second crate included.
    QCOMPARE(eval(QStringLiteral("return [a.weight, b.weight, lamp.weight].join()")).toString(),
             QStringLiteral("2.5,2.5,7"));
}

void ItemEditorTest::listControlEditsItsElements_data() {
    QTest::addColumn<QString>("edits");      // script run with `c` the list control of the crates' tags
    QTest::addColumn<QString>("list");       // the tags afterwards, as JSON
    QTest::addColumn<QString>("beforeLoad"); // run on the control after the restart, before loading
    // beforeLoad is empty in the rows where the declared list already differs from the saved one,
    // so that the load has something to change.
    QTest::newRow("append copies the last element") << "c.appendElement()"
                                                    << "[\"a\",\"a\"]"
                                                    << "";
    // The present element decides how typed text is read. "a" is a text, so the quotes are taken
    // as characters; in the next row the elements are 1, true and null, and the text is parsed,
    // which can also change the kind, as from null to 0.
    QTest::newRow("a text element takes the text as typed") << "c.setElementText(0, 'say \"hi\", Hühner 🐔')"
                                                            << "[\"say \\\"hi\\\", Hühner 🐔\"]"
                                                            << "";
    QTest::newRow("other elements read the text as JSON")
        << "c.value = [1, true, null]; c.setElementText(0, '2.5'); c.setElementText(1, 'false');"
           " c.setElementText(2, '0')"
        << "[2.5,false,0]"
        << "";
    // setElementText() must refuse by returning false. Were either call to accept its text, the
    // script would empty the list and the comparison with [1,{}] would fail.
    QTest::newRow("text that is no JSON changes nothing")
        << "c.value = [1, {}]; if (c.setElementText(0, 'one') || c.setElementText(1, '{')) c.value = []"
        << "[1,{}]"
        << "";
    QTest::newRow("a nested element") << "c.value = [{\"k\": [1]}]; c.setElementText(0, '{\"k\":[1,\"2\"]}')"
                                      << "[{\"k\":[1,\"2\"]}]"
                                      << "";
    // As plain text, ["a,b"] and ["a","b"] both read a,b. The control is set to the second before
    // loading, so a load that compared lists by text would see no difference and leave the two
    // elements in place.
    QTest::newRow("a text with a comma stays one element")
        << "c.setElementText(0, 'a,b')"
        << "[\"a,b\"]"
        << "c.value = ['a', 'b']"; // reads as the same text, and is another list
    // Calling clicked() emits the button's signal, which runs its handler without a simulated
    // mouse. The middle row is used so that an index mixed up with either end would show.
    QTest::newRow("the remove button of a row")
        << "c.value = ['x', 'y', 'z']; c.rows[1].removeButton.clicked()"
        << "[\"x\",\"z\"]"
        << "";
    // There is no last element to copy, so the new one starts as an empty text.
    QTest::newRow("the add button of an empty list") << "c.value = []; c.addButton.clicked()"
                                                     << "[\"\"]"
                                                     << "";
}

void ItemEditorTest::listControlEditsItsElements() {
    QFETCH(QString, edits);
    QFETCH(QString, list);
    QFETCH(QString, beforeLoad);
    QVERIFY(startGame());
    QQuickItem* c = control(QStringLiteral("Crate"), QStringLiteral("tags"));
    QVERIFY(c);
    show(c);
    eval(edits, c);
    // Every crate has the list; the control shows one row per element with its text.
    const QString rows = QStringLiteral(
        "var texts = c.rows.map(function (r) { return r.field.text });"
        " var wanted = c.elements.map(function (x, i) { return c.elementText(i) });"
        " return c.rows.length === c.elements.length && JSON.stringify(texts) === JSON.stringify(wanted)");
    // The lists of both crates are joined into one string and compared with the wanted text twice
    // over, so a crate that missed the edit fails the test.
    QCOMPARE(eval(QStringLiteral("return JSON.stringify(a.tags) + JSON.stringify(b.tags)")).toString(),
             list + list);
    // Checks that the number of rows and the text in each field follow the list after the edits.
    QVERIFY(eval(rows, c).toBool());
    QVERIFY(eval(QStringLiteral("return e.saveAllComponentsToJSONFile(\"%1\", \"lists\")").arg(folder()))
                .toBool());

    // A restart gives the declared list; loading the file gives the edited one back, to the control too.
    QVERIFY(startGame());
    QCOMPARE(eval(QStringLiteral("return JSON.stringify(a.tags)")).toString(), QStringLiteral("[\"a\"]"));
    // The first game's control was destroyed by the restart, so c is assigned again before it is
    // used.
    c = control(QStringLiteral("Crate"), QStringLiteral("tags"));
    QVERIFY(c);
    show(c);
    eval(beforeLoad, c);
    QVERIFY(eval(QStringLiteral("return e.loadAllComponentsFromJSONFile(\"%1\", \"lists\")").arg(folder()))
                .toBool());
    QCOMPARE(eval(QStringLiteral("return JSON.stringify(a.tags) + JSON.stringify(b.tags)")).toString(),
             list + list);
    QCOMPARE(eval(QStringLiteral("return JSON.stringify(c.value)"), c).toString(), list);
    // The rows have to be rebuilt for the loaded list as well, not just for edits made in the
    // control.
    QVERIFY(eval(rows, c).toBool());
}

void ItemEditorTest::customTypesGetTheGamesControl() {
    QVERIFY(startGame(QStringLiteral("Custom.qml")));
    QQuickItem* stars = control(QStringLiteral("Hen"), QStringLiteral("stars"));
    QVERIFY(stars);
    QCOMPARE(stars->objectName(), QStringLiteral("stars"));
    QCOMPARE(stars->property("value").toInt(), 2);
    eval(QStringLiteral("c.addStar()"), stars);
    QCOMPARE(eval(QStringLiteral("return hen.stars")).toInt(), 3);
    // The planets value is saved although it has no control, so saving does not depend on what the
    // panel can show.
    QCOMPARE(
        eval(QStringLiteral("var h = e.saveAllComponentsToJSON().Hen; return [h.stars, h.planets].join()"))
            .toString(),
        QStringLiteral("3,1"));
    // A type without a control leaves that property out of the panel, with one line.
    QVERIFY(!control(QStringLiteral("Hen"), QStringLiteral("planets")));
    // Exactly one line: init() cleared the log before the game was started, and the panel must not
    // repeat the error as it updates.
    QCOMPARE(MessageCapture::count(
                 QStringLiteral("[ItemEditor] ERROR: No delegate created! Type unknown: planets")),
             1);
}

void ItemEditorTest::externalGroupPanelIsAPageOfItsOwn() {
    QVERIFY(startGame());
    eval(QStringLiteral("e.currentEditableType = \"Lamp\""));
    // The lamp's properties form a single group, so there is nothing to page to. The button
    // appears once the external page adds a second.
    QCOMPARE(eval(QStringLiteral("return e.content.nextButton.visible")).toBool(), false);
    QObject* page = eval(QStringLiteral("return e.addItemsToExternalGroupPanel(\"Tools\", \"%1\")")
                             .arg(QUrl::fromLocalFile(folder() + QStringLiteral("ToolsPage.qml")).toString()))
                        .value<QObject*>();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("tools"));
    auto* pageItem = qobject_cast<QQuickItem*>(page);
    QVERIFY(pageItem && pageItem->parentItem());
    // The loaded item is placed in a group item that carries the given name, which is how the page
    // takes part in paging like the editor's own groups.
    QCOMPARE(pageItem->parentItem()->property("groupName").toString(), QStringLiteral("Tools"));
    // The page is shown for every type, beside the type's own group.
    QCOMPARE(eval(QStringLiteral("return e.content.nextButton.visible")).toBool(), true);
    eval(QStringLiteral("e.showNextGroup()"));
    QCOMPARE(eval(QStringLiteral("return e.currentGroup")).toString(), QStringLiteral("Tools"));
    QVERIFY(pageItem->isVisible());
    // From the last page the next step wraps round to the first. Properties is the name the editor
    // gives to the group of entries that were declared without one.
    eval(QStringLiteral("e.showNextGroup()"));
    QCOMPARE(eval(QStringLiteral("return e.currentGroup")).toString(), QStringLiteral("Properties"));
    QVERIFY(!pageItem->isVisible());
    // A second element joins the same page; a document that does not load gives null and one line.
    QObject* second =
        eval(QStringLiteral("return e.addItemsToExternalGroupPanel(\"Tools\", \"%1\")")
                 .arg(QUrl::fromLocalFile(folder() + QStringLiteral("ToolsPage.qml")).toString()))
            .value<QObject*>();
    QVERIFY(second);
    QCOMPARE(qobject_cast<QQuickItem*>(second)->parentItem(), pageItem->parentItem());
    MessageCapture::clear();
    // Compared in the script with === so that undefined, which a failed or empty call would give,
    // does not pass for null.
    QVERIFY(eval(QStringLiteral("return e.addItemsToExternalGroupPanel(\"Tools\", \"%1\") === null")
                     .arg(QUrl::fromLocalFile(folder() + QStringLiteral("Missing.qml")).toString()))
                .toBool());
    QCOMPARE(MessageCapture::messages().size(), 1);
    QVERIFY(MessageCapture::messages().first().startsWith(
        QLatin1String("[ItemEditor] ERROR: loading component failed:")));
}

// Creates a GUI application object, which Qt Quick items need. The include after it pulls in the
// moc output for a Q_OBJECT class defined in a .cpp file and has to follow the class.
QTEST_MAIN(ItemEditorTest)
#include "tst_itemeditor.moc"
