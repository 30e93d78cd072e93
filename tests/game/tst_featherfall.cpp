// End-to-end: FeatherFall played through the launcher, headless, by a scripted player with a fixed
// frame step and a fixed random seed. Screens are checked by their pixels and by the game's own log of
// its state (screens, scores, grains, deaths, best score, achievements, the chicken's pose).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "LumoRun.h"

namespace {

// Window pixels of the 640 x 960 window: the scene (320 x 480) is drawn at twice its size.
//
// The seed-13 level has a pair of roosts with a grain each below and left of the first roost. The
// script steers as a player would without watching closely, so that what it shows does not hang on
// the exact path of the chicken: the first game steps left off the first roost onto that pair, picks
// up a grain and rides the pair into the top region (lost at the top, standing on a roost that the end
// of the game pools). The second game does nothing: the chicken rides the first roost into the top
// (5 points). The third holds Right until the chicken has walked off the screen's right side and
// fallen out at the bottom. The fourth is left with the back key; then the credits and the
// leaderboard are visited.
const char* const kPlaythrough = R"(# main menu, then the first game
60 key-down Return
61 key-up Return
100 key-down Left
118 key-up Left
# lost at the top near frame 630; back to the menu, the second game
800 key-down Return
801 key-up Return
860 key-down Return
861 key-up Return
# lost at the top near frame 1290; the third game
1400 key-down Return
1401 key-up Return
1460 key-down Return
1461 key-up Return
1500 key-down Right
1900 key-up Right
# lost at the bottom; Continue on the game-over screen
1950 click 320 840
# a fourth game, left with the back key
2010 key-down Return
2011 key-up Return
2040 key-down Backspace
2041 key-up Backspace
# the credits, and back
2100 click 320 620
2160 key-down Backspace
2161 key-up Backspace
# the leaderboard, and back
2220 click 320 497
2280 key-down Backspace
2281 key-up Backspace
)";
const int kPlaythroughFrames = 2340;
// Frames at which the screens are shown.
const int kPlaying = 300;
const int kFirstGameOver = 780;
const int kSecondGameOver = 1380;

// From the main menu to the credits and back, then to the leaderboard.
const char* const kMenuTour = R"(30 click 320 620
90 key-down Backspace
91 key-up Backspace
150 click 320 497
)";
const int kCredits = 80;
const int kLeaderboard = 200;
const int kSeed = 13;

// The game's own configuration with log output on (stage "test"), the given random seed and the given
// game-network address.
QByteArray testConfiguration(int seed, const QString& gameNetworkUrl) {
    QFile original(QStringLiteral(FEATHERFALL_QML_DIR "/config.json"));
    original.open(QIODevice::ReadOnly);
    QJsonObject config = QJsonDocument::fromJson(original.readAll()).object();
    config.insert(QStringLiteral("stage"), QStringLiteral("test"));
    config.insert(QStringLiteral("randomSeed"), seed);
    QJsonObject network = config.value(QStringLiteral("gameNetwork")).toObject();
    network.insert(QStringLiteral("hostingUrl"), gameNetworkUrl);
    config.insert(QStringLiteral("gameNetwork"), network);
    return QJsonDocument(config).toJson();
}

const QString kNobodyListens = QStringLiteral("http://127.0.0.1:9/api/");

