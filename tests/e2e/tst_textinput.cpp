// End-to-end: typing into text fields of a game run through the `lumo` launcher, headless, with
// scripted clicks, committed text and editing keys, in both renderers.

#include "LumoRun.h"

#include <QtTest>

class TestTextInput : public QObject {
    Q_OBJECT
private slots:
    void typingIntoTextFields_data();
    void typingIntoTextFields();
};

void TestTextInput::typingIntoTextFields_data() {
    // Each script and the game's TEXT lines it gives.
    // The field opening sets its inputOpen before it takes the input from the one before.
    // The scene is scaled by 2: the name field covers window pixels (10, 10)-(150, ~36), the city field
    // starts at (180, 10), the hidden field covers (10, 120)-(150, 148).
    const ScriptCase cases[] = {
        {"type, edit with the cursor and a selection, accept",
         "2 click 20 20\n4 text Helo\n5 key-down Left\n6 text l\n7 key-down End\n8 text  wörld\n"
         "9 key-down Shift+Left\n10 key-down Shift+Left\n11 key-down Shift+Left\n12 key-down Shift+Left\n"
         "13 key-down Shift+Left\n14 text there\n15 key-down Backspace\n16 key-down Return\n17 key-up Return",
         "name open []|name closed [Hello ther]|name accepted [Hello ther]"},
        {"delete, home and select all",
         "2 click 20 20\n4 text abc\n5 key-down Home\n6 key-down Delete\n7 key-down Ctrl+A\n8 text x\n"
         "9 key-down Return",
         "name open []|name closed [x]|name accepted [x]"},
        {"press and hold closes without accepting",
         "2 click 20 20\n4 text abc\n6 mouse-down 20 20\n70 mouse-up 20 20",
         "name open []|name closed [abc]"},
        {"another field takes the input without accepting the first",
         "2 click 20 20\n4 text ab\n6 click 185 20\n8 text cd\n9 key-down Return",
         "name open []|city open []|name closed [ab]|city closed [cd]|city accepted [cd]"},
        {"a closed field takes nothing and the keys go back to the window",
         "2 click 20 20\n4 key-down Return\n6 text lost\n7 key-down Up",
         "name open []|name closed []|name accepted []|window key Up, the secret has 0 characters"},
        // The player (window pixels (200, 120)-(240, 160)) is no parent of the field: only a field that gives
        // the keys back lets it have them again.
        {"a field that closes gives the keys back to the item that had them",
         "2 click 210 130\n3 key-down Down\n4 click 20 20\n6 text ab\n7 key-down Return\n8 key-up Return\n"
         "9 key-down Down",
         "player key Down|name open []|name closed [ab]|name accepted [ab]|player key Down"},
        // The code field starts at window pixels (180, 60).
        {"the maximum length cuts typing and committed text, and a lowered one the text",
         "2 click 185 65\n4 text abcdefg\n5 key-down Backspace\n6 text xyz\n7 key-down Home\n8 text q\n"
         "9 key-down Return",
         "code accepted [abcx], cut to [ab]"},
        // Text longer than one of SDL's text events (31 bytes), with a character across that length.
        {"a hidden field follows typing at once, never logged",
         "2 click 20 130\n4 text s3cr3t! and more than thirty-xü bytes, ünïcödé\n6 key-down Up\n"
         "8 key-down Return",
         "window key Up, the secret has 46 characters|secret accepted, 46 characters"},
    };
    addScriptRows(cases);
}

void TestTextInput::typingIntoTextFields() {
    QFETCH(QString, renderer);
    QFETCH(QString, script);
    QFETCH(QString, log);
    const LumoRun run =
        runScripted(renderer, 80, script, QStringLiteral(E2E_GAMES_DIR "/textinput/main.qml"));
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(linesAfter(run.output, QStringLiteral("TEXT ")).join(QLatin1Char('|')), log);
    // Typed text reaches the game, never the log.
    QVERIFY2(!run.output.contains(QLatin1String("s3cr3t")), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestTextInput)
#include "tst_textinput.moc"
