// The application object with the QML renderer: renderer switches, main file resolution, loading,
// the scale-validity moment and reshaping.

#include "LumoApplication.h"
#include "PathResolver.h"
#include "System.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// validWhileCreated starts as true and is overwritten at completion, so reading false later proves
// that the handler ran and saw an invalid scale. becameValidCount counts the signal, so a second
// emission would show as 2.
const char* kGame = R"(
import QtQuick 2.15
import Lumo 1.0

GameWindow {
    id: window
    width: 300
    height: 200
    property bool validWhileCreated: true
    Component.onCompleted: validWhileCreated = contentScaleFactorValid
    property int becameValidCount: 0
    property alias chooser: chooser
    ContentScaleFactorObject {
        id: chooser
        onContentScaleFactorBecameValid: window.becameValidCount++
    }
    Scene { width: 150; height: 100 }
}
)";

} // namespace

class TestLumoApplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // The base directory is static state, so it is reset before m_dir goes away with the test
    // object.
    void cleanupTestCase() { PathResolver::setBaseDirectory(QString()); }
    void oneRendererStaysEnabled();
    void unresolvableMainFileKeepsThePreviousOne();
    void loadingMakesTheScaleValidOnce();

private:
    QTemporaryDir m_dir;
};

// Q_INIT_RESOURCE registers the resources even when they are linked in from a static library. The
// later tests find game.qml through the base directory set here.
void TestLumoApplication::initTestCase() {
    Q_INIT_RESOURCE(lumo_qml);
    QVERIFY(m_dir.isValid());
    PathResolver::setBaseDirectory(m_dir.path());
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("game.qml")), kGame));
}

void TestLumoApplication::oneRendererStaysEnabled() {
    QQuickView view;
    LumoApplication app(&view, nullptr);
    app.setLogOutputEnabled(true);
    QVERIFY(app.cocosRendererEnabled() && app.qmlRendererEnabled());

    app.setQmlRendererEnabled(false);
    // ignoreMessage has to come before the call that warns. It also fails the test if the warning
    // does not arrive, so the refusal is checked by its message and by the state after it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("disabling the cocosRenderer is not possible"));
    app.setCocosRendererEnabled(false);
    QVERIFY(app.cocosRendererEnabled());

    // The QML renderer comes back first, since cocos is the last one enabled and would refuse to
    // go.
    app.setQmlRendererEnabled(true);
    app.setCocosRendererEnabled(false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("disabling the QML renderer is not possible"));
    app.setQmlRendererEnabled(false);
    QVERIFY(app.qmlRendererEnabled());
    QVERIFY(!app.cocosRendererEnabled());
}

void TestLumoApplication::unresolvableMainFileKeepsThePreviousOne() {
    // The game's folder has a "qml" folder (as a shipped game does): the engine's own module is still
    // searched first, so no folder on disk can stand in for it.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("qml")));
    QQuickView view;
    LumoApplication app(&view, nullptr);
    app.setLogOutputEnabled(true);
    // Both lists start with the same resource folder, the application naming it as a file path and
    // the engine as a URL. value(1) gives an empty string for a list that is too short, so the
    // comparison fails instead of asserting.
    QCOMPARE(app.importPaths().first(), QStringLiteral(":/qml"));
    QCOMPARE(app.importPaths().value(1), m_dir.filePath(QStringLiteral("qml")));
    QCOMPARE(view.engine()->importPathList().first(), QStringLiteral("qrc:/qml"));
    QCOMPARE(view.engine()->importPathList().value(1), m_dir.filePath(QStringLiteral("qml")));
    app.setMainQmlFileName(QStringLiteral("game.qml"));
    const QString resolved = m_dir.filePath(QStringLiteral("game.qml"));
    // The getter returns the resolved absolute path, not the name that was set.
    QCOMPARE(app.mainQmlFileName(), resolved);
    QTest::ignoreMessage(QtWarningMsg,
                         "ERROR: the mainQmlFile could not be found! qmlFileName: \"qml/nothing-here.qml\"");
    app.setMainQmlFileName(QStringLiteral("qml/nothing-here.qml"));
    QCOMPARE(app.mainQmlFileName(), resolved);
}

void TestLumoApplication::loadingMakesTheScaleValidOnce() {
    QQuickView view;
    LumoApplication app(&view, nullptr);
    app.setCocosRendererEnabled(false);
    app.setMainQmlFileName(QStringLiteral("game.qml"));
    // Set up before loading, since QML looks up context properties and types while it creates the
    // root object.
    view.rootContext()->setContextProperty(QStringLiteral("system"), static_cast<QObject*>(app.system()));
    LumoApplication::registerTypes(true);

    QVERIFY(!app.reshape(QSize(10, 10))); // nothing loaded yet
    app.loadQmlFile();
    QVERIFY(app.appStarted());
    QQuickItem* root = view.rootObject();
    QVERIFY(root);
    // False here and true in the next check place the switch after the root was completed but
    // before loadQmlFile returned.
    QCOMPARE(root->property("validWhileCreated").toBool(), false);
    QCOMPARE(view.rootContext()->contextProperty(QStringLiteral("contentScaleFactorValid")).toBool(), true);
    QCOMPARE(root->property("becameValidCount").toInt(), 1);
    QCOMPARE(view.rootContext()->contextProperty(QStringLiteral("rootGameWindow")).value<QObject*>(), root);

    // The new size replaces the 300 x 200 declared in the file.
    QVERIFY(app.reshape(QSize(640, 480)));
    QCOMPARE(root->width(), 640.0);
    QCOMPARE(root->height(), 480.0);
}

QTEST_MAIN(TestLumoApplication)
#include "tst_lumoapplication.moc"
