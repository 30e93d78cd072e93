// The game-network service on a real SQLite file: what it answers to every kind of request, good and
// bad, and that bad requests store nothing and leave it running. One case goes over real HTTP.

#include "AesCipher.h"
#include "GameNetworkService.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {
// init() registers this pass phrase for game 2, and the helpers below encrypt and decrypt with it,
// so both ends have to keep using the same constant.
const QString kSecret = QStringLiteral("Qr4tLmN8pXs2VbH6jKd9TfAe");
// Passed to answer() as the current time, so the age of a score does not depend on when the tests
// run.
constexpr qint64 kNow = 1800000000000; // a fixed clock, in milliseconds
constexpr qint64 kHour = 3600 * 1000;

// Builds what a game client sends: compact JSON, encrypted with the pass phrase, then Base64 text.
// No salt is given here, so two calls with the same request can differ in their bytes.
QByteArray payloadOf(const QJsonObject& request, const QString& secret = kSecret) {
    return AesCipher::toBase64Lines(
        AesCipher::encryptBytes(QJsonDocument(request).toJson(QJsonDocument::Compact), secret.toUtf8()));
}

// Decrypts an answer with the game's pass phrase. A body that does not decrypt comes back under
// the key "unreadable" instead of as an empty object, so a test can tell a plain-text refusal from
// an encrypted one, and a failed comparison can still show the raw text.
QJsonObject openAnswer(const QByteArray& body) {
    bool ok = false;
    const QByteArray plain = AesCipher::decryptBytes(AesCipher::fromBase64Lines(body), kSecret.toUtf8(), &ok);
    return ok ? QJsonDocument::fromJson(plain).object()
              : QJsonObject{{"unreadable", QString::fromLatin1(body)}};
}
} // namespace

// Most cases talk to the service in memory: call() encrypts a request, passes it to answer() with
// a chosen time and decrypts the body, while rows() looks into the tables behind it. Qt Test runs
// init() before each case and each data row, and cleanup() afterwards, so a case starts with empty
// tables and has to log in first. After the login a request carries the token and a timestamp that
// rises within that session, which is why the cases count timestamps themselves.
class GameNetworkServiceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void badRequestsAreRefusedAndStoreNothing_data();
    void badRequestsAreRefusedAndStoreNothing();
    void sessionsCheckTokensAndIncreasingTimestamps();
    void repeatedWritesApplyOnce_data();
    void repeatedWritesApplyOnce();
    void leaderboardsRankByTheirSortOrderAndTimeFrame();
    void achievementsCountToTheirTarget();
    void sqlTextIsStoredAsText();
    void answersOverHttp();
    void twoServicesShareOneDatabase();

private:
    // Logs in device and returns its token; the next timestamp is 1.
    QString login(const QString& device);
    // Sends a request as game 2 and returns the decrypted body. The HTTP status is dropped, so a
    // case that checks it has to call answer() itself.
    QJsonObject call(const QJsonObject& request, qint64 now = kNow);
    // Number of rows in a table, or -1 when the query fails, for example because the table no
    // longer exists.
    int rows(const QString& table);

    // Lives as long as the test object and is shared by all cases; init() deletes the database
    // file inside it. Declared before m_service so that the service is destroyed first and the
    // directory is removed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<GameNetworkService> m_service;
};

void GameNetworkServiceTest::init() {
    QVERIFY(m_dir.isValid());
    // The result is ignored because the first case finds no file to remove. This has to come
    // before openStore(), or the rows of the previous case would still be there.
    QFile::remove(m_dir.filePath("gn.sqlite"));
    // With LUMO_TEST_POSTGRES (see with-postgres) the same cases run on PostgreSQL, each on empty tables.
    const QString postgres = qEnvironmentVariable("LUMO_TEST_POSTGRES");
    m_service = std::make_unique<GameNetworkService>();
    m_service->addGame(2, kSecret);
    QString error;
    QVERIFY2(m_service->openStore(m_dir.filePath("gn.sqlite"), postgres, &error), qPrintable(error));
    // A PostgreSQL database outlives the case, unlike the deleted file, so its tables are emptied
    // by hand.
    if (!postgres.isEmpty()) {
        QSqlQuery clear(m_service->store().database());
        // RESTART IDENTITY makes ids begin at 1 again; the session test expects the first user to
        // have id 1. A new table has to be added to this list, or its rows leak into the next
        // case.
        QVERIFY(clear.exec(QStringLiteral("TRUNCATE users, sessions, leaderboards, scores, achievements, "
                                          "achievement_progress, key_values, friends, challenges, "
                                          "processed_requests RESTART IDENTITY")));
    }
}

