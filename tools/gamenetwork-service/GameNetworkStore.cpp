/*
 * Keeps the users, sessions, scores, achievements, stored values, friends and challenges of
 * several games in one SQL database, SQLite or PostgreSQL, and answers JSON requests against it.
 * open() has to succeed first; later calls find the database again by its connection name.
 * handle() puts each request in one transaction: login makes a session, while other actions pass
 * checkSession() and then dispatch(), which picks the method. What requests share lives in the
 * tables, where game_id keeps the games apart. A failed Result does not roll the transaction back;
 * handle() commits in both cases.
 */
#include "GameNetworkStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace {
// Tables of both dialects; %ID% is the auto-numbered key column.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS users (id %ID%, game_id INTEGER NOT NULL, device_id TEXT NOT NULL, "
    "name TEXT NOT NULL DEFAULT '', facebook_id TEXT NOT NULL DEFAULT '', picture_id INTEGER NOT NULL "
    "DEFAULT 0, "
    "created_at BIGINT NOT NULL, UNIQUE (game_id, device_id))",
    "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, game_id INTEGER NOT NULL, "
    "user_id BIGINT NOT NULL, last_timestamp BIGINT NOT NULL, created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS leaderboards (game_id INTEGER NOT NULL, key TEXT NOT NULL, "
    "sort_order TEXT NOT NULL, PRIMARY KEY (game_id, key))",
    "CREATE TABLE IF NOT EXISTS scores (id %ID%, game_id INTEGER NOT NULL, user_id BIGINT NOT NULL, "
    "key TEXT NOT NULL, value BIGINT NOT NULL, data TEXT NOT NULL DEFAULT '', created_at BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (game_id, key, user_id)",
    "CREATE TABLE IF NOT EXISTS achievements (game_id INTEGER NOT NULL, key TEXT NOT NULL, "
    "target INTEGER NOT NULL DEFAULT 1, points INTEGER NOT NULL DEFAULT 0, name TEXT NOT NULL DEFAULT '', "
    "description TEXT NOT NULL DEFAULT '', icon TEXT NOT NULL DEFAULT '', data TEXT NOT NULL DEFAULT '', "
    "registered_on_facebook INTEGER NOT NULL DEFAULT 0, created_at BIGINT NOT NULL, updated_at BIGINT NOT "
    "NULL, "
    "PRIMARY KEY (game_id, key))",
    "CREATE TABLE IF NOT EXISTS achievement_progress (game_id INTEGER NOT NULL, user_id BIGINT NOT NULL, "
    "key TEXT NOT NULL, counter INTEGER NOT NULL, awarded_at BIGINT, created_at BIGINT NOT NULL, "
    "updated_at BIGINT NOT NULL, PRIMARY KEY (game_id, user_id, key))",
    "CREATE TABLE IF NOT EXISTS key_values (game_id INTEGER NOT NULL, user_id BIGINT NOT NULL, key TEXT NOT "
    "NULL, "
    "value TEXT NOT NULL, updated_at BIGINT NOT NULL, client_updated_at BIGINT NOT NULL, "
    "PRIMARY KEY (game_id, user_id, key))",
    "CREATE TABLE IF NOT EXISTS friends (game_id INTEGER NOT NULL, user_id BIGINT NOT NULL, "
    "friend_id BIGINT NOT NULL, PRIMARY KEY (game_id, user_id, friend_id))",
    "CREATE TABLE IF NOT EXISTS challenges (id %ID%, game_id INTEGER NOT NULL, challenger_id BIGINT NOT "
    "NULL, "
    "challenged_id BIGINT NOT NULL, state TEXT NOT NULL, challenger_score BIGINT, challenged_score BIGINT, "
    "created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL)",
    // Answers to writes that carried a request id: a repeated write gets the first answer again
    // instead of being applied twice.
    "CREATE TABLE IF NOT EXISTS processed_requests (game_id INTEGER NOT NULL, user_id BIGINT NOT NULL, "
    "request_id TEXT NOT NULL, answer TEXT NOT NULL, created_at BIGINT NOT NULL, "
    "PRIMARY KEY (game_id, user_id, request_id))",
};

// Actions whose successful answer handle() records under the request id. An action left out of
// this list simply runs again when repeated, as save_achievement does, whose upsert writes the
// same definition once more. A new action that must not be applied twice belongs here.
const QStringList kWriteActions = {"submit_score",
                                   "add_score",
                                   "add_achievement_progress",
                                   "update_user",
                                   "create_challenge",
                                   "accept_challenge",
                                   "set_user_data",
                                   "set_data",
                                   "disconnect_device",
                                   "delete_user_facebook_data"};

// Qt keeps its connections in one registry for the process, found by name, so each store needs a
// name of its own. The counter is atomic so that stores made on different threads cannot draw the
// same number.
std::atomic<int> connectionCounter{0};

// Milliseconds are dropped: 1500 gives "1970-01-01T00:00:01Z". The Z is plain text in the format
// and holds true because the time is built as UTC.
QString isoTime(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// A whole number member, or fallback when absent. Members sent as text ("5") are taken too, since
// the client's scripts may send either; anything else marks the request malformed.
bool intMember(const QJsonObject& request, const char* name, qint64 fallback, qint64* value) {
    // An explicit null counts as absent. When this function returns false, *value holds nothing
    // the caller may use.
    const QJsonValue member = request.value(QLatin1String(name));
    if (member.isUndefined() || member.isNull()) {
        *value = fallback;
        return true;
    }
    if (member.isDouble()) {
        const double d = member.toDouble();
        // The comparison of d with itself catches NaN. The bound of 9.0e15 lies just under 2^53,
        // so an accepted double still holds its whole number exactly and the cast cannot overflow.
        // The cast cuts fractions off: 2.7 becomes 2.
        if (d != d || d > 9.0e15 || d < -9.0e15)
            return false;
        *value = qint64(d);
        return true;
    }
    if (member.isString()) {
        // The whole text has to be an integer: "5" gives 5, while "5.5" and an empty text fail.
        // The bound for doubles does not apply here; the limit is the 64-bit range.
        bool ok = false;
        *value = member.toString().toLongLong(&ok);
        return ok;
    }
    if (member.isBool()) {
        *value = member.toBool() ? 1 : 0;
        return true;
    }
    // What remains is an array or an object.
    return false;
}

// Gives a number as text too, so a key sent as 42 becomes "42". Absent members, booleans, arrays
// and objects all give the empty text, so callers that need the member just test for empty.
QString textMember(const QJsonObject& request, const char* name) {
    const QJsonValue member = request.value(QLatin1String(name));
    if (member.isString())
        return member.toString();
    if (member.isDouble())
        return QString::number(member.toDouble(), 'g', 17);
    return QLatin1String(""); // empty, not null: text columns are NOT NULL
}

// The page (from 1) and page size (1 to 200) of a listing, 1 and 30 when absent; false when either is
// not a number.
bool pagingMembers(const QJsonObject& request, qint64* page, qint64* perPage) {
    // Out-of-range numbers are moved into range and not refused: page 0 becomes 1, per_page 500
    // becomes 200 and per_page 0 becomes 1. Callers use (page - 1) * perPage as the offset, which
    // therefore cannot be negative; page 3 of 30 skips 60 rows.
    if (!intMember(request, "page", 1, page) || !intMember(request, "per_page", 30, perPage))
        return false;
    *page = std::max<qint64>(1, *page);
    *perPage = std::clamp<qint64>(*perPage, 1, 200);
    return true;
}

// Text is true only as "true" or "1", so "yes" is false. A number is true when it is a whole
// number other than 0, and an absent member is false.
bool boolMember(const QJsonObject& request, const char* name) {
    const QJsonValue member = request.value(QLatin1String(name));
    if (member.isString())
        return member.toString() == QLatin1String("true") || member.toString() == QLatin1String("1");
    return member.toBool() || member.toInt() != 0;
}

// Takes an array of texts or one text separated by commas: "a, b,,c" gives a, b and c. Array
// entries that are not text are skipped, and only the comma form is trimmed. userScores() and
// getData() read an empty list as a wish for every key.
QStringList keyList(const QJsonValue& keys) {
    QStringList list;
    if (keys.isArray()) {
        for (const QJsonValue& key : keys.toArray())
            if (key.isString())
                list.append(key.toString());
    } else if (keys.isString()) {
        for (const QString& key : keys.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            list.append(key.trimmed());
    }
    return list;
}

// Eight words of 4 bytes make 32 random bytes, written as 64 hex digits. They come from the
// system's generator because the token alone names a session and must not be predictable.
QString newToken() {
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}

// Runs a prepared statement with its values bound in order.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    // False means that preparing or executing failed. Callers that ignore it find out through
    // next(), which then yields no row. Running another statement on the same query discards its
    // former result, so rows have to be read before the query is used again.
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}
} // namespace

