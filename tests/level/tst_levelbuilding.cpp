// End-to-end: the level-building tools in the example level builder, run through the `lumo`
// launcher headless in both renderers and driven by scripted mouse input. Entities are dragged from
// the toolbar's build buttons onto the raster; drops on a taken cell or outside the level are
// refused, and shown red while held there.

#include "LumoRun.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString builderDir = QStringLiteral(LUMO_SOURCE_DIR "/examples/levelbuilder");

// Runs the level builder with a home of its own (its stored levels live there).
LumoRun runBuilder(const QStringList& options, const QString& home) {
    return runLumo(QStringList{"run", "--headless", "--dt", "0.0166667"} + options +
                       QStringList{builderDir + QStringLiteral("/main.qml")},
                   home);
}

// The "LEVEL ..." lines of a run, without the prefix.
QStringList levelLines(const QString& output) {
    return linesAfter(output, QStringLiteral("LEVEL "));
}

int countPixels(const QImage& image, const QRect& area, QColor colour, int tolerance = 16) {
    return countPixelsNear(image, area, colour, tolerance);
}

} // namespace

class LevelBuildingTest : public QObject {
    Q_OBJECT
private slots:
    void dragsFromBuildButtonsAreBuiltOrRefused_data();
    void dragsFromBuildButtonsAreBuiltOrRefused();
    void draggedEntityIsNoObstacleToItself_data();
    void draggedEntityIsNoObstacleToItself();
    void contactsFromBeforeTheDragHideNoObstacle();
    void placedLevelIsShownAgainAfterARestart_data();
    void placedLevelIsShownAgainAfterARestart();
};

void LevelBuildingTest::dragsFromBuildButtonsAreBuiltOrRefused_data() {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QStringList>("lines");
    // Areas ("x,y,w,h") that must be filled with one colour ("#rrggbb"), and areas free of it.
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QStringList>("free");
    for (const char* renderer : {"cocos", "qml"}) {
        // The second crate is held over the crate built at (120, 120): it stands on it, red.
        QTest::addRow("%s, held on a taken cell", renderer)
            << renderer << 40 << QStringList{"built crate 120 120"} << QStringList{"104,104,32,32=#e04020"}
            << QStringList{"102,102,36,36=#c08040"};
        // The ball is held at x 385: its raster column 400 lies outside the level. It shows red.
        QTest::addRow("%s, held outside the level", renderer)
            << renderer << 64
            << QStringList{"built crate 120 120", "refused crate outOfBounds false taken true"}
            << QStringList{"104,104,32,32=#c08040", "372,122,10,16=#a04070"} << QStringList{};
        // Both refused drops built nothing, the click built nothing, and the crate was moved.
        QTest::addRow("%s, after the drops", renderer)
            << renderer << 100
            << QStringList{"built crate 120 120", "refused crate outOfBounds false taken true",
                           "refused ball outOfBounds true taken false", "dropped crate 200 120"}
            << QStringList{"184,104,32,32=#c08040", "104,104,32,32=#203020"}
            << QStringList{"0,0,400,320=#4080e0", "0,0,170,320=#c08040", "230,0,170,320=#c08040",
                           "0,0,400,320=#e04020"};
    }
}

void LevelBuildingTest::dragsFromBuildButtonsAreBuiltOrRefused() {
    QFETCH(QString, renderer);
    QFETCH(int, frames);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, free);
    QTemporaryDir home;
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    const LumoRun run = runBuilder({"--renderer", renderer, "--frames", QString::number(frames), "--input",
                                    builderDir + QStringLiteral("/refused.input"), "--screenshot", shot},
                                   home.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(levelLines(run.output), lines);

    const QImage image(shot);
    QVERIFY2(!image.isNull(), qPrintable(run.output));
    QString stem = QString::fromUtf8(QTest::currentDataTag());
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    QDir().mkpath(QStringLiteral(LUMO_BINARY_DIR "/tests/level"));
    image.save(QStringLiteral(LUMO_BINARY_DIR "/tests/level/building-%1.png").arg(stem));
    auto area = [](const QString& spec, QColor* colour) {
        const QStringList parts = spec.split(QLatin1Char('='));
        const QStringList r = parts.value(0).split(QLatin1Char(','));
        *colour = QColor(parts.value(1));
        return QRect(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt());
    };
    for (const QString& spec : filled) {
        QColor colour;
        const QRect rect = area(spec, &colour);
        QVERIFY2(countPixels(image, rect, colour) == rect.width() * rect.height(), qPrintable(spec));
    }
    for (const QString& spec : free) {
        QColor colour;
        const QRect rect = area(spec, &colour);
        QVERIFY2(countPixels(image, rect, colour) == 0, qPrintable(spec));
    }
}

void LevelBuildingTest::draggedEntityIsNoObstacleToItself_data() {
    QTest::addColumn<QString>("renderer");
    QTest::newRow("cocos") << "cocos";
    QTest::newRow("qml") << "qml";
}

