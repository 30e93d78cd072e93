// The QML game-network client against the real service on loopback, through a proxy that loses
// requests and answers: offline reports, restarts, the exactly-once delivery of every write, and the
// stored copies that must not hold session tokens.

#include "FaultyProxy.h"
#include "GameNetworkService.h"
#include "MessageCapture.h"
#include "ServiceTypes.h"

#include <QDir>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Given both to the service in init() and to the QML source in makeClient(); the two ends must
// agree on it, as on the game id.
const QString kSecret = QStringLiteral("Qr4tLmN8pXs2VbH6jKd9TfAe");
constexpr int kGameId = 2;
} // namespace

// Every test gets an empty folder, a new service and a new proxy from init(). The proxy and the
// QML clients run in the test's own thread, so a call through eval() only starts work: network
// traffic moves on while the test spins the event loop in qWait() or a QTRY_ macro. Checks placed
// before the first such wait therefore see the client's local state alone.
class GameNetworkClientTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offlineReportsRaiseAtOnceAndArriveLater();
    void restartWhileOfflineKeepsWritesInOrder();
    void everyWriteArrivesOnceUnderFaults();
    void achievementsUnlockOnceAndFromTheirEntries();
    void lowestIsBestReportsAFirstLocalHighscore();
    void anotherUserIdClearsTheCachedState();
    void storedCopiesHoldNoTokens();
    void webStorageSettlesConflictsByItsStrategy_data();
    void webStorageSettlesConflictsByItsStrategy();

private:
    // A client in a fresh QML engine, talking to the proxy.
    struct Client {
        // Declared before network because members are destroyed in reverse order: when a Client
        // leaves its scope, the QML object goes first and the engine it runs in after it.
        std::unique_ptr<QQmlEngine> engine;
        std::unique_ptr<QObject> network;
    };
    // port 0 talks through the proxy, another straight to that port.
    Client makeClient(const QString& extra = QString(), const QString& device = QStringLiteral("device-a"),
                      quint16 port = 0);
    QVariant eval(QObject* object, const QString& expression);
    QList<qint64> storedScores(const QString& key);
    int storedCounter(const QString& key);
    QString storedText(const QString& key);

    // One folder for the whole run, emptied by init(). It holds the service's database and a
    // storage folder for each device.
    QTemporaryDir m_dir;
    std::unique_ptr<GameNetworkService> m_service;
    std::unique_ptr<FaultyProxy> m_proxy;
    // Kept for clients that have to reach the service while the proxy is down.
    quint16 m_servicePort = 0;
};

void GameNetworkClientTest::initTestCase() {
    // Qt does not register resources from a static library by itself, and makeClient() imports its
    // QML modules from qrc:/qml.
    Q_INIT_RESOURCE(lumo_qml);
    QVERIFY(m_dir.isValid());
    QCoreApplication::setOrganizationDomain(QStringLiteral("org.lumo.gamenetworktest"));
    registerServiceTypes("Lumo");
    // Collects log messages from here on; storedCopiesHoldNoTokens() searches them for secrets.
    MessageCapture::install();
}

void GameNetworkClientTest::init() {
    // This removes the folder itself too, hence the mkpath() after it. Without the clean start,
    // scores and queues of the test before would show up in this one.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    m_service = std::make_unique<GameNetworkService>();
    m_service->addGame(kGameId, kSecret);
    QString error;
    QVERIFY2(m_service->openStore(m_dir.filePath("service.sqlite"), QString(), &error), qPrintable(error));
    // Port 0 lets the system choose a free port, so parallel runs do not collide. A result of 0
    // counts as failure.
    m_servicePort = m_service->listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_servicePort != 0);
    m_proxy = std::make_unique<FaultyProxy>(m_servicePort);
    QVERIFY(m_proxy->listen() != 0);
}

// Runs after failed tests as well. The proxy goes before the service it forwards to, and both are
// gone before the next init() deletes the database file.
void GameNetworkClientTest::cleanup() {
    m_proxy.reset();
    m_service.reset();
}