void GameNetworkServiceTest::cleanup() {
    // Destroys the service before the next init() removes the database file, which some systems
    // refuse while the file is open.
    m_service.reset();
}

QJsonObject GameNetworkServiceTest::call(const QJsonObject& request, qint64 now) {
    const GameNetworkService::Answer answer = m_service->answer(QStringLiteral("2"), payloadOf(request), now);
    return openAnswer(answer.body);
}

QString GameNetworkServiceTest::login(const QString& device) {
    // Login is the one request here that needs neither token nor timestamp.
    const QJsonObject answer = call({{"action", "login"}, {"device_id", device}, {"platform", "Linux"}});
    // Missing JSON values turn into empty ones at each step, so a refused login gives an empty
    // string rather than a failure at this point.
    return answer.value("data").toObject().value("token").toString();
}

int GameNetworkServiceTest::rows(const QString& table) {
    QSqlQuery query(m_service->store().database());
    // A table name cannot be bound as a query parameter, so it is joined to the text; callers pass
    // literal names. A failed exec() shows up as next() returning false.
    query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toInt() : -1;
}

void GameNetworkServiceTest::badRequestsAreRefusedAndStoreNothing_data() {
    QTest::addColumn<QString>("game");
    QTest::addColumn<QByteArray>("payload"); // "@token" in it is replaced by a valid session token
    // Failures before the request can be read have their own HTTP status: 404, 400 or 413. Once
    // the payload decrypts, the status is 200 even for an error, and the reason is the code inside
    // the encrypted answer.
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<int>("errorCode"); // 0: not readable with the game's secret

    // The rows are built before init() has made a service, so no real token exists yet. That is
    // why they carry the "@token" placeholder.
    const auto request = [](const QJsonObject& object) { return payloadOf(object); };
    // The payload is a proper one for game 2, so the 404 comes from the game id alone.
    QTest::newRow("unknown game") << "7" << request({{"action", "get_achievements"}}) << 404 << 0;
    QTest::newRow("game not a number")
        << "x'; DROP TABLE users;--" << request({{"action", "login"}}) << 404 << 0;
    // "@" is not in the Base64 alphabet.
    QTest::newRow("not Base64") << "2" << QByteArray("@@@@") << 400 << 0;
    // A fixed salt: with a random one a wrong key ends in valid padding once in a few hundred runs.
    QTest::newRow("wrong pass phrase")
        << "2"
        << AesCipher::toBase64Lines(AesCipher::encryptBytes("{\"action\":\"login\",\"device_id\":\"d\"}",
                                                            "wrong", QByteArray::fromHex("0102030405060708")))
        << 400 << 0;
    // 30 Base64 characters hold 30 * 6 / 8 = 22 whole bytes, which is not a multiple of the
    // 16-byte AES block, so decryption has to fail.
    QTest::newRow("truncated") << "2" << request({{"action", "login"}, {"device_id", "d"}}).left(30) << 400
                               << 0;
    QTest::newRow("empty") << "2" << QByteArray() << 400 << 0;
    // One byte over the limit. The letters are valid Base64, so it is the size that gets refused,
    // with 413 instead of the 400 for unreadable content.
    QTest::newRow("huge") << "2" << QByteArray(GameNetworkService::kMaxPayloadSize + 1, 'A') << 413 << 0;
    QTest::newRow("not JSON") << "2"
                              << AesCipher::toBase64Lines(
                                     AesCipher::encryptBytes("{not json", kSecret.toUtf8()))
                              << 200 << 3;
    // Parses as JSON, but a request has to be an object, so it gets the same code as broken JSON.
    QTest::newRow("JSON but not an object")
        << "2" << AesCipher::toBase64Lines(AesCipher::encryptBytes("[1,2]", kSecret.toUtf8())) << 200 << 3;
    QTest::newRow("no action") << "2" << request({{"device_id", "d"}}) << 200 << 5;
    QTest::newRow("login without device") << "2" << request({{"action", "login"}}) << 200 << 5;
    // Token and timestamp are valid here, so the session check passes and the action name itself
    // is what gets refused.
    QTest::newRow("unknown action")
        << "2" << request({{"action", "drop_everything"}, {"token", "@token"}, {"timestamp", 1}}) << 200 << 4;
    // The timestamp is missing too, yet code 14 is expected and not 15: the missing token is
    // reported first.
    QTest::newRow("no token") << "2" << request({{"action", "submit_score"}, {"key", "k"}, {"value", 5}})
                              << 200 << 14;
    // "00" is not the placeholder, so it reaches the service unchanged as a token that no login
    // gave out.
    QTest::newRow("invalid token")
        << "2"
        << request(
               {{"action", "submit_score"}, {"key", "k"}, {"value", 5}, {"token", "00"}, {"timestamp", 1}})
        << 200 << 12;
    // A missing timestamp gets the same code 15 as a repeated or decreasing one.
    QTest::newRow("no timestamp")
        << "2" << request({{"action", "submit_score"}, {"key", "k"}, {"value", 5}, {"token", "@token"}})
        << 200 << 15;
    QTest::newRow("score without value")
        << "2" << request({{"action", "submit_score"}, {"key", "k"}, {"token", "@token"}, {"timestamp", 1}})
        << 200 << 5;
    QTest::newRow("score value not a number") << "2"
                                              << request({{"action", "submit_score"},
                                                          {"key", "k"},
                                                          {"value", QJsonObject{{"a", 1}}},
                                                          {"token", "@token"},
                                                          {"timestamp", 1}})
                                              << 200 << 5;
    // A number sent as text, but 1e999 is beyond the largest double, about 1.8e308, so it has no
    // finite value to store.
    QTest::newRow("score value infinite text") << "2"
                                               << request({{"action", "submit_score"},
                                                           {"key", "k"},
                                                           {"value", "1e999"},
                                                           {"token", "@token"},
                                                           {"timestamp", 1}})
                                               << 200 << 5;
    QTest::newRow("progress of zero") << "2"
                                      << request({{"action", "add_achievement_progress"},
                                                  {"key", "a"},
                                                  {"amount", 0},
                                                  {"token", "@token"},
                                                  {"timestamp", 1}})
                                      << 200 << 5;
}

