// The game window and its content scaling: GameWindowItem, GameWindow, Scene and Utils, loaded into a
// real QML engine with fake "system", "LumoApplication" and "cocosWrapper" context objects.

#include "FakeCocosWrapper.h"
#include "FakeLumoApplication.h"
#include "FakeSystem.h"
#include "GameWindowItem.h"
#include "GameWindowTypes.h"
#include "ServiceTypes.h"

#include <CCDirector.h>
#include <CCEGLView.h>

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Uses an absolute tolerance because many expected offsets are 0, where a relative comparison such
// as qFuzzyCompare is of no use.
bool near(double a, double b) {
    return qAbs(a - b) < 1e-9;
}

// A QML "var" property can reach C++ as a QJSValue wrapping the JavaScript array instead of as a
// plain list. It is unwrapped first, so that callers can compare with a QStringList in either
// case.
QStringList toStringList(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant().toStringList();
    return value.toStringList();
}

// Position in the parent's coordinates and unscaled size. Scale and other transforms are not
// included; tests that need them map the rectangle with mapRectToItem instead.
QRectF geometry(const QQuickItem* item) {
    return QRectF(item->x(), item->y(), item->width(), item->height());
}

// Item mapping goes through single-precision matrices: compare to a thousandth of a pixel.
bool nearRect(const QRectF& a, const QRectF& b) {
    const auto close = [](double p, double q) { return qAbs(p - q) < 1e-3; };
    const bool result = close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.width(), b.width()) &&
                        close(a.height(), b.height());
    // QVERIFY would report only the expression, so the two rectangles are printed here. It has to
    // stay below warning level, since init() makes a warning fail the test by itself.
    if (!result)
        qInfo() << a << "differs from" << b;
    return result;
}

} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around every test function and every
// data row. Each row therefore gets a new engine and new fakes with their default values. A test
// first adjusts the fakes, then calls load(), and finds its items with child(). The type
// registrations and the storage directory are shared by the whole run.
class tst_GameWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowDefaults();
    void windowFlagsSignalOnlyOnChange_data();
    void windowFlagsSignalOnlyOnChange();
    void scaleModes_data();
    void scaleModes();
    void alignment_data();
    void alignment();
    void anchorItemCoversWindow_data();
    void anchorItemCoversWindow();
    void sceneWithoutWindow();
    void sceneFindsWindowCreatedLater();
    void sceneFollowsContainerWidth_data();
    void sceneFollowsContainerWidth();
    void suffixList_data();
    void suffixList();
    void developmentKeys_data();
    void developmentKeys();
    void reshapeNotifiesChildren_data();
    void reshapeNotifiesChildren();
    void cocosRenderer();
    void directorFpsLabel_data();
    void directorFpsLabel();
    void qmlRendererFpsText_data();
    void qmlRendererFpsText();
    void portraitEmulation_data();
    void portraitEmulation();
    void decimals_data();
    void decimals();
    void screenshots();

private:
    // Loads a document made of the two imports and body; the fakes are published first.
    QQuickItem* load(const QByteArray& body);
    // Finds an item by object name among the loaded documents, roots included, or returns null.
    // The item still belongs to its document.
    QQuickItem* child(const char* objectName) const;
    // Calls a function written in QML with at most six arguments and returns its result, or an
    // invalid QVariant if the call could not be made.
    QVariant call(QObject* object, const char* function, const QVariantList& args = {});

    // Has to outlive the objects in m_roots, which were created by it; cleanup() takes care of the
    // order.
    std::unique_ptr<QQmlEngine> m_engine;
    // Owns the root object of each loaded document, in load order. The current size also numbers
    // the next document's URL.
    std::vector<std::unique_ptr<QObject>> m_roots;
    // The engine only gets plain pointers to the two fakes, so they have to live as long as it
    // does. They stay alive after cleanup() has deleted the engine and are replaced in the next
    // init().
    std::unique_ptr<FakeSystem> m_system;
    std::unique_ptr<FakeLumoApplication> m_application;
    // Where the window's Settings keep their database.
    QTemporaryDir m_storage;
};

void tst_GameWindow::initTestCase() {
    // Makes the compiled-in QML files available under qrc:, where init() points the import path.
    // Resources linked in from a static library are not registered without this explicit call.
    Q_INIT_RESOURCE(lumo_qml);
    // QML type registration belongs to the process and not to one engine, so once is enough
    // although every row creates a new engine.
    registerGameWindowTypes("Lumo");
    registerServiceTypes("Lumo");
    QVERIFY(m_storage.isValid());
    qmlRegisterUncreatableType<FakeSystem>("Lumo", 1, 0, "System", QStringLiteral("System is a singleton"));
}

void tst_GameWindow::init() {
    // QTest forgets this setting after each test function, hence its place in init(). From here on
    // a QML binding error, a failed load() or a failed call() fails the test even if the test does
    // not look at the result. Debug messages are not affected.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_system = std::make_unique<FakeSystem>();
    m_application = std::make_unique<FakeLumoApplication>();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qml"));
    // The directory is the same for all rows, so whatever one test stores in the settings can
    // still be there for a later one.
    m_engine->setOfflineStoragePath(m_storage.path());
    // Context properties have to be in place before load(), since bindings that use these names
    // are evaluated while the document is being created.
    m_engine->rootContext()->setContextProperty(QStringLiteral("system"), m_system.get());
    m_engine->rootContext()->setContextProperty(QStringLiteral("LumoApplication"), m_application.get());
}

