// End-to-end: the GUI widgets in a game run through the `lumo` launcher, headless, driven by scripted
// mouse input, in both renderers.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "LumoRun.h"

namespace {

// The "GUI ..." lines of a run, without the prefix.
QStringList guiLines(const QString& output) {
    return linesAfter(output, QStringLiteral("GUI "));
}

// The widgets are flat colours: a tight tolerance tells neighbouring skin colours apart.
int countPixels(const QImage& image, const QRect& area, QColor colour, int tolerance = 24) {
    return countPixelsNear(image, area, colour, tolerance);
}

const QString widgetsGame = QStringLiteral(GUI_GAMES_DIR "/widgets/main.qml");

} // namespace

class TestGuiWidgets : public QObject {
    Q_OBJECT
private slots:
    void scriptedInputDrivesTheWidgets_data();
    void scriptedInputDrivesTheWidgets();
    void switchFollowsTapsAndDrags_data();
    void switchFollowsTapsAndDrags();
};

void TestGuiWidgets::scriptedInputDrivesTheWidgets_data() {
    QTest::addColumn<QString>("renderer");
    QTest::newRow("cocos") << "cocos";
    QTest::newRow("qml") << "qml";
}

void TestGuiWidgets::scriptedInputDrivesTheWidgets() {
    QFETCH(QString, renderer);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("widgets.png"));
    const LumoRun run = runLumo({"run", "--headless", "--renderer", renderer, "--frames", "60", "--dt",
                                 "0.0166667", "--input", QStringLiteral(GUI_GAMES_DIR "/widgets/drag.input"),
                                 "--screenshot", shot, widgetsGame});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QStringList lines = guiLines(run.output);
    // A second binding of the same target is refused and keeps the first.
    QVERIFY2(lines.contains("picker binding true"), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("picker second binding false"), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("button clicked"), qPrintable(lines.join('\n')));
    // Dragged 100 pixels of the handle centre's 184: 54.3 units, snapped to the step of 1.
    QVERIFY2(!lines.filter(QRegularExpression("^slider value")).isEmpty(), qPrintable(lines.join('\n')));
    QCOMPARE(lines.filter(QRegularExpression("^slider value")).last(), QStringLiteral("slider value 54"));
    QVERIFY2(lines.contains("switch checked true"), qPrintable(lines.join('\n')));

    const QImage image(shot);
    QVERIFY(!image.isNull());
    // The second button wears the game's skin from the skin module, the first the default one.
    QVERIFY(countPixels(image, QRect(62, 12, 40, 16), QColor(0xc0, 0x30, 0x30)) > 300);
    QVERIFY(countPixels(image, QRect(12, 12, 40, 16), QColor(0x3a, 0x5f, 0x8f)) > 300);
    // The swatch shows the picker's colour through the run-time binding.
    QVERIFY(countPixels(image, QRect(84, 76, 16, 16), QColor(230, 120, 20)) > 200);
    // The switch is on: its green track shows beside the knob.
    QVERIFY(countPixels(image, QRect(10, 72, 52, 24), QColor(0x3f, 0xae, 0x5a)) > 100);
    // The slider's value track reaches the handle near x = 10 + 108.
    QVERIFY(countPixels(image, QRect(20, 49, 80, 3), QColor(0x6f, 0x9b, 0xd1)) > 150);
    QCOMPARE(countPixels(image, QRect(140, 49, 60, 3), QColor(0x6f, 0x9b, 0xd1)), 0);
}

void TestGuiWidgets::switchFollowsTapsAndDrags_data() {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("changes");
    // The knob travels 28 pixels; the switch's left edge is at x 10, the knob starts at 12..32.
    for (const char* renderer : {"cocos", "qml"}) {
        QTest::addRow("%s, tap", renderer)
            << renderer << "5 mouse-down 40 84\n6 mouse-move 43 84\n7 mouse-up 43 84" << true;
        QTest::addRow("%s, two thirds", renderer)
            << renderer << "5 mouse-down 22 84\n7 mouse-move 30 84\n9 mouse-move 41 84\n11 mouse-up 41 84"
            << true;
        QTest::addRow("%s, one third", renderer)
            << renderer << "5 mouse-down 22 84\n7 mouse-move 28 84\n9 mouse-move 31 84\n11 mouse-up 31 84"
            << false;
    }
}

void TestGuiWidgets::switchFollowsTapsAndDrags() {
    QFETCH(QString, renderer);
    QFETCH(QString, script);
    QFETCH(bool, changes);
    const LumoRun run = runScripted(renderer, 30, script, widgetsGame);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(guiLines(run.output).contains(QStringLiteral("switch checked true")), changes);
}

QTEST_GUILESS_MAIN(TestGuiWidgets)
#include "tst_guiwidgets.moc"