// A folder that plays the real game: links to every file of game/qml and the test configuration, with
// a game-network address on this machine where nothing listens unless another is given.
class GameFolder {
public:
    explicit GameFolder(int seed, const QString& gameNetworkUrl = kNobodyListens) {
        const QDir source(QStringLiteral(FEATHERFALL_QML_DIR));
        for (const QString& name : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (name != QLatin1String("config.json"))
                QFile::link(source.filePath(name), m_dir.filePath(name));
        }
        QFile written(m_dir.filePath(QStringLiteral("config.json")));
        written.open(QIODevice::WriteOnly);
        written.write(testConfiguration(seed, gameNetworkUrl));
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The game's executable as it is installed: a copy of it with its pictures, sounds, font and plugins
// beside it, and the test configuration in the place that the one built into it gives way to.
class GameExecutable {
public:
    explicit GameExecutable(int seed, const QString& gameNetworkUrl = kNobodyListens) {
        const QDir built = QFileInfo(QStringLiteral(FEATHERFALL_EXECUTABLE)).dir();
        QFile::copy(QStringLiteral(FEATHERFALL_EXECUTABLE), m_dir.filePath(QStringLiteral("FeatherFall")));
        QDir(m_dir.path()).mkdir(QStringLiteral("qml"));
        for (const char* folder : {"qml/img", "qml/snd", "qml/fonts", "plugins"})
            QFile::link(built.filePath(QLatin1String(folder)), m_dir.filePath(QLatin1String(folder)));
        QFile written(m_dir.filePath(QStringLiteral("qml/config.json")));
        written.open(QIODevice::WriteOnly);
        written.write(testConfiguration(seed, gameNetworkUrl));
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

struct Run {
    int exitCode = -1;
    QString output;
    QStringList game; // the game's own log lines, "FeatherFall: " removed
    QImage frame;     // the window after the last frame
};

// Runs the process to its end and collects its log, the game's own lines and the last frame.
Run collect(QProcess& process, const QString& screenshot) {
    Run run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        run.output = QStringLiteral("timed out");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.output = QString::fromUtf8(process.readAll());
    static const QRegularExpression line(QStringLiteral("FeatherFall: (.*)$"));
    for (const QString& text : run.output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            run.game << m.captured(1);
    }
    run.frame = QImage(screenshot);
    return run;
}

// Writes the input script into the folder and returns its path.
QString writeScript(const QString& path, const QString& script) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(script.toUtf8());
    return path;
}

// An environment with a home of its own (or the given one, to keep stored data between runs).
QProcessEnvironment environmentWithHome(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return env;
}

// Plays `frames` frames of the scripted input through the launcher, headless, with a fixed step.
Run play(const GameFolder& game, const QString& home, const QString& script, int frames,
         const QStringList& extra = QStringList()) {
    const QString input = writeScript(game.path(QStringLiteral("input.txt")), script);
    const QString screenshot = game.path(QStringLiteral("frame.png"));
    QFile::remove(screenshot);

    QProcess process;
    process.setProcessEnvironment(environmentWithHome(home));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{
        "run",  "--headless", "--renderer", "cocos", "--frames",     QString::number(frames),
        "--dt", "0.0166667",  "--input",    input,   "--screenshot", screenshot};
    arguments << extra << game.path(QStringLiteral("FeatherFallMain.qml"));
    process.start(QStringLiteral(LUMO_EXECUTABLE), arguments);
    return collect(process, screenshot);
}

// Plays `frames` frames of the scripted input through the game's own executable, in a window of a
// virtual X display, with a fixed step.
Run playInAWindow(const GameExecutable& game, const QString& home, const QString& script, int frames,
                  const QList<QPair<QString, QString>>& variables = {}) {
    const QString screenshot = game.path(QStringLiteral("frame.png"));
    QFile::remove(screenshot);
    QProcessEnvironment env = environmentWithHome(home);
    for (const char* headless : {"SDL_VIDEODRIVER", "QT_QPA_PLATFORM", "QT_QUICK_BACKEND"})
        env.remove(QLatin1String(headless));
    env.insert(QStringLiteral("LUMO_FRAMES"), QString::number(frames));
    env.insert(QStringLiteral("LUMO_FIXED_DT"), QStringLiteral("0.0166667"));
    env.insert(QStringLiteral("LUMO_INPUT"), writeScript(game.path(QStringLiteral("input.txt")), script));
    env.insert(QStringLiteral("LUMO_SCREENSHOT"), screenshot);
    // A player closes the game's message boxes (a new best score, in a build that is not for
    // publishing) at once.
    env.insert(QStringLiteral("LUMO_DIALOG_ANSWERS"), QStringLiteral("[]"));
    for (const auto& variable : variables)
        env.insert(variable.first, variable.second);

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xvfb-run"),
                  {"-a", "-s", "-screen 0 1280x1024x24", game.path("FeatherFall")});
    return collect(process, screenshot);
}

QStringList linesStartingWith(const QStringList& lines, const QString& prefix) {
    QStringList result;
    for (const QString& l : lines) {
        if (l.startsWith(prefix))
            result << l;
    }
    return result;
}

struct GameOver {
    int score = -1;
    int grains = -1;
    int deaths = -1;
};

// The game's "game over, score S, grains G, deaths D" lines, in order.
QList<GameOver> gameOvers(const QStringList& lines) {
    static const QRegularExpression pattern(
        QStringLiteral("^game over, score (\\d+), grains (\\d+), deaths (\\d+)$"));
    QList<GameOver> result;
    for (const QString& l : lines) {
        const QRegularExpressionMatch m = pattern.match(l);
        if (m.hasMatch())
            result.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()});
    }
    return result;
}

