// The sprite-sheet parser: frame rectangles, rotation and trim offsets of the hash layout, the image
// beside the JSON file, and bad input (one log line each, nothing usable from it).
#include "SpriteSheet.h"

#include <QRegularExpression>
#include <QtTest>

// Both data-driven tests feed SpriteSheet::parse() with JSON built in memory, so no file is read.
// frames() checks the values of one good entry, and badInput() checks that a refused entry or
// sheet leaves nothing behind. Expected log lines are announced before the call that writes them,
// because a line that was announced but never logged fails the test too.
class tst_SpriteSheet : public QObject {
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
    void imageLiesBesideTheSheet();
    void badInput_data();
    void badInput();
};

namespace {

// Wraps one frame entry, always named f.png, in an otherwise valid sheet, so a failure can only
// come from that entry.
QByteArray sheetWith(const QByteArray& frame) {
    return R"({"frames": {"f.png": )" + frame +
           R"(}, "meta": {"image": "pack-hd.png", "format": "RGBA4444"}})";
}

} // namespace

void tst_SpriteSheet::frames_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("sourceSize");
    // The spriteSourceSize of (3, 3) must have no effect: "trimmed" is false, so the offset stays
    // 0.
    QTest::newRow("untrimmed") << QByteArray(R"({"frame": {"x": 4, "y": 6, "w": 16, "h": 8},
        "rotated": false, "trimmed": false, "spriteSourceSize": {"x": 3, "y": 3, "w": 16, "h": 8},
        "sourceSize": {"w": 16, "h": 8}})")
                               << QRect(4, 6, 16, 8) << false << QPoint(0, 0) << QSize(16, 8);
    // The offset runs from the centre of the full picture to the centre of the trimmed part, with
    // y pointing up: x = 2 + 10 / 2 - 16 / 2 = -1 and y = 16 / 2 - 3 - 12 / 2 = -1.
    QTest::newRow("trimmed (2, 3, 10, 12) in 16 x 16")
        << QByteArray(R"({"frame": {"x": 0, "y": 0, "w": 10, "h": 12}, "trimmed": true,
        "spriteSourceSize": {"x": 2, "y": 3, "w": 10, "h": 12}, "sourceSize": {"w": 16, "h": 16}})")
        << QRect(0, 0, 10, 12) << false << QPoint(-1, -1) << QSize(16, 16);
    // Each half is cut to an integer: 5 / 2 = 2 and 9 / 2 = 4, so x = 1 + 2 - 4 = -1 and y = 4 - 1
    // - 2 = 1.
    QTest::newRow("trimmed, odd halves truncate")
        << QByteArray(R"({"frame": {"x": 1, "y": 2, "w": 5, "h": 5}, "trimmed": true,
        "spriteSourceSize": {"x": 1, "y": 1, "w": 5, "h": 5}, "sourceSize": {"w": 9, "h": 9}})")
        << QRect(1, 2, 5, 5) << false << QPoint(-1, 1) << QSize(9, 9);
    QTest::newRow("rotated keeps the upright size")
        << QByteArray(R"({"frame": {"x": 20, "y": 0, "w": 20, "h": 10}, "rotated": true,
        "sourceSize": {"w": 20, "h": 10}})")
        << QRect(20, 0, 20, 10) << true << QPoint(0, 0) << QSize(20, 10);
    // Rotation does not change the offset, which is worked out in the upright picture: x = 0 + 3 -
    // 4 = -1 and y = 4 - 4 - 2 = -2.
    QTest::newRow("rotated and trimmed")
        << QByteArray(R"({"frame": {"x": 0, "y": 0, "w": 6, "h": 4}, "rotated": true, "trimmed": true,
        "spriteSourceSize": {"x": 0, "y": 4, "w": 6, "h": 4}, "sourceSize": {"w": 8, "h": 8}})")
        << QRect(0, 0, 6, 4) << true << QPoint(-1, -2) << QSize(8, 8);
    // Cut, not rounded: 1.9 becomes 1 and 4.99 becomes 4. The entry has neither "rotated" nor
    // "trimmed", and both count as false.
    QTest::newRow("fractions are cut to integers")
        << QByteArray(
               R"({"frame": {"x": 1.9, "y": 2.2, "w": 3.5, "h": 4.99}, "sourceSize": {"w": 3, "h": 4}})")
        << QRect(1, 2, 3, 4) << false << QPoint(0, 0) << QSize(3, 4);
}