void GameNetworkServiceTest::badRequestsAreRefusedAndStoreNothing() {
    QFETCH(QString, game);
    QFETCH(QByteArray, payload);
    QFETCH(int, httpStatus);
    QFETCH(int, errorCode);
    // Logs in before the bad request, which gives the row its valid token and leaves exactly one
    // user for the count below.
    const QString token = login(QStringLiteral("device-1"));
    // Payloads made by the cipher begin with this prefix. The empty, "@@@@" and all-"A" rows do
    // not, so there is nothing in them to open.
    if (payload.isEmpty() || !payload.startsWith("U2FsdGVk")) {
        // not one of ours: sent as it is
    } else {
        // Rows that do not decrypt or hold no JSON object give an empty object here. They have no
        // token to replace, so their payload is sent untouched.
        const QJsonObject decoded =
            QJsonDocument::fromJson(
                AesCipher::decryptBytes(AesCipher::fromBase64Lines(payload), kSecret.toUtf8()))
                .object();
        if (decoded.value("token").toString() == QLatin1String("@token")) {
            QJsonObject withToken = decoded;
            withToken.insert("token", token);
            // Encrypted again only when the placeholder was found; the other fields are kept as
            // the row gave them.
            payload = payloadOf(withToken);
        }
    }
    const int scoresBefore = rows("scores");
    const int progressBefore = rows("achievement_progress");
    const GameNetworkService::Answer answer = m_service->answer(game, payload, kNow);
    QCOMPARE(answer.status, httpStatus);
    const QJsonObject opened = openAnswer(answer.body);
    if (errorCode == 0) {
        // These refusals are not encrypted with the game's secret, so openAnswer() must have taken
        // its fallback.
        QVERIFY(opened.contains("unreadable"));
    } else {
        QCOMPARE(opened.value("status").toString(), QStringLiteral("error"));
        QCOMPARE(opened.value("data").toObject().value("code").toInt(), errorCode);
    }
    QCOMPARE(rows("scores"), scoresBefore);
    QCOMPARE(rows("achievement_progress"), progressBefore);
    // Only the user from the login above: the bad request must not have created another one.
    QCOMPARE(rows("users"), 1);
    // Still serving.
    QVERIFY(!login(QStringLiteral("device-2")).isEmpty());
}

