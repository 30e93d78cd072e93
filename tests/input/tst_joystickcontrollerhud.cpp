// JoystickControllerHUD: the outputs and the thumb for touch points around the pad's centre, the
// thumb's resting place, a drag through the window, and a refused radius. SimpleButton's size and click.

#include "itemstestscene.h"

#include <QQuickWindow>
#include <QtTest>

namespace {

// Builds a scene with one joystick pad and one text button and checks the pad's outputs, its thumb
// and the button's size and click. The scene logs each output change and click in a JavaScript
// array; read back as one string, it shows the order of the changes as well as their values. The
// table test calls the pad's functions directly, while the drag and the click go through the
// window as mouse events. A window point is the pad's own point plus 10 on both axes.
QByteArray scene(const QString& padSettings) {
    return QStringLiteral(
               "import QtQuick\nimport Lumo 1.0\n"
               "Item {\n"
               "  width: 320; height: 240\n"
               "  property var log: []\n"
               "  JoystickControllerHUD { id: pad; objectName: 'pad'; x: 10; y: 10; %1\n"
               "    onControllerXPositionChanged: log.push('x:' + controllerXPosition.toFixed(2))\n"
               "    onControllerYPositionChanged: log.push('y:' + controllerYPosition.toFixed(2))\n"
               "  }\n"
               "  SimpleButton { id: button; objectName: 'button'; x: 200; y: 10; text: 'Menu'\n"
               "    onClicked: log.push('clicked') }\n"
               "}\n")
        .arg(padSettings)
        .toUtf8();
}

} // namespace

class TestJoystickControllerHUD : public QObject {
    Q_OBJECT
private slots:
    void outputsAndThumb_data();
    void outputsAndThumb();
    void dragThroughTheWindow();
    void refusedRadius();
    void buttonFollowsItsText();
};

void TestJoystickControllerHUD::outputsAndThumb_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QPointF>("touch"); // in the pad
    QTest::addColumn<QPointF>("output");
    QTest::addColumn<QPointF>("thumb");

    // The pad's centre is (50, 50) and its radius 50, so this touch lies far outside: the output
    // stops at 1 and the thumb at its travel of 25.
    QTest::newRow("200 right of the centre: on the rim, thumb at 25")
        << "" << QPointF(250, 50) << QPointF(1, 0) << QPointF(25, 0);
    // 20 / 50 = 0.4. The output counts up as positive while the thumb's y grows downwards like the
    // screen's, hence the opposite signs. Within its travel the thumb follows the touch one to
    // one.
    QTest::newRow("20 above the centre: inside the thumb's travel")
        << "" << QPointF(50, 30) << QPointF(0, 0.4) << QPointF(0, -20);
    QTest::newRow("diagonal beyond the rim") << "" << QPointF(150, 150) << QPointF(M_SQRT1_2, -M_SQRT1_2)
                                             << QPointF(25 * M_SQRT1_2, 25 * M_SQRT1_2);
    QTest::newRow("the centre") << "" << QPointF(50, 50) << QPointF(0, 0) << QPointF(0, 0);
    // The centre moves to (100, 100) with the radius; 50 / 100 gives 0.5.
    QTest::newRow("a larger radius") << "joystickRadius: 100" << QPointF(150, 100) << QPointF(0.5, 0)
                                     << QPointF(50, 0);
}

void TestJoystickControllerHUD::outputsAndThumb() {
    QFETCH(QString, settings);
    QFETCH(QPointF, touch);
    QFETCH(QPointF, output);
    QFETCH(QPointF, thumb);

    ItemsTestScene s;
    QVERIFY(s.load(scene(settings)));
    QObject* pad = s.find("pad");
    QVERIFY(pad);
    QMetaObject::invokeMethod(pad, "setJoystickPosition", Q_ARG(QVariant, touch.x()),
                              Q_ARG(QVariant, touch.y()));
    // A fixed tolerance, because QCOMPARE on doubles is relative and would refuse a tiny rounding
    // rest next to 0.
    QVERIFY(qAbs(pad->property("controllerXPosition").toDouble() - output.x()) < 1e-9);
    QVERIFY(qAbs(pad->property("controllerYPosition").toDouble() - output.y()) < 1e-9);
    auto* thumbImage = s.find<QQuickItem>("thumbImage");
    QVERIFY(qAbs(thumbImage->x() - thumb.x()) < 1e-9 && qAbs(thumbImage->y() - thumb.y()) < 1e-9);
    QMetaObject::invokeMethod(pad, "resetJoystick");
    QCOMPARE(pad->property("controllerXPosition").toDouble(), 0.0);
    QCOMPARE(thumbImage->position(), QPointF(0, 0));
}

void TestJoystickControllerHUD::dragThroughTheWindow() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("width: 200; height: 100")));
    auto* thumbImage = s.find<QQuickItem>("thumbImage");
    // Resting, the thumb's centre is the pad's centre, whatever the pad's shape.
    QCOMPARE(thumbImage->mapToItem(s.find<QQuickItem>("pad"), QPointF(25, 25)), QPointF(100, 50));
    s.window()->show();
    // The pad's centre is the window's (110, 60).
    QTest::mousePress(s.window(), Qt::LeftButton, Qt::NoModifier, QPoint(130, 60));
    QTest::mouseMove(s.window(), QPoint(145, 60)); // starts the drag: no update
    QTest::mouseMove(s.window(), QPoint(160, 60));
    QTest::mouseMove(s.window(), QPoint(110, 40));
    QTest::mouseRelease(s.window(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 40));
    // The press gives (130 - 110) / 50 = 0.40 and the move to 160 gives 1.00; at (110, 40) x
    // returns to 0 and y becomes 20 / 50. The release then logs y alone, because x is 0 already.
    QCOMPARE(s.evaluate("log.join(' ')").toString(), QStringLiteral("x:0.40 x:1.00 x:0.00 y:0.40 y:0.00"));
}

void TestJoystickControllerHUD::refusedRadius() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("joystickRadius: 0; width: 100; height: 100")));
    QCOMPARE(s.logged("WARNING: JoystickControllerHUD: joystickRadius must be above 0"), 1);
    QObject* pad = s.find("pad");
    // The touch is 30 right of the centre, which a radius of 0 would turn into a division by 0;
    // output and thumb must stay at rest.
    QMetaObject::invokeMethod(pad, "setJoystickPosition", Q_ARG(QVariant, 80.0), Q_ARG(QVariant, 50.0));
    QCOMPARE(pad->property("controllerXPosition").toDouble(), 0.0);
    QCOMPARE(s.find<QQuickItem>("thumbImage")->position(), QPointF(0, 0));
}

void TestJoystickControllerHUD::buttonFollowsItsText() {
    ItemsTestScene s;
    QVERIFY(s.load(scene("")));
    auto* button = s.find<QQuickItem>("button");
    auto* text = qvariant_cast<QQuickItem*>(button->property("textItem"));
    QVERIFY(text && text->width() > 0);
    QCOMPARE(button->width(), text->width() + 20);
    QCOMPARE(button->height(), text->height() + 10);
    QCOMPARE(button->property("color").value<QColor>(), QColor("darkblue"));
    s.window()->show();
    // The button starts at (200, 10) and is at least 20 by 10, so a point 10 and 5 inside hits it
    // whatever size the font gives the text.
    QTest::mouseClick(s.window(), Qt::LeftButton, Qt::NoModifier, QPoint(210, 15));
    QCOMPARE(s.evaluate("log.join(' ')").toString(), QStringLiteral("clicked"));
}

QTEST_MAIN(TestJoystickControllerHUD)
#include "tst_joystickcontrollerhud.moc"
