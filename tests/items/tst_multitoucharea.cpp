// MultiTouchArea: touch and mouse sequences sent to a Qt Quick window and the signals they give, the
// direct manipulation of a target with its bounds, and refused input.

#include "MultiTouchArea.h"
#include "itemstestscene.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QtTest>

namespace {

// Builds the QML document that the three tests load. Its handlers append one word per signal to
// root.log, so a whole sequence can be compared as a single string. The settings replace %1 inside
// the MultiTouchArea and may be bindings or a property declaration. When no row declares reject,
// area.reject is undefined, counts as false, and the pinch stays accepted. Positions in the log
// are in the area's coordinates, 10 less than the window's on both axes.
QByteArray scene(const QString& areaSettings) {
    return QStringLiteral(
               "import QtQuick\nimport Lumo 1.0\n"
               "Item {\n"
               "  id: root; width: 320; height: 240\n"
               "  property var log: []\n"
               "  function p(v) { return Math.round(v.x) + ',' + Math.round(v.y) }\n"
               "  Rectangle { id: box; objectName: 'box'; x: 20; y: 20; width: 10; height: 10 }\n"
               "  MultiTouchArea {\n"
               "    id: area; objectName: 'area'; x: 10; y: 10; width: 200; height: 200\n"
               "    onPressed: function (e) { log.push('pressed@' + p(e.center)) }\n"
               "    onReleased: function (e) { log.push('released') }\n"
               "    onClicked: function (e) { log.push('clicked') }\n"
               "    onPositionChanged: function (e) { log.push('position@' + p(e.center)) }\n"
               "    onPinchStarted: function (e) { log.push('pinchStarted@' + p(e.center)); if (area.reject) "
               "e.accepted = false }\n"
               "    onPinchUpdated: function (e) { log.push('pinchUpdated:' + e.scale.toFixed(2) + '/' + "
               "Math.round(e.rotation)) }\n"
               "    onPinchFinished: function (e) { log.push('pinchFinished') }\n"
               "    onSwipeUp: log.push('swipeUp')\n"
               "    onSwipeDown: log.push('swipeDown')\n"
               "    onSwipeLeft: log.push('swipeLeft')\n"
               "    onSwipeRight: log.push('swipeRight')\n"
               "    onSwipe: function (angle) { log.push('swipe:' + Math.round(angle)) }\n"
               "    %1\n"
               "  }\n"
               "}\n")
        .arg(areaSettings)
        .toUtf8();
}

// Sends a script of window events through the window system, as a touch screen and a mouse deliver
// them: "dN:X,Y" / "mN:X,Y" / "uN:X,Y" put touch point N down, move it, lift it; "M:X,Y",
// "V:X,Y", "R:X,Y" press, move and release the left mouse button; "d11" puts eleven points down at once
// and "u11" lifts them. Window pixels.
class Player {
public:
    explicit Player(QQuickWindow* window) : m_window(window) {}

    // Steps are sent strictly in order. A Player remembers which points are down, so one script
    // must go through one Player.
    void play(const QString& script) {
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            send(step);
    }

private:
    // One touch device serves all rows. It is created on first use, when the application object
    // already exists.
    static QPointingDevice* device() {
        static QPointingDevice* touchScreen = QTest::createTouchDevice();
        return touchScreen;
    }

