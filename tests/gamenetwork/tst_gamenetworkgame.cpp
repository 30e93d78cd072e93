// End to end: a small game reports three scores and unlocks an achievement through `lumo run`, first
// with the service unreachable and then with the real service process running; the leaderboard view
// shows the result and the service's database holds every write once.

#include "AesCipher.h"

#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

namespace {
const QString kSecret = QStringLiteral("Qr4tLmN8pXs2VbH6jKd9TfAe");
const QString kGames = QStringLiteral(LUMO_SOURCE_DIR "/tests/gamenetwork/games");

// What is left of a finished game process. An exitCode of -1 means that it did not start, -2 that
// it crashed.
struct Run {
    int exitCode = -1;
    QString output;
};
} // namespace

class GameNetworkGameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offlineThenOnlineReachesTheLeaderboard();

private:
    Run runGame(const QString& mainFile, const QString& url);
    QJsonObject send(const QJsonObject& request);

    // Serves as the home folder of both game runs and holds the service's database. It lasts as
    // long as the test object.
    QTemporaryDir m_home;
    QProcess m_service;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;
};

// Starts the service once for the whole test. Its port is known only from the first line it
// prints, so nothing can be sent before that line is read.
void GameNetworkGameTest::initTestCase() {
    QVERIFY(m_home.isValid());
    QVERIFY(QDir().mkpath(m_home.filePath("Documents")));
    m_service.setProgram(QStringLiteral(LUMO_BINARY_DIR "/bin/lumo-gamenetwork-service"));
    // The game is given as its id and the secret joined by a colon, and port 0 asks for any free
    // port.
    m_service.setArguments(
        {"--game", "2:" + kSecret, "--database", m_home.filePath("service.sqlite"), "--port", "0"});
    m_service.start();
    QVERIFY(m_service.waitForStarted());
    QVERIFY(m_service.waitForReadyRead(10000));
    const QString banner = QString::fromUtf8(m_service.readLine());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral(":(\\d+)/api/")).match(banner);
    QVERIFY2(match.hasMatch(), qPrintable(banner));
    m_port = quint16(match.captured(1).toUInt());
}

void GameNetworkGameTest::cleanupTestCase() {
    m_service.terminate();
    m_service.waitForFinished(5000);
}

// Plays a client without QML: encrypts one request, sends it and blocks in a local event loop
// until the answer is there. If none comes, or it is no JSON object, the result is an empty
// object, whose fields read as empty strings, so the caller's checks fail.
QJsonObject GameNetworkGameTest::send(const QJsonObject& request) {
    QUrl url(QStringLiteral("http://127.0.0.1:%1/api/2").arg(m_port));
    QUrlQuery query;
    const QByteArray payload = AesCipher::toBase64Lines(
        AesCipher::encryptBytes(QJsonDocument(request).toJson(QJsonDocument::Compact), kSecret.toUtf8()));
    // Base64 contains plus signs, slashes and line breaks. They are encoded by hand because
    // QUrlQuery leaves a plus sign as it is, and a server may read that as a space.
    query.addQueryItem(QStringLiteral("data"),
                       QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(payload))));
    url.setQuery(query);
    QNetworkReply* reply = m_network.get(QNetworkRequest(url));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds if the reply never finishes.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    bool ok = false;
    const QByteArray plain =
        AesCipher::decryptBytes(AesCipher::fromBase64Lines(reply->readAll()), kSecret.toUtf8(), &ok);
    reply->deleteLater();
    return QJsonDocument::fromJson(plain).object();
}

// Runs one game file to its end and returns its exit code and output. Every run gets the same home
// and data folders, so the second game finds the queue that the first one left behind.
Run GameNetworkGameTest::runGame(const QString& mainFile, const QString& url) {
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath("data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath("config"));
    environment.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), m_home.filePath("Documents"));
    environment.insert(QStringLiteral("LUMO_GAMENETWORK_URL"), url);
    game.setProcessEnvironment(environment);
    // Error output is merged in, so the search for the secret covers the log messages too.
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(QStringLiteral(LUMO_BINARY_DIR "/bin/lumo"),
               {"run", "--headless", "--dt", "0.0166667", kGames + QLatin1Char('/') + mainFile});
    Run run;
    if (!game.waitForStarted())
        return run;
    // The game quits by itself once it has seen the network's answers.
    game.waitForFinished(60000);
    run.exitCode = game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -2;
    run.output = QString::fromUtf8(game.readAll());
    return run;
}