// Builds the QML source as text, with the settings that every test shares: a request timeout of
// 250 ms and a retry interval of 40 ms keep the failures short, and the two achievements have
// targets of 1 and 100000. If the source does not load, the errors are logged and network stays
// null.
GameNetworkClientTest::Client GameNetworkClientTest::makeClient(const QString& extra, const QString& device,
                                                                quint16 port) {
    Client client;
    client.engine = std::make_unique<QQmlEngine>();
    client.engine->addImportPath(QStringLiteral("qrc:/qml"));
    // Each device keeps its own local data.
    client.engine->setOfflineStoragePath(
        m_dir.filePath(device == QLatin1String("device-a") ? QStringLiteral("client") : device));
    QQmlComponent component(client.engine.get());
    // The single arg() calls fill %1 to %3. The last one fills %4 and %5 in one pass, so a percent
    // sign with a digit in extra is left as it is.
    const QString source =
        QStringLiteral("import QtQuick 2.15\nimport Lumo 1.0\n"
                       "LumoGameNetwork {\n"
                       "  gameId: %1; secret: \"%2\"; hostingUrl: \"http://127.0.0.1:%3/api/\"\n"
                       "  errorReportingLevel: 0\n"
                       // The device id is the installation's; without a system object the test gives one.
                       "  user.deviceId: \"%5\"\n"
                       "  Component.onCompleted: { api.requestTimeout = 250; api.retryInterval = 40 }\n"
                       "  achievements: [ Achievement { key: \"first\"; target: 1 },\n"
                       "                  Achievement { key: \"many\"; target: 100000 } ]\n"
                       "  %4\n"
                       "}\n")
            .arg(kGameId)
            .arg(kSecret)
            .arg(port ? port : m_proxy->port())
            .arg(extra, device);
    // The source comes from memory; the URL gives it a base address and a name in error messages,
    // and no such file has to exist.
    component.setData(source.toUtf8(), QUrl(QStringLiteral("file:///gamenetwork-test.qml")));
    client.network.reset(component.create());
    if (!client.network)
        qWarning() << component.errors();
    return client;
}

// Evaluates in the object's own QML context, so ids and properties of the root can be used
// directly. An expression that throws gives an invalid QVariant, which reads as 0 or false; some
// tests end theirs with ", true" to see that it ran to its end.
QVariant GameNetworkClientTest::eval(QObject* object, const QString& expression) {
    QQmlExpression e(qmlContext(object), object, expression);
    return e.evaluate();
}

// Reads the service's own database, past the client and the network. Ordering by id gives the
// order of insertion, so one comparison with a list shows lost, repeated and swapped writes alike.
QList<qint64> GameNetworkClientTest::storedScores(const QString& key) {
    QList<qint64> values;
    QSqlQuery query(m_service->store().database());
    query.prepare(QStringLiteral("SELECT value FROM scores WHERE key = ? ORDER BY id"));
    query.addBindValue(key);
    query.exec();
    while (query.next())
        values.append(query.value(0).toLongLong());
    return values;
}

int GameNetworkClientTest::storedCounter(const QString& key) {
    QSqlQuery query(m_service->store().database());
    query.prepare(QStringLiteral("SELECT counter FROM achievement_progress WHERE key = ?"));
    query.addBindValue(key);
    query.exec();
    // A key without a row reads as 0.
    return query.next() ? query.value(0).toInt() : 0;
}

