// End-to-end: the item editor in a game run through the `lumo` launcher, headless, in both renderers.
// Dragging the slider of the crates' width in the panel widens both crates; the screenshots show it.
// Typing into the text field, or into an element of the list control, changes both crates.

#include "LumoRun.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The "EDITOR ..." lines of a run, without the prefix.
QStringList editorLines(const QString& output) {
    return linesAfter(output, QStringLiteral("EDITOR "));
}

// Columns of row y whose colour is within 24 of colour on every channel.
int widthOfColour(const QImage& image, int y, QColor colour) {
    return countPixelsNear(image, QRect(0, y, 160, 1), colour, 24);
}

const QString editorGame = QStringLiteral(EDITOR_GAMES_DIR "/editor/main.qml");

} // namespace

class TestItemEditorGame : public QObject {
    Q_OBJECT
private slots:
    void draggingASliderTunesEveryCrate_data();
    void draggingASliderTunesEveryCrate();
    void typingIntoTheTextFieldRenamesEveryCrate_data();
    void typingIntoTheTextFieldRenamesEveryCrate();
};

void TestItemEditorGame::draggingASliderTunesEveryCrate_data() {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<bool>("drag");
    for (const char* renderer : {"cocos", "qml"}) {
        QTest::addRow("%s, untouched", renderer) << renderer << false;
        QTest::addRow("%s, dragged", renderer) << renderer << true;
    }
}

void TestItemEditorGame::draggingASliderTunesEveryCrate() {
    QFETCH(QString, renderer);
    QFETCH(bool, drag);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("editor.png"));
    QStringList arguments{"run", "--headless", "--renderer", renderer,       "--frames",
                          "40",  "--dt",       "0.0166667",  "--screenshot", shot};
    if (drag)
        arguments << "--input" << QStringLiteral(EDITOR_GAMES_DIR "/editor/drag.input");
    const LumoRun run = runLumo(arguments << editorGame);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QStringList lines = editorLines(run.output);
    const int expected = drag ? 50 : 30;
    if (drag) {
        QVERIFY2(lines.contains(QStringLiteral("crateA width 50")), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(QStringLiteral("crateB width 50")), qPrintable(lines.join('\n')));
    } else {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    }

    const QImage image(shot);
    QVERIFY(!image.isNull());
    image.save(QStringLiteral(LUMO_BINARY_DIR "/tests/editor/editor-%1-%2.png")
                   .arg(renderer, drag ? QStringLiteral("dragged") : QStringLiteral("untouched")));
    // Both crates are as wide as the slider says; the lamp of another type keeps its 20 pixels.
    QCOMPARE(widthOfColour(image, 45, QColor(0xc0, 0x30, 0x30)), expected);
    QCOMPARE(widthOfColour(image, 115, QColor(0xc0, 0x30, 0x30)), expected);
    QCOMPARE(widthOfColour(image, 40, QColor(0xe0, 0xe0, 0x40)), 20);
}

void TestItemEditorGame::typingIntoTheTextFieldRenamesEveryCrate_data() {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value"); // what each crate logs last
    for (const char* renderer : {"cocos", "qml"}) {
        QTest::addRow("%s, the label", renderer) << renderer << "type.input"
                                                 << "label Hühner";
        QTest::addRow("%s, a list element, then a new one", renderer) << renderer << "list.input"
                                                                      << "tags [\"a7\",\"a7\"]";
    }
}

void TestItemEditorGame::typingIntoTheTextFieldRenamesEveryCrate() {
    QFETCH(QString, renderer);
    QFETCH(QString, input);
    QFETCH(QString, value);
    const LumoRun run = runLumo({"run", "--headless", "--renderer", renderer, "--frames", "30", "--dt",
                                 "0.0166667", "--input", QStringLiteral(EDITOR_GAMES_DIR "/text/") + input,
                                 QStringLiteral(EDITOR_GAMES_DIR "/text/main.qml")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QStringList lines = editorLines(run.output);
    QVERIFY2(lines.contains(QStringLiteral("crateA ") + value), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains(QStringLiteral("crateB ") + value), qPrintable(lines.join('\n')));
}

QTEST_GUILESS_MAIN(TestItemEditorGame)
#include "tst_itemeditorgame.moc"