void GameNetworkGameTest::offlineThenOnlineReachesTheLeaderboard() {
    // Two other players are on the leaderboard already.
    for (const auto& [device, value] : {std::pair<const char*, int>{"rival-1", 40}, {"rival-2", 25}}) {
        // Each rival logs in under its own device id, and the score has to carry the token from
        // that login.
        const QString token = send({{"action", "login"}, {"device_id", device}})
                                  .value("data")
                                  .toObject()
                                  .value("token")
                                  .toString();
        QVERIFY(!token.isEmpty());
        QCOMPARE(send({{"action", "submit_score"},
                       {"key", "defaultLeaderboard"},
                       {"value", value},
                       {"token", token},
                       {"timestamp", 1}})
                     .value("status")
                     .toString(),
                 QStringLiteral("success"));
    }

    // Offline: nothing listens on this port.
    quint16 closedPort = 0;
    {
        // The system hands out a free port. Closing the server at the end of the block leaves it
        // without a listener, so connections to it fail.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const Run offline =
        runGame(QStringLiteral("offline.qml"), QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort));
    QVERIFY2(offline.exitCode == 0, qPrintable(offline.output));
    // Three scores and the achievement make four queued writes, and 30 is the best of 10, 30 and
    // 20.
    QVERIFY2(offline.output.contains(QLatin1String("REPORTED offline queue=4 best=30")),
             qPrintable(offline.output));
    // No secret or token is ever logged.
    QVERIFY(!offline.output.contains(kSecret));

    // A new process with the same folders but the real port: the stored writes of the offline run
    // go out now.
    const Run online =
        runGame(QStringLiteral("online.qml"), QStringLiteral("http://127.0.0.1:%1/api/").arg(m_port));
    QVERIFY2(online.exitCode == 0, qPrintable(online.output));
    QVERIFY2(online.output.contains(QLatin1String("SYNCED best=30 unlocked=true")),
             qPrintable(online.output));
    QVERIFY(!online.output.contains(kSecret));

    // The service holds each write once, in order.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("service"));
        db.setDatabaseName(m_home.filePath("service.sqlite"));
        QVERIFY(db.open());
        // Leaves out the two rivals, so what remains are the game's own scores in order of
        // insertion.
        QSqlQuery scores(QStringLiteral("SELECT s.value FROM scores s JOIN users u ON u.id = s.user_id WHERE "
                                        "u.device_id NOT LIKE 'rival-%' ORDER BY s.id"),
                         db);
        QList<int> values;
        while (scores.next())
            values.append(scores.value(0).toInt());
        // The order in which the game reported them, not sorted by value. A write sent twice would
        // show as a fourth number.
        QCOMPARE(values, (QList<int>{10, 30, 20}));
        QSqlQuery progress(
            QStringLiteral("SELECT counter, awarded_at IS NOT NULL FROM achievement_progress WHERE "
                           "key = 'grains10'"),
            db);
        QVERIFY(progress.next());
        // The achievement was unlocked at once, which sets the counter to 10, and the second
        // column tells whether an award time is stored.
        QCOMPARE(progress.value(0).toInt(), 10);
        QVERIFY(progress.value(1).toBool());
        // A second row would mean that the unlock had been booked twice.
        QVERIFY(!progress.next());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("service"));

    // The leaderboard: 40, 30 (the player), 25, in rows of the view.
    const QImage shot(m_home.filePath("Documents/gamenetwork-view.png"));
    QVERIFY2(!shot.isNull(), qPrintable(online.output));
    QCOMPARE(shot.size(), QSize(320, 480));
    // Keeps a copy in the build folder, as the temporary home is deleted after the test.
    shot.save(QStringLiteral(LUMO_BINARY_DIR "/tests/gamenetwork/gamenetwork-view.png"));
    QCOMPARE(shot.pixelColor(3, 3).name(), QStringLiteral("#2a3646")); // the header
    // Three rows of alternating shades, then nothing (below the header's two rows of tabs).
    QCOMPARE(shot.pixelColor(200, 132).name(), QStringLiteral("#2e3b4e"));
    QCOMPARE(shot.pixelColor(200, 158).name(), QStringLiteral("#263242"));
    QCOMPARE(shot.pixelColor(200, 184).name(), QStringLiteral("#2e3b4e"));
    QCOMPARE(shot.pixelColor(200, 210).name(), QStringLiteral("#1b2330"));
}

// The game draws in its own process; this one only reads pixels from a QImage, which works without
// a GUI application.
QTEST_GUILESS_MAIN(GameNetworkGameTest)
#include "tst_gamenetworkgame.moc"
