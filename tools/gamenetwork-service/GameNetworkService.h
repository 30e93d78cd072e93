#pragma once

#include "GameNetworkStore.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>

#include <memory>

class QHttpServer;

// The game network's HTTP front: GET <base>/api/<gameId>?data=<payload>, where the payload is the
// request's JSON text in the game's "Salted__" AES-256-CBC form (Base64, URI-encoded). The answer body
// is {"status": "success" | "error", "data": ...} in the same form with the same pass phrase.
//
// A request that cannot be read as the game's (unknown game, payload not Base64, wrong pass phrase,
// truncated) is answered with HTTP 400 and a plain one-line text, since it could not be answered in a
// form the sender can read. Requests decrypted but wrong in content get an encrypted error answer.
// One log line per request names the game, the action and the outcome; never a token or a value.
//
// Packages: "get_package" answers with the archive <packages>/<key>.zip itself (keys are plain names).
class GameNetworkService {
public:
    // Requests longer than this (URI-encoded payload, bytes) are refused unread.
    static constexpr int kMaxPayloadSize = 256 * 1024;

    GameNetworkService();
    ~GameNetworkService();

    // Game number -> pass phrase. Only configured games are served.
    void addGame(int gameId, const QString& passPhrase);
    void setPackageFolder(const QString& folder);
    bool openStore(const QString& sqliteFile, const QString& postgresConnection, QString* error);
    // Starts listening; returns the port (the chosen one when port is 0), or 0 on failure.
    quint16 listen(const QHostAddress& address, quint16 port);

    // One request without HTTP, for tests and fuzzing: the encrypted payload in, the HTTP status and
    // body out. `now` is milliseconds since 1970.
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
    };
    Answer answer(const QString& gameIdText, const QByteArray& payload, qint64 now);

    GameNetworkStore& store() { return m_store; }

private:
    QByteArray seal(int gameId, const QJsonObject& answer) const;

    QHash<int, QString> m_passPhrases;
    QString m_packageFolder;
    GameNetworkStore m_store;
    std::unique_ptr<QHttpServer> m_server;
};