void tst_GameWindow::cleanup() {
    // The loaded objects go first, because they still use the engine's contexts and bindings while
    // they are destroyed.
    m_roots.clear();
    m_engine.reset();
}

QQuickItem* tst_GameWindow::load(const QByteArray& body) {
    QQmlComponent component(m_engine.get());
    component.setData(
        "import QtQuick 2.15\nimport Lumo 1.0\n" + body,
        QUrl::fromLocalFile(QStringLiteral(LUMO_BINARY_DIR "/gamewindow/Test%1.qml").arg(m_roots.size())));
    // create() uses the engine's root context, and this makes the fakes visible to the document.
    std::unique_ptr<QObject> root(component.create());
    // Broken QML ends here: the warning carries the reason and already fails the test, and the
    // caller gets null.
    if (!root) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    // Stored before the cast, so the object is kept and cleaned up even if the root turns out not
    // to be a QQuickItem and null is returned.
    m_roots.push_back(std::move(root));
    return qobject_cast<QQuickItem*>(m_roots.back().get());
}

QQuickItem* tst_GameWindow::child(const char* objectName) const {
    for (const auto& root : m_roots) {
        // findChild() looks at descendants only, so the root's own name has to be compared
        // separately.
        if (root->objectName() == QLatin1String(objectName))
            return qobject_cast<QQuickItem*>(root.get());
        if (auto* item = root->findChild<QQuickItem*>(QLatin1String(objectName)))
            return item;
    }
    return nullptr;
}

QVariant tst_GameWindow::call(QObject* object, const char* function, const QVariantList& args) {
    QVariant result;
    // Entries that are not filled stay empty and end the argument list for invokeMethod(). The
    // array holds six, so args must not be longer; captureScreenshot uses all six.
    QGenericArgument a[6];
    // Functions declared in QML without types take and return QVariant, so every argument is
    // passed as one. Q_ARG keeps only a pointer to the value, which is fine here because args
    // outlives the direct call.
    for (int i = 0; i < args.size(); ++i)
        a[i] = Q_ARG(QVariant, args[i]);
    const bool invoked = QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), a[0],
                                                   a[1], a[2], a[3], a[4], a[5]);
    if (!invoked)
        qWarning("could not call %s", function);
    return result;
}

void tst_GameWindow::windowDefaults() {
    QQuickItem* window = load("GameWindow { Scene { objectName: \"scene\" } }");
    QVERIFY(window);
    QVERIFY(window->inherits("GameWindowItem"));
    QCOMPARE(window->objectName(), QStringLiteral("gameWindow"));
    QCOMPARE(window->width(), 960.0);
    QCOMPARE(window->height(), 640.0);
    QCOMPARE(window->property("scaleMode").toString(), QStringLiteral("letterbox"));
    QCOMPARE(m_engine->rootContext()->contextProperty(QStringLiteral("rootGameWindow")).value<QObject*>(),
             window);
    // load() shows no QQuickWindow, and without one an item cannot get active focus. The test
    // therefore looks at the focus flag itself.
    QVERIFY(window->hasFocus());

    QObject* settings = window->property("settings").value<QObject*>();
    QVERIFY(settings);
    QVERIFY(settings->property("soundEnabled").isValid());
    QObject* utils = window->property("utils").value<QObject*>();
    QVERIFY(utils);
    QObject* globals = window->property("globalProperties").value<QObject*>();
    QVERIFY(globals);
    QVERIFY(globals->property("currentlyReadFiles").isValid());
    QVERIFY(globals->property("cachedFileReadResults").isValid());

    QQuickItem* scene = child("scene");
    QCOMPARE(scene->property("sceneGameWindow").value<QObject*>(), window);
    // Making a scene the active one also has to move the focus to it, so that it can receive keys.
    window->setProperty("activeScene", QVariant::fromValue<QObject*>(scene));
    QVERIFY(scene->hasFocus());
}

void tst_GameWindow::windowFlagsSignalOnlyOnChange_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("defaultValue");
    QTest::newRow("fullscreen") << QByteArray("fullscreen") << false;
    QTest::newRow("minimizeable") << QByteArray("minimizeable") << true;
    QTest::newRow("maximizeable") << QByteArray("maximizeable") << false;
    QTest::newRow("resizeable") << QByteArray("resizeable") << false;
}

// Works on a bare GameWindowItem without QML, so it covers the C++ properties alone: writing the
// present value is silent, and a real change signals once.
void tst_GameWindow::windowFlagsSignalOnlyOnChange() {
    QFETCH(QByteArray, name);
    QFETCH(bool, defaultValue);
    GameWindowItem item;
    // Builds the string that the SIGNAL() macro would produce, a code digit followed by the
    // signature, for example "2fullscreenChanged()". This lets the signal be chosen by the row's
    // property name.
    QSignalSpy spy(&item, QByteArray(QByteArray::number(QSIGNAL_CODE) + name + "Changed()").constData());
    QCOMPARE(item.property(name).toBool(), defaultValue);

    item.setProperty(name, defaultValue);
    QCOMPARE(spy.count(), 0);
    item.setProperty(name, !defaultValue);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(item.property(name).toBool(), !defaultValue);
    item.setProperty(name, !defaultValue);
    QCOMPARE(spy.count(), 1);
}