// The client's stored value of key (JSON text), read from its SQLite file.
QString GameNetworkClientTest::storedText(const QString& key) {
    QString text;
    {
        // The inner block ends the life of db and query before removeDatabase(), which otherwise
        // warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        QDir folder(m_dir.filePath("client"));
        // The client picks the file name, so each SQLite file in the folder is tried. One without
        // a matching row, or without the table, leaves text as it was.
        const QStringList files = folder.entryList({QStringLiteral("*.sqlite")});
        for (const QString& file : files) {
            db.setDatabaseName(folder.filePath(file));
            if (!db.open())
                continue;
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT value FROM settings WHERE setting = ?"));
            query.addBindValue(key);
            query.exec();
            if (query.next())
                text = query.value(0).toString();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return text;
}

void GameNetworkClientTest::offlineReportsRaiseAtOnceAndArriveLater() {
    m_proxy->setDown(true);
    Client client = makeClient();
    QVERIFY(client.network);
    QObject* gn = client.network.get();
    // The signal is declared in QML, so there is no C++ member to point to and the string form is
    // needed.
    QSignalSpy highscores(gn, SIGNAL(newHighscore(QString, int)));
    eval(gn, "reportScore(10)");
    QCOMPARE(highscores.count(), 1); // at once, before any answer
    QCOMPARE(eval(gn, "userHighscoreForCurrentActiveLeaderboard").toInt(), 10);
    eval(gn, "reportScore(10)"); // equal: sent, but no new highscore
    QCOMPARE(highscores.count(), 1);
    // Lower than the best, so it changes nothing locally, yet it has to be queued like the others.
    eval(gn, "reportScore(4)");
    QTRY_VERIFY(eval(gn, "connectionError").toBool());
    QTest::qWait(300); // several failed probes
    // All three reports wait here, including the two that were no highscore.
    QCOMPARE(eval(gn, "offlineSendingQueue.length").toInt(), 3);
    QVERIFY(!eval(gn, "authenticated").toBool());

    m_proxy->setDown(false);
    QTRY_VERIFY_WITH_TIMEOUT(eval(gn, "authenticated").toBool(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(eval(gn, "offlineSendingQueue.length").toInt(), 0, 10000);
    // The equal score is stored a second time: the service keeps every report, in the order in
    // which they were made.
    QCOMPARE(storedScores("defaultLeaderboard"), (QList<qint64>{10, 10, 4}));
    // Waiting for this flag first makes the next check look at the highscore after the sync, not
    // just at the local value from before.
    QTRY_VERIFY_WITH_TIMEOUT(eval(gn, "userInitiallyInSync").toBool(), 10000);
    QCOMPARE(eval(gn, "userHighscoreForCurrentActiveLeaderboard").toInt(), 10);
}

void GameNetworkClientTest::restartWhileOfflineKeepsWritesInOrder() {
    m_proxy->setDown(true);
    {
        // No event loop runs inside this block, so the four writes can reach the next client only
        // through the stored queue.
        Client client = makeClient();
        eval(client.network.get(),
             "reportScore(1), reportScore(2), reportScore(3), incrementAchievement('many', 5)");
    }
    Client client = makeClient();
    QObject* gn = client.network.get();
    // Three scores and one achievement step, read back before anything was sent.
    QCOMPARE(eval(gn, "offlineSendingQueue.length").toInt(), 4);
    eval(gn, "reportScore(7)"); // made after the restart: goes behind the stored ones
    m_proxy->setDown(false);
    QTRY_COMPARE_WITH_TIMEOUT(eval(gn, "offlineSendingQueue.length").toInt(), 0, 10000);
    // The 7 comes last although the stored writes went out in another client's name of the same
    // device: old entries are not overtaken by new ones.
    QCOMPARE(storedScores("defaultLeaderboard"), (QList<qint64>{1, 2, 3, 7}));
    QCOMPARE(storedCounter("many"), 5);
}

// Lost answers are the hard case here: the service has done the write, but the client cannot know
// and sends it again. The final lists match only if such repeats are recognised, also across a
// restart of the client.
void GameNetworkClientTest::everyWriteArrivesOnceUnderFaults() {
    m_proxy->setFaultPercent(35);
    // The other side of this number is the timeout of 250 ms set in makeClient().
    m_proxy->setDelay(350); // longer than the client waits: the answer comes after the client gave up
    // Every third write is an achievement step: 80 steps and 160 scores.
    const int writes = 240;
    int increments = 0;
    Client client = makeClient();
    for (int i = 1; i <= writes; ++i) {
        if (i % 3 == 0) {
            eval(client.network.get(), "incrementAchievement('many', 1)");
            ++increments;
        } else {
            eval(client.network.get(), QStringLiteral("reportScore(%1)").arg(i));
        }
        // Let some traffic happen, now and then kill the client while requests are on their way,
        // and now and then stop the service for a while.
        if (i % 10 == 0)
            QTest::qWait(30);
        // Happens at 60, 120, 180 and 240. The new client works from the same storage folder and
        // has to carry on with the queue it finds there.
        if (i % 60 == 0)
            client = makeClient();
        // The outage begins after the pause of step 100 and ends after that of step 130, so the
        // pauses at 110, 120 and 130 and the restart at 120 fall into it.
        if (i == 100)
            m_proxy->setDown(true);
        if (i == 130)
            m_proxy->setDown(false);
    }
    // The wait is long because the faults go on while the queue empties, and each one can cost a
    // timeout and a retry.
    QTRY_COMPARE_WITH_TIMEOUT(eval(client.network.get(), "offlineSendingQueue.length").toInt(), 0, 90000);
    QTRY_VERIFY_WITH_TIMEOUT(!eval(client.network.get(), "waitingForResponse").toBool(), 10000);
    // Shows that the run really met faults. Connections closed during the outage are not in this
    // count, as the proxy refuses them before it draws a fault.
    QVERIFY(m_proxy->faultsInjected() > 20);
    // The numbers 1, 2, 4, 5 and so on up to 239. A lost write makes the stored list shorter, a
    // repeated one longer.
    QList<qint64> expected;
    for (int i = 1; i <= writes; ++i)
        if (i % 3 != 0)
            expected.append(i);
    QCOMPARE(storedScores("defaultLeaderboard"), expected);
    QCOMPARE(storedCounter("many"), increments);
}

void GameNetworkClientTest::achievementsUnlockOnceAndFromTheirEntries() {
    m_proxy->setDown(true);
    Client client = makeClient();
    QObject* gn = client.network.get();
    // Counts the unlocks: the target of "first" is 1, so the first call reaches it while still
    // offline.
    QSignalSpy unlocked(gn, SIGNAL(achievementUnlocked(QString)));
    eval(gn, "unlockAchievement('first', true)");
    QCOMPARE(unlocked.count(), 1);
    QCOMPARE(eval(gn, "userAchievements.length").toInt(), 1);
    QVERIFY(eval(gn, "achievements[0].unlocked").toBool());
    // The time of the award is set by the client itself, as the service cannot be reached yet. The
    // pattern asks for UTC in whole seconds, closed by a Z.
    const QString awardedAt = eval(gn, "userAchievements[0].awarded_at").toString();
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                .match(awardedAt)
                .hasMatch());
    eval(gn, "unlockAchievement('first', true)");   // already awarded: nothing
    eval(gn, "unlockAchievement('unknown', true)"); // logged, ignored
    QCOMPARE(unlocked.count(), 1);
    eval(gn, "incrementAchievement('many', 2)");
    // "many" stands at 2 of 100000: it has a progress entry now but is not unlocked.
    QCOMPARE(eval(gn, "userAchievements.length").toInt(), 2);
    // One unlock and one step. The repeated and the unknown unlock have added nothing to the
    // queue.
    QCOMPARE(eval(gn, "offlineSendingQueue.length").toInt(), 2);
    m_proxy->setDown(false);
    QTRY_COMPARE_WITH_TIMEOUT(eval(gn, "offlineSendingQueue.length").toInt(), 0, 10000);
    QCOMPARE(storedCounter("first"), 1);
    QCOMPARE(storedCounter("many"), 2);
    // The game's definitions reached the service.
    QTRY_VERIFY_WITH_TIMEOUT(eval(gn, "userAchievementsInitiallySynced").toBool(), 10000);
    QSqlQuery target(m_service->store().database());
    // The whole condition is evaluated again at each try, so the query runs anew until the
    // definition has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(
        target.exec(QStringLiteral("SELECT target FROM achievements WHERE key = 'many'")) && target.next() &&
            target.value(0).toInt() == 100000,
        10000);
}

void GameNetworkClientTest::lowestIsBestReportsAFirstLocalHighscore() {
    m_proxy->setDown(true);
    Client client = makeClient();
    QObject* gn = client.network.get();
    QSignalSpy highscores(gn, SIGNAL(newHighscore(QString, int)));
    // A second leaderboard with the default order, to compare with "laps".
    eval(gn, "reportScore(50, 'time')");
    // The first score on a board has no best to beat. If a missing best counted as 0, then 50
    // would lose under lowest_is_best and no highscore would be reported.
    QVERIFY(eval(gn, "reportScore(50, 'laps', undefined, 'lowest_is_best'), true").toBool());
    QVERIFY(eval(gn, "reportScore(60, 'laps', undefined, 'lowest_is_best'), true").toBool());
    QVERIFY(eval(gn, "reportScore(40, 'laps', undefined, 'lowest_is_best'), true").toBool());
    // The 60 is worse than 50 in this order and raises no signal.
    QCOMPARE(highscores.count(), 3); // time 50, laps 50, laps 40
    QCOMPARE(highscores.at(2).at(1).toInt(), 40);
}

void GameNetworkClientTest::anotherUserIdClearsTheCachedState() {
    m_proxy->setDown(true);
    {
        // Writes the state of user 77 straight into local storage, with a best of 999 that the
        // service has never seen. The proxy is down, so no login can replace it in between.
        Client client = makeClient();
        // Cached state of an earlier account with another id.
        QVERIFY(eval(client.network.get(),
                     "user.userId = 77, localStorage.setValue('userData', user.storedMap()),"
                     "localStorage.setValue('userScores', {defaultLeaderboard: {value: 999, pos: 1}}),"
                     " true")
                    .toBool());
    }
    m_proxy->setDown(false);
    Client client = makeClient();
    QObject* gn = client.network.get();
    // Connected before the event loop runs again, so a change of user at login cannot be missed.
    QSignalSpy changed(gn, SIGNAL(userIdChangedOrAboutToChange()));
    // Still the cached value, shown before any answer has come in.
    QCOMPARE(eval(gn, "userHighscoreForCurrentActiveLeaderboard").toInt(), 999);
    QTRY_VERIFY_WITH_TIMEOUT(eval(gn, "userScoresInitiallySynced").toBool(), 10000);
    QCOMPARE(changed.count(), 1);
    QVERIFY(eval(gn, "user.userId").toInt() != 77);
    // The service's store is new and has no score of this user, so 999 must not survive the change
    // of account.
    QCOMPARE(eval(gn, "userHighscoreForCurrentActiveLeaderboard").toInt(), 0);
}

void GameNetworkClientTest::storedCopiesHoldNoTokens() {
    Client client = makeClient();
    QObject* gn = client.network.get();
    QTRY_VERIFY_WITH_TIMEOUT(eval(gn, "authenticated").toBool(), 10000);
    // Taken while the session is live, to search for its very text in the stored data and the log
    // later.
    const QString token = eval(gn, "api.token").toString();
    QVERIFY(!token.isEmpty());
    m_proxy->setDown(true);
    // Only messages from here on count in the search below.
    MessageCapture::clear();
    eval(gn, "reportScore(5)");
    QTRY_VERIFY(eval(gn, "connectionError").toBool());
    // A write that a game hands over with the session token, a social-network token, timestamps and
    // a callback of its own: the queue keeps it without them.
    eval(gn, QStringLiteral("sendWriteRequest({action: 'submit_score', key: 'defaultLeaderboard', value: 6,"
                            " sort_order: 'highest_is_best', token: '%1', oauth_token: 'social-secret',"
                            " timestamp: 4711, requestTimeStamp: 4712, _callback: function () {}})")
                 .arg(token));
    // The score of 5 and the write of 6 handed over by hand.
    QCOMPARE(eval(gn, "offlineSendingQueue.length").toInt(), 2);
    QCOMPARE(eval(gn, "offlineSendingQueue.filter(function (e) { return '_callback' in e }).length").toInt(),
             0);
    // Ending the object and then its engine makes the stored copy the last word, before
    // storedText() opens the file.
    client.network.reset(); // stores everything
    client.engine.reset();
    const QString queue = storedText(QStringLiteral("offlineSendingQueue"));
    // Has to come first: an empty or missing queue would pass every check for absent text below.
    QVERIFY2(queue.contains(QLatin1String("submit_score")), qPrintable(queue));
    // The key names are searched with their quotes, so that "token" is found only as a whole key
    // and not as the end of a longer one.
    for (const QString& secret :
         {QStringLiteral("\"token\""), token, QStringLiteral("\"oauth_token\""),
          QStringLiteral("social-secret"), QStringLiteral("\"timestamp\""), QStringLiteral("4711"),
          QStringLiteral("\"requestTimeStamp\""), QStringLiteral("4712"), QStringLiteral("_callback")}) {
        QVERIFY2(!queue.contains(secret), qPrintable(queue));
        QVERIFY2(MessageCapture::count(secret) == 0, qPrintable(MessageCapture::messages().join('\n')));
    }
    const QString user = storedText(QStringLiteral("userData"));
    // The field itself stays in the stored user, with an empty value.
    QVERIFY2(user.contains(QLatin1String("\"authenticationToken\":\"\"")), qPrintable(user));

    // Back online, the kept copies are sent with the new session's token.
    m_proxy->setDown(false);
    Client again = makeClient();
    QTRY_COMPARE_WITH_TIMEOUT(eval(again.network.get(), "offlineSendingQueue.length").toInt(), 0, 10000);
    // Both writes arrive, and in order, although the copies on disk carried no token.
    QCOMPARE(storedScores("defaultLeaderboard"), (QList<qint64>{5, 6}));
}

void GameNetworkClientTest::webStorageSettlesConflictsByItsStrategy_data() {
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<QString>("local");  // JSON of device A's value afterwards
    QTest::addColumn<QString>("server"); // JSON of the service's value afterwards
    // Device A wrote {a: 1, shared: 'A'} and device B {b: 2, shared: 'B'}. Merging keeps a and b
    // in both cases; the strategy decides only who wins the key they have in common. Overwriting
    // drops the loser's keys as well, so a or b disappears. After settling, the device and the
    // service hold the same value in every row.
    QTest::newRow("server data merges client data") << "serverDataMergesClientData"
                                                    << R"({"a":1,"b":2,"shared":"B"})"
                                                    << R"({"a":1,"b":2,"shared":"B"})";
    QTest::newRow("client data merges server data") << "clientDataMergesServerData"
                                                    << R"({"a":1,"b":2,"shared":"A"})"
                                                    << R"({"a":1,"b":2,"shared":"A"})";
    QTest::newRow("server data overwrites client data") << "serverDataOverwritesClientData"
                                                        << R"({"b":2,"shared":"B"})"
                                                        << R"({"b":2,"shared":"B"})";
    QTest::newRow("client data overwrites server data") << "clientDataOverwritesServerData"
                                                        << R"({"a":1,"shared":"A"})"
                                                        << R"({"a":1,"shared":"A"})";
    QTest::newRow("the game resolves") << "userResolve"
                                       << R"({"chosen":true})"
                                       << R"({"chosen":true})";
}

void GameNetworkClientTest::webStorageSettlesConflictsByItsStrategy() {
    QFETCH(QString, strategy);
    QFETCH(QString, local);
    QFETCH(QString, server);
    // Goes into the root object of makeClient() as its extra text. The alias makes the storage
    // reachable as web, both for eval() and for property() below. With perUserStore off, the two
    // devices write to the same entry although they log in as different users.
    const QString store =
        QStringLiteral("id: root\n  property alias web: web\n"
                       "  WebStorage { id: web; gameNetworkItem: root; perUserStore: false; "
                       "databaseName: \"shared\"; dataConflictStrategy: \"%1\" }")
            .arg(strategy);
    // Device A writes while offline; device B writes the same key later, online.
    m_proxy->setDown(true);
    Client a = makeClient(store, QStringLiteral("device-a"));
    QVERIFY(a.network);
    QVERIFY(eval(a.network.get(), "web.setValue('profile', {a: 1, shared: 'A'})").toBool());
    // Puts some time between the writes, so that A's is the older one beyond doubt.
    QTest::qWait(20);
    // The proxy is down for A, so B connects to the service directly.
    Client b = makeClient(store, QStringLiteral("device-b"), m_servicePort);
    QTRY_VERIFY_WITH_TIMEOUT(eval(b.network.get(), "authenticated").toBool(), 10000);
    QTest::qWait(20);
    eval(b.network.get(), "web.setValue('profile', {b: 2, shared: 'B'})");
    // B's value has to be on the service before A comes online, or there would be nothing to
    // conflict with.
    QTRY_COMPARE_WITH_TIMEOUT(eval(b.network.get(), "web.pendingWrites()").toInt(), 0, 10000);

    // A comes online: its older write meets B's.
    QSignalSpy conflicts(a.network->property("web").value<QObject*>(),
                         SIGNAL(writeConflict(QString, QVariant, QVariant, QVariant, QString)));
    m_proxy->setDown(false);
    QTRY_VERIFY_WITH_TIMEOUT(conflicts.count() == 1, 10000);
    // With this strategy the game must give the answer itself, and the value it passes becomes the
    // result on both sides.
    if (strategy == QLatin1String("userResolve"))
        QVERIFY(eval(a.network.get(), "web.resolveConflict('profile', {chosen: true})").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(eval(a.network.get(), "web.pendingWrites()").toInt(), 0, 10000);
    // Compared as parsed JSON, so the order of the keys and the spacing do not matter.
    QCOMPARE(QJsonDocument::fromJson(
                 eval(a.network.get(), "JSON.stringify(web.getValue('profile'))").toString().toUtf8()),
             QJsonDocument::fromJson(local.toUtf8()));
    // The service's key is the database name and the entry's key joined by an underscore.
    QSqlQuery query(m_service->store().database());
    QVERIFY(query.exec(QStringLiteral("SELECT value FROM key_values WHERE key = 'shared_profile'")) &&
            query.next());
    QCOMPARE(QJsonDocument::fromJson(query.value(0).toString().toUtf8()),
             QJsonDocument::fromJson(server.toUtf8()));
}

// Creates a full application rather than a core one, since the clients import QtQuick.
QTEST_MAIN(GameNetworkClientTest)
#include "tst_gamenetworkclient.moc"