// The loudest sample (of either channel) of what SDL's "disk" audio driver wrote: signed 16-bit
// frames of the mixed output stream; -1 when nothing was written.
int loudestSample(const QString& rawAudio) {
    QFile file(rawAudio);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 2)
        return -1;
    int loudest = 0;
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size() / 2; ++i)
        loudest = qMax(loudest, qAbs(int(samples[i])));
    return loudest;
}

// The bounding boxes of the areas of the given colours (4-connected, within tolerance) inside area.
QList<QRect> colouredAreas(const QImage& image, const QRect& area, const QList<QColor>& colours,
                           int tolerance) {
    const QRect clipped = area.intersected(image.rect());
    auto matches = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        for (const QColor& colour : colours) {
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance &&
                qAbs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
        return false;
    };
    QVector<bool> seen(clipped.width() * clipped.height(), false);
    QList<QRect> result;
    for (int y0 = clipped.top(); y0 <= clipped.bottom(); ++y0) {
        for (int x0 = clipped.left(); x0 <= clipped.right(); ++x0) {
            const int index = (y0 - clipped.top()) * clipped.width() + (x0 - clipped.left());
            if (seen[index] || !matches(x0, y0))
                continue;
            QRect box(x0, y0, 1, 1);
            QList<QPoint> open{QPoint(x0, y0)};
            seen[index] = true;
            while (!open.isEmpty()) {
                const QPoint p = open.takeLast();
                box = box.united(QRect(p, QSize(1, 1)));
                for (const QPoint next :
                     {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (!clipped.contains(next))
                        continue;
                    const int i = (next.y() - clipped.top()) * clipped.width() + (next.x() - clipped.left());
                    if (!seen[i] && matches(next.x(), next.y())) {
                        seen[i] = true;
                        open.append(next);
                    }
                }
            }
            result.append(box);
        }
    }
    return result;
}

const QColor kMenuYellow(0xf1, 0xed, 0x00);
const QColor kButtonFace(0x47, 0x26, 0x0f);
const QColor kRoost(0xd9, 0x9a, 0x4e);
const QColor kChicken(0xff, 0xfd, 0xf6);
const QColor kHighscoreBanner(0xf6, 0xe7, 0xb8);
const QColor kEngineBlue(0x2d, 0x6c, 0xdf);
const QColor kNetworkTab(0xf0, 0xa8, 0x30);    // the chosen tab of the game network's view
const QColor kNetworkButton(0x3c, 0x4a, 0x5c); // its other tabs and its back button

// Starts the local game-network service for the game on a free port, keeping its data in the given
// file; returns its address, or an empty text when it did not start.
QString startService(QProcess& service, const QString& database) {
    service.setProgram(QStringLiteral(LUMO_SERVICE_EXECUTABLE));
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.setArguments({"--game", "2:Qr4tLmN8pXs2VbH6jKd9TfAe", "--database", database, "--port", "0"});
    service.start();
    if (!service.waitForStarted() || !service.waitForReadyRead(10000))
        return QString();
    const QString banner = QString::fromUtf8(service.readLine());
    const QRegularExpressionMatch port = QRegularExpression(QStringLiteral(":(\\d+)/api/")).match(banner);
    return port.hasMatch() ? QStringLiteral("http://127.0.0.1:%1/api/").arg(port.captured(1)) : QString();
}

// The best score the service keeps for the game, and the number of players it came from.
QPair<int, int> bestScoreAtTheService(const QString& database) {
    QPair<int, int> result(-1, -1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scores"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery scores(QStringLiteral("SELECT MAX(value), COUNT(DISTINCT user_id) FROM scores"), db);
            if (scores.next())
                result = {scores.value(0).toInt(), scores.value(1).toInt()};
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("scores"));
    return result;
}

} // namespace