// Only the name is chosen here; the connection itself is made by open().
GameNetworkStore::GameNetworkStore()
    : m_connectionName(QStringLiteral("gamenetwork-%1").arg(connectionCounter.fetch_add(1))) {}

// A store that was never opened has no connection to remove. The handle used for close() is a
// temporary that is gone at the end of its statement, because Qt wants no handle left in use when
// removeDatabase() runs.
GameNetworkStore::~GameNetworkStore() {
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

// Looks the connection up by name on each call, so no member holds a handle that would get in the
// way of its removal. The false keeps Qt from opening a closed connection by itself. Qt ties a
// connection to the thread that made it, so open() and handle() have to run on the same thread.
QSqlDatabase GameNetworkStore::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

bool GameNetworkStore::open(const QString& sqliteFile, const QString& postgresConnection, QString* error) {
    // A PostgreSQL connection text takes precedence; sqliteFile is then ignored.
    m_postgres = !postgresConnection.isEmpty();
    QSqlDatabase db = QSqlDatabase::addDatabase(m_postgres ? "QPSQL" : "QSQLITE", m_connectionName);
    if (m_postgres) {
        QStringList options;
        // The text has the form "host=db port=5432 dbname=games". It is split at spaces, so a
        // value cannot contain one. Only the first "=" separates name and value: "user=a=b" gives
        // the user "a=b".
        for (const QString& part : postgresConnection.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString name = part.section(QLatin1Char('='), 0, 0);
            const QString value = part.section(QLatin1Char('='), 1);
            if (name == QLatin1String("host"))
                db.setHostName(value);
            else if (name == QLatin1String("port"))
                db.setPort(value.toInt());
            else if (name == QLatin1String("dbname"))
                db.setDatabaseName(value);
            else if (name == QLatin1String("user"))
                db.setUserName(value);
            else if (name == QLatin1String("password"))
                db.setPassword(value);
            else
                options.append(part);
        }
        // Parts that have no setter of their own, such as sslmode, go to the driver unchanged,
        // joined by semicolons as Qt expects them.
        db.setConnectOptions(options.join(QLatin1Char(';')));
    } else {
        db.setDatabaseName(sqliteFile);
        // A statement that meets another connection's lock waits up to 5000 ms before it fails,
        // which lets several processes share the file.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    if (m_postgres) {
        // Without this, PostgreSQL sends a notice for each table that CREATE ... IF NOT EXISTS
        // finds already there, that is, at each start after the first.
        QSqlQuery quiet(db);
        quiet.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    } else {
        QSqlQuery pragma(db);
        // With the write-ahead log, readers and a writer do not block one another. NORMAL then
        // syncs less often: a power failure may cost the latest commits but does not damage the
        // file.
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    return createTables(error);
}

bool GameNetworkStore::createTables(QString* error) {
    QSqlDatabase db = database();
    // Both forms number new rows by themselves; in SQLite an INTEGER PRIMARY KEY stands for the
    // row id. Numbering starts at 1 in both, which leaves 0 free as the user id of game-wide
    // values.
    const QString id =
        m_postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    // Runs at each open and leaves existing tables as they are. A column added to kSchema
    // therefore does not reach a database made earlier; that takes a statement of its own. The
    // first failure ends the loop.
    for (const char* statement : kSchema) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromLatin1(statement).replace(QLatin1String("%ID%"), id))) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// Entry point for a decrypted request. The session's new timestamp, the action's writes and the
// recorded answer share one transaction, so a crash cannot leave a write stored without the answer
// that guards against its repetition.
GameNetworkStore::Result GameNetworkStore::handle(int gameId, const QJsonObject& request, qint64 now) {
    const QString action = request.value(QLatin1String("action")).toString();
    if (action.isEmpty())
        return Result::failure(MissingMember, QStringLiteral("The request has no action."));
    QSqlDatabase db = database();
    if (!db.transaction())
        return Result::failure(MalformedRequest, QStringLiteral("The database is not available."));
    Result result;
    if (action == QLatin1String("login")) {
        result = login(gameId, request, now);
    } else {
        // The session is filled in only by a successful check with a token. get_data may pass
        // without one, and dispatch() uses user id 0 for it instead of the session's.
        Session session;
        result = checkSession(gameId, request, &session);
        const QString requestId = textMember(request, "request_id");
        bool repeated = false;
        // The lookup comes after the session check, so a repeated write still needs a newer
        // timestamp. A client that lost the answer to request_id "r7" at timestamp 100 sends "r7"
        // again with, say, 101, and gets the first answer without a second write. Request ids
        // count per game and user, so two players may use the same one.
        if (result.ok && !requestId.isEmpty() && kWriteActions.contains(action)) {
            QSqlQuery seen(db);
            run(seen,
                "SELECT answer FROM processed_requests WHERE game_id = ? AND user_id = ? AND request_id = ?",
                {gameId, session.userId, requestId});
            if (seen.next()) {
                // Takes the data back out of the wrapper object in which it was recorded below.
                result = Result::success(QJsonDocument::fromJson(seen.value(0).toString().toUtf8())
                                             .object()
                                             .value(QLatin1String("data")));
                repeated = true;
            }
        }
        if (result.ok && !repeated) {
            result = dispatch(gameId, action, request, session, now);
            // Only successes are recorded, so a write that failed may be sent again with the same
            // request id and is then tried anew. A conflict reported by setData() is a success in
            // this sense and is recorded too.
            if (result.ok && !requestId.isEmpty() && kWriteActions.contains(action)) {
                QSqlQuery record(db);
                // The wrapper is needed because a QJsonDocument holds only an object or an array,
                // while result.data may be any JSON value.
                const QJsonObject answer{{"data", result.data}};
                run(record,
                    "INSERT INTO processed_requests (game_id, user_id, request_id, answer, created_at) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {gameId, session.userId, requestId,
                     QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)), now});
            }
        }
    }
    // Session checks advance the timestamp even when the action then fails, so that a request that
    // failed is never accepted later with the same timestamp.
    if (!db.commit()) {
        // Ends the transaction so that the next request can begin its own. The action's result is
        // dropped, because its writes were not kept.
        db.rollback();
        return Result::failure(MalformedRequest, QStringLiteral("The request could not be stored."));
    }
    return result;
}

