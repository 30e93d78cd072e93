// End-to-end: small games run through the `lumo` launcher, headless, and their screenshots are read.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "LumoRun.h"
#include "TestSoundFiles.h"

#include <algorithm>
#include <cmath>

namespace {

// E2E_GAMES_DIR has to be a string literal from the build, because it is joined to the rest of the
// path at compile time. The path is not checked for existence.
QString game(const char* name) {
    return QStringLiteral(E2E_GAMES_DIR "/%1/main.qml").arg(QLatin1String(name));
}

// The launcher's tests read colours with this tolerance unless a check says otherwise.
int countPixels(const QImage& image, const QRect& area, QColor colour, int tolerance = 40) {
    return countPixelsNear(image, area, colour, tolerance);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test: it runs before its namesake and fills the table whose columns that test reads with QFETCH,
// once per row, so column names and types must match on both sides. The class has no fields, so
// nothing passes from one test to another through it; a test that needs state to last across runs
// keeps it in its own temporary directory.
class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void helpDocumentsEveryOption();
    void badInputEndsWithAMessage_data();
    void badInputEndsWithAMessage();
    void screenshotShowsTheScene_data();
    void screenshotShowsTheScene();
    void storedValuesSurviveTheNextRun();
    void bothRenderersShowTheSameScene();
    void resizedWindowLetterboxesTheScene_data();
    void resizedWindowLetterboxesTheScene();
    void fallingBoxRestsOnTheGround();
    void gameWithoutConfigurationCanStoreSettings();
    void debugDrawWithoutMirroredAncestors_data();
    void debugDrawWithoutMirroredAncestors();
    void pooledEntitiesAreHidden_data();
    void pooledEntitiesAreHidden();
    void soundMusicAndParticlesOfAScene_data();
    void soundMusicAndParticlesOfAScene();
    void inputScriptsGiveTheirSignals_data();
    void inputScriptsGiveTheirSignals();
    void arrowKeysSteerWhileTheLevelScrolls_data();
    void arrowKeysSteerWhileTheLevelScrolls();
};

void TestLauncher::helpDocumentsEveryOption() {
    const LumoRun run = runLumo({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    // The last two entries are not options but commands of the input scripts, so the help text has
    // to document the script syntax too. The entry doubles as the failure message and thus names
    // what is absent from the help.
    for (const char* option : {"--renderer", "--headless", "--frames", "--dt", "--screenshot", "--size",
                               "--input", "key-repeat KEY", "accel X Y Z"})
        QVERIFY2(run.output.contains(QLatin1String(option)), option);
}

void TestLauncher::badInputEndsWithAMessage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The plain literals fit the QString columns because Qt Test converts a const char* to a
    // QString when it is streamed into a row.
    QTest::newRow("missing main file")
        << QStringList{"run", "--headless", "/nonexistent/main.qml"} << 1 << "does not exist";
    // The same broken game goes through both renderers, so the offending property has to be named
    // in the output whichever one is chosen.
    QTest::newRow("qml error, qml renderer")
        << QStringList{"run", "--headless", "--renderer", "qml", "--frames", "2", game("broken")} << 1
        << "notAProperty";
    QTest::newRow("qml error, cocos renderer")
        << QStringList{"run", "--headless", "--renderer", "cocos", "--frames", "2", game("broken")} << 1
        << "notAProperty";
    // A command line that cannot be understood ends with 2, while a game that cannot be loaded
    // ends with 1. Both rows here name an existing game, so only the option can cause the failure.
    QTest::newRow("unknown option") << QStringList{"run", "--fast", game("title")} << 2 << "unknown option";
    QTest::newRow("bad size") << QStringList{"run", "--size", "big", game("title")} << 2 << "--size";
}

void TestLauncher::badInputEndsWithAMessage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const LumoRun run = runLumo(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.output.contains(message), qPrintable(run.output));
}

void TestLauncher::screenshotShowsTheScene_data() {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("input"); // file in the title game's folder, or empty
    QTest::addColumn<QString>("marker");
    // Three rows for each renderer, six in all. The marker's colour tells which input reached the
    // game: red when untouched, green after the click, blue after the space key. A script that has
    // no effect therefore fails on the colour.
    for (const char* renderer : {"qml", "cocos"}) {
        QTest::addRow("%s", renderer) << renderer << ""
                                      << "#ff0000";
        QTest::addRow("%s, clicked", renderer) << renderer << "click.input"
                                               << "#00ff00";
        QTest::addRow("%s, space key", renderer) << renderer << "key.input"
                                                 << "#0000ff";
    }
}

void TestLauncher::screenshotShowsTheScene() {
    QFETCH(QString, renderer);
    QFETCH(QString, input);
    QFETCH(QString, marker);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("shot.png"));
    // 30 frames of 0.0166667 s are half a second of game time. The fixed step makes the scene's
    // state depend on the frame count and not on the speed of the machine.
    QStringList arguments{"run", "--headless", "--renderer", renderer,       "--frames",
                          "30",  "--dt",       "0.0166667",  "--screenshot", shot};
    // The plain row leaves out --input altogether instead of passing an empty file name.
    if (!input.isEmpty())
        arguments << QStringLiteral("--input") << QStringLiteral(E2E_GAMES_DIR "/title/") + input;
    arguments << game("title");
    const LumoRun run = runLumo(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));

    QImage image(shot);
    // A file that is absent or unreadable gives a null image, so the launcher's own output is
    // shown as the likely explanation.
    QVERIFY2(!image.isNull(), qPrintable(run.output));
    QCOMPARE(image.size(), QSize(320, 240));
    // The temporary directory is deleted when the test returns, so a copy goes to the build tree,
    // and it does so before the pixel checks so that a failed check still leaves a picture to look
    // at. The renderer and the script name keep rows from overwriting each other: "cocos" with
    // "click.input" gives launcher-cocos-click.png.
    const QString saved =
        QStringLiteral(LUMO_BINARY_DIR "/tests/e2e/launcher-%1-%2.png")
            .arg(renderer, input.isEmpty() ? QStringLiteral("plain") : QFileInfo(input).baseName());
    image.save(saved);

    // The scene (160 x 120) is letterboxed into 320 x 240 at scale 2: its background fills the window,
    // the 20 x 20 marker at (10, 10) covers (20, 20)-(60, 60), the text sits in the middle.
    QVERIFY(countPixels(image, QRect(250, 200, 20, 20), QColor("#203040"), 8) == 400);
    // The checked square runs from 24 to 56, four pixels inside the marker on each side, so
    // blended edge pixels cannot spoil the exact count.
    QCOMPARE(countPixels(image, QRect(24, 24, 32, 32), QColor(marker), 8), 32 * 32);
    // Glyph edges are antialiased and differ between fonts, so the text gets a wide tolerance and
    // a minimum instead of an exact count.
    QVERIFY2(countPixels(image, QRect(100, 90, 120, 60), Qt::white, 60) > 200, qPrintable(saved));
}