class TestFeatherFall : public QObject {
    Q_OBJECT
private slots:
    void playthroughFromMenuToGameOverAndBack();
    void screensLookRight_data();
    void screensLookRight();
    void sameScriptAndSeedGiveTheSameGame();
    void bestScoreSurvivesARestart();
    void tenthLostGameUnlocksEmptyHenhouse();
    void achievementsAndBestScoreReachTheService();
    void everyWindowSizeShowsTheRightPictures_data();
    void everyWindowSizeShowsTheRightPictures();
    void theGameExecutablePlaysInAWindow();
    void leaderboardShowsEveryTabWhole();
    void backKeyOnTheFirstScreenAsksToQuit_data();
    void backKeyOnTheFirstScreenAsksToQuit();
};

void TestFeatherFall::playthroughFromMenuToGameOverAndBack() {
    GameFolder game(kSeed);
    QTemporaryDir home;
    const Run run = play(game, home.path(), QLatin1String(kPlaythrough), kPlaythroughFrames);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));

    QCOMPARE(linesStartingWith(run.game, QStringLiteral("screen ")),
             QStringList({"screen main", "screen game", "screen gameOver", "screen main", "screen game",
                          "screen gameOver", "screen main", "screen game", "screen gameOver", "screen main",
                          "screen game", "screen main", "screen credits", "screen main", "screen gameNetwork",
                          "screen main"}));
    QCOMPARE(linesStartingWith(run.game, QStringLiteral("the chicken touched")),
             QStringList({"the chicken touched the topRegion", "the chicken touched the topRegion",
                          "the chicken touched the bottomRegion"}));
    const QList<GameOver> overs = gameOvers(run.game);
    QCOMPARE(overs.size(), 3);
    // A grain is worth 300, and the distance score grows in steps of 5.
    QVERIFY2(overs[0].grains >= 1, qPrintable(run.game.join('\n')));
    QVERIFY2(overs[0].score - 300 * overs[0].grains >= 5 && (overs[0].score - 300 * overs[0].grains) % 5 == 0,
             qPrintable(QString::number(overs[0].score)));
    QCOMPARE(overs[1].score, 5);
    QCOMPARE(overs[1].grains, 0);
    for (int i = 0; i < overs.size(); ++i)
        QCOMPARE(overs[i].deaths, i + 1);
    // Nothing stored at the start: each score above every earlier one becomes the best score, stored
    // and reported; a lower one does not.
    QStringList records;
    int best = 0;
    for (const GameOver& over : overs) {
        if (over.score > best)
            records << QStringLiteral("best score %1").arg(best = over.score);
    }
    QCOMPARE(linesStartingWith(run.game, QStringLiteral("best score")), records);
    QVERIFY(linesStartingWith(run.game, QStringLiteral("achievement")).isEmpty());

    // Leaving a game reports it; the one left with the back key carries the previous game's score.
    const QStringList finished = run.output.split(QLatin1Char('\n')).filter(QStringLiteral("Game.Finished"));
    QCOMPARE(finished.size(), 4);
    QVERIFY2(finished[0].contains(QStringLiteral("{\"score\":%1,\"collectedCorns\":%2,\"scoreForCorns\":%3}")
                                      .arg(overs[0].score)
                                      .arg(overs[0].grains)
                                      .arg(300 * overs[0].grains)),
             qPrintable(finished[0]));
    QVERIFY2(finished[3].contains(QStringLiteral("{\"score\":%1,").arg(overs[2].score)),
             qPrintable(finished[3]));

    // The first game is lost standing on a roost that the end of the game pools; the chicken must not
    // be left standing, so every later game starts with it falling, drawn falling.
    int start = run.game.indexOf(QStringLiteral("game started"));
    const int firstTouch = run.game.indexOf(QStringLiteral("the chicken touched the topRegion"));
    QVERIFY(
        linesStartingWith(run.game.mid(start, firstTouch - start), QStringLiteral("the chicken is")).last() !=
        QStringLiteral("the chicken is flying"));
    for (int game = 2; game <= 4; ++game) {
        start = run.game.indexOf(QStringLiteral("game started"), start + 1);
        QVERIFY(start > 0);
        QCOMPARE(linesStartingWith(run.game.mid(0, start), QStringLiteral("the chicken is")).last(),
                 QStringLiteral("the chicken is flying"));
    }
}