void GameNetworkServiceTest::sessionsCheckTokensAndIncreasingTimestamps() {
    const QString token = login(QStringLiteral("d"));
    // Fixed key and token, so two calls differ only in timestamp and value.
    const auto score = [&](int timestamp, int value) {
        return call({{"action", "submit_score"},
                     {"key", "k"},
                     {"value", value},
                     {"token", token},
                     {"timestamp", timestamp}});
    };
    // A timestamp must be greater than the last accepted one. Of 1, 1, 3, 2 the service takes 1
    // and 3 and refuses the other two with code 15.
    QCOMPARE(score(1, 10).value("status").toString(), QStringLiteral("success"));
    QCOMPARE(score(1, 11).value("data").toObject().value("code").toInt(), 15);    // replayed
    QCOMPARE(score(3, 12).value("status").toString(), QStringLiteral("success")); // gaps are fine
    QCOMPARE(score(2, 13).value("data").toObject().value("code").toInt(), 15);    // decreasing
    // Each accepted submission adds a row, even for the same player and key: 10 and 12 are stored,
    // 11 and 13 are not.
    QCOMPARE(rows("scores"), 2);
    // A new login of the same device is the same user with a fresh sequence.
    const QJsonObject again = call({{"action", "login"}, {"device_id", "d"}});
    QCOMPARE(again.value("data").toObject().value("user").toObject().value("id").toInt(), 1);
    const QString second = again.value("data").toObject().value("token").toString();
    QVERIFY(second != token);
    // Timestamp 1 works again although the first session had reached 3, so the sequence belongs to
    // the session and not to the user.
    QCOMPARE(call({{"action", "get_achievements"}, {"token", second}, {"timestamp", 1}})
                 .value("status")
                 .toString(),
             QStringLiteral("success"));
}

void GameNetworkServiceTest::repeatedWritesApplyOnce_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("table");
    QTest::newRow("submit_score") << "submit_score"
                                  << "scores";
    QTest::newRow("add_score") << "add_score"
                               << "scores";
    QTest::newRow("add_achievement_progress") << "add_achievement_progress"
                                              << "achievement_progress";
}

// A write carries a request_id. When the same id comes again, the service must return the first
// answer and change nothing, so that a client can safely resend after losing an answer.
void GameNetworkServiceTest::repeatedWritesApplyOnce() {
    QFETCH(QString, action);
    QFETCH(QString, table);
    const QString token = login(QStringLiteral("d"));
    // The target of 10 stays above the counts reached below, 3 and 6, so the cap at the target
    // cannot hide a write applied twice.
    call({{"action", "save_achievement"}, {"key", "k"}, {"target", 10}, {"token", token}, {"timestamp", 1}});
    // One request serves all three actions: the score actions use "value", the achievement action
    // uses "amount".
    QJsonObject write{{"action", action}, {"key", "k"}, {"value", 5}, {"amount", 3}, {"request_id", "r-1"}};
    write.insert("token", token);
    write.insert("timestamp", 2);
    const QJsonObject first = call(write);
    // The timestamp still has to rise, or the session check would refuse the repeat with code 15
    // before its request_id mattered.
    write.insert("timestamp", 3); // the same write sent again, as after a lost answer
    const QJsonObject second = call(write);
    QCOMPARE(second, first);
    // Needed for submit_score above all: sending 5 twice leaves the best at 5, so only a second
    // row would give the repeat away.
    QCOMPARE(rows(table), 1);
    if (action == QLatin1String("add_achievement_progress"))
        QCOMPARE(first.value("data").toObject().value("counter").toInt(), 3);
    else
        QCOMPARE(first.value("data").toObject().value("value").toInt(), 5);
    // Another write id is applied.
    write.insert("request_id", "r-2");
    write.insert("timestamp", 4);
    const QJsonObject third = call(write);
    // Adding actions move on from the first write, 3 + 3 = 6 and 5 + 5 = 10. For submit_score the
    // value would be 5 either way, so just the status is checked.
    QCOMPARE(third.value("status").toString(), QStringLiteral("success"));
    if (action == QLatin1String("add_achievement_progress"))
        QCOMPARE(third.value("data").toObject().value("counter").toInt(), 6);
    else if (action == QLatin1String("add_score"))
        QCOMPARE(third.value("data").toObject().value("value").toInt(), 10);
}