void tst_GameWindow::scaleModes_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<QString>("scaleMode");
    QTest::addColumn<double>("xScale");
    QTest::addColumn<double>("yScale");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("log");

    // The scene measures 480x320. A 1024x640 window gives 1024/480 = 2.133 across and 640/320 = 2
    // down. Letterbox takes the smaller factor: the scene becomes 960 wide and sits at (1024 -
    // 960) / 2 = 32. zoomEven takes the larger: it becomes 682.67 high and starts at -21.33,
    // cropped at top and bottom. zoomStretch uses each factor on its own axis, and none keeps 1
    // and centres at 272, 160.
    const double wide = 1024.0 / 480.0;
    QTest::newRow("letterbox 960x640") << 960 << 640 << "letterbox" << 2.0 << 2.0 << 0.0 << 0.0 << "";
    QTest::newRow("letterbox 1024x640") << 1024 << 640 << "letterbox" << 2.0 << 2.0 << 32.0 << 0.0 << "";
    QTest::newRow("zoomEven 1024x640")
        << 1024 << 640 << "zoomEven" << wide << wide << 0.0 << (640 - 320 * wide) / 2 << "";
    QTest::newRow("zoomStretch 1024x640") << 1024 << 640 << "zoomStretch" << wide << 2.0 << 0.0 << 0.0 << "";
    QTest::newRow("zoomEven 800x480") << 800 << 480 << "zoomEven" << 800.0 / 480 << 800.0 / 480 << 0.0
                                      << (480 - 320 * 800.0 / 480) / 2 << "";
    QTest::newRow("none 1024x640") << 1024 << 640 << "none" << 1.0 << 1.0 << 272.0 << 160.0 << "";
    // An unknown mode only logs; the scene keeps its factors (1 at creation).
    QTest::newRow("unknown") << 1024 << 640 << "stretchy" << 1.0 << 1.0 << 272.0 << 160.0
                             << "ERROR: unknown scaleMode: stretchy";
}

void tst_GameWindow::scaleModes() {
    QFETCH(int, windowWidth);
    QFETCH(int, windowHeight);
    QFETCH(QString, scaleMode);
    QFETCH(double, xScale);
    QFETCH(double, yScale);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, log);
    // The mode is part of the document, so the message already appears during load() and has to be
    // announced before it.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, log.toUtf8().constData());

    QQuickItem* window = load(QStringLiteral("GameWindow { width: %1; height: %2; scaleMode: \"%3\"\n"
                                             "Scene { objectName: \"scene\" } }")
                                  .arg(windowWidth)
                                  .arg(windowHeight)
                                  .arg(scaleMode)
                                  .toUtf8());
    QVERIFY(window);
    QQuickItem* scene = child("scene");
    QCOMPARE(scene->property("scaleMode").toString(), scaleMode);
    QVERIFY2(near(scene->property("xScaleForScene").toDouble(), xScale),
             qPrintable(scene->property("xScaleForScene").toString()));
    QVERIFY(near(scene->property("yScaleForScene").toDouble(), yScale));
    QVERIFY2(near(scene->x(), x), qPrintable(QString::number(scene->x())));
    QVERIFY2(near(scene->y(), y), qPrintable(QString::number(scene->y())));
    // The same offset expressed in scene units: 32 window pixels at scale 2 are 16 units.
    QVERIFY(near(scene->property("__xOffsetForAbsoluteWindowCoordinates").toDouble(), x / xScale));
    QVERIFY(near(scene->property("__yOffsetForAbsoluteWindowCoordinates").toDouble(), y / yScale));
    if (log.isEmpty())
        QVERIFY(near(window->property("xScaleForActiveScene").toDouble(), xScale));

    // The scene's top-left and bottom-right corners land where the factors and placement say.
    const QRectF inWindow = scene->mapRectToItem(window, QRectF(0, 0, 480, 320));
    // Holds only if scaling keeps the scene's top-left corner in place, so that x and y are the
    // position of the scaled scene. For letterbox in 1024x640 the result is 32, 0 with a size of
    // 960x640.
    QVERIFY(nearRect(inWindow, QRectF(x, y, 480 * xScale, 320 * yScale)));
}

void tst_GameWindow::alignment_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<QString>("alignmentX");
    QTest::addColumn<QString>("alignmentY");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("log");

    // 1200x640 leaves 240 pixels beside the scaled scene (scale 2), 960x800 leaves 160 below it.
    QTest::newRow("left") << 1200 << 640 << "left"
                          << "center" << 0.0 << 0.0 << "";
    QTest::newRow("center x") << 1200 << 640 << "center"
                              << "center" << 120.0 << 0.0 << "";
    QTest::newRow("right") << 1200 << 640 << "right"
                           << "center" << 240.0 << 0.0 << "";
    QTest::newRow("top") << 960 << 800 << "center"
                         << "top" << 0.0 << 0.0 << "";
    QTest::newRow("center y") << 960 << 800 << "center"
                              << "center" << 0.0 << 80.0 << "";
    QTest::newRow("bottom") << 960 << 800 << "center"
                            << "bottom" << 0.0 << 160.0 << "";
    // A bad value logs and leaves the scene where it was (centred).
    QTest::newRow("bad x") << 1200 << 640 << "middle"
                           << "center" << 120.0 << 0.0 << "ASSERT: undefined sceneAlignmentX: middle";
    QTest::newRow("bad y") << 960 << 800 << "center"
                           << "up" << 0.0 << 80.0 << "ASSERT: undefined sceneAlignmentY: up";
}