void TestFeatherFall::screensLookRight_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    const int any = 1 << 30;
    QTest::newRow("main menu: title")
        << QString(kPlaythrough) << 50 << QRect(0, 0, 640, 130) << kMenuYellow << 40 << 800 << any;
    QTest::newRow("main menu: Play button")
        << QString(kPlaythrough) << 50 << QRect(170, 230, 300, 100) << kButtonFace << 25 << 8000 << any;
    QTest::newRow("playing: roosts") << QString(kPlaythrough) << kPlaying << QRect(0, 0, 640, 960) << kRoost
                                     << 30 << 500 << any;
    QTest::newRow("playing: the chicken")
        << QString(kPlaythrough) << kPlaying << QRect(0, 80, 640, 880) << kChicken << 10 << 100 << any;
    QTest::newRow("game over: title") << QString(kPlaythrough) << kFirstGameOver << QRect(0, 60, 640, 120)
                                      << kMenuYellow << 40 << 500 << any;
    QTest::newRow("game over: new best score")
        << QString(kPlaythrough) << kFirstGameOver << QRect(0, 600, 640, 140) << kHighscoreBanner << 12 << 300
        << any;
    QTest::newRow("game over: no new best score")
        << QString(kPlaythrough) << kSecondGameOver << QRect(0, 600, 640, 140) << kHighscoreBanner << 12 << 0
        << 0;
    QTest::newRow("credits: engine logo")
        << QString(kMenuTour) << kCredits << QRect(0, 400, 640, 400) << kEngineBlue << 40 << 200 << any;
    QTest::newRow("leaderboard: the game network's view")
        << QString(kMenuTour) << kLeaderboard << QRect(0, 0, 640, 100) << kNetworkTab << 12 << 2000 << any;
}

void TestFeatherFall::screensLookRight() {
    QFETCH(QString, script);
    QFETCH(int, frames);
    QFETCH(QRect, area);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    // The same script and seed give the same frames, so rows that look at one frame share its run.
    static QMap<QString, QImage> shown;
    const QString key = script + QString::number(frames);
    if (!shown.contains(key)) {
        GameFolder game(kSeed);
        QTemporaryDir home;
        const Run run = play(game, home.path(), script, frames);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        shown.insert(key, run.frame);
    }
    const QImage frame = shown.value(key);
    QCOMPARE(frame.size(), QSize(640, 960));
    const int n = countPixelsNear(frame, area, colour, tolerance);
    QVERIFY2(n >= minimum && n <= maximum, qPrintable(QStringLiteral("%1 pixels").arg(n)));
}

void TestFeatherFall::sameScriptAndSeedGiveTheSameGame() {
    GameFolder game(kSeed);
    QTemporaryDir homeA, homeB;
    const Run a = play(game, homeA.path(), QLatin1String(kPlaythrough), kFirstGameOver);
    const Run b = play(game, homeB.path(), QLatin1String(kPlaythrough), kFirstGameOver);
    QVERIFY2(a.exitCode == 0 && b.exitCode == 0, qPrintable(a.output + b.output));
    QCOMPARE(gameOvers(a.game).size(), 1);
    QCOMPARE(b.game, a.game);
    QVERIFY(!a.frame.isNull());
    QVERIFY(a.frame == b.frame);

    // The seed is what fixes the level: another one builds other rows.
    GameFolder other(kSeed + 1);
    QTemporaryDir homeC;
    const Run c = play(other, homeC.path(), QLatin1String(kPlaythrough), kPlaying);
    const Run d = play(game, homeC.path(), QLatin1String(kPlaythrough), kPlaying);
    QVERIFY(!c.frame.isNull() && !d.frame.isNull());
    QVERIFY(c.frame != d.frame);
}