void GameNetworkServiceTest::leaderboardsRankByTheirSortOrderAndTimeFrame() {
    // Each player has an own session and therefore an own timestamp sequence; timestamp holds the
    // next one to send.
    struct Player {
        QString token;
        int timestamp = 1;
    };
    QVector<Player> players;
    for (int i = 0; i < 4; ++i)
        players.append(Player{login(QStringLiteral("p%1").arg(i))});
    // "when" is the clock given to the service, which lets a score be stored as an old one. It is
    // independent of the session timestamp, which simply counts up.
    const auto submit = [&](int player, int value, const QString& key, const QString& order, qint64 when) {
        // A reference, so that the increment below stays with the player; with a copy the second
        // submission would repeat a timestamp.
        Player& p = players[player];
        return call({{"action", "submit_score"},
                     {"key", key},
                     {"value", value},
                     {"sort_order", order},
                     {"token", p.token},
                     {"timestamp", p.timestamp++}},
                    when)
            .value("data")
            .toObject();
    };
    // Highest is best: player 0 scored 50 long ago, the others this hour.
    submit(0, 50, "h", "highest_is_best", kNow - 200 * kHour);
    submit(1, 30, "h", "highest_is_best", kNow);
    submit(2, 40, "h", "highest_is_best", kNow);
    const QJsonObject lower = submit(2, 20, "h", "highest_is_best", kNow);
    QCOMPARE(lower.value("value").toInt(), 40); // the best stays
    QCOMPARE(lower.value("changed").toBool(), false);
    // Lowest is best.
    submit(0, 9, "l", "lowest_is_best", kNow);
    // 7 beats the 9 of player 0 because lower is better on this board.
    QCOMPARE(submit(1, 7, "l", "lowest_is_best", kNow).value("pos").toInt(), 1);

    Player& viewer = players[3];
    // Fetches a page as player 3, who never submits a score. Zero hours means no time limit.
    const auto page = [&](const QString& key, int hours, int perPage) {
        return call({{"action", "get_scores"},
                     {"key", key},
                     {"time_limit", hours},
                     {"per_page", perPage},
                     {"token", viewer.token},
                     {"timestamp", viewer.timestamp++}})
            .value("data")
            .toObject();
    };
    // The page size cuts the list to 50 and 40, while total_count still counts all three players.
    const QJsonObject allTime = page("h", 0, 2);
    QCOMPARE(allTime.value("total_count").toInt(), 3);
    QCOMPARE(allTime.value("scores").toArray().size(), 2);
    QCOMPARE(allTime.value("scores").toArray().at(0).toObject().value("value").toInt(), 50);
    QCOMPARE(allTime.value("scores").toArray().at(1).toObject().value("value").toInt(), 40);
    QCOMPARE(allTime.value("pos").toInt(), -1); // the viewer has no score
    // 168 hours are seven days, so the 50 from 200 hours ago drops out and 40 leads the remaining
    // two.
    const QJsonObject week = page("h", 168, 30);
    QCOMPARE(week.value("total_count").toInt(), 2);
    QCOMPARE(week.value("scores").toArray().at(0).toObject().value("value").toInt(), 40);
    const QJsonObject lowest = page("l", 0, 30);
    QCOMPARE(lowest.value("scores").toArray().at(0).toObject().value("value").toInt(), 7);

    const QJsonObject mine = call({{"action", "get_user_scores"},
                                   {"keys", QJsonArray{"h", "l", "none"}},
                                   {"token", players[2].token},
                                   {"timestamp", players[2].timestamp++}})
                                 .value("data")
                                 .toObject();
    QCOMPARE(mine.value("h").toObject().value("value").toInt(), 40);
    // Second behind the old 50, so this position is taken over all time.
    QCOMPARE(mine.value("h").toObject().value("pos").toInt(), 2);
    // An unknown key is answered with -1 instead of being left out; a missing entry would read as
    // 0 here.
    QCOMPARE(mine.value("none").toObject().value("value").toInt(), -1);
}