void tst_GameWindow::alignment() {
    QFETCH(int, windowWidth);
    QFETCH(int, windowHeight);
    QFETCH(QString, alignmentX);
    QFETCH(QString, alignmentY);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, log);

    QQuickItem* window = load(QStringLiteral("GameWindow { width: %1; height: %2\n"
                                             "Scene { objectName: \"scene\" } }")
                                  .arg(windowWidth)
                                  .arg(windowHeight)
                                  .toUtf8());
    QVERIFY(window);
    QQuickItem* scene = child("scene");
    // The window loads with its default alignment, and the message comes only when the bad value
    // is assigned, so it is announced after load().
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, log.toUtf8().constData());
    scene->setProperty("sceneAlignmentX", alignmentX);
    scene->setProperty("sceneAlignmentY", alignmentY);
    // Alignment shifts the scene within the free space and must not touch the scale factor.
    QCOMPARE(scene->property("xScaleForScene").toDouble(), 2.0);
    QVERIFY2(near(scene->x(), x), qPrintable(QString::number(scene->x())));
    QVERIFY2(near(scene->y(), y), qPrintable(QString::number(scene->y())));
}

void tst_GameWindow::anchorItemCoversWindow_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<QString>("scaleMode");
    QTest::addColumn<QRectF>("anchor");

    // The anchor item is the window's area expressed in scene units: the negated offset and the
    // window size, both divided by the scale. With 1024x640 in letterbox that is -32 / 2 = -16 and
    // 1024 / 2 = 512. In the cropped row the scale is 2.133, so the visible part starts at 21.33 /
    // 2.133 = 10 and is 640 / 2.133 = 300 high.
    QTest::newRow("exact fit") << 960 << 640 << "letterbox" << QRectF(0, 0, 480, 320);
    QTest::newRow("bars left and right") << 1024 << 640 << "letterbox" << QRectF(-16, 0, 512, 320);
    QTest::newRow("bars top and bottom") << 960 << 800 << "letterbox" << QRectF(0, -40, 480, 400);
    QTest::newRow("cropped") << 1024 << 640 << "zoomEven" << QRectF(0, 10, 480, 300);
    QTest::newRow("unscaled") << 1024 << 640 << "none" << QRectF(-272, -160, 1024, 640);
}

void tst_GameWindow::anchorItemCoversWindow() {
    QFETCH(int, windowWidth);
    QFETCH(int, windowHeight);
    QFETCH(QString, scaleMode);
    QFETCH(QRectF, anchor);

    // Created at the default size and resized afterwards: placement and anchor item follow the window.
    QQuickItem* window = load(QStringLiteral("GameWindow { scaleMode: \"%1\"\n"
                                             "Scene { objectName: \"scene\" } }")
                                  .arg(scaleMode)
                                  .toUtf8());
    QVERIFY(window);
    window->setSize(QSizeF(windowWidth, windowHeight));
    QQuickItem* scene = child("scene");
    auto* anchorItem = scene->property("gameWindowAnchorItem").value<QQuickItem*>();
    QVERIFY(anchorItem);
    QVERIFY2(nearRect(geometry(anchorItem), anchor), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(anchorItem->x())
                                                                    .arg(anchorItem->y())
                                                                    .arg(anchorItem->width())
                                                                    .arg(anchorItem->height())));
    const QRectF inWindow =
        anchorItem->mapRectToItem(window, QRectF(0, 0, anchorItem->width(), anchorItem->height()));
    // Cross-check through the real transforms: whatever the scale mode, the anchor item mapped
    // back to the window has to cover it exactly. For the side bars, -16 * 2 + 32 = 0.
    QVERIFY(nearRect(inWindow, QRectF(0, 0, windowWidth, windowHeight)));
}

void tst_GameWindow::sceneWithoutWindow() {
    // The message ends with a printed form of the scene that differs from run to run, so only its
    // beginning is matched.
    QTest::ignoreMessage(
        QtDebugMsg, QRegularExpression(QStringLiteral("^Scene: returning 1 for the xScaleForScene, but "
                                                      "sceneGameWindow was invalid! this is the scene: ")));
    QQuickItem* scene = load("Scene { x: 50; y: 40 }");
    QVERIFY(scene);
    QCOMPARE(scene->property("sceneGameWindow").value<QObject*>(), nullptr);
    QCOMPARE(scene->property("scaleMode").toString(), QString());
    QCOMPARE(scene->property("xScaleForScene").toDouble(), 1.0);
    QCOMPARE(scene->property("yScaleForScene").toDouble(), 1.0);
    // The position of 50, 40 from the document does not survive: a scene places itself, and
    // without a window it goes to the origin.
    QCOMPARE(scene->position(), QPointF(0, 0));
    auto* anchorItem = scene->property("gameWindowAnchorItem").value<QQuickItem*>();
    // With no window to cover, the anchor item falls back to the scene's own area.
    QCOMPARE(geometry(anchorItem), QRectF(0, 0, 480, 320));
}