void TestFeatherFall::bestScoreSurvivesARestart() {
    GameFolder game(kSeed);
    QTemporaryDir home;
    const Run first = play(game, home.path(), QLatin1String(kPlaythrough), kFirstGameOver);
    const QList<GameOver> overs = gameOvers(first.game);
    QVERIFY2(overs.size() == 1 && overs[0].score > 0, qPrintable(first.output));
    const QString best = QStringLiteral("best score %1").arg(overs[0].score);
    QCOMPARE(linesStartingWith(first.game, QStringLiteral("best score")), QStringList({best}));
    // The next start reads it back (and reports it again, as every start does).
    const Run second = play(game, home.path(), QString(), 30);
    QVERIFY2(second.exitCode == 0, qPrintable(second.output));
    QCOMPARE(linesStartingWith(second.game, QStringLiteral("best score")), QStringList({best}));
}

namespace {
// `count` games from frame `first` on: start, hold Left until the chicken has walked off the screen's
// left side and fallen out at the bottom, back to the menu. 260 frames each.
QString quickLosses(int first, int count) {
    QString script;
    for (int i = 0; i < count; ++i) {
        const int start = first + i * 260;
        script += QStringLiteral("%1 key-down Return\n%2 key-up Return\n%3 key-down Left\n%4 key-up Left\n"
                                 "%5 key-down Return\n%6 key-up Return\n")
                      .arg(start)
                      .arg(start + 1)
                      .arg(start + 30)
                      .arg(start + 190)
                      .arg(start + 230)
                      .arg(start + 231);
    }
    return script;
}
} // namespace

void TestFeatherFall::tenthLostGameUnlocksEmptyHenhouse() {
    GameFolder game(kSeed);
    QTemporaryDir home;
    const Run run = play(game, home.path(), quickLosses(40, 10), 40 + 10 * 260);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QStringList overs = linesStartingWith(run.game, QStringLiteral("game over"));
    QCOMPARE(overs.size(), 10);
    QVERIFY2(overs.last().endsWith(QLatin1String("deaths 10")), qPrintable(overs.last()));
    QCOMPARE(linesStartingWith(run.game, QStringLiteral("achievement")),
             QStringList({"achievement chickendead1 reached"}));
    // Reached with the tenth loss, not before.
    QVERIFY(run.game.indexOf(QStringLiteral("achievement chickendead1 reached")) >
            run.game.lastIndexOf(overs.last()));
}

void TestFeatherFall::achievementsAndBestScoreReachTheService() {
    QTemporaryDir home, data;
    QProcess service;
    const QString serviceUrl = startService(service, data.filePath("service.sqlite"));
    QVERIFY(!serviceUrl.isEmpty());

    // Offline (the configured address has nothing listening): the first game of the playthrough sets
    // a best score, nine quick losses after it reach the tenth loss in a row.
    GameFolder game(kSeed);
    const QString offlineScript =
        QString::fromLatin1(kPlaythrough).section(QStringLiteral("860 key-down"), 0, 0) + quickLosses(860, 9);
    const Run offline = play(game, home.path(), offlineScript, 860 + 9 * 260);
    QVERIFY2(offline.exitCode == 0, qPrintable(offline.output));
    QCOMPARE(linesStartingWith(offline.game, QStringLiteral("achievement")),
             QStringList({"achievement chickendead1 reached"}));
    const QList<GameOver> overs = gameOvers(offline.game);
    QCOMPARE(overs.size(), 10);
    const int best = overs[0].score;
    QVERIFY(best > 0);

    // The next start, with the service reachable, sends what waited.
    GameFolder reachable(kSeed, serviceUrl);
    const Run online = play(reachable, home.path(), QString(), 600);
    QVERIFY2(online.exitCode == 0, qPrintable(online.output));
    QVERIFY(!online.output.contains(QLatin1String("Qr4tLmN8pXs2VbH6jKd9TfAe")));
    service.terminate();
    service.waitForFinished(5000);
    const QString serviceLog = QString::fromUtf8(service.readAll());

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("service"));
    db.setDatabaseName(data.filePath("service.sqlite"));
    QVERIFY(db.open());
    {
        // The achievement arrived once: one entry, counted up to its target once.
        QSqlQuery progress(
            QStringLiteral("SELECT key, counter, awarded_at IS NOT NULL FROM achievement_progress"), db);
        QVERIFY(progress.next());
        QCOMPARE(progress.value(0).toString(), QStringLiteral("chickendead1"));
        QCOMPARE(progress.value(1).toInt(), 10);
        QVERIFY(progress.value(2).toBool());
        QVERIFY(!progress.next());
    }
    db.close();
    QSqlDatabase::removeDatabase(QStringLiteral("service"));
    QCOMPARE(bestScoreAtTheService(data.filePath("service.sqlite")), qMakePair(best, 1));
}