// The player is known by game and device: the first login from a device makes a user, later ones
// find the same user again. Each login adds a new session row and leaves earlier sessions of the
// player in place.
GameNetworkStore::Result GameNetworkStore::login(int gameId, const QJsonObject& request, qint64 now) {
    const QString deviceId = textMember(request, "device_id");
    if (deviceId.isEmpty())
        return Result::failure(MissingMember, QStringLiteral("login needs a device_id."));
    QSqlDatabase db = database();
    QSqlQuery query(db);
    run(query, "SELECT id FROM users WHERE game_id = ? AND device_id = ?", {gameId, deviceId});
    qint64 userId = 0;
    if (query.next()) {
        userId = query.value(0).toLongLong();
    } else {
        QSqlQuery insert(db);
        // RETURNING id gives the new row's number in the same statement, in SQLite as in
        // PostgreSQL.
        if (!run(insert, "INSERT INTO users (game_id, device_id, created_at) VALUES (?, ?, ?) RETURNING id",
                 {gameId, deviceId, now}) ||
            !insert.next())
            return Result::failure(MalformedRequest, QStringLiteral("The user could not be made."));
        userId = insert.value(0).toLongLong();
        // A new player is called by number until they choose a name.
        QSqlQuery name(db);
        // The name needs a second statement because the number exists only after the insert: user
        // 17 is first called "17".
        run(name, "UPDATE users SET name = ? WHERE id = ?", {QString::number(userId), userId});
    }
    const QString facebookId = textMember(request, "facebook_id");
    // A login without facebook_id leaves a link made earlier untouched.
    if (!facebookId.isEmpty()) {
        QSqlQuery link(db);
        run(link, "UPDATE users SET facebook_id = ? WHERE id = ?", {facebookId, userId});
    }
    const QString token = newToken();
    QSqlQuery session(db);
    // last_timestamp starts at 0 and checkSession() accepts nothing below 1, so the first request
    // of a session passes with any valid timestamp.
    if (!run(session,
             "INSERT INTO sessions (token, game_id, user_id, last_timestamp, created_at) VALUES (?, ?, ?, 0, "
             "?)",
             {token, gameId, userId, now}))
        return Result::failure(MalformedRequest, QStringLiteral("The session could not be made."));
    // The user is read back after the updates above, so the answer shows the name and link just
    // stored.
    QJsonObject data{{"token", token}, {"user", userObject(gameId, userId)}};
    if (!textMember(request, "oauth_token").isEmpty()) {
        data.insert("oauth_token", textMember(request, "oauth_token"));
        data.insert("oauth_token_valid", true);
    }
    return Result::success(data);
}

// Checks the token and moves the session's timestamp forward; session->userId may be used only
// when the result is a success. The order of the tests decides which error the client sees:
// missing token, unusable timestamp, unknown token, then a timestamp that is not newer.
GameNetworkStore::Result GameNetworkStore::checkSession(int gameId, const QJsonObject& request,
                                                        Session* session) {
    const QString token = textMember(request, "token");
    // get_data reads values of the game as a whole and so works before login. If it does carry a
    // token, that token is checked like that of other actions.
    const bool appWide = request.value(QLatin1String("action")).toString() == QLatin1String("get_data");
    if (token.isEmpty()) {
        if (appWide)
            return Result::success(QJsonValue());
        return Result::failure(MissingToken, QStringLiteral("The request has no session token."));
    }
    qint64 timestamp = 0;
    // The fallback of -1 makes an absent timestamp fail the same test as 0 or a negative one.
    if (!intMember(request, "timestamp", -1, &timestamp) || timestamp < 1)
        return Result::failure(StaleTimestamp, QStringLiteral("The request has no valid timestamp."));
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // The game is part of the lookup, so a token issued for one game is unknown in another.
    run(query, "SELECT user_id, last_timestamp FROM sessions WHERE token = ? AND game_id = ?",
        {token, gameId});
    if (!query.next())
        return Result::failure(InvalidToken, QStringLiteral("The session token is not valid."));
    session->userId = query.value(0).toLongLong();
    // Compare and advance in one statement, so that two service processes never both accept a timestamp.
    QSqlQuery advance(db);
    // The condition on last_timestamp does the comparing: with 1000 stored, a request with 1000
    // changes no row and is refused, while 1001 changes one row and is accepted. Timestamps are
    // thus used up in rising order, and requests of one session that arrive out of order lose the
    // earlier one.
    run(advance, "UPDATE sessions SET last_timestamp = ? WHERE token = ? AND last_timestamp < ?",
        {timestamp, token, timestamp});
    // Zero rows means the timestamp was not newer. A failed statement does not report 1 either, so
    // it is refused as well.
    if (advance.numRowsAffected() != 1)
        return Result::failure(StaleTimestamp,
                               QStringLiteral("The request's timestamp is not newer than the last."));
    return Result::success(QJsonValue());
}

GameNetworkStore::Result GameNetworkStore::dispatch(int gameId, const QString& action,
                                                    const QJsonObject& request, const Session& session,
                                                    qint64 now) {
    // Runs after checkSession() has passed. Several actions share a method and differ by a flag or
    // a user id, so a change to such a method affects both of its actions.
    if (action == QLatin1String("update_user"))
        return updateUser(gameId, request, session);
    if (action == QLatin1String("disconnect_device"))
        return disconnectDevice(gameId, request, session);
    if (action == QLatin1String("delete_user_facebook_data"))
        return deleteFacebookData(gameId, session);
    // The flag says whether the value is added to the player's best (add_score) or stands by
    // itself (submit_score).
    if (action == QLatin1String("submit_score"))
        return submitScore(gameId, request, session, false, now);
    if (action == QLatin1String("add_score"))
        return submitScore(gameId, request, session, true, now);
    if (action == QLatin1String("get_user_scores"))
        return userScores(gameId, request, session, now);
    if (action == QLatin1String("get_scores"))
        return scores(gameId, request, session, now);
    if (action == QLatin1String("get_score_history"))
        return scoreHistory(gameId, request, session);
    if (action == QLatin1String("add_achievement_progress"))
        return addAchievementProgress(gameId, request, session, now);
    if (action == QLatin1String("get_achievements"))
        return achievements(gameId);
    if (action == QLatin1String("get_achievement_progress"))
        return achievementProgress(gameId, session);
    if (action == QLatin1String("save_achievement"))
        return saveAchievement(gameId, request, now);
    if (action == QLatin1String("get_friends") || action == QLatin1String("get_friend_count"))
        return friends(gameId, request, session, action == QLatin1String("get_friend_count"));
    if (action == QLatin1String("get_user_data"))
        return getData(gameId, request, session.userId);
    // User id 0 marks values that belong to the game and not to a player. Users are numbered from
    // 1, so game-wide rows cannot mix with a player's rows in key_values.
    if (action == QLatin1String("get_data"))
        return getData(gameId, request, 0);
    if (action == QLatin1String("set_user_data"))
        return setData(gameId, request, session.userId, now);
    if (action == QLatin1String("set_data"))
        return setData(gameId, request, 0, now);
    if (action == QLatin1String("create_challenge"))
        return createChallenge(gameId, request, session, now);
    if (action == QLatin1String("accept_challenge"))
        return acceptChallenge(gameId, request, session, now);
    if (action == QLatin1String("get_challenges") || action == QLatin1String("get_user_challenges"))
        return challenges(gameId, request, session, action == QLatin1String("get_user_challenges"));
    return Result::failure(UnknownAction, QStringLiteral("The action is not known."));
}