void tst_GameWindow::sceneFindsWindowCreatedLater() {
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Scene: returning 1")));
    QQuickItem* scene = load("Scene { }");
    QVERIFY(scene);
    // A window of the scene's own size: the factor stays 1, so only the window change makes the scene
    // hand its factor to the window.
    // The scale mode follows the window in the same change, so either handler may be the one that logs.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral(
                             "^Scene: on(SceneGameWindow|ScaleMode)Changed: xScaleForScene\\(1\\) "
                             "differs from xScaleForActiveScene\\(0\\)$")));
    // A second document with its own root. The scene is no child of this window, so it cannot find
    // it by walking up its parents.
    QQuickItem* window = load("GameWindow { width: 480; height: 320 }");
    QVERIFY(window);
    QCOMPARE(scene->property("sceneGameWindow").value<QObject*>(), window);
    QCOMPARE(window->property("xScaleForActiveScene").toDouble(), 1.0);
    QCOMPARE(toStringList(window->property("__scaleImageSuffixList")), QStringList{"-sd"});

    // Once connected, the scene follows later size changes and passes each new factor on: 960 /
    // 480 = 2 has to show up in both objects.
    window->setSize(QSizeF(960, 640));
    QCOMPARE(scene->property("xScaleForScene").toDouble(), 2.0);
    QCOMPARE(window->property("xScaleForActiveScene").toDouble(), 2.0);
}

void tst_GameWindow::sceneFollowsContainerWidth_data() {
    QTest::addColumn<QByteArray>("document");
    // The second row puts a plain Item between window and scene, so the notification has to get
    // past the window's direct children.
    QTest::newRow("parent only") << QByteArray("GameWindow { Scene { objectName: \"scene\" } }");
    QTest::newRow("grandparent") << QByteArray("GameWindow { Item { Scene { objectName: \"scene\" } } }");
}

void tst_GameWindow::sceneFollowsContainerWidth() {
    QFETCH(QByteArray, document);
    QQuickItem* window = load(document);
    QVERIFY(window);
    QQuickItem* scene = child("scene");
    QSignalSpy spy(scene, SIGNAL(widthChanged()));
    window->setWidth(1024);
    // The scene is told about the new window width through its own widthChanged signal although
    // its width stays 480. Only the fact of a notification matters, so more than one is accepted.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(scene->width(), 480.0);
    QCOMPARE(scene->x(), 32.0);
}

void tst_GameWindow::suffixList_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<QString>("scaleMode");
    QTest::addColumn<int>("maxTextureSize");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("suffixes");
    QTest::addColumn<QString>("log");

    // QTest compares the logged text as a whole, so this wording has to match the message in the
    // QML code character by character. The places stand for the device limit, the suffix and the
    // size that suffix requires.
    const QString limit =
        QStringLiteral("GameWindow: the textures for this scalingFactor are not supported, because "
                       "maxTextureSize is too low! maxTextureSize of device: %1 , required texSize "
                       "for the contenScalingSuffix %2 : %3");
    // Suffixes are listed from the largest scale down, and those whose threshold lies above the
    // current factor are left out. A factor of 2 gives -hd and -sd, while 800 / 480 = 1.667 gives
    // only -sd. 1248x832 is 2.6 times the scene and reaches -hd2, unless the texture limit of 2048
    // rules out the 4096 it needs.
    QTest::newRow("scale 2") << 960 << 640 << "letterbox" << 8192 << QByteArray() << QStringList{"-hd", "-sd"}
                             << "";
    QTest::newRow("scale 1.6667") << 800 << 480 << "zoomEven" << 8192 << QByteArray() << QStringList{"-sd"}
                                  << "";
    QTest::newRow("scale 2.6") << 1248 << 832 << "letterbox" << 8192 << QByteArray()
                               << QStringList{"-hd2", "-hd", "-sd"} << "";
    QTest::newRow("scale 2.6, limit 2048")
        << 1248 << 832 << "letterbox" << 2048 << QByteArray() << QStringList{"-hd", "-sd"}
        << limit.arg(2048).arg("-hd2").arg(4096);
    // Entries without a texture requirement are never left out.
    QTest::newRow("own table") << 800 << 480 << "zoomEven" << 512
                               << QByteArray(
                                      "{ \"-sd\": { scaleThreshold: 1, internalContentScaleFactor: 1, "
                                      "requiredMaxTextureSize: 1024 }, \"-sd2\": { scaleThreshold: 1.5, "
                                      "internalContentScaleFactor: 1.5 } }")
                               << QStringList{"-sd2"} << limit.arg(512).arg("-sd").arg(1024);
}

void tst_GameWindow::suffixList() {
    QFETCH(int, windowWidth);
    QFETCH(int, windowHeight);
    QFETCH(QString, scaleMode);
    QFETCH(int, maxTextureSize);
    QFETCH(QByteArray, table);
    QFETCH(QStringList, suffixes);
    QFETCH(QString, log);

    // The fake's properties are CONSTANT and so have no change signal. A value set after load()
    // would not reach bindings that were already evaluated.
    m_system->maxTextureSize = maxTextureSize;
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, log.toUtf8().constData());
    // The parentheses make QML read the braces as a JavaScript object; without them they would
    // open a block of statements. Rows without a table leave the property at its default.
    const QByteArray tableBinding =
        table.isEmpty() ? QByteArray() : "contentScalingFileSuffixes: (" + table + ")\n";
    QQuickItem* window = load(QStringLiteral("GameWindow { width: %1; height: %2; scaleMode: \"%3\"\n")
                                  .arg(windowWidth)
                                  .arg(windowHeight)
                                  .arg(scaleMode)
                                  .toUtf8() +
                              tableBinding + "Scene { } }");
    QVERIFY(window);
    QCOMPARE(toStringList(window->property("__scaleImageSuffixList")), suffixes);
}