void GameNetworkServiceTest::achievementsCountToTheirTarget() {
    const QString token = login(QStringLiteral("d"));
    int timestamp = 1;
    // Takes the request by value to add token and timestamp to its own copy. Returns a plain JSON
    // value because some answers hold an object and others an array.
    const auto send = [&](QJsonObject request) {
        request.insert("token", token);
        request.insert("timestamp", timestamp++);
        return call(request).value("data");
    };
    send({{"action", "save_achievement"},
          {"key", "grains10"},
          {"target", 10},
          {"points", 10},
          {"name", "Hobby"}});
    QJsonObject entry =
        send({{"action", "add_achievement_progress"}, {"key", "grains10"}, {"amount", 4}}).toObject();
    QCOMPARE(entry.value("counter").toInt(), 4);
    QVERIFY(!entry.contains("awarded_at"));
    // 4 + 40 would be 44, but the counter stops at the target of 10, and this is the step that
    // awards the achievement.
    entry = send({{"action", "add_achievement_progress"}, {"key", "grains10"}, {"amount", 40}}).toObject();
    QCOMPARE(entry.value("counter").toInt(), 10);
    QVERIFY(entry.value("just_awarded").toBool());
    // The trailing Z marks the time as UTC in ISO 8601.
    QVERIFY(entry.value("awarded_at").toString().endsWith(QLatin1Char('Z')));
    // Progress after the award is accepted but must not report the award a second time.
    entry = send({{"action", "add_achievement_progress"}, {"key", "grains10"}, {"amount", 1}}).toObject();
    QVERIFY(!entry.value("just_awarded").toBool());
    // Progress before the game described the achievement is counted, and awarded once it does.
    entry = send({{"action", "add_achievement_progress"}, {"key", "late"}, {"amount", 7}}).toObject();
    QCOMPARE(entry.value("counter").toInt(), 7);
    QVERIFY(!entry.contains("awarded_at"));
    entry = send({{"action", "add_achievement_progress"}, {"key", "late"}, {"amount", 7}}).toObject();
    // No target is known yet for this key, so the count is not capped: 7 + 7 = 14.
    QCOMPARE(entry.value("counter").toInt(), 14);
    send({{"action", "save_achievement"}, {"key", "late"}, {"target", 10}});
    const QJsonArray all = send({{"action", "get_achievement_progress"}}).toArray();
    QCOMPARE(all.size(), 2);
    const QJsonObject late = all.at(1).toObject();
    // Saving the target of 10 brings the 14 down to 10 and awards the achievement without any
    // further progress.
    QCOMPARE(late.value("counter").toInt(), 10);
    QVERIFY(late.contains("awarded_at"));
    const QJsonArray progress = send({{"action", "get_achievement_progress"}}).toArray();
    QCOMPARE(progress.size(), 2);
    // Each progress entry also carries the description given to save_achievement.
    QCOMPARE(progress.at(0).toObject().value("achievement").toObject().value("name").toString(),
             QStringLiteral("Hobby"));
}