void TestFeatherFall::everyWindowSizeShowsTheRightPictures_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("320x480") << QSize(320, 480) << "1.000"
                             << "-sd";
    QTest::newRow("640x960") << QSize(640, 960) << "2.000"
                             << "-hd";
    QTest::newRow("768x1024") << QSize(768, 1024) << "2.133"
                              << "-hd";
    QTest::newRow("1280x1920") << QSize(1280, 1920) << "4.000"
                               << "-hd2";
}

void TestFeatherFall::everyWindowSizeShowsTheRightPictures() {
    QFETCH(QSize, size);
    QFETCH(QString, scale);
    QFETCH(QString, suffix);
    GameFolder game(kSeed);
    QTemporaryDir home;
    const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const Run run = play(game, home.path(), QString(), 40, {"--size", sizeText});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QStringList pictures = linesStartingWith(run.game, QStringLiteral("pictures "));
    QVERIFY2(!pictures.isEmpty(), qPrintable(run.output));
    QCOMPARE(pictures.last(), QStringLiteral("pictures %1 at scale %2").arg(suffix, scale));

    QCOMPARE(run.frame.size(), size);
    // Letterboxed: the scene is scaled by the smaller factor and centred; the menu picture also fills
    // the bars, so no corner of the window is left black.
    const double s = qMin(size.width() / 320.0, size.height() / 480.0);
    const QPointF origin((size.width() - 320 * s) / 2, (size.height() - 480 * s) / 2);
    const QRect playButton = QRectF(origin + QPointF(100 * s, 125 * s), QSizeF(120 * s, 30 * s)).toRect();
    const int face = countPixelsNear(run.frame, playButton, kButtonFace, 25);
    QVERIFY2(face > playButton.width() * playButton.height() / 3, qPrintable(QString::number(face)));
    for (const QPoint corner : {QPoint(1, 1), QPoint(size.width() - 2, 1), QPoint(1, size.height() - 2),
                                QPoint(size.width() - 2, size.height() - 2)}) {
        const QColor c = run.frame.pixelColor(corner);
        QVERIFY2(
            c.red() + c.green() + c.blue() > 60,
            qPrintable(QStringLiteral("corner %1,%2 is %3").arg(corner.x()).arg(corner.y()).arg(c.name())));
    }
}