    // Turns one step into one window event. After the eleven-point steps and the mouse letters are
    // dealt with, 'd' presses, 'm' moves, and any other letter is taken as a lift.
    void send(const QString& step) {
        if (step == QLatin1String("d11") || step == QLatin1String("u11")) {
            // The sequence sends its event when it is destroyed, so the eleven points collected by
            // the loop arrive together in one event and not as eleven separate ones.
            QTest::QTouchEventSequence sequence = QTest::touchEvent(m_window, device());
            for (int i = 0; i < 11; ++i) {
                // The points run from x = 20 to x = 120 at y = 50, all inside the area, which
                // spans 10 to 210 in the window. These steps leave m_down alone, so a tap played
                // after "d11 u11" carries a single point.
                const QPoint at(20 + 10 * i, 50);
                if (step.startsWith(QLatin1Char('d')))
                    sequence.press(i, at, m_window);
                else
                    sequence.release(i, at, m_window);
            }
            return;
        }
        const QChar kind = step.at(0);
        // For "d0:60,60" the colon is at 2, which leaves one character for the point's number; for
        // "M:60,60" it is at 1 and there is no number.
        const int colon = step.indexOf(QLatin1Char(':'));
        const QStringList xy = step.mid(colon + 1).split(QLatin1Char(','));
        // value() gives an empty string for a missing part and toInt() makes that 0, so a
        // malformed step goes to a zero coordinate and does not stop the script.
        const QPoint at(xy.value(0).toInt(), xy.value(1).toInt());
        if (kind == QLatin1Char('M')) {
            QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, at);
        } else if (kind == QLatin1Char('V')) {
            QTest::mouseMove(m_window, at);
        } else if (kind == QLatin1Char('R')) {
            QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            const int id = step.mid(1, colon - 1).toInt();
            QTest::QTouchEventSequence sequence = QTest::touchEvent(m_window, device());
            // A touch event describes all the points on the screen, so the others that are still
            // down have to go along with the one that changes. For "d0:50,60 d1:90,60" the second
            // event holds both points, which is what makes it a two-finger touch.
            for (auto it = m_down.cbegin(); it != m_down.cend(); ++it) {
                if (it.key() != id)
                    sequence.move(it.key(), it.value(), m_window); // held where it is
            }
            if (kind == QLatin1Char('d')) {
                sequence.press(id, at, m_window);
                // The position is stored so that later events for other points can repeat it.
                m_down.insert(id, at);
            } else if (kind == QLatin1Char('m')) {
                sequence.move(id, at, m_window);
                m_down.insert(id, at);
            } else {
                sequence.release(id, at, m_window);
                // A lifted point must leave the map, or the next event would report it as still
                // touching.
                m_down.remove(id);
            }
        }
    }

    QQuickWindow* m_window;
    // Last known window position of each point that is down, by its number.
    QMap<int, QPoint> m_down;
};

} // namespace

// Each test is run once per row of its _data function. A row loads a new scene, plays its script
// through a new Player and then reads the result back, so neither the log nor a held point carries
// over to the next row.
class TestMultiTouchArea : public QObject {
    Q_OBJECT
private slots:
    void gestures_data();
    void gestures();
    void targetFollowsTheGesture_data();
    void targetFollowsTheGesture();
    void refusedInput_data();
    void refusedInput();
};