// A peg whose collider is far smaller than a raster cell: dragged slowly, its own collider leaves its
// test collider and meets it again, which must not count as a taken place.
void LevelBuildingTest::draggedEntityIsNoObstacleToItself() {
    QFETCH(QString, renderer);
    QTemporaryDir home;
    const QString peg = QStringLiteral(LEVEL_GAMES_DIR "/peg");
    const QString shot = home.filePath(QStringLiteral("peg.png"));
    const LumoRun run = runLumo({"run", "--headless", "--dt", "0.0166667", "--renderer", renderer, "--frames",
                                 "40", "--input", peg + QStringLiteral("/drag.input"), "--screenshot", shot,
                                 peg + QStringLiteral("/main.qml")},
                                home.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(levelLines(run.output), QStringList{"dropped peg 200 120"});
    const QImage image(shot);
    QVERIFY2(!image.isNull(), qPrintable(run.output));
    QCOMPARE(countPixels(image, QRect(196, 116, 8, 8), QColor(0xe0, 0xe0, 0x40)), 64);
    QCOMPARE(countPixels(image, QRect(110, 110, 20, 20), QColor(0xe0, 0xe0, 0x40)), 0);
}

// The dragged peg starts on another peg: that contact ends during the drag without having been
// counted. On a cell with a peg and a wall, then on one with the wall alone, the peg is still refused.
void LevelBuildingTest::contactsFromBeforeTheDragHideNoObstacle() {
    QTemporaryDir home;
    const QString peg = QStringLiteral(LEVEL_GAMES_DIR "/peg");
    const LumoRun run =
        runLumo({"run", "--headless", "--dt", "0.0166667", "--renderer", "cocos", "--frames", "30", "--input",
                 peg + QStringLiteral("/overlap.input"), peg + QStringLiteral("/overlap.qml")},
                home.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(levelLines(run.output), QStringList{"dropped peg 120 120"});
}

void LevelBuildingTest::placedLevelIsShownAgainAfterARestart_data() {
    QTest::addColumn<QString>("renderer");
    QTest::newRow("cocos") << "cocos";
    QTest::newRow("qml") << "qml";
}

// Five entities dragged onto a new level and saved; the next start loads the level and shows it as it
// was left.
void LevelBuildingTest::placedLevelIsShownAgainAfterARestart() {
    QFETCH(QString, renderer);
    QTemporaryDir home;
    const QString placedShot = home.filePath(QStringLiteral("placed.png"));
    const QString loadedShot = home.filePath(QStringLiteral("loaded.png"));
    const LumoRun placed =
        runBuilder({"--renderer", renderer, "--frames", "115", "--input",
                    builderDir + QStringLiteral("/place-five.input"), "--screenshot", placedShot},
                   home.path());
    QVERIFY2(placed.exitCode == 0, qPrintable(placed.output));
    QCOMPARE(levelLines(placed.output),
             QStringList({"built crate 120 120", "built crate 200 120", "built ball 280 200",
                          "built ball 80 240", "built crate 320 40", "saved Workshop with 5 entities"}));
    const LumoRun loaded =
        runBuilder({"--renderer", renderer, "--frames", "5", "--screenshot", loadedShot}, home.path());
    QVERIFY2(loaded.exitCode == 0, qPrintable(loaded.output));
    QCOMPARE(
        levelLines(loaded.output),
        QStringList(
            {"loaded Workshop : ball 280 200, ball 80 240, crate 120 120, crate 200 120, crate 320 40"}));

    const QImage before(placedShot), after(loadedShot);
    QVERIFY(!before.isNull() && !after.isNull());
    QDir().mkpath(QStringLiteral(LUMO_BINARY_DIR "/tests/level"));
    before.save(QStringLiteral(LUMO_BINARY_DIR "/tests/level/restart-%1-placed.png").arg(renderer));
    after.save(QStringLiteral(LUMO_BINARY_DIR "/tests/level/restart-%1-loaded.png").arg(renderer));
    // The level looks the same, pixel for pixel, and shows the five entities.
    QCOMPARE(countDifferingPixels(before, after, QRect(0, 0, 400, 320), 8), 0);
    for (const QPoint& centre : {QPoint(120, 120), QPoint(200, 120), QPoint(320, 40)})
        QCOMPARE(countPixels(after, QRect(centre - QPoint(14, 14), QSize(28, 28)), QColor(0xc0, 0x80, 0x40)),
                 28 * 28);
    for (const QPoint& centre : {QPoint(280, 200), QPoint(80, 240)})
        QCOMPARE(countPixels(after, QRect(centre - QPoint(10, 10), QSize(20, 20)), QColor(0x40, 0x80, 0xe0)),
                 20 * 20);
}

QTEST_GUILESS_MAIN(LevelBuildingTest)
#include "tst_levelbuilding.moc"