void TestFeatherFall::theGameExecutablePlaysInAWindow() {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        QSKIP("xvfb-run is not installed (scripts/install-deps installs it)");
    // The configured service address has nothing listening; the environment names the local service
    // instead, and the best score reaches it.
    QTemporaryDir data;
    QProcess service;
    const QString serviceUrl = startService(service, data.filePath("service.sqlite"));
    QVERIFY(!serviceUrl.isEmpty());
    GameExecutable game(kSeed);
    QTemporaryDir home;
    const Run run = playInAWindow(game, home.path(), QLatin1String(kPlaythrough), kPlaythroughFrames,
                                  {{"LUMO_GAMENETWORK_URL", serviceUrl}});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    service.terminate();
    service.waitForFinished(5000);
    QCOMPARE(linesStartingWith(run.game, QStringLiteral("screen ")),
             QStringList({"screen main", "screen game", "screen gameOver", "screen main", "screen game",
                          "screen gameOver", "screen main", "screen game", "screen gameOver", "screen main",
                          "screen game", "screen main", "screen credits", "screen main", "screen gameNetwork",
                          "screen main"}));
    const QList<GameOver> overs = gameOvers(run.game);
    QCOMPARE(overs.size(), 3);
    QVERIFY2(overs[0].grains >= 1, qPrintable(run.game.join('\n')));
    QCOMPARE(overs[1].score, 5);
    const int best = qMax(overs[0].score, overs[2].score);
    QCOMPARE(linesStartingWith(run.game, QStringLiteral("best score")).last(),
             QStringLiteral("best score %1").arg(best));
    QCOMPARE(bestScoreAtTheService(data.filePath("service.sqlite")), qMakePair(best, 1));
    // Back at the menu: its title and Play button, in the window's own pixels.
    QCOMPARE(run.frame.size(), QSize(640, 960));
    QVERIFY(countPixelsNear(run.frame, QRect(0, 0, 640, 130), kMenuYellow, 40) >= 800);
    QVERIFY(countPixelsNear(run.frame, QRect(170, 230, 300, 100), kButtonFace, 25) >= 8000);

    // While playing: roosts and the chicken.
    QTemporaryDir again;
    const Run playing = playInAWindow(game, again.path(), QLatin1String(kPlaythrough), kPlaying);
    QVERIFY2(playing.exitCode == 0, qPrintable(playing.output));
    QCOMPARE(linesStartingWith(playing.game, QStringLiteral("screen ")),
             QStringList({"screen main", "screen game"}));
    QVERIFY(countPixelsNear(playing.frame, QRect(0, 0, 640, 960), kRoost, 30) >= 500);
    QVERIFY(countPixelsNear(playing.frame, QRect(0, 80, 640, 880), kChicken, 10) >= 100);

    // The background music, named by a document built into the executable and read from the file
    // beside it, reaches the sound output on the menu, where nothing else sounds: SDL's disk driver
    // writes that output to a file.
    QTemporaryDir quiet;
    const QString sound = quiet.filePath(QStringLiteral("sound.raw"));
    const Run menu = playInAWindow(game, quiet.path(), QString(), 90,
                                   {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound}});
    QVERIFY2(menu.exitCode == 0, qPrintable(menu.output));
    QCOMPARE(linesStartingWith(menu.game, QStringLiteral("screen ")), QStringList({"screen main"}));
    const int loudest = loudestSample(sound);
    QVERIFY2(loudest > 8000, qPrintable(QStringLiteral("loudest sample %1").arg(loudest)));
}

void TestFeatherFall::leaderboardShowsEveryTabWhole() {
    GameFolder game(kSeed);
    QTemporaryDir home;
    const Run run = play(game, home.path(), QLatin1String(kMenuTour), kLeaderboard);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The back button and the five tabs, each a whole button (28 scene pixels high) inside the window.
    QList<QRect> buttons;
    for (const QRect& box :
         colouredAreas(run.frame, QRect(0, 0, 640, 200), {kNetworkTab, kNetworkButton}, 6)) {
        if (box.height() >= 50)
            buttons << box;
    }
    QCOMPARE(buttons.size(), 6);
    for (const QRect& box : buttons)
        QVERIFY2(box.right() < 636 && box.left() > 4,
                 qPrintable(QStringLiteral("a button at %1..%2").arg(box.left()).arg(box.right())));
}

void TestFeatherFall::backKeyOnTheFirstScreenAsksToQuit_data() {
    QTest::addColumn<QString>("renderer");
    QTest::newRow("cocos") << "cocos";
    QTest::newRow("qml") << "qml";
}

void TestFeatherFall::backKeyOnTheFirstScreenAsksToQuit() {
    QFETCH(QString, renderer);
    GameFolder game(kSeed);
    QTemporaryDir home;
    // Nothing has been clicked yet: the menu the game starts with has the keys.
    const Run run = play(game, home.path(), QStringLiteral("30 key-down Backspace\n31 key-up Backspace\n"),
                         60, {"--renderer", renderer});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QLatin1String("\"Really quit the game?\"")), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestFeatherFall)
#include "tst_featherfall.moc"