// Each row gives extra QML for the area, the script, and the exact log. In the pinch scale row the
// fingers start 40 pixels apart, but the pinch starts at the first move, when they are 60 apart;
// the next move makes it 80, and 80 / 60 gives the 1.33.
void TestMultiTouchArea::gestures_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("log");

    // The area's (0, 0) is the window's (10, 10); the start-drag distance is 10 pixels.
    QTest::newRow("tap") << ""
                         << "d0:60,60 m0:65,60 u0:65,60"
                         << "pressed@50,50 released clicked";
    // The move to 71 is 11 pixels from the press and starts the drag silently; the next two are
    // reported as 81 - 10 = 71 and 91 - 10 = 81. The swipe is measured from press to release: 31
    // right and 5 down is about 9 degrees. A drag ends without a click.
    QTest::newRow("one-finger drag: nothing for the move that starts it")
        << ""
        << "d0:60,60 m0:71,60 m0:81,60 m0:91,65 u0:91,65"
        << "pressed@50,50 position@71,50 position@81,55 released swipeRight swipe:9";
    // Lifting one finger of two is one more update with the remaining one, which moves nothing.
    QTest::newRow("pinch: scale from the start distance")
        << ""
        << "d0:50,60 d1:90,60 m1:110,60 m1:130,60 u1:130,60 u0:50,60"
        << "pressed@40,50 pinchStarted@70,50 pinchUpdated:1.33/0 position@80,50 position@80,50 pinchFinished";
    // The first move puts the second finger at (40, 20) from the first, 26.57 degrees, and the
    // pinch starts there. The next puts it at (20, 40), 63.43 degrees: a turn of 36.87, logged as
    // 37. Both distances are equal, so the scale stays 1.00.
    QTest::newRow("pinch: rotation accumulates clockwise on screen")
        << ""
        << "d0:50,60 d1:90,60 m1:90,80 m1:70,100 u1:70,100 u0:50,60"
        << "pressed@40,50 pinchStarted@60,60 pinchUpdated:1.00/37 position@50,70 position@50,70 "
           "pinchFinished";
    // The reject property makes the pinchStarted handler set accepted to false. The second move
    // then gives no pinch update, and the sequence ends as a tap would.
    QTest::newRow("rejected pinch: released and clicked")
        << "property bool reject: true"
        << "d0:50,60 d1:90,60 m1:110,60 m1:130,60 u1:130,60 u0:50,60"
        << "pressed@40,50 pinchStarted@70,50 released clicked";
    // Angles grow clockwise from the right because y points down, so up is 270. With no move step
    // before the release no drag begins, and the click comes along with the swipe.
    QTest::newRow("swipe up") << ""
                              << "d0:100,100 u0:100,80"
                              << "pressed@90,90 released clicked swipeUp swipe:270";
    QTest::newRow("swipe down") << ""
                                << "d0:100,100 u0:100,120"
                                << "pressed@90,90 released clicked swipeDown swipe:90";
    QTest::newRow("swipe left") << ""
                                << "d0:100,100 u0:80,100"
                                << "pressed@90,90 released clicked swipeLeft swipe:180";
    QTest::newRow("swipe right") << ""
                                 << "d0:100,100 u0:120,100"
                                 << "pressed@90,90 released clicked swipeRight swipe:0";
    // 10 right and 10 down is a stroke of about 14.1 pixels, long enough for a swipe. With both
    // parts equal, the vertical direction is reported.
    QTest::newRow("45 degrees is down") << ""
                                        << "d0:100,100 u0:110,110"
                                        << "pressed@90,90 released clicked swipeDown swipe:45";
    // The stroke has to be longer than the start-drag distance; being equal to it is not enough.
    QTest::newRow("exactly 10 pixels: no swipe") << ""
                                                 << "d0:100,100 u0:110,100"
                                                 << "pressed@90,90 released clicked";
    QTest::newRow("a stroke from the area's (0, 0): no swipe") << ""
                                                               << "d0:10,10 u0:50,10"
                                                               << "pressed@0,0 released clicked";
    // The mouse follows the same rule as a finger: the move to 71 starts the drag and only the one
    // to 81 is reported.
    QTest::newRow("mouse drag") << ""
                                << "M:60,60 V:71,60 V:81,60 R:81,60"
                                << "pressed@50,50 position@71,50 released swipeRight swipe:0";
    // The log holds one tap, the finger's; the mouse press and release at the same place add
    // nothing.
    QTest::newRow("after a touch the mouse is ignored") << ""
                                                        << "d0:60,60 u0:60,60 M:60,60 R:60,60"
                                                        << "pressed@50,50 released clicked";
    // The press at (300, 220) is beyond the area's edge at 210. Moving in afterwards does not make
    // the area take the point over.
    QTest::newRow("touch from outside into the area: nothing") << ""
                                                               << "d0:300,220 m0:100,100 u0:100,100"
                                                               << "";
    QTest::newRow("disabled: nothing") << "enabled: false"
                                       << "d0:60,60 u0:60,60 M:60,60 R:60,60"
                                       << "";
}

void TestMultiTouchArea::gestures() {
    QFETCH(QString, settings);
    QFETCH(QString, script);
    QFETCH(QString, log);

    ItemsTestScene s;
    QVERIFY(s.load(scene(settings)));
    s.window()->show();
    Player(s.window()).play(script);
    // Comparing the joined log catches missing, surplus and reordered signals alike. An empty
    // string means that no signal came at all.
    QCOMPARE(s.evaluate("log.join(' ')").toString(), log);
}

// The box starts at (20, 20) with scale 1 and rotation 0; each row lists where it has to end.
void TestMultiTouchArea::targetFollowsTheGesture_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("rotation");

    // The target moves from the point where the drag starts, not from the press: 71 to 101 is 30
    // in x and 60 to 90 is 30 in y, which takes the box from (20, 20) to (50, 50).
    const QString drag = QStringLiteral("d0:60,60 m0:71,60 m0:101,90 u0:101,90");
    QTest::newRow("default: follows without limit, no scale, no rotation")
        << "multiTouch.target: box" << drag << QPointF(50, 50) << 1.0 << 0.0;
    // x would reach 50 and is held at 40, while y still follows to 50.
    QTest::newRow("x bound") << "multiTouch.target: box; multiTouch.maximumX: 40" << drag << QPointF(40, 50)
                             << 1.0 << 0.0;
    QTest::newRow("y axis only") << "multiTouch.target: box; multiTouch.dragAxis: MultiTouch.YAxis" << drag
                                 << QPointF(20, 50) << 1.0 << 0.0;
    // The fingers ask for 80 / 60 = 1.33 and the bound holds the scale at 1.1. NoDrag keeps the
    // box in place although the centre of the fingers moves.
    QTest::newRow("pinch scales within the bounds")
        << "multiTouch.target: box; multiTouch.maximumScale: 1.1; multiTouch.dragAxis: MultiTouch.NoDrag"
        << "d0:50,60 d1:90,60 m1:110,60 m1:130,60 u1:130,60 u0:50,60" << QPointF(20, 20) << 1.1 << 0.0;
    QTest::newRow("free rotation")
        << "multiTouch.target: box; multiTouch.rotationMode: MultiTouch.Infinity; multiTouch.dragAxis: "
           "MultiTouch.NoDrag"
        << "d0:50,60 d1:90,60 m1:90,80 m1:70,100 u1:70,100 u0:50,60" << QPointF(20, 20) << 1.0 << 36.87;
    // The same turn of 36.87 degrees as in the free row, held at the maximum of 10.
    QTest::newRow("bounded rotation")
        << "multiTouch.target: box; multiTouch.rotationMode: MultiTouch.Default; multiTouch.maximumRotation: "
           "10; "
           "multiTouch.dragAxis: MultiTouch.NoDrag"
        << "d0:50,60 d1:90,60 m1:90,80 m1:70,100 u1:70,100 u0:50,60" << QPointF(20, 20) << 1.0 << 10.0;
}

