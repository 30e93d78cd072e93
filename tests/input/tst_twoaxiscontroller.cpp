// TwoAxisController: key sequences forwarded from the focused scene give the axes and the action signals
// of the most recent press; auto-repeats, disabled controllers and unknown keys change nothing.

#include "InputScript.h"
#include "itemstestscene.h"

#include <QKeyEvent>
#include <QtTest>

namespace {

// Plays key sequences into a scene that forwards its keys to a TwoAxisController, then compares
// the axes and a log of the signals. The controller sees a key first: one it accepts stops there,
// one it leaves reaches the scene's own handler and is logged as "scene:" with the key number. The
// scene handles presses alone, so a release that is not accepted leaves no entry. play() turns a
// line of short steps into key events sent straight to the root item, which needs no window focus.
QByteArray scene(const QString& controllerSettings) {
    return QStringLiteral(
               "import QtQuick\nimport Lumo 1.0\n"
               "Item {\n"
               "  id: scene\n"
               "  property var log: []\n"
               "  Keys.forwardTo: [controller]\n"
               "  Keys.onPressed: function (event) { log.push('scene:' + event.key) }\n"
               "  TwoAxisController {\n"
               "    id: controller\n"
               "    onInputActionPressed: function (name) { scene.log.push('pressed:' + name) }\n"
               "    onInputActionReleased: function (name) { scene.log.push('released:' + name) }\n"
               "    %1\n"
               "  }\n"
               "}\n")
        .arg(controllerSettings)
        .toUtf8();
}

// Plays "+Key" (press), "-Key" (release), "*Key" / "~Key" (auto-repeated press / release), "off" and
// "on" (the controller's enabled) and "js:EXPRESSION" (evaluated in the scene) in order.
void play(ItemsTestScene& s, QObject* controller, const QString& steps) {
    // A space ends a step, so a js: expression must be written without one.
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("off") || step == QLatin1String("on")) {
            controller->setProperty("enabled", step == QLatin1String("on"));
            continue;
        }
        if (step.startsWith(QLatin1String("js:"))) {
            s.evaluate(step.mid(3));
            continue;
        }
        const QChar kind = step.at(0);
        const int key = InputScript::qtKeyForName(step.mid(1));
        // A key name that gives 0 fails the test. The macro returns from play() alone, so the
        // caller's comparisons still run.
        QVERIFY2(key, qPrintable(step));
        const bool press = kind == QLatin1Char('+') || kind == QLatin1Char('*');
        const bool repeat = kind == QLatin1Char('*') || kind == QLatin1Char('~');
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, QString(),
                        repeat);
        // sendEvent handles the key before it returns, so a step sees the effect of the one before
        // it.
        QCoreApplication::sendEvent(s.root(), &event);
    }
}

} // namespace

class TestTwoAxisController : public QObject {
    Q_OBJECT
private slots:
    void keySequences_data();
    void keySequences();
    void pressedStateMap();
    void keyMapWithoutKeyCodes();
};

void TestTwoAxisController::keySequences_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<double>("xAxis");
    QTest::addColumn<double>("yAxis");
    QTest::addColumn<QString>("log");

    // Right overwrites the -1 of Left with 1. The release of Left clears the axis only if it still
    // holds Left's -1, so the 1 stays.
    QTest::newRow("left, right, left released: right holds")
        << ""
        << "+Left +Right -Left" << 1.0 << 0.0 << "pressed:left pressed:right released:left";
    QTest::newRow("then right released: 0") << ""
                                            << "+Left +Right -Left -Right" << 0.0 << 0.0
                                            << "pressed:left pressed:right released:left released:right";
    // Right's release finds its own 1 and clears it; Left, though still held, is not brought back.
    QTest::newRow("right released while left is held: 0")
        << ""
        << "+Left +Right -Right" << 0.0 << 0.0 << "pressed:left pressed:right released:right";
    // The last press wins here too: Down writes -1, then Up writes 1.
    QTest::newRow("up and down on the y axis, up positive")
        << ""
        << "+Down +Up" << 0.0 << 1.0 << "pressed:down pressed:up";
    // The repeats are not accepted, so the scene sees them.
    QTest::newRow("held key presses once")
        << ""
        << "+Up *Up ~Up *Up ~Up *Up -Up" << 0.0 << 0.0
        << "pressed:up scene:16777235 scene:16777235 scene:16777235 released:up";
    QTest::newRow("fire leaves the axes alone")
        << ""
        << "+Right +Return" << 1.0 << 0.0 << "pressed:right pressed:fire";
    QTest::newRow("unknown key goes on to the scene") << ""
                                                      << "+A +Left" << -1.0 << 0.0 << "scene:65 pressed:left";
    // The release is signalled although its press was ignored: a release is not matched with an
    // earlier press. The axis was at 0 and stays there.
    QTest::newRow("disabled: nothing, not accepted; release after re-enabling counts")
        << ""
        << "off +Left on -Left" << 0.0 << 0.0 << "scene:16777234 released:left";
    // Left's release compares the axis with -1, finds 0.5 and leaves it.
    QTest::newRow("an axis written by others is not reset")
        << ""
        << "+Left js:controller.xAxis=0.5 -Left" << 0.5 << 0.0 << "pressed:left released:left";
    // The search for a key does not stop at the first match, so Space presses and releases both
    // actions. The axis keeps -1 because A is still down.
    QTest::newRow("two actions on one key")
        << "inputActionsToKeyCode: {'fire': Qt.Key_Space, 'jump': Qt.Key_Space, 'left': Qt.Key_A}"
        << "+Space +A -Space" << -1.0 << 0.0
        << "pressed:fire pressed:jump pressed:left released:fire released:jump";
    // Setting the property replaces the map as a whole; the default arrows are not merged in.
    QTest::newRow("a replaced map no longer knows the arrows")
        << "inputActionsToKeyCode: {'up': Qt.Key_W, 'down': Qt.Key_S, 'left': Qt.Key_A, 'right': Qt.Key_D}"
        << "+Left +W" << 0.0 << 1.0 << "scene:16777234 pressed:up";
}