// Gives an empty object when the game has no such user; createChallenge() relies on that as its
// test for existence. The game is part of the lookup, so a user number from another game is not
// found.
QJsonObject GameNetworkStore::userObject(int gameId, qint64 userId) {
    QSqlQuery query(database());
    run(query, "SELECT name, facebook_id, picture_id FROM users WHERE id = ? AND game_id = ?",
        {userId, gameId});
    if (!query.next())
        return QJsonObject();
    // JSON numbers are doubles, hence the cast; ids stay exact up to 2^53. The empty members have
    // no column in the users table and are sent so that the object keeps its shape.
    return QJsonObject{{"id", double(userId)},
                       {"name", query.value(0).toString()},
                       {"first_name", ""},
                       {"last_name", ""},
                       {"profile_picture", ""},
                       {"picture_id", query.value(2).toInt()},
                       {"facebook_id", query.value(1).toString()}};
}

// Both members are optional, and an absent one leaves its column as it was.
GameNetworkStore::Result GameNetworkStore::updateUser(int gameId, const QJsonObject& request,
                                                      const Session& session) {
    QSqlQuery query(database());
    const QString name = textMember(request, "screen_name");
    // An empty name is not stored, and a longer one is cut to 64 characters.
    if (!name.isEmpty() &&
        !run(query, "UPDATE users SET name = ? WHERE id = ?", {name.left(64), session.userId}))
        return Result::failure(MalformedRequest, QStringLiteral("The user could not be changed."));
    qint64 pictureId = 0;
    if (!intMember(request, "picture_id", -1, &pictureId))
        return Result::failure(MalformedRequest, QStringLiteral("picture_id is not a number."));
    // The fallback of -1 stands for "not sent", so 0 can still be chosen as a picture; a negative
    // number that was sent changes nothing either.
    if (pictureId >= 0)
        run(query, "UPDATE users SET picture_id = ? WHERE id = ?", {pictureId, session.userId});
    return Result::success(QJsonObject{{"user", userObject(gameId, session.userId)}});
}

// Only clears the user's facebook_id. The device id and the sessions stay, so the same device logs
// in to the same user again.
GameNetworkStore::Result GameNetworkStore::disconnectDevice(int gameId, const QJsonObject& request,
                                                            const Session& session) {
    Q_UNUSED(request);
    QSqlQuery query(database());
    run(query, "UPDATE users SET facebook_id = '' WHERE id = ?", {session.userId});
    return Result::success(QJsonObject{{"user", userObject(gameId, session.userId)}});
}

GameNetworkStore::Result GameNetworkStore::deleteFacebookData(int gameId, const Session& session) {
    QSqlQuery query(database());
    run(query, "UPDATE users SET facebook_id = '' WHERE id = ?", {session.userId});
    // The user may stand on either side of a friends row. With rows (5, 9) and (9, 5), deleting
    // for user 5 removes both, so user 9 no longer lists user 5.
    run(query, "DELETE FROM friends WHERE game_id = ? AND (user_id = ? OR friend_id = ?)",
        {gameId, session.userId, session.userId});
    return Result::success(QJsonObject());
}

// A board without a row, or with another text as its order, counts as one where the highest score
// is best.
bool GameNetworkStore::lowestIsBest(int gameId, const QString& key) {
    QSqlQuery query(database());
    run(query, "SELECT sort_order FROM leaderboards WHERE game_id = ? AND key = ?", {gameId, key});
    return query.next() && query.value(0).toString() == QLatin1String("lowest_is_best");
}

// Finds the player's best value since the given time, which is inclusive; 0 means all time. On
// false, *value is untouched, and callers rely on that by setting a default beforehand.
bool GameNetworkStore::bestScore(int gameId, qint64 userId, const QString& key, bool lowest, qint64 since,
                                 qint64* value) {
    QSqlQuery query(database());
    run(query,
        QStringLiteral(
            "SELECT %1(value) FROM scores WHERE game_id = ? AND key = ? AND user_id = ? AND created_at >= ?")
            .arg(lowest ? "MIN" : "MAX"),
        {gameId, key, userId, since});
    // MIN and MAX over no rows still give one row, holding NULL, so next() alone does not show
    // that there is no score.
    if (!query.next() || query.value(0).isNull())
        return false;
    *value = query.value(0).toLongLong();
    return true;
}

// The rank is one more than the number of players whose best beats the value, so equal scores
// share a rank. With bests of 100, 90, 90 and 80, both 90s get 2 and 80 gets 4. The inner query
// reduces each player to one best first, so a player with many good scores counts once. Gives -1
// when the query fails.
int GameNetworkStore::position(int gameId, const QString& key, bool lowest, qint64 value, qint64 since,
                               bool friendsOnly, qint64 userId) {
    QString sql =
        QStringLiteral("SELECT COUNT(*) FROM (SELECT user_id, %1(value) AS best FROM scores "
                       "WHERE game_id = ? AND key = ? AND created_at >= ? %2 GROUP BY user_id) b "
                       "WHERE b.best %3 ?")
            .arg(lowest ? "MIN" : "MAX",
                 friendsOnly ? "AND (user_id = ? OR user_id IN (SELECT friend_id FROM friends WHERE "
                               "game_id = scores.game_id AND user_id = ?))"
                             : "",
                 lowest ? "<" : ">");
    // The values have to follow the question marks through the finished text: the two for the
    // friends condition stand inside the inner query, before the compared value. The user is bound
    // twice because friends-only ranking includes the player as well as the friends.
    QVariantList values{gameId, key, since};
    if (friendsOnly)
        values << userId << userId;
    values << value;
    QSqlQuery query(database());
    run(query, sql, values);
    return query.next() ? query.value(0).toInt() + 1 : -1;
}