void TestLauncher::storedValuesSurviveTheNextRun() {
    QTemporaryDir home;
    // The two runs use different renderers on purpose of the check: values written under one must
    // be readable under the other. Neither list sets --frames, so the length of a run is not
    // decided here.
    const QStringList first{"run", "--headless", "--renderer", "qml", "--dt", "0.0166667", game("storage")};
    const QStringList second{"run",  "--headless", "--renderer",   "cocos",
                             "--dt", "0.0166667",  game("storage")};
    // Both runs get the same home directory, and their order matters. It starts out empty, so the
    // first run must report the defaults, with level still undefined; the second can print 42,
    // false and 1 only if the first run's values reached the disk.
    const LumoRun a = runLumo(first, home.path());
    QVERIFY2(a.exitCode == 0, qPrintable(a.output));
    QVERIFY2(a.output.contains(QLatin1String("STORED best=0 sound=true level=undefined")),
             qPrintable(a.output));
    const LumoRun b = runLumo(second, home.path());
    QVERIFY2(b.exitCode == 0, qPrintable(b.output));
    QVERIFY2(b.output.contains(QLatin1String("STORED best=42 sound=false level=1")), qPrintable(b.output));
}

void TestLauncher::bothRenderersShowTheSameScene() {
    QTemporaryDir dir;
    QImage shots[2];
    const char* renderers[2] = {"cocos", "qml"};
    for (int i = 0; i < 2; ++i) {
        const QString shot = dir.filePath(QStringLiteral("%1.png").arg(QLatin1String(renderers[i])));
        const LumoRun run = runLumo({"run", "--headless", "--renderer", renderers[i], "--frames", "10",
                                     "--dt", "0.0166667", "--screenshot", shot, game("title")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // Both pictures are brought to one pixel format so that a different alpha channel in the
        // files does not count as a difference. A screenshot that failed to load stays null
        // through the conversion and is caught by the size check that follows.
        shots[i] = QImage(shot).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shots[i].size(), QSize(320, 240));
        // The Image (20 x 20 at (130, 8), scale 2): magenta border, yellow inside.
        QCOMPARE(countPixels(shots[i], QRect(272, 28, 16, 16), QColor("#ffdc00"), 8), 256);
        // At scale 2 the Image covers (260, 16) to (300, 56), so this strip is its top border, 40
        // x 4 = 160 pixels, of which more than 100 must be magenta.
        QVERIFY(countPixels(shots[i], QRect(260, 16, 40, 4), QColor("#ff00ff"), 8) > 100);
        // The Flickable (40 x 20 at (8, 88), scrolled by 20): only the middle band, clipped to its box.
        QCOMPARE(countPixels(shots[i], QRect(18, 178, 76, 36), QColor("#00ffff"), 8), 76 * 36);
        // The Flickable's box covers y 176 to 216 in the window. This strip lies above it and the
        // next one below it, so the bands scrolled out of view would show up here if clipping
        // failed. Where the expected count is 0, the larger tolerance makes the check stricter,
        // since more shades count as a leak.
        QCOMPARE(countPixels(shots[i], QRect(0, 130, 320, 40), QColor("#ff00ff"), 60), 0);
        QCOMPARE(countPixels(shots[i], QRect(0, 218, 320, 22), QColor("#ffff00"), 60), 0);
    }
    // Everything else agrees too, but for antialiased text edges.
    const int different = countDifferingPixels(shots[0], shots[1], QRect(0, 0, 320, 240), 40);
    // The limit is one percent of the window, 768 pixels.
    QVERIFY2(different < 320 * 240 / 100, qPrintable(QString::number(different)));
}

void TestLauncher::resizedWindowLetterboxesTheScene_data() {
    QTest::addColumn<QString>("renderer");
    QTest::newRow("qml") << "qml";
    QTest::newRow("cocos") << "cocos";
}

void TestLauncher::resizedWindowLetterboxesTheScene() {
    QFETCH(QString, renderer);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("resized.png"));
    const LumoRun run = runLumo({"run", "--headless", "--renderer", renderer, "--frames", "10", "--dt",
                                 "0.0166667", "--size", "640x360", "--screenshot", shot, game("title")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QImage image(shot);
    QCOMPARE(image.size(), QSize(640, 360));
    image.save(QStringLiteral(LUMO_BINARY_DIR "/tests/e2e/launcher-resized-%1.png").arg(renderer));
    // 160 x 120 into 640 x 360: scale 3, the scene spans x 80..560; the marker covers (110, 30)-(170, 90).
    QCOMPARE(countPixels(image, QRect(400, 280, 40, 40), QColor("#203040"), 8), 1600);
    // 640 / 160 is 4 but 360 / 120 is only 3, and the smaller factor wins. The scene is then 480
    // wide, which leaves (640 - 480) / 2 = 80 pixels at each side. This area ends at x 550, close
    // to the scene's right edge at 560.
    QCOMPARE(countPixels(image, QRect(520, 300, 30, 40), QColor("#203040"), 8), 1200);
    // This strip lies wholly within the left bar. Background colour in it would mean that the
    // scene was stretched or moved instead of centred.
    QCOMPARE(countPixels(image, QRect(0, 0, 70, 360), QColor("#203040"), 8), 0);
    QCOMPARE(countPixels(image, QRect(115, 35, 50, 50), QColor("#ff0000"), 8), 2500);
}

void TestLauncher::fallingBoxRestsOnTheGround() {
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("physics.png"));
    // 120 frames are two seconds of game time, which has to be enough for the box to land and come
    // to rest.
    const LumoRun run = runLumo({"run", "--headless", "--renderer", "cocos", "--frames", "120", "--dt",
                                 "0.0166667", "--screenshot", shot, game("physics")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QImage image(shot);
    QVERIFY2(!image.isNull(), qPrintable(run.output));
    image.save(QStringLiteral(LUMO_BINARY_DIR "/tests/e2e/launcher-physics.png"));
    // The 20 x 20 box started at y 40 and lies on the ground whose top is at y 200.
    QCOMPARE(countPixels(image, QRect(152, 182, 16, 16), QColor("#ff0000"), 8), 16 * 16);
    // The area spans y 20 to 170 and includes the starting height, so a box that never fell, or
    // one still in the air, is found here.
    QCOMPARE(countPixels(image, QRect(140, 20, 40, 150), QColor("#ff0000"), 8), 0);
    QCOMPARE(countPixels(image, QRect(0, 205, 320, 30), QColor("#0000ff"), 8), 320 * 30);
}

void TestLauncher::gameWithoutConfigurationCanStoreSettings() {
    // No config.json: the platform settings store is named after the launcher and the game's folder,
    // so the language choice is saved.
    QTemporaryDir home;
    // The folder name matters: "unconfigured" comes back below as the name of the settings file.
    const QString main = home.filePath(QStringLiteral("unconfigured/main.qml"));
    QVERIFY(writeFile(main, "import QtQuick 2.15\nimport Lumo 1.0\nGameWindow { width: 40; height: 30\n"
                            "  Component.onCompleted: translation.selectLanguage(\"de\") }\n"));
    const LumoRun run = runLumo({"run", "--headless", "--frames", "2", main}, home.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(!run.output.contains(QLatin1String("could not be saved")), qPrintable(run.output));
    // The file is opened only after the launcher has ended. Reading a file that does not exist
    // gives empty settings, not an error, so the check for the key also covers the case where
    // nothing was written. Only the key's presence is tested, not its value.
    QSettings stored(home.filePath(QStringLiteral("config/lumo/unconfigured.conf")), QSettings::IniFormat);
    QVERIFY(stored.contains(QStringLiteral("currentLanguage"))); // "de" has no catalogue: the fallback
}

void TestLauncher::debugDrawWithoutMirroredAncestors_data() {
    QTest::addColumn<QString>("renderer");
    QTest::newRow("qml") << "qml";
    QTest::newRow("cocos") << "cocos";
}

void TestLauncher::debugDrawWithoutMirroredAncestors() {
    QFETCH(QString, renderer);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("debugdraw.png"));
    const LumoRun run = runLumo({"run", "--headless", "--renderer", renderer, "--frames", "5", "--dt",
                                 "0.0166667", "--screenshot", shot, game("debugdraw")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QImage image(shot);
    QVERIFY2(!image.isNull(), qPrintable(run.output));
    image.save(QStringLiteral(LUMO_BINARY_DIR "/tests/e2e/launcher-debugdraw-%1.png").arg(renderer));
    // The static box from (50, 50) to (150, 150) is filled green; outside it, the grey background.
    auto greenish = [](QColor c) { return c.green() - c.red() > 60 && c.green() - c.blue() > 60; };
    // The points sit ten pixels inside two opposite corners and at the centre, so a box that is
    // shifted, mirrored or wrongly scaled misses at least one of them or covers one of the outside
    // points. The lambda compares channels instead of an exact colour, so the fill may blend with
    // what is behind it: (80, 180, 80) passes with differences of 100, while a grey has
    // differences of 0.
    for (const QPoint& inside : {QPoint(60, 60), QPoint(100, 100), QPoint(140, 140)})
        QVERIFY2(greenish(image.pixelColor(inside)), qPrintable(image.pixelColor(inside).name()));
    for (const QPoint& outside : {QPoint(20, 20), QPoint(180, 100), QPoint(100, 180)})
        QVERIFY2(!greenish(image.pixelColor(outside)), qPrintable(image.pixelColor(outside).name()));
}

void TestLauncher::pooledEntitiesAreHidden_data() {
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("middleShown");
    QTest::addColumn<bool>("topShown");
    // The game creates three squares at 0.0 s, pools the middle one at 0.1 s, reuses it at the top at 0.2 s.
    QTest::newRow("created") << 4 << true << false;
    // The frame counts fall between the game's events, not on them: 4 frames are about 0.07 s, 9
    // are 0.15 s and 20 are 0.33 s. One frame more or less in the launcher's timing does not
    // change the expected picture.
    QTest::newRow("middle pooled") << 9 << false << false;
    QTest::newRow("pooled one reused at the top") << 20 << false << true;
}

void TestLauncher::pooledEntitiesAreHidden() {
    QFETCH(int, frames);
    QFETCH(bool, middleShown);
    QFETCH(bool, topShown);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("pool.png"));
    const LumoRun run =
        runLumo({"run", "--headless", "--renderer", "cocos", "--frames", QString::number(frames), "--dt",
                 "0.0166667", "--screenshot", shot, game("pooling")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QImage image(shot);
    QVERIFY2(!image.isNull(), qPrintable(run.output));
    image.save(QStringLiteral(LUMO_BINARY_DIR "/tests/e2e/launcher-pooling-%1.png").arg(frames));
    const QColor square("#ffcc00");
    // The left and right squares are never pooled, so they must be complete in every row. This
    // also proves that the scene was drawn at all when the middle or top area is expected to be
    // empty.
    QCOMPARE(countPixels(image, QRect(25, 45, 30, 30), square, 8), 900);
    QCOMPARE(countPixels(image, QRect(265, 45, 30, 30), square, 8), 900);
    QCOMPARE(countPixels(image, QRect(145, 45, 30, 30), square, 8), middleShown ? 900 : 0);
    QCOMPARE(countPixels(image, QRect(145, 5, 30, 30), square, 8), topShown ? 900 : 0);
}

// A scene with a Sound, a BackgroundMusic and a Particle, run headless through the cocos renderer with
// SDL's disk audio driver: the music (330 Hz, 0.5 s, looping) and the coin (1000 Hz) reach the
// recorded stream, mixed together from the coin on, and the fountain is in the screenshot; the same
// under the QML renderer.
void TestLauncher::soundMusicAndParticlesOfAScene_data() {
    QTest::addColumn<QString>("renderer");
    QTest::newRow("cocos") << QStringLiteral("cocos");
    QTest::newRow("qml") << QStringLiteral("qml");
}

void TestLauncher::soundMusicAndParticlesOfAScene() {
    QFETCH(QString, renderer);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("audio"));
    // The folder has to exist first, because QFile::copy does not create directories.
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"main.qml", "config.json"})
        QVERIFY(QFile::copy(QStringLiteral(E2E_GAMES_DIR "/audio/") + QLatin1String(name),
                            folder + QLatin1Char('/') + QLatin1String(name)));
    // The tones are generated next to the copied main.qml, so their length and pitch are known to
    // the test. The arguments after the path are seconds and hertz.
    QVERIFY(TestSoundFiles::writeSineWav(folder + QStringLiteral("/coin.wav"), 0.3, 1000.0));
    QVERIFY(TestSoundFiles::writeSineWav(folder + QStringLiteral("/music.wav"), 0.5, 330.0));
    const QString raw = home.filePath(QStringLiteral("out.raw"));
    const QString shot = home.filePath(QStringLiteral("audio.png"));
    // SDL takes its audio driver from the environment. The disk driver writes the mixed output to
    // the named file, so the test needs no sound device and can read exactly what would have been
    // played.
    QProcessEnvironment audio;
    audio.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    audio.insert(QStringLiteral("SDL_DISKAUDIOFILE"), raw);
    // 2 ms per 1024-frame buffer: the recorded stream runs about ten times faster than real time, so
    // that even a quick run records well beyond the coin.
    audio.insert(QStringLiteral("SDL_DISKAUDIODELAY"), QStringLiteral("2"));
    const LumoRun run = runLumo({"run", "--headless", "--renderer", renderer, "--frames", "60", "--dt",
                                 "0.0166667", "--screenshot", shot, folder + QStringLiteral("/main.qml")},
                                home.path(), audio);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));

    QFile stream(raw);
    QVERIFY2(stream.open(QIODevice::ReadOnly), qPrintable(run.output));
    const QByteArray bytes = stream.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    // This counts single samples, not stereo frames, so a frame takes up two of them.
    const int count = int(bytes.size() / 2); // 16-bit stereo at 44100 Hz
    int loudFrames = 0, peak = 0, musicOnly = 0;
    // The step of two reads just the first channel, and the condition drops an incomplete pair at
    // the end of the recording.
    for (int i = 0; i + 1 < count; i += 2) {
        const int v = std::abs(int(samples[i]));
        peak = std::max(peak, v);
        if (v > 1000)
            ++loudFrames;
        if (v > 12000 && v < 17500)
            ++musicOnly;
    }
    // 44100 / 20 is 2205 frames, so at least 50 ms of the recording must be clearly louder than
    // silence.
    QVERIFY2(loudFrames > 44100 / 20, qPrintable(QString::number(loudFrames)));
    QVERIFY(musicOnly > 0); // one tone at amplitude 0.5 alone
    // A single tone at amplitude 0.5 peaks near 16384, half of the 16-bit range. A peak above
    // 24000 therefore needs two tones that overlap.
    QVERIFY2(peak > 24000,
             qPrintable(QString::number(peak))); // both tones at once: the coin played over the music

    const QImage image(shot);
    QVERIFY2(!image.isNull(), qPrintable(run.output));
    image.save(QStringLiteral(LUMO_BINARY_DIR "/tests/e2e/launcher-audio-%1.png").arg(renderer));
    // Particles blend and overlap, so the tolerance is wide and the check asks only for enough
    // orange, more than 200 of the area's 15000 pixels, not for positions.
    const int fountain = countPixels(image, QRect(100, 40, 120, 125), QColor(255, 120, 0), 80);
    QVERIFY2(fountain > 200, qPrintable(QString::number(fountain)));
}

// The expected lines hold some rules that are easy to miss. In the drag, the move to x 55 passes
// the start distance but gives no line; positions begin with the next move, at 70. The pinch
// starts with the fingers at 40 and 100, centre 70 and distance 60; moving one to 120 makes the
// distance 80, hence 80 / 60 = 1.33. The joystick's y grows upwards: 30 pixels above its centre
// gives 0.60, and letting go returns it to 0. The accelerometer step from 0.5 to 0.505 is too
// small to be reported.
void TestLauncher::inputScriptsGiveTheirSignals_data() {
    // Each script and the game's INPUT lines it gives.
    // The touch area covers (0, 0)-(160, 160), the joystick's centre is at (250, 70), the button at
    // (200, 180); the start-drag distance is 10 pixels.
    const ScriptCase cases[] = {
        {"drag",
         "2 touch-down 1 40 80\n3 touch-move 1 55 80\n4 touch-move 1 70 80\n5 touch-move 1 85 80\n6 touch-up "
         "1 85 80",
         "area pressed 40,80|area position 70,80|area position 85,80|area released|area swipeRight"},
        {"pinch",
         "2 touch-down 1 40 80\n3 touch-down 2 80 80\n4 touch-move 2 100 80\n5 touch-move 2 120 80\n"
         "6 touch-up 2 120 80\n7 touch-up 1 40 80",
         "area pressed 40,80|area pinchStarted 70,80|area pinchUpdated 1.33|area position 80,80|"
         "area position 80,80|area pinchFinished"},
        {"a swipe in each direction",
         "2 touch-down 1 80 80\n3 touch-up 1 80 50\n5 touch-down 1 80 80\n6 touch-up 1 80 110\n"
         "8 touch-down 1 80 80\n9 touch-up 1 50 80\n11 touch-down 1 80 80\n12 touch-up 1 110 80",
         "area pressed 80,80|area released|area clicked|area swipeUp|area pressed 80,80|area released|"
         "area clicked|area swipeDown|area pressed 80,80|area released|area clicked|area swipeLeft|"
         "area pressed 80,80|area released|area clicked|area swipeRight"},
        {"held key presses once",
         "2 key-down Left\n3 key-repeat Left\n4 key-repeat Left\n5 key-repeat Left\n6 key-up Left",
         "controller xAxis -1|controller pressed left|controller xAxis 0|controller released left"},
        {"joystick drag",
         "2 mouse-down 250 70\n3 mouse-move 265 70\n4 mouse-move 280 70\n5 mouse-move 250 40\n6 mouse-up 250 "
         "40",
         "joystick x 0.60|joystick x 0.00|joystick y 0.60|joystick y 0.00"},
        {"button press", "2 click 215 190", "button clicked"},
        {"accelerometer past its threshold only", "2 accel 0.5 0 -1\n3 accel 0.505 0 -1\n4 accel 0 0 -1",
         "accel 0.5,0,-1|accel 0,0,-1"},
        {"touch from outside into the area: nothing",
         "2 touch-down 1 300 150\n3 touch-move 1 80 80\n4 touch-move 1 70 70\n5 touch-up 1 70 70", ""},
    };
    // The test fetches renderer, script and log, and no column is added in this function, so
    // addScriptRows has to supply all three.
    addScriptRows(cases);
}

void TestLauncher::inputScriptsGiveTheirSignals() {
    QFETCH(QString, renderer);
    QFETCH(QString, script);
    QFETCH(QString, log);
    const LumoRun run = runScripted(renderer, 20, script, game("input"));
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The lines are joined in the order they were printed and compared as a whole, so an extra,
    // absent or reordered signal fails the row. An empty log demands that the game printed no
    // signal.
    QCOMPARE(linesAfter(run.output, QStringLiteral("INPUT ")).join(QLatin1Char('|')), log);
}

void TestLauncher::arrowKeysSteerWhileTheLevelScrolls_data() {
    QTest::addColumn<QString>("renderer");
    QTest::newRow("cocos") << "cocos";
    QTest::newRow("qml") << "qml";
}

void TestLauncher::arrowKeysSteerWhileTheLevelScrolls() {
    QFETCH(QString, renderer);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("steer.png"));
    const LumoRun run = runLumo({"run", "--headless", "--renderer", renderer, "--input",
                                 QStringLiteral(E2E_GAMES_DIR "/steer/keys.txt"), "--frames", "120", "--dt",
                                 "0.0166667", "--screenshot", shot, game("steer")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The key is held for 60 frames, yet it must count as one press.
    QCOMPARE(run.output.count(QLatin1String("STEER pressed right")), 1);
    const QImage image(shot);
    QVERIFY2(!image.isNull(), qPrintable(run.output));
    image.save(QStringLiteral(LUMO_BINARY_DIR "/tests/e2e/launcher-steer-%1.png").arg(renderer));
    // One step per frame: Right held for the steps of frames 10 to 69 moves the square by 60 pixels at
    // one pixel per step, from x 150 to 210.
    QCOMPARE(countPixels(image, QRect(212, 102, 16, 16), QColor("#ff0000"), 8), 16 * 16);
    // The area covers the square's starting place and most of its way, so it must be free of red
    // once the square has moved on.
    QCOMPARE(countPixels(image, QRect(150, 100, 55, 20), QColor("#ff0000"), 8), 0);
    // The level after 120 steps of 1/60 s from velocity -20 with acceleration -70/30 (not yet at -90):
    // y = 120 t v0 + a t^2 * 120 * 121 / 2.
    const double t = 1.0 / 60, a = -70.0 / 30;
    // The factor 120 * 121 / 2 is the sum 1 + 2 + ... + 120: each step changes the velocity before
    // it moves the level, so step n adds n times a * t * t. With these numbers y is -40 - 4.71,
    // about -44.71.
    const double y = 120 * t * -20 + a * t * t * 120 * 121 / 2;
    // The band is 20 high and now spans y 155.29 to 175.29. Rounding inwards gives the rows it
    // covers completely, 156 to 174, which are 19 rows or 6080 pixels.
    const int top = int(std::ceil(200 + y)), bottom = int(std::floor(220 + y)) - 1;
    QCOMPARE(countPixels(image, QRect(0, top, 320, bottom - top + 1), QColor("#00ff00"), 8),
             320 * (bottom - top + 1));
    // Row 175 is covered only in part, so its colour is uncertain and it is left out; the check
    // covers rows 176 to 237. The next check stops at row 153 for the same reason, as row 155 is
    // partly covered too.
    QCOMPARE(countPixels(image, QRect(0, bottom + 2, 320, 238 - bottom - 2), QColor("#00ff00"), 8), 0);
    QCOMPARE(countPixels(image, QRect(0, 0, 320, top - 2), QColor("#00ff00"), 8), 0);
}

// The guiless main creates a QCoreApplication, so the test program itself needs no display; QImage
// works without one. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