void TestTwoAxisController::keySequences() {
    QFETCH(QString, settings);
    QFETCH(QString, steps);
    QFETCH(double, xAxis);
    QFETCH(double, yAxis);
    QFETCH(QString, log);

    ItemsTestScene s;
    QVERIFY(s.load(scene(settings)));
    QObject* controller = s.find("TwoAxisController");
    QVERIFY(controller);
    play(s, controller, steps);
    QCOMPARE(controller->property("xAxis").toDouble(), xAxis);
    QCOMPARE(controller->property("yAxis").toDouble(), yAxis);
    QCOMPARE(s.evaluate("log.join(' ')").toString(), log);
}

void TestTwoAxisController::pressedStateMap() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("")));
    QObject* controller = s.find("TwoAxisController");
    QCOMPARE(controller->objectName(), QStringLiteral("TwoAxisController"));
    // 'up' and 'fire' start with a flag of false. 'jump' has no flag yet, so isPressed gives
    // undefined, which join() writes as an empty text after the last comma.
    QCOMPARE(s.evaluate("[controller.isPressed('up'), controller.isPressed('fire'),"
                        " controller.isPressed('jump')].join()")
                 .toString(),
             QStringLiteral("false,false,"));
    play(s, controller, "+Up");
    QCOMPARE(s.evaluate("controller.isPressed('up')").toBool(), true);
    // Any name: the flag is made by the first write, and the signal is emitted even without a change.
    s.evaluate("controller.setInputActionPressedStatus('jump', true);"
               "controller.setInputActionPressedStatus('jump', true)");
    QCOMPARE(s.evaluate("controller.isPressed('jump')").toBool(), true);
    QCOMPARE(s.evaluate("log.join(' ')").toString(), QStringLiteral("pressed:up pressed:jump pressed:jump"));
    // The key map itself is never written.
    QCOMPARE(s.evaluate("Object.keys(controller.inputActionsToKeyCode).join()").toString(),
             QStringLiteral("up,down,left,right,fire"));
    QCOMPARE(s.logged("ERROR"), 0);
}

// A map entry that is no key code: one log line, and that action is never pressed by a key.
void TestTwoAxisController::keyMapWithoutKeyCodes() {
    ItemsTestScene s;
    // 'W' is a string, not the number Qt.Key_W; the valid entry beside it shows that one bad entry
    // does not disable the rest.
    QVERIFY(s.load(scene("inputActionsToKeyCode: {'up': 'W', 'left': Qt.Key_Left}")));
    QCOMPARE(
        s.logged("WARNING: TwoAxisController: the key of action \"up\" is not a key code (W), no key presses "
                 "it"),
        1);
    QObject* controller = s.find("TwoAxisController");
    play(s, controller, "+W +Left");
    QCOMPARE(controller->property("yAxis").toDouble(), 0.0);
    QCOMPARE(controller->property("xAxis").toDouble(), -1.0);
    // The W press finds no action, is not accepted and reaches the scene as 87, while Left is
    // handled as usual.
    QCOMPARE(s.evaluate("log.join(' ')").toString(), QStringLiteral("scene:87 pressed:left"));
}

QTEST_MAIN(TestTwoAxisController)
#include "tst_twoaxiscontroller.moc"