// Stores one row per submission and answers with the player's best, which may be an older score
// than the one sent. The board's sort order has to be settled before the best is looked up,
// because it decides between MIN and MAX.
GameNetworkStore::Result GameNetworkStore::submitScore(int gameId, const QJsonObject& request,
                                                       const Session& session, bool relative, qint64 now) {
    const QString key = textMember(request, "key");
    qint64 value = 0;
    // contains() is asked as well because intMember() would turn a missing value into 0 and store
    // a score nobody sent.
    if (key.isEmpty() || !request.contains(QLatin1String("value")) || !intMember(request, "value", 0, &value))
        return Result::failure(MissingMember, QStringLiteral("A score needs a key and a numeric value."));
    QSqlDatabase db = database();
    QSqlQuery query(db);
    const QString order = textMember(request, "sort_order");
    // submit_score with a valid sort_order sets the order for the whole board, also for scores
    // already stored.
    if (!relative &&
        (order == QLatin1String("highest_is_best") || order == QLatin1String("lowest_is_best"))) {
        run(query,
            "INSERT INTO leaderboards (game_id, key, sort_order) VALUES (?, ?, ?) "
            "ON CONFLICT (game_id, key) DO UPDATE SET sort_order = excluded.sort_order",
            {gameId, key, order});
    } else {
        // Makes sure the board has a row, since userScores() finds a game's boards through this
        // table. DO NOTHING keeps the order of an existing board.
        run(query,
            "INSERT INTO leaderboards (game_id, key, sort_order) VALUES (?, ?, 'highest_is_best') "
            "ON CONFLICT (game_id, key) DO NOTHING",
            {gameId, key});
    }
    const bool lowest = lowestIsBest(gameId, key);
    qint64 previous = 0;
    const bool hadScore = bestScore(gameId, session.userId, key, lowest, 0, &previous);
    // With a best of 40, add_score with 5 stores 45, the new total and not the step. Without an
    // earlier score the sum starts from 0.
    const qint64 stored = relative ? (hadScore ? previous : 0) + value : value;
    const QJsonValue extra = request.value(QLatin1String("data"));
    // Text is kept as it is. Other JSON is wrapped in an object, because a QJsonDocument cannot
    // hold a bare number or boolean.
    const QString dataText =
        extra.isString() ? extra.toString()
        : extra.isUndefined() || extra.isNull()
            ? QLatin1String("")
            : QString::fromUtf8(QJsonDocument(QJsonObject{{"data", extra}}).toJson(QJsonDocument::Compact));
    if (!run(query,
             "INSERT INTO scores (game_id, user_id, key, value, data, created_at) VALUES (?, ?, ?, ?, ?, ?)",
             {gameId, session.userId, key, stored, dataText, now}))
        return Result::failure(MalformedRequest, QStringLiteral("The score could not be stored."));
    qint64 best = stored;
    // Read again after the insert, so the new row takes part. If nothing is found, best keeps the
    // value just stored.
    bestScore(gameId, session.userId, key, lowest, 0, &best);
    // On a highest_is_best board with a best of 40, sending 30 leaves 40 and reports false, while
    // 50 reports true. A player's first score on a board counts as a change.
    const bool changed = !hadScore || best != previous;
    QJsonArray completed;
    // Applies the score to the challenges named in the request. A missing list gives an empty
    // array and the loop does not run.
    for (const QJsonValue& id : request.value(QLatin1String("challenge_ids")).toArray()) {
        QSqlQuery challenge(db);
        run(challenge,
            "SELECT challenger_id, challenged_id, state FROM challenges WHERE id = ? AND game_id = ?",
            {id.toVariant(), gameId});
        // Unknown ids and challenges of other players are passed over without an error, since the
        // score itself is already stored. The answer lists only the challenges that were updated.
        if (!challenge.next())
            continue;
        const bool challenger = challenge.value(0).toLongLong() == session.userId;
        if (!challenger && challenge.value(1).toLongLong() != session.userId)
            continue;
        QSqlQuery update(db);
        // The challenger's score leaves the state alone; the challenged player's score is what
        // completes the challenge.
        run(update,
            challenger ? "UPDATE challenges SET challenger_score = ?, updated_at = ? WHERE id = ?"
                       : "UPDATE challenges SET challenged_score = ?, state = 'completed', updated_at = ? "
                         "WHERE id = ?",
            {stored, now, id.toVariant()});
        completed.append(QJsonObject{{"id", id},
                                     {"state", challenger ? challenge.value(2).toString() : "completed"},
                                     {"challenger_score", double(challenger ? stored : 0)}});
    }
    // value and pos describe the all-time best among all players, whatever was submitted.
    return Result::success(QJsonObject{{"key", key},
                                       {"value", double(best)},
                                       {"pos", position(gameId, key, lowest, best, 0, false, session.userId)},
                                       {"changed", changed},
                                       {"challenges", completed}});
}

// Gives the player's best and rank on each requested board, or on all boards of the game when no
// keys are named.
GameNetworkStore::Result GameNetworkStore::userScores(int gameId, const QJsonObject& request,
                                                      const Session& session, qint64 now) {
    qint64 hours = 0;
    if (!intMember(request, "time_limit", 0, &hours) || hours < 0)
        return Result::failure(MalformedRequest, QStringLiteral("time_limit is not a number of hours."));
    // time_limit counts in hours, while times are stored in milliseconds: 24 hours reach back
    // 86,400,000 ms. 0 means no limit.
    const qint64 since = hours > 0 ? now - hours * 3600 * 1000 : 0;
    QStringList keys = keyList(request.value(QLatin1String("keys")));
    if (keys.isEmpty()) {
        QSqlQuery query(database());
        run(query, "SELECT key FROM leaderboards WHERE game_id = ?", {gameId});
        while (query.next())
            keys.append(query.value(0).toString());
    }
    QJsonObject data;
    for (const QString& key : keys) {
        qint64 value = -1;
        const bool lowest = lowestIsBest(gameId, key);
        // Value and rank use the same start time, so both describe the same window.
        if (bestScore(gameId, session.userId, key, lowest, since, &value))
            data.insert(key,
                        QJsonObject{{"value", double(value)},
                                    {"pos", position(gameId, key, lowest, value, since,
                                                     boolMember(request, "friends_only"), session.userId)}});
        else
            data.insert(key, QJsonObject{{"value", -1}, {"pos", -1}});
    }
    // Each requested key has an entry, also where the player has no score. As -1 may be a real
    // score, a pos of -1 is the clearer sign that there is none.
    return Result::success(data);
}

