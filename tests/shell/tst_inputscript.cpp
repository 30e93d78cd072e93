// The --input script: what parses into which events, and lines that are refused with their number.

#include "InputScript.h"

#include <QtTest>

class TestInputScript : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void refusesWhatItCannotDeliver_data();
    void refusesWhatItCannotDeliver();
};

// The kind is written as the plain integer of the enum, so inserting or reordering enumerators
// breaks these rows even if the parser still works.
void TestInputScript::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // frame:kind:key/modifiers/id:x,y per event
    QTest::newRow("keys with modifiers, any case")
        << "3 key-down Space\n4 key-up ctrl+shift+a # comment\n\n5 key-down pageup\n6 key-down F12"
        << QString("3:0:%1/0 4:1:%2/%3 5:0:%4/0 6:0:%5/0")
               .arg(Qt::Key_Space)
               .arg(Qt::Key_A)
               .arg(int(Qt::ControlModifier | Qt::ShiftModifier))
               .arg(Qt::Key_PageUp)
               .arg(Qt::Key_F12);
    QTest::newRow("names the window reports as they are")
        << "0 key-down Return\n0 key-down Escape\n0 key-down Delete\n0 key-down ."
        << QString("0:0:%1/0 0:0:%2/0 0:0:%3/0 0:0:%4/0")
               .arg(Qt::Key_Return)
               .arg(Qt::Key_Escape)
               .arg(Qt::Key_Delete)
               .arg(Qt::Key_Period);
    // The press keeps frame 2147483647 and the release gets 2147483648, which no longer fits a
    // signed 32-bit int, so the frame needs an unsigned or wider type.
    QTest::newRow("click is a press and a release one frame later")
        << "2147483647 click 10.5 -20"
        << "2147483647:2:0:10.5,-20 2147483648:4:0:10.5,-20";
    // The limits themselves are accepted: the largest signed 32-bit id and coordinates of plus and
    // minus one million. QString::arg prints a double with six significant digits, so 1000000
    // reads 1e+06.
    QTest::newRow("touches") << "1 touch-down 2147483647 1000000 -1000000\n2 touch-up 0 0 0"
                             << "1:5:2147483647:1e+06,-1e+06 2:7:0:0,0";
    QTest::newRow("a held key's repeat, an accelerometer reading")
        << "3 key-repeat Left\n4 accel 0.5 -1 1000" << QString("3:8:%1/0 4:9:0.5,-1,1000").arg(Qt::Key_Left);
    // One space after the word text separates it from the content. The second space, the hash and
    // the space before the carriage return belong to the text, while the carriage return is
    // dropped.
    QTest::newRow("text keeps its spaces and a hash, in any script") << "7 text  a # b \r\n8 text Grüße, 世界"
                                                                     << "7:10:[ a # b ] 8:10:[Grüße, 世界]";
}

void TestInputScript::parses() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    InputScript script;
    QString error;
    QVERIFY2(script.parse(text, &error), qPrintable(error));
    QStringList described;
    for (const InputScript::Event& e : script.events()) {
        QString what;
        if (e.kind == InputScript::Event::Text)
            what = QLatin1Char('[') + e.text + QLatin1Char(']');
        else if (e.kind == InputScript::Event::Accel)
            what = QStringLiteral("%1,%2,%3").arg(e.x).arg(e.y).arg(e.z);
        else if (e.kind == InputScript::Event::KeyDown || e.kind == InputScript::Event::KeyUp ||
                 e.kind == InputScript::Event::KeyRepeat)
            what = QStringLiteral("%1/%2").arg(InputScript::qtKeyForName(e.key)).arg(e.modifiers);
        else if (e.kind >= InputScript::Event::TouchDown)
            what = QStringLiteral("%1:%2,%3").arg(e.touchId).arg(e.x).arg(e.y);
        else
            what = QStringLiteral("0:%1,%2").arg(e.x).arg(e.y);
        described << QStringLiteral("%1:%2:%3").arg(e.frame).arg(int(e.kind)).arg(what);
    }
    // Comparing one joined string also catches missing, extra and reordered events.
    QCOMPARE(described.join(QLatin1Char(' ')), expected);
}

void TestInputScript::refusesWhatItCannotDeliver_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString line2 = QStringLiteral("0 key-down A\n");
    // Other spellings of Escape, Return, PageUp and Delete are refused, and F13 is one past the
    // accepted F12. The last entry is a letter outside ASCII given as UTF-8 bytes, hence fromUtf8.
    for (const char* key : {"Foo", "Esc", "Enter", "PgUp", "Del", "F13", "F0", "\xc3\xa4"})
        QTest::addRow("key %s", key) << line2 + "1 key-down " + QString::fromUtf8(key)
                                     << "input line 2: unknown key name";
    QTest::newRow("unknown modifier") << line2 + "1 key-down Hyper+A"
                                      << "input line 2: expected a key name";
    for (const char* coordinate : {"1e10", "-1e10", "inf", "-inf", "nan", "1000001", "x"}) {
        QTest::addRow("mouse at %s", coordinate)
            << line2 + "1 click 10 " + coordinate << "input line 2: expected X and Y";
        QTest::addRow("touch at %s", coordinate) << line2 + "1 touch-move 1 " + coordinate + " 10"
                                                 << "input line 2: expected ID";
    }
    for (const char* id : {"1e10", "inf", "nan", "-1", "1.5", "2147483648"})
        QTest::addRow("touch id %s", id) << line2 + "1 touch-down " + id + " 10 10"
                                         << "input line 2: expected ID";
    // The release of this click would need frame 4294967296, one more than an unsigned 32-bit
    // number holds.
    QTest::newRow("frame beyond the last") << line2 + "4294967295 click 1 1"
                                           << "input line 2: the frame number is too large";
    QTest::newRow("frame that is no number") << line2 + "-1 click 1 1"
                                             << "input line 2: expected a frame number";
    for (const char* reading : {"1 2", "1 2 3 4", "1 nan 0", "0 0 1001", "x 0 0"})
        QTest::addRow("accel %s", reading)
            << line2 + "1 accel " + reading << "input line 2: expected X, Y and Z";
    QTest::newRow("text that is empty") << line2 + "1 text "
                                        << "input line 2: expected a text";
    QTest::newRow("text that is too long")
        << line2 + "1 text " + QString(1001, QLatin1Char('x')) << "input line 2: expected a text";
    QTest::newRow("text without a frame") << line2 + "text abc"
                                          << "input line 2: expected a frame number";
    QTest::newRow("text at a frame beyond the last") << line2 + "4294967296 text abc"
                                                     << "input line 2: the frame number is too large";
    QTest::newRow("unknown event") << line2 + "1 wiggle 1 1"
                                   << "input line 2: unknown event";
}

void TestInputScript::refusesWhatItCannotDeliver() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    InputScript script;
    QString message;
    QVERIFY(!script.parse(text, &message));
    // Just the start is compared, so the message may go on with more detail after the expected
    // part.
    QVERIFY2(message.startsWith(error), qPrintable(message));
    QVERIFY(script.events().isEmpty());
}

QTEST_GUILESS_MAIN(TestInputScript)
#include "tst_inputscript.moc"
