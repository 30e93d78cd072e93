#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QSqlDatabase>
#include <QString>

// The game network's data: users and their sessions, leaderboards and scores, achievements and
// progress, key-value data, friends and challenges, for any number of games, in one SQL database
// (SQLite, or PostgreSQL when several service processes share the data).
//
// Every statement binds its values; no request text is ever part of SQL. Each action runs in one
// transaction, so two processes on one PostgreSQL database never see half an action.
//
// Call-time rules: one store per thread (Qt's database connections are per thread); open() first.
class GameNetworkStore {
public:
    // The outcome of one action: `data` on success, else an error `code` with its `message`.
    struct Result {
        bool ok = true;
        QJsonValue data;
        int code = 0;
        QString message;

        static Result success(const QJsonValue& data) { return Result{true, data, 0, QString()}; }
        static Result failure(int code, const QString& message) {
            return Result{false, QJsonValue(), code, message};
        }
    };

    // Error codes the client acts on. Session errors (12, 14, 15) make the client log in again.
    enum ErrorCode {
        MalformedRequest = 3,
        UnknownAction = 4,
        MissingMember = 5,
        UnknownUser = 6,
        UnknownChallenge = 7,
        InvalidToken = 12,
        MissingToken = 14,
        StaleTimestamp = 15,
    };

    GameNetworkStore();
    ~GameNetworkStore();
    GameNetworkStore(const GameNetworkStore&) = delete;
    GameNetworkStore& operator=(const GameNetworkStore&) = delete;

    // Opens an SQLite file (made when missing) or, when postgresConnection is not empty, a PostgreSQL
    // database given as "host=... port=... dbname=... user=... password=..."; creates the tables.
    bool open(const QString& sqliteFile, const QString& postgresConnection, QString* error);

    // Runs one decrypted request of game gameId. `now` is the service's clock in milliseconds since 1970.
    Result handle(int gameId, const QJsonObject& request, qint64 now);

    QSqlDatabase database() const;

private:
    struct Session {
        qint64 userId = 0;
    };

    Result login(int gameId, const QJsonObject& request, qint64 now);
    Result checkSession(int gameId, const QJsonObject& request, Session* session);
    Result dispatch(int gameId, const QString& action, const QJsonObject& request, const Session& session,
                    qint64 now);

    Result updateUser(int gameId, const QJsonObject& request, const Session& session);
    Result disconnectDevice(int gameId, const QJsonObject& request, const Session& session);
    Result deleteFacebookData(int gameId, const Session& session);
    Result submitScore(int gameId, const QJsonObject& request, const Session& session, bool relative,
                       qint64 now);
    Result userScores(int gameId, const QJsonObject& request, const Session& session, qint64 now);
    Result scores(int gameId, const QJsonObject& request, const Session& session, qint64 now);
    Result scoreHistory(int gameId, const QJsonObject& request, const Session& session);
    Result addAchievementProgress(int gameId, const QJsonObject& request, const Session& session, qint64 now);
    Result achievements(int gameId);
    Result achievementProgress(int gameId, const Session& session);
    Result saveAchievement(int gameId, const QJsonObject& request, qint64 now);
    Result friends(int gameId, const QJsonObject& request, const Session& session, bool countOnly);
    Result getData(int gameId, const QJsonObject& request, qint64 userId);
    Result setData(int gameId, const QJsonObject& request, qint64 userId, qint64 now);
    Result createChallenge(int gameId, const QJsonObject& request, const Session& session, qint64 now);
    Result acceptChallenge(int gameId, const QJsonObject& request, const Session& session, qint64 now);
    Result challenges(int gameId, const QJsonObject& request, const Session& session, bool ofUser);

    QJsonObject userObject(int gameId, qint64 userId);
    // Whether the leaderboard ranks the lowest value first (read once per request, passed on below).
    bool lowestIsBest(int gameId, const QString& key);
    // The user's best value on a leaderboard since a time (ms, 0 all time), or no value.
    bool bestScore(int gameId, qint64 userId, const QString& key, bool lowestIsBest, qint64 since,
                   qint64* value);
    int position(int gameId, const QString& key, bool lowestIsBest, qint64 value, qint64 since,
                 bool friendsOnly, qint64 userId);
    QJsonObject achievementDefinition(int gameId, const QString& key);
    QJsonObject progressEntry(int gameId, qint64 userId, const QString& key);

    bool createTables(QString* error);
    QString m_connectionName;
    bool m_postgres = false;
};