// Lists one page of a board, one row per player, and adds the asking player's own value and rank
// even when they fall on another page.
GameNetworkStore::Result GameNetworkStore::scores(int gameId, const QJsonObject& request,
                                                  const Session& session, qint64 now) {
    const QString key = textMember(request, "key");
    qint64 hours = 0, page = 1, perPage = 30;
    if (key.isEmpty() || !intMember(request, "time_limit", 0, &hours) ||
        !pagingMembers(request, &page, &perPage) || hours < 0)
        return Result::failure(MissingMember, QStringLiteral("get_scores needs a key and numeric paging."));
    const bool friendsOnly = boolMember(request, "friends_only");
    const qint64 since = hours > 0 ? now - hours * 3600 * 1000 : 0;
    const bool lowest = lowestIsBest(gameId, key);
    // The alias s exists in both queries below, so they can share this condition and its bound
    // values. The player is counted along with the friends.
    const QString filter = friendsOnly
                               ? QStringLiteral("AND (s.user_id = ? OR s.user_id IN (SELECT friend_id FROM "
                                                "friends WHERE game_id = s.game_id AND user_id = ?))")
                               : QString();
    QVariantList values{gameId, key, since};
    if (friendsOnly)
        values << session.userId << session.userId;
    QSqlQuery count(database());
    // Counts players and not stored scores, to match the listing, which has one row for each
    // player. A player with ten scores adds 1.
    run(count,
        QStringLiteral("SELECT COUNT(DISTINCT s.user_id) FROM scores s WHERE s.game_id = ? AND s.key = ? AND "
                       "s.created_at >= ? %1")
            .arg(filter),
        values);
    const int total = count.next() ? count.value(0).toInt() : 0;
    QSqlQuery query(database());
    // The user id as second sort key keeps tied players in a fixed order, so none is repeated or
    // skipped between pages. u.name stands in GROUP BY because PostgreSQL refuses a selected
    // column that is neither grouped nor aggregated.
    run(query,
        QStringLiteral(
            "SELECT s.user_id, %1(s.value) AS best, u.name FROM scores s JOIN users u ON u.id = s.user_id "
            "WHERE s.game_id = ? AND s.key = ? AND s.created_at >= ? %2 GROUP BY s.user_id, u.name "
            "ORDER BY best %3, s.user_id LIMIT ? OFFSET ?")
            .arg(lowest ? "MIN" : "MAX", filter, lowest ? "ASC" : "DESC"),
        values + QVariantList{perPage, (page - 1) * perPage});
    QJsonArray list;
    // Continues the numbering from the pages before: page 2 of 30 starts at 31. Ranks here follow
    // the rows, so two tied players get successive numbers, while position() gives them the same
    // one.
    qint64 rank = (page - 1) * perPage;
    while (query.next()) {
        ++rank;
        list.append(QJsonObject{{"pos", double(rank)},
                                {"value", double(query.value(1).toLongLong())},
                                {"user", QJsonObject{{"id", double(query.value(0).toLongLong())},
                                                     {"name", query.value(2).toString()}}}});
    }
    qint64 own = -1;
    // Uses the same time window and friends setting as the list, but not its paging.
    const bool hasOwn = bestScore(gameId, session.userId, key, lowest, since, &own);
    return Result::success(QJsonObject{
        {"key", key},
        {"scores", list},
        {"page", double(page)},
        {"per_page", double(perPage)},
        {"total_count", total},
        {"friends_only", friendsOnly},
        {"time_limit", double(hours)},
        {"value", double(hasOwn ? own : -1)},
        {"pos", hasOwn ? position(gameId, key, lowest, own, since, friendsOnly, session.userId) : -1}});
}

GameNetworkStore::Result GameNetworkStore::scoreHistory(int gameId, const QJsonObject& request,
                                                        const Session& session) {
    const QString key = textMember(request, "key");
    qint64 page = 1, perPage = 30;
    if (key.isEmpty() || !pagingMembers(request, &page, &perPage))
        return Result::failure(MissingMember, QStringLiteral("get_score_history needs a key."));
    QSqlQuery query(database());
    // Newest first. Sorting by id and not by created_at keeps the order definite when two scores
    // carry the same millisecond. Rows made by add_score show the total reached, not the step
    // added.
    run(query,
        "SELECT value, created_at FROM scores WHERE game_id = ? AND key = ? AND user_id = ? ORDER BY id DESC "
        "LIMIT ? OFFSET ?",
        {gameId, key, session.userId, perPage, (page - 1) * perPage});
    QJsonArray list;
    while (query.next())
        list.append(QJsonObject{{"value", double(query.value(0).toLongLong())},
                                {"created_at", isoTime(query.value(1).toLongLong())}});
    return Result::success(
        QJsonObject{{"key", key}, {"scores", list}, {"page", double(page)}, {"per_page", double(perPage)}});
}

// Gives an empty object for an unknown key. A target of 0 marks an achievement that has received
// progress but no definition yet.
QJsonObject GameNetworkStore::achievementDefinition(int gameId, const QString& key) {
    QSqlQuery query(database());
    run(query,
        "SELECT target, points, name, description, icon, data, registered_on_facebook, created_at, "
        "updated_at "
        "FROM achievements WHERE game_id = ? AND key = ?",
        {gameId, key});
    if (!query.next())
        return QJsonObject();
    return QJsonObject{{"key", key},
                       {"target", query.value(0).toInt()},
                       {"points", query.value(1).toInt()},
                       {"name", query.value(2).toString()},
                       {"description", query.value(3).toString()},
                       {"icon", query.value(4).toString()},
                       {"data", query.value(5).toString()},
                       {"registered_on_facebook", query.value(6).toInt() != 0},
                       {"created_at", isoTime(query.value(7).toLongLong())},
                       {"updated_at", isoTime(query.value(8).toLongLong())}};
}

QJsonObject GameNetworkStore::progressEntry(int gameId, qint64 userId, const QString& key) {
    // Counter 0 is set first, so an achievement the player has not begun still gets a full entry.
    // awarded_at appears only once the achievement is awarded.
    QJsonObject entry{{"achievement", achievementDefinition(gameId, key)}, {"counter", 0}};
    QSqlQuery query(database());
    run(query,
        "SELECT counter, awarded_at FROM achievement_progress WHERE game_id = ? AND user_id = ? AND key = ?",
        {gameId, userId, key});
    if (query.next()) {
        entry.insert("counter", query.value(0).toInt());
        if (!query.value(1).isNull())
            entry.insert("awarded_at", isoTime(query.value(1).toLongLong()));
    }
    return entry;
}

// Adds to the player's counter and awards the achievement when the counter reaches the target. The
// steps depend on each other: the definition row has to exist before its target is read, and the
// old counter has to be read before the new one is written.
GameNetworkStore::Result GameNetworkStore::addAchievementProgress(int gameId, const QJsonObject& request,
                                                                  const Session& session, qint64 now) {
    const QString key = textMember(request, "key");
    qint64 amount = 1;
    // An absent amount counts as 1. The upper bound of 1000000 limits a single request; below a
    // known target the counter itself is capped further down.
    if (key.isEmpty() || !intMember(request, "amount", 1, &amount) || amount < 1 || amount > 1000000)
        return Result::failure(MissingMember,
                               QStringLiteral("add_achievement_progress needs a key and an amount."));
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // Progress may arrive before the game has described the achievement (a first unlock offline): it is
    // counted against a definition of unknown target (0) and neither capped nor awarded until the game
    // saves the real definition.
    run(query,
        "INSERT INTO achievements (game_id, key, target, created_at, updated_at) VALUES (?, ?, 0, ?, ?) "
        "ON CONFLICT (game_id, key) DO NOTHING",
        {gameId, key, now, now});
    const QJsonObject definition = achievementDefinition(gameId, key);
    const int target = definition.value("target").toInt();
    run(query,
        "SELECT counter, awarded_at FROM achievement_progress WHERE game_id = ? AND user_id = ? AND key = ?",
        {gameId, session.userId, key});
    // existed and awardedBefore are kept apart because a row without awarded_at is progress still
    // under way.
    const bool existed = query.next();
    const bool awardedBefore = existed && !query.value(1).isNull();
    qint64 counter = (existed ? query.value(0).toLongLong() : 0) + amount;
    // With a target of 10, a counter of 8 and an amount of 5, the sum 13 is cut to 10 and the
    // award follows. With a target of 0 the sum stays 13 and nothing is awarded.
    if (target > 0)
        counter = qMin<qint64>(target, counter);
    const bool justAwarded = !awardedBefore && target > 0 && counter >= target;
    // Once awarded, the row is not written again, so counter and award time stay as they were.
    if (!awardedBefore) {
        QSqlQuery write(db);
        // The update part leaves created_at out, so it keeps the time of the first progress.
        // Without an award, a typed null goes into awarded_at, which progressEntry() and
        // saveAchievement() both test for.
        run(write,
            "INSERT INTO achievement_progress (game_id, user_id, key, counter, awarded_at, created_at, "
            "updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (game_id, user_id, key) DO UPDATE SET "
            "counter = excluded.counter, awarded_at = excluded.awarded_at, updated_at = excluded.updated_at",
            {gameId, session.userId, key, counter,
             justAwarded ? QVariant(now) : QVariant(QMetaType(QMetaType::LongLong)), now, now});
    }
    // Read back from the table, so an achievement awarded earlier shows its stored counter and not
    // the sum worked out above.
    QJsonObject entry = progressEntry(gameId, session.userId, key);
    entry.insert("just_awarded", justAwarded);
    return Result::success(entry);
}