void GameNetworkServiceTest::sqlTextIsStoredAsText() {
    // Closes a quoted string, starts a second statement and comments out the rest, so it would
    // break any statement it was pasted into. It is used as device id, name, key, data and sort
    // order.
    const QString hostile = QStringLiteral("x'); DROP TABLE users; --\" OR 1=1");
    const QString token = login(hostile);
    int timestamp = 1;
    const auto send = [&](QJsonObject request) {
        request.insert("token", token);
        request.insert("timestamp", timestamp++);
        return call(request);
    };
    QCOMPARE(send({{"action", "update_user"}, {"screen_name", hostile}})
                 .value("data")
                 .toObject()
                 .value("user")
                 .toObject()
                 .value("name")
                 .toString(),
             hostile);
    // The sort order is not one of the known names either, and the submission is still accepted.
    QCOMPARE(send({{"action", "submit_score"},
                   {"key", hostile},
                   {"value", 3},
                   {"data", hostile},
                   {"sort_order", hostile}})
                 .value("status")
                 .toString(),
             QStringLiteral("success"));
    QCOMPARE(
        send({{"action", "set_user_data"}, {"key", hostile}, {"value", hostile}}).value("status").toString(),
        QStringLiteral("success"));
    // The answer is keyed by the requested key, so the text has to survive both as a key and as a
    // value.
    QCOMPARE(send({{"action", "get_user_data"}, {"keys", QJsonArray{hostile}}})
                 .value("data")
                 .toObject()
                 .value(hostile)
                 .toObject()
                 .value("value")
                 .toString(),
             hostile);
    // If the text had run as SQL and dropped the table, rows() would give -1.
    QCOMPARE(rows("users"), 1);
    QCOMPARE(rows("scores"), 1);
}

void GameNetworkServiceTest::answersOverHttp() {
    // Port 0 lets the system choose a free one, so parallel runs do not collide; the port in use
    // is returned.
    const quint16 port = m_service->listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    QNetworkAccessManager manager;
    QUrl url(QStringLiteral("http://127.0.0.1:%1/api/2").arg(port));
    QUrlQuery query;
    // Base64 contains "+", "/" and "=", and a "+" in a query may be read as a space. The payload
    // is therefore percent-encoded before it goes into the URL.
    query.addQueryItem(QStringLiteral("data"),
                       QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(payloadOf(
                           {{"action", "login"}, {"device_id", "http-device"}, {"platform", "Linux"}})))));
    url.setQuery(query);
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds if no answer comes; the isFinished() check below then fails
    // the test instead of letting it hang.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(reply->isFinished());
    const QJsonObject answer = openAnswer(reply->readAll());
    QCOMPARE(answer.value("status").toString(), QStringLiteral("success"));
    QVERIFY(!answer.value("data").toObject().value("token").toString().isEmpty());
    reply->deleteLater();
}

void GameNetworkServiceTest::twoServicesShareOneDatabase() {
    const QString postgres = qEnvironmentVariable("LUMO_TEST_POSTGRES");
    if (postgres.isEmpty())
        QSKIP("needs PostgreSQL (run through with-postgres)");
    // A second service next to the one from init(), on the same PostgreSQL database. The file path
    // stays empty because the connection text is what is used.
    GameNetworkService other;
    other.addGame(2, kSecret);
    QString error;
    QVERIFY2(other.openStore(QString(), postgres, &error), qPrintable(error));
    const QString token = login(QStringLiteral("shared"));
    // The token comes from a login at m_service, and the caller chooses which service receives the
    // submission.
    const auto submit = [&](GameNetworkService& service, int timestamp) {
        return openAnswer(service
                              .answer(QStringLiteral("2"),
                                      payloadOf({{"action", "submit_score"},
                                                 {"key", "k"},
                                                 {"value", timestamp},
                                                 {"token", token},
                                                 {"timestamp", timestamp}}),
                                      kNow)
                              .body);
    };
    QCOMPARE(submit(other, 1).value("status").toString(), QStringLiteral("success")); // the session is shared
    QCOMPARE(submit(*m_service, 1).value("data").toObject().value("code").toInt(),
             15); // and so is its sequence
    QCOMPARE(submit(*m_service, 2).value("status").toString(), QStringLiteral("success"));
    // Timestamp 2 went to the other service a moment ago, so each one has to check against the
    // shared session and not against a number it remembers itself.
    QCOMPARE(submit(other, 2).value("data").toObject().value("code").toInt(), 15);
    QCOMPARE(rows("scores"), 2);
}

// Creates a QCoreApplication, which gives the HTTP case its event loop without needing a display.
QTEST_GUILESS_MAIN(GameNetworkServiceTest)
#include "tst_gamenetworkservice.moc"