void tst_SpriteSheet::frames() {
    QFETCH(QByteArray, entry);
    QFETCH(QRect, rect);
    QFETCH(bool, rotated);
    QFETCH(QPoint, offset);
    QFETCH(QSize, sourceSize);
    const SpriteSheet sheet = SpriteSheet::parse(sheetWith(entry), QStringLiteral("test"));
    QVERIFY(sheet.isValid());
    QVERIFY(sheet.contains(QStringLiteral("f.png")));
    const SpriteSheetFrame frame = sheet.frame(QStringLiteral("f.png"));
    QCOMPARE(frame.rect, rect);
    QCOMPARE(frame.rotated, rotated);
    QCOMPARE(frame.offset, offset);
    QCOMPARE(frame.sourceSize, sourceSize);
    QCOMPARE(SpriteSheet::pixelFormatNamed(sheet.format()), 7);
}

void tst_SpriteSheet::imageLiesBesideTheSheet() {
    const SpriteSheet sheet = SpriteSheet::parse(sheetWith("{}"), QStringLiteral("test"));
    // The image name from "meta" replaces the last part of the sheet's own URL, so the picture is
    // looked for in the same folder.
    QCOMPARE(sheet.imageUrl(QUrl(QStringLiteral("file:///games/a/img/pack-hd.json"))),
             QUrl(QStringLiteral("file:///games/a/img/pack-hd.png")));
    // A frame name that is not in the sheet: one line, and an all-zero frame.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frameName property with value.*walk.png.*pack"));
    const SpriteSheetFrame missing = sheet.lookup(QStringLiteral("walk.png"), QStringLiteral("pack-hd.png"));
    QCOMPARE(missing.rect, QRect());
    // A default QSize is -1 x -1, not 0 x 0, so its isValid() is false, while the default QRect
    // starts at (0, 0) with no width or height.
    QCOMPARE(missing.sourceSize, QSize());
}

void tst_SpriteSheet::badInput_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("valid"); // the rest of the sheet is usable
    QTest::newRow("not JSON") << QByteArray(R"({"frames": {)") << "is not valid JSON" << false;
    // A well-formed array is refused with the same message as broken text, as the top level has to
    // be an object.
    QTest::newRow("an array") << QByteArray("[1, 2]") << "is not valid JSON" << false;
    QTest::newRow("frames is a list")
        << QByteArray(R"({"frames": [], "meta": {"image": "a.png"}})") << "has no \"frames\" object" << false;
    QTest::newRow("no image") << QByteArray(R"({"frames": {}, "meta": {}})") << "names no image" << false;
    // No source size is given, so its half counts as 0 and the offset would be 0 + 2147483648, one
    // more than an int can hold.
    QTest::newRow("offset overflow") << sheetWith(
                                            R"({"trimmed": true, "spriteSourceSize": {"y": -2147483648}})")
                                     << "f.png" << true;
    QTest::newRow("huge size") << sheetWith(R"({"frame": {"x": 0, "y": 0, "w": 1e300, "h": 4}})") << "f.png"
                               << true;
    QTest::newRow("negative size") << sheetWith(R"({"frame": {"x": 0, "y": 0, "w": -4, "h": 4}})") << "f.png"
                                   << true;
    QTest::newRow("text for a number")
        << sheetWith(R"({"sourceSize": {"w": "16", "h": 16}})") << "f.png" << true;
}

void tst_SpriteSheet::badInput() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QFETCH(bool, valid);
    // The message is escaped because it is matched as plain text inside a pattern, where the dot
    // in "f.png" would match any character.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("SpriteSheet: .*" + QRegularExpression::escape(message)));
    const SpriteSheet sheet = SpriteSheet::parse(json, QStringLiteral("bad.json"));
    // Two levels of failure: a sheet without usable structure is invalid as a whole, while a bad
    // frame is dropped and the sheet stays valid with a count of 0.
    QCOMPARE(sheet.isValid(), valid);
    QVERIFY(!sheet.contains(QStringLiteral("f.png")));
    QCOMPARE(sheet.frameCount(), 0);
    if (valid) {
        // The refused frame was reported already: looking it up adds no second line.
        QTest::failOnWarning(QRegularExpression(".*"));
        QCOMPARE(sheet.lookup(QStringLiteral("f.png"), QStringLiteral("pack-hd.png")).rect, QRect());
    }
}

// The parser needs no window system, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_SpriteSheet)
#include "tst_spritesheet.moc"