GameNetworkStore::Result GameNetworkStore::achievements(int gameId) {
    QSqlQuery query(database());
    // This query stays open while achievementDefinition() runs one of its own for each key.
    // Achievements that so far have only progress are listed too, with target 0.
    run(query, "SELECT key FROM achievements WHERE game_id = ? ORDER BY key", {gameId});
    QJsonArray list;
    while (query.next())
        list.append(achievementDefinition(gameId, query.value(0).toString()));
    return Result::success(list);
}

GameNetworkStore::Result GameNetworkStore::achievementProgress(int gameId, const Session& session) {
    QSqlQuery query(database());
    // Goes through the game's achievements and not the player's progress rows, so those not begun
    // appear with counter 0.
    run(query, "SELECT key FROM achievements WHERE game_id = ? ORDER BY key", {gameId});
    QJsonArray list;
    while (query.next())
        list.append(progressEntry(gameId, session.userId, query.value(0).toString()));
    return Result::success(list);
}

// Defines an achievement for the whole game, which is why no session is passed in. Members left
// out of the request are stored with their defaults, so a save replaces the whole definition; only
// created_at survives.
GameNetworkStore::Result GameNetworkStore::saveAchievement(int gameId, const QJsonObject& request,
                                                           qint64 now) {
    const QString key = textMember(request, "key");
    qint64 target = 1, points = 0;
    // An absent target counts as 1. A target of 0 sent by the client is refused, since 0 is kept
    // for definitions not known yet.
    if (key.isEmpty() || !intMember(request, "target", 1, &target) ||
        !intMember(request, "points", 0, &points) || target < 1)
        return Result::failure(MissingMember,
                               QStringLiteral("save_achievement needs a key and a positive target."));
    const QJsonValue data = request.value(QLatin1String("data"));
    QSqlQuery query(database());
    if (!run(query,
             "INSERT INTO achievements (game_id, key, target, points, name, description, icon, data, "
             "registered_on_facebook, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
             "ON CONFLICT (game_id, key) DO UPDATE SET target = excluded.target, points = excluded.points, "
             "name = excluded.name, description = excluded.description, icon = excluded.icon, data = "
             "excluded.data, "
             "registered_on_facebook = excluded.registered_on_facebook, updated_at = excluded.updated_at",
             {gameId, key, target, points, textMember(request, "name"), textMember(request, "description"),
              textMember(request, "icon"),
              data.isString()
                  ? data.toString()
                  : QString::fromUtf8(
                        QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact)),
              boolMember(request, "registered_on_facebook") ? 1 : 0, now, now}))
        return Result::failure(MalformedRequest, QStringLiteral("The achievement could not be stored."));
    // Progress counted before the definition was known is capped and awarded now.
    QSqlQuery award(database());
    // Covers all players of the game. With a new target of 10, a counter of 12 becomes 10 here and
    // is awarded by the next statement; a counter of 7 is left alone by both.
    run(award, "UPDATE achievement_progress SET counter = ? WHERE game_id = ? AND key = ? AND counter > ?",
        {target, gameId, key, target});
    // The test for NULL keeps the date of awards already made. Awards made here are not announced
    // by just_awarded; players see them through awarded_at.
    run(award,
        "UPDATE achievement_progress SET awarded_at = ?, updated_at = ? WHERE game_id = ? AND key = ? AND "
        "awarded_at IS NULL AND counter >= ?",
        {now, now, gameId, key, target});
    return Result::success(achievementDefinition(gameId, key));
}

GameNetworkStore::Result GameNetworkStore::friends(int gameId, const QJsonObject& request,
                                                   const Session& session, bool countOnly) {
    qint64 page = 1, perPage = 30;
    if (!pagingMembers(request, &page, &perPage))
        return Result::failure(MalformedRequest, QStringLiteral("Paging members are not numbers."));
    QSqlQuery query(database());
    run(query, "SELECT COUNT(*) FROM friends WHERE game_id = ? AND user_id = ?", {gameId, session.userId});
    // The total covers all friends, not just the page. get_friend_count stops here, before the
    // rows are read.
    const int total = query.next() ? query.value(0).toInt() : 0;
    if (countOnly)
        return Result::success(QJsonObject{{"count", total}});
    // Ordering by friend_id gives the pages a fixed sequence. Reusing query is possible because
    // the total has already been read from it.
    run(query,
        "SELECT friend_id FROM friends WHERE game_id = ? AND user_id = ? ORDER BY friend_id LIMIT ? OFFSET ?",
        {gameId, session.userId, perPage, (page - 1) * perPage});
    QJsonArray list;
    while (query.next())
        list.append(userObject(gameId, query.value(0).toLongLong()));
    return Result::success(QJsonObject{{"friends", list}, {"total_count", total}, {"page", double(page)}});
}

// Reads a player's values, or those of the game when userId is 0. Here updated_at is sent as
// milliseconds, unlike the ISO text used for achievements.
GameNetworkStore::Result GameNetworkStore::getData(int gameId, const QJsonObject& request, qint64 userId) {
    const QStringList keys = keyList(request.value(QLatin1String("keys")));
    QJsonObject data;
    QSqlQuery query(database());
    // Without keys, all values stored for this user id are returned.
    if (keys.isEmpty()) {
        run(query, "SELECT key, value, updated_at FROM key_values WHERE game_id = ? AND user_id = ?",
            {gameId, userId});
        while (query.next())
            data.insert(query.value(0).toString(),
                        QJsonObject{{"value", query.value(1).toString()},
                                    {"updated_at", double(query.value(2).toLongLong())}});
        return Result::success(data);
    }
    for (const QString& key : keys) {
        run(query, "SELECT value, updated_at FROM key_values WHERE game_id = ? AND user_id = ? AND key = ?",
            {gameId, userId, key});
        // A key with no stored value is left out of the answer, which lets the client tell it from
        // one stored as empty text.
        if (query.next())
            data.insert(key, QJsonObject{{"value", query.value(0).toString()},
                                         {"updated_at", double(query.value(1).toLongLong())}});
    }
    return Result::success(data);
}