void tst_GameWindow::developmentKeys_data() {
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("publishBuild");
    QTest::addColumn<bool>("desktopPlatform");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<bool>("toggledFullscreen");
    QTest::addColumn<bool>("quit");

    const int ctrl = Qt::ControlModifier;
    const QSize landscape(960, 640);
    // A default QSize is invalid (-1x-1) and marks the rows in which no new window size may be
    // requested.
    const QSize none;
    QTest::newRow("ctrl+1") << landscape << ctrl << int(Qt::Key_1) << false << true << QSize(960, 640)
                            << false << false;
    // In a portrait window the requested size is turned as well: 320x480 and not 480x320.
    QTest::newRow("ctrl+2 portrait") << QSize(640, 960) << ctrl << int(Qt::Key_2) << false << true
                                     << QSize(320, 480) << false << false;
    QTest::newRow("ctrl+3") << landscape << ctrl << int(Qt::Key_3) << false << true << QSize(1136, 640)
                            << false << false;
    QTest::newRow("ctrl+4") << landscape << ctrl << int(Qt::Key_4) << false << true << QSize(640, 360)
                            << false << false;
    QTest::newRow("ctrl+5") << landscape << ctrl << int(Qt::Key_5) << false << true << QSize(854, 480)
                            << false << false;
    QTest::newRow("ctrl+6") << landscape << ctrl << int(Qt::Key_6) << false << true << QSize(800, 480)
                            << false << false;
    QTest::newRow("ctrl+7") << landscape << ctrl << int(Qt::Key_7) << false << true << QSize(1024, 768)
                            << false << false;
    QTest::newRow("ctrl+f") << landscape << ctrl << int(Qt::Key_F) << false << true << none << true << false;
    // The modifiers have to be exactly Ctrl; with Shift added the shortcut does nothing.
    QTest::newRow("ctrl+shift+2") << landscape << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << int(Qt::Key_2) << false << true << none << false << false;
    QTest::newRow("2 alone") << landscape << 0 << int(Qt::Key_2) << false << true << none << false << false;
    QTest::newRow("publish build") << landscape << ctrl << int(Qt::Key_2) << true << true << none << false
                                   << false;
    QTest::newRow("not a desktop") << landscape << ctrl << int(Qt::Key_2) << false << false << none << false
                                   << false;
    QTest::newRow("escape") << landscape << 0 << int(Qt::Key_Escape) << false << true << none << false
                            << true;
    QTest::newRow("escape, publish build")
        << landscape << 0 << int(Qt::Key_Escape) << true << true << none << false << false;
}

void tst_GameWindow::developmentKeys() {
    QFETCH(QSize, windowSize);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(bool, publishBuild);
    QFETCH(bool, desktopPlatform);
    QFETCH(QSize, requested);
    QFETCH(bool, toggledFullscreen);
    QFETCH(bool, quit);

    m_system->publishBuild = publishBuild;
    m_system->desktopPlatform = desktopPlatform;
    QQuickItem* window = load(QStringLiteral("GameWindow { width: %1; height: %2\n"
                                             "Scene { objectName: \"scene\" } }")
                                  .arg(windowSize.width())
                                  .arg(windowSize.height())
                                  .toUtf8());
    QVERIFY(window);
    // The window takes the focus by itself only on desktop platforms.
    QCOMPARE(window->hasFocus(), desktopPlatform);
    // Qt.quit() in QML only emits this engine signal. As the test connects nothing but the spy to
    // it, the test program keeps running.
    QSignalSpy quitSpy(m_engine.get(), &QQmlEngine::quit);
    QSignalSpy sceneWidthSpy(child("scene"), SIGNAL(widthChanged()));
    if (quit)
        QTest::ignoreMessage(QtDebugMsg, "GameWindow: Escape pressed, quit application");

    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    // Sent straight to the item, so no visible window or real focus is needed to deliver the key.
    QCoreApplication::sendEvent(window, &press);

    QCOMPARE(m_application->updatedSizes, requested.isValid() ? QList<QSize>{requested} : QList<QSize>{});
    // A size request also has to notify the scene. In the ctrl+1 row the requested size equals the
    // present one, so the signal cannot stem from an actual change of width.
    QCOMPARE(sceneWidthSpy.count() > 0, requested.isValid());
    QCOMPARE(window->property("fullscreen").toBool(), toggledFullscreen);
    QCOMPARE(quitSpy.count(), quit ? 1 : 0);
    // Escape has to report the window to the system for pausing when it quits, and no other key
    // may do so.
    QCOMPARE(m_system->pausedObjects.size(), quit ? 1 : 0);
    if (quit)
        QCOMPARE(m_system->pausedObjects.first().data(), window);
    // Keys that the window does not use must stay unaccepted, because an accepted key event is not
    // passed on to parent items.
    QCOMPARE(press.isAccepted(), quit || toggledFullscreen || requested.isValid());
}

void tst_GameWindow::reshapeNotifiesChildren_data() {
    QTest::addColumn<bool>("applicationResult");
    QTest::newRow("started") << true;
    QTest::newRow("not started") << false;
}