void TestMultiTouchArea::targetFollowsTheGesture() {
    QFETCH(QString, settings);
    QFETCH(QString, script);
    QFETCH(QPointF, position);
    QFETCH(double, scale);
    QFETCH(double, rotation);

    ItemsTestScene s;
    QVERIFY(s.load(scene(settings)));
    auto* area = s.find<MultiTouchArea>("area");
    // The spy has to be in place before the script runs, or it would miss the change to active.
    QSignalSpy active(area->multiTouch(), &MultiTouch::activeChanged);
    s.window()->show();
    Player(s.window()).play(script);
    auto* box = s.find<QQuickItem>("box");
    // The small tolerance covers rounding, such as 36.87 standing for 36.8699 in the rotation
    // rows. The messages print the actual values, which a bare comparison would hide.
    QVERIFY2(qAbs(box->x() - position.x()) < 0.01 && qAbs(box->y() - position.y()) < 0.01,
             qPrintable(QStringLiteral("%1, %2").arg(box->x()).arg(box->y())));
    QVERIFY(qAbs(box->scale() - scale) < 0.01);
    QVERIFY2(qAbs(box->rotation() - rotation) < 0.01, qPrintable(QString::number(box->rotation())));
    QCOMPARE(active.count(), 2); // active from the start of the gesture until the last point lifts
    QVERIFY(!area->multiTouch()->active());
}

void TestMultiTouchArea::refusedInput_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");

    // After the refused touch comes an ordinary tap, which shows that the area recovers once the
    // eleven points are lifted.
    QTest::newRow("more than ten touch points")
        << ""
        << "d11 u11 d0:60,60 u0:60,60"
        << "MultiTouchArea: WARNING: more than 10 touch points at once, touch ignored";
    QTest::newRow("zero minimum scale") << "multiTouch.minimumScale: 0"
                                        << "d0:60,60 u0:60,60"
                                        << "MultiTouch: WARNING: minimumScale must be above 0, value ignored";
    QTest::newRow("negative maximum scale")
        << "multiTouch.maximumScale: -2"
        << "d0:60,60 u0:60,60"
        << "MultiTouch: WARNING: maximumScale must be above 0, value ignored";
}

void TestMultiTouchArea::refusedInput() {
    QFETCH(QString, settings);
    QFETCH(QString, script);
    QFETCH(QString, message);

    ItemsTestScene s;
    QVERIFY(s.load(scene(settings)));
    s.window()->show();
    Player(s.window()).play(script);
    // Exactly one line is expected, also for the row in which both a press and a lift with eleven
    // points are sent.
    QCOMPARE(s.logged(message), 1);
    // The refused input changed nothing: a later tap works as ever, the bounds keep their defaults.
    QCOMPARE(s.evaluate("log.join(' ')").toString(), QStringLiteral("pressed@50,50 released clicked"));
    auto* area = s.find<MultiTouchArea>("area");
    // The rows that set 0 or -2 must leave the default 1.0 in place.
    QCOMPARE(area->multiTouch()->minimumScale(), 1.0);
    QCOMPARE(area->multiTouch()->maximumScale(), 1.0);
}

QTEST_MAIN(TestMultiTouchArea)
#include "tst_multitoucharea.moc"