// Stores one value for a player, or for the game when userId is 0, unless the client's copy is
// older than the stored one. Both outcomes are successes; the client has to look for the conflict
// member.
GameNetworkStore::Result GameNetworkStore::setData(int gameId, const QJsonObject& request, qint64 userId,
                                                   qint64 now) {
    const QString key = textMember(request, "key");
    qint64 clientUpdatedAt = 0;
    // An absent client_updated_at counts as 0 and therefore as older than a stored value with a
    // later client time.
    if (key.isEmpty() || !request.contains(QLatin1String("value")) ||
        !intMember(request, "client_updated_at", 0, &clientUpdatedAt))
        return Result::failure(MissingMember, QStringLiteral("set_data needs a key and a value."));
    const QJsonValue value = request.value(QLatin1String("value"));
    // A QJsonDocument needs an array or object around the value, so it is wrapped in an array and
    // the brackets are cut off again: 5 becomes "[5]", then "5]", then "5". Text is stored as it
    // is, without quotes, so the text "5" and the number 5 end up the same.
    const QString text =
        value.isString() ? value.toString()
                         : QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                               .mid(1)
                               .chopped(1);
    QSqlQuery query(database());
    // The test below compares client times only. With 200 stored, a write carrying 100 and a
    // different text is a conflict, while one carrying 200 or 300 is stored. The same text is
    // never a conflict, as there is nothing to decide.
    run(query,
        "SELECT value, updated_at, client_updated_at FROM key_values WHERE game_id = ? AND user_id = ? AND "
        "key = ?",
        {gameId, userId, key});
    // A write made by a client that had not seen the newest server value is a conflict: the server keeps its
    // value and sends it back, and the client's strategy decides.
    if (query.next() && query.value(2).toLongLong() > clientUpdatedAt && query.value(0).toString() != text)
        return Result::success(QJsonObject{{"key", key},
                                           {"conflict", true},
                                           {"value", query.value(0).toString()},
                                           {"updated_at", double(query.value(1).toLongLong())},
                                           {"client_updated_at", double(query.value(2).toLongLong())}});
    // updated_at takes the server's time and client_updated_at the client's. They come from
    // different clocks and must not be compared with each other.
    run(query,
        "INSERT INTO key_values (game_id, user_id, key, value, updated_at, client_updated_at) VALUES (?, ?, "
        "?, ?, ?, ?) "
        "ON CONFLICT (game_id, user_id, key) DO UPDATE SET value = excluded.value, updated_at = "
        "excluded.updated_at, "
        "client_updated_at = excluded.client_updated_at",
        {gameId, userId, key, text, now, clientUpdatedAt});
    return Result::success(QJsonObject{{"key", key}, {"value", text}, {"updated_at", double(now)}});
}

GameNetworkStore::Result GameNetworkStore::createChallenge(int gameId, const QJsonObject& request,
                                                           const Session& session, qint64 now) {
    qint64 challenged = 0;
    // The fallback of 0 makes an absent id fail the same test as an invalid one, since users are
    // numbered from 1.
    if (!intMember(request, "challenged_id", 0, &challenged) || challenged <= 0)
        return Result::failure(MissingMember, QStringLiteral("create_challenge needs a challenged_id."));
    // Looks the user up within this game, so a player of another game cannot be challenged.
    if (userObject(gameId, challenged).isEmpty())
        return Result::failure(UnknownUser, QStringLiteral("The challenged user is not known."));
    QSqlQuery query(database());
    // The two score columns are not named and start as NULL; submitScore() fills them when a
    // player sends a score with this challenge's id.
    if (!run(query,
             "INSERT INTO challenges (game_id, challenger_id, challenged_id, state, created_at, updated_at) "
             "VALUES (?, ?, ?, 'pending', ?, ?) RETURNING id",
             {gameId, session.userId, challenged, now, now}) ||
        !query.next())
        return Result::failure(MalformedRequest, QStringLiteral("The challenge could not be stored."));
    return Result::success(QJsonObject{{"id", double(query.value(0).toLongLong())},
                                       {"challenger_id", double(session.userId)},
                                       {"challenged_id", double(challenged)},
                                       {"state", "pending"}});
}

GameNetworkStore::Result GameNetworkStore::acceptChallenge(int gameId, const QJsonObject& request,
                                                           const Session& session, qint64 now) {
    qint64 id = 0;
    if (!intMember(request, "challenge_id", 0, &id) || id <= 0)
        return Result::failure(MissingMember, QStringLiteral("accept_challenge needs a challenge_id."));
    QSqlQuery query(database());
    // Game and challenged player stand in the condition, so the update itself checks the right to
    // accept. An unknown id and a challenge meant for someone else both change no row and get the
    // same error.
    run(query,
        "UPDATE challenges SET state = 'accepted', updated_at = ? WHERE id = ? AND game_id = ? AND "
        "challenged_id = ?",
        {now, id, gameId, session.userId});
    if (query.numRowsAffected() != 1)
        return Result::failure(UnknownChallenge, QStringLiteral("The challenge is not open for this user."));
    return Result::success(QJsonObject{{"id", double(id)}, {"state", "accepted"}});
}

// Lists challenges either of the player (ofUser) or of the whole game. The condition text and the
// list of values grow together, and each added question mark needs its value appended in the same
// step.
GameNetworkStore::Result GameNetworkStore::challenges(int gameId, const QJsonObject& request,
                                                      const Session& session, bool ofUser) {
    qint64 page = 1, perPage = 30;
    if (!pagingMembers(request, &page, &perPage))
        return Result::failure(MalformedRequest, QStringLiteral("Paging members are not numbers."));
    QString where = QStringLiteral("game_id = ?");
    QVariantList values{gameId};
    // get_user_challenges shows the challenges the player has sent, unless the filter
    // "as_challenged" asks for those received.
    if (ofUser) {
        where += textMember(request, "filter") == QLatin1String("as_challenged") ? " AND challenged_id = ?"
                                                                                 : " AND challenger_id = ?";
        values << session.userId;
    } else {
        // When no challenger is to be left out, 0 is bound; as no user has that number, the
        // condition then excludes nobody.
        qint64 excluded = 0;
        intMember(request, "exclude_challenger_id", 0, &excluded);
        where += QStringLiteral(" AND challenger_id <> ?");
        values << excluded;
    }
    // Without a state, challenges in any state are listed. The client's text is bound as a value
    // and does not become part of the statement.
    const QString state = textMember(request, "state");
    if (!state.isEmpty()) {
        where += QStringLiteral(" AND state = ?");
        values << state;
    }
    QSqlQuery query(database());
    // Ordered by id, so the oldest challenges come first and pages follow on from one another.
    run(query,
        QStringLiteral(
            "SELECT id, challenger_id, challenged_id, state, challenger_score, challenged_score FROM "
            "challenges WHERE %1 ORDER BY id LIMIT ? OFFSET ?")
            .arg(where),
        values + QVariantList{perPage, (page - 1) * perPage});
    QJsonArray list;
    while (query.next()) {
        QJsonObject challenge{{"id", double(query.value(0).toLongLong())},
                              {"challenger", userObject(gameId, query.value(1).toLongLong())},
                              {"challenged", userObject(gameId, query.value(2).toLongLong())},
                              {"state", query.value(3).toString()}};
        // A score not yet sent is NULL and its member is left out, so that it cannot be mistaken
        // for a score of 0.
        if (!query.value(4).isNull())
            challenge.insert("challenger_score", double(query.value(4).toLongLong()));
        if (!query.value(5).isNull())
            challenge.insert("challenged_score", double(query.value(5).toLongLong()));
        list.append(challenge);
    }
    return Result::success(
        QJsonObject{{"challenges", list}, {"page", double(page)}, {"per_page", double(perPage)}});
}