void tst_GameWindow::reshapeNotifiesChildren() {
    QFETCH(bool, applicationResult);
    m_application->reshapeResult = applicationResult;
    // The loaded item sits below a Loader and not directly in the window, which checks that the
    // notification reaches the Loader's content too.
    QQuickItem* window = load("GameWindow {\n"
                              "  Scene { objectName: \"scene\" }\n"
                              "  Loader { sourceComponent: Component { Item { objectName: \"loaded\" } } }\n"
                              "}");
    QVERIFY(window);
    QQuickItem* loaded = child("loaded");
    QVERIFY(loaded);
    QSignalSpy sceneSpy(child("scene"), SIGNAL(widthChanged()));
    QSignalSpy loadedSpy(loaded, SIGNAL(widthChanged()));

    // The window returns what the application's reshape() answered, but it notifies its children
    // in both cases, and exactly once each.
    QCOMPARE(call(window, "reshape", {800, 480}).toBool(), applicationResult);
    QCOMPARE(m_application->reshapedSizes, QList<QSize>{QSize(800, 480)});
    QCOMPARE(sceneSpy.count(), 1);
    QCOMPARE(loadedSpy.count(), 1);
}

void tst_GameWindow::cocosRenderer() {
    FakeCocosWrapper wrapper;
    // The mere presence of this name before load() makes the window work with the cocos renderer;
    // the other tests leave it undefined.
    m_engine->rootContext()->setContextProperty(QStringLiteral("cocosWrapper"), &wrapper);
    // In a debug build without the wrapper the QML text is visible, as qmlRendererFpsText() shows.
    // With the flag set, a hidden text can only be due to the wrapper.
    m_system->debugBuild = true;
    QQuickItem* window = load("GameWindow { Scene { objectName: \"scene\" } }");
    QVERIFY(window);

    // The scene's factor reaches the director.
    QVERIFY(!wrapper.contentScaleFactors.isEmpty());
    // Only the last value counts, because the factor may be passed on more than once while the
    // window is being set up. 960 / 480 gives 2.
    QCOMPARE(wrapper.contentScaleFactors.last(), 2.0);
    // The director draws the FPS counter; the QML text stays hidden.
    QVERIFY(!window->property("fpsTextItem").value<QQuickItem*>()->isVisible());

    QQuickItem* scene = child("scene");
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral("^GameWindow: creating cocos item in cocosWrapper "
                                                           "triggered by JavaScript code explicitly: ")));
    call(window, "loadItemWithCocos", {QVariant::fromValue<QObject*>(scene)});
    QCOMPARE(wrapper.createdTrees.size(), 1);
    QCOMPARE(wrapper.createdTrees.first().data(), scene);

    QSignalSpy paused(window, SIGNAL(applicationPaused()));
    QSignalSpy resumed(window, SIGNAL(applicationResumed()));
    QTest::ignoreMessage(QtDebugMsg, "GameWindow: applicationPaused()");
    // The wrapper's signals have to come out of the window again under the same names, each
    // without setting off the other.
    emit wrapper.applicationPaused();
    QCOMPARE(paused.count(), 1);
    QCOMPARE(resumed.count(), 0);
    QTest::ignoreMessage(QtDebugMsg, "GameWindow: applicationResumed()");
    emit wrapper.applicationResumed();
    QCOMPARE(resumed.count(), 1);
    // The wrapper is a local object and is gone before cleanup() runs, so the items that use it
    // are destroyed here while it still exists.
    m_roots.clear();
}

void tst_GameWindow::directorFpsLabel_data() {
    QTest::addColumn<bool>("director");
    QTest::addColumn<bool>("view");
    QTest::addColumn<bool>("switched");
    QTest::newRow("no director") << false << false << false;
    QTest::newRow("director without window") << true << false << false;
    QTest::newRow("director with window") << true << true << true;
}

void tst_GameWindow::directorFpsLabel() {
    using namespace cocos2d;
    QFETCH(bool, director);
    QFETCH(bool, view);
    QFETCH(bool, switched);
    // sharedDirector() creates the director on first use. Both this call and the later ones depend
    // on the flag, otherwise the test itself would bring the director into being.
    if (director)
        CCDirector::sharedDirector();
    if (view) {
        QVERIFY(CCEGLView::sharedOpenGLView().Create("gamewindow test", 64, 64));
        CCDirector::sharedDirector()->setOpenGLView(&CCEGLView::sharedOpenGLView());
    }
    // Director and view are process-wide singletons. The guard also runs when a failing check
    // below leaves the function early, so the next row starts without a director.
    const auto cleanupKit = qScopeGuard([] {
        CCDirector::purgeSharedDirector();
        CCEGLView::sharedOpenGLView().release();
    });

    QQuickItem* window = load("GameWindow { }");
    QVERIFY(window);
    window->setProperty("displayFpsEnabled", true);
    // Turning the display on must not create a director as a side effect.
    QCOMPARE(CCDirector::hasSharedDirector(), director);
    if (director)
        QCOMPARE(CCDirector::sharedDirector()->isDisplayFPS(), switched);
    window->setProperty("displayFpsEnabled", false);
    if (director)
        QVERIFY(!CCDirector::sharedDirector()->isDisplayFPS());
}

void tst_GameWindow::qmlRendererFpsText_data() {
    QTest::addColumn<bool>("debugBuild");
    QTest::newRow("debug build") << true;
    QTest::newRow("release build") << false;
}

void tst_GameWindow::qmlRendererFpsText() {
    QFETCH(bool, debugBuild);
    m_system->debugBuild = debugBuild;
    // The text's binding reads this name, and an undefined name in QML causes a ReferenceError
    // warning, so it is set before load().
    m_engine->rootContext()->setContextProperty(QStringLiteral("avgFps"), 42);
    QQuickItem* window = load("GameWindow { }");
    QVERIFY(window);
    // Without a cocosWrapper nothing is handed on, and loadItemWithCocos does nothing.
    call(window, "loadItemWithCocos", {QVariant::fromValue<QObject*>(window)});

    auto* text = window->property("fpsTextItem").value<QQuickItem*>();
    QCOMPARE(text->objectName(), QStringLiteral("fpsTextItem"));
    QCOMPARE(text->isVisible(), debugBuild);
    QCOMPARE(text->property("text").toString(), debugBuild ? QStringLiteral("fps: 42") : QString());
    // Setting a context property again makes the bindings that use it run once more, so the text
    // has to follow without a reload. In a release build it stays empty.
    m_engine->rootContext()->setContextProperty(QStringLiteral("avgFps"), 57);
    QCOMPARE(text->property("text").toString(), debugBuild ? QStringLiteral("fps: 57") : QString());
    QCOMPARE(text->width(), 100.0);
}

void tst_GameWindow::portraitEmulation_data() {
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("emulated");
    // Emulation needs both conditions, the Meego platform and one of the two portrait
    // orientations; the last two rows each break one of them.
    QTest::newRow("meego portrait") << int(FakeSystem::Meego) << int(FakeSystem::ScreenOrientationPortrait)
                                    << true;
    QTest::newRow("meego sensor portrait")
        << int(FakeSystem::Meego) << int(FakeSystem::ScreenOrientationSensorPortrait) << true;
    QTest::newRow("meego landscape") << int(FakeSystem::Meego) << int(FakeSystem::ScreenOrientationLandscape)
                                     << false;
    QTest::newRow("linux portrait") << int(FakeSystem::Linux) << int(FakeSystem::ScreenOrientationPortrait)
                                    << false;
}

void tst_GameWindow::portraitEmulation() {
    QFETCH(int, platform);
    QFETCH(int, orientation);
    QFETCH(bool, emulated);
    // Platform and orientation are set before load(), because the rotation is decided and its
    // message logged while the window is created.
    m_system->platform = platform;
    m_system->screenOrientation = orientation;
    if (emulated)
        QTest::ignoreMessage(
            QtDebugMsg,
            "GameWindow: manually change the orientation on Meego from the default landscape to portrait");
    QQuickItem* window = load("GameWindow { }");
    QVERIFY(window);
    // Rotated by 270 degrees and moved down by the window width, the 960x640 window stands upright.
    const QRectF onScreen = window->mapRectToScene(QRectF(0, 0, 960, 640));
    QVERIFY(nearRect(onScreen, emulated ? QRectF(0, 0, 640, 960) : QRectF(0, 0, 960, 640)));
    // The outline alone cannot tell 270 degrees from 90, as both give 640x960. The corner can: a
    // point x, y lands at y, 960 - x, so the window's origin ends up at the bottom left, 0, 960.
    // The point is wrapped in an empty rectangle to reuse nearRect().
    if (emulated)
        QVERIFY(nearRect(QRectF(window->mapToScene(QPointF(0, 0)), QSizeF(0, 0)), QRectF(0, 960, 0, 0)));
}

void tst_GameWindow::decimals_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("decimals");
    QTest::newRow("integer") << 3.0 << 0;
    QTest::newRow("plain") << 1.25 << 2;
    QTest::newRow("negative") << -0.125 << 3;
    // JavaScript writes such numbers with an exponent, so counting the digits after the point is
    // not enough. 1.5e-7 has one digit plus seven places from the exponent, which makes 8. For
    // 1.5e21 the exponent uses up the single digit, and the result stops at 0 instead of going
    // negative.
    QTest::newRow("small exponent") << 1.5e-7 << 8;
    QTest::newRow("large exponent") << 1.5e21 << 0;
}

void tst_GameWindow::decimals() {
    QFETCH(double, number);
    QFETCH(int, decimals);
    QQuickItem* window = load("GameWindow { }");
    QVERIFY(window);
    QObject* utils = window->property("utils").value<QObject*>();
    QCOMPARE(call(utils, "decimals", {number}).toInt(), decimals);
}

void tst_GameWindow::screenshots() {
    QQuickItem* window = load("GameWindow { width: 1024; height: 640; Scene { objectName: \"scene\" } }");
    QVERIFY(window);
    QObject* utils = window->property("utils").value<QObject*>();
    QObject* scene = child("scene");
    // The scene sits at x 32 with scale 2.
    call(utils, "captureScreenshot", {"part", 10, 20, 100, 50, QVariant::fromValue(scene)});
    // A null item means the coordinates are already window pixels and pass through unchanged. The
    // typed null keeps the argument count at six, which the call needs to find the function.
    call(utils, "captureScreenshot", {"raw", 1, 2, 3, 4, QVariant::fromValue<QObject*>(nullptr)});
    call(utils, "captureScreenshotFullscreen", {"full"});
    QCOMPARE(m_system->screenshotNames, (QStringList{"part", "raw", "full"}));
    // The first rectangle is converted from scene units: 10 * 2 + 32 = 52, 20 * 2 = 40, and 100x50
    // becomes 200x100. The last one is the whole window.
    QCOMPARE(m_system->screenshotRects,
             (QList<QRectF>{QRectF(52, 40, 200, 100), QRectF(1, 2, 3, 4), QRectF(0, 0, 1024, 640)}));
}

// Unlike a GUI-less main, this one creates an application object with GUI support, which the Qt
// Quick items need.
QTEST_MAIN(tst_GameWindow)
#include "tst_gamewindow.moc"
