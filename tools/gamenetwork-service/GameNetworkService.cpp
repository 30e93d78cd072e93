/*
 * Answers HTTP requests in which a game sends encrypted JSON text as a query value. listen() hands
 * each request to answer(), which checks the game number, the size and the encryption in that
 * order, lets the store handle the action and returns the outcome through seal(), encrypted with
 * the same pass phrase. Faults met before the text is decrypted, and package downloads, are
 * answered in plain form instead. Games, package folder and store have to be set up before
 * requests arrive.
 */
#include "GameNetworkService.h"

#include "AesCipher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

// Defined here and not in the header, where QHttpServer is only declared: the unique_ptr needs the
// complete type to delete it.
GameNetworkService::GameNetworkService() = default;
GameNetworkService::~GameNetworkService() = default;

void GameNetworkService::addGame(int gameId, const QString& passPhrase) {
    m_passPhrases.insert(gameId, passPhrase);
}

void GameNetworkService::setPackageFolder(const QString& folder) {
    m_packageFolder = folder;
}

bool GameNetworkService::openStore(const QString& sqliteFile, const QString& postgresConnection,
                                   QString* error) {
    return m_store.open(sqliteFile, postgresConnection, error);
}

quint16 GameNetworkService::listen(const QHostAddress& address, quint16 port) {
    m_server = std::make_unique<QHttpServer>();
    // The route takes the game number as text, so that a bad one reaches answer() and gets its
    // 404. The handler holds this, so the service has to outlive m_server; as the last member,
    // m_server is destroyed first.
    m_server->route("/api/<arg>", [this](const QString& gameId, const QHttpServerRequest& request) {
        const QByteArray payload =
            request.query().queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded).toLatin1();
        const Answer result = answer(gameId, payload, QDateTime::currentMSecsSinceEpoch());
        return QHttpServerResponse(result.contentType, result.body,
                                   QHttpServerResponse::StatusCode(result.status));
    });
    return m_server->listen(address, port);
}

// The caller must have checked that the game is configured, as answer() does; otherwise there is
// no pass phrase to look up.
QByteArray GameNetworkService::seal(int gameId, const QJsonObject& answer) const {
    return AesCipher::toBase64Lines(AesCipher::encryptBytes(
        QJsonDocument(answer).toJson(QJsonDocument::Compact), m_passPhrases.value(gameId).toUtf8()));
}

GameNetworkService::Answer GameNetworkService::answer(const QString& gameIdText, const QByteArray& payload,
                                                      qint64 now) {
    // The default status 200 stays for sealed answers, error outcomes included; the client tells
    // them apart by the status member inside.
    Answer result;
    bool numeric = false;
    const int gameId = gameIdText.toInt(&numeric);
    if (!numeric || !m_passPhrases.contains(gameId)) {
        qWarning("GameNetworkService: WARNING: request for an unknown game refused");
        return Answer{404, "unknown game\n"};
    }
    if (payload.size() > kMaxPayloadSize) {
        qWarning("GameNetworkService: WARNING: game %d: request of %lld bytes refused", gameId,
                 static_cast<long long>(payload.size()));
        return Answer{413, "request too large\n"};
    }
    bool ok = false;
    const QByteArray salted = AesCipher::fromBase64Lines(payload, &ok);
    // A failed Base64 step leaves ok false and skips decryption, so the one test below covers
    // both.
    const QByteArray plain =
        ok ? AesCipher::decryptBytes(salted, m_passPhrases.value(gameId).toUtf8(), &ok) : QByteArray();
    if (!ok) {
        qWarning("GameNetworkService: WARNING: game %d: undecryptable request refused", gameId);
        return Answer{400, "undecryptable request\n"};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(plain, &parseError);
    GameNetworkStore::Result outcome;
    QString action;
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        outcome = GameNetworkStore::Result::failure(GameNetworkStore::MalformedRequest,
                                                    QStringLiteral("The request is not a JSON object."));
    } else {
        const QJsonObject request = document.object();
        action = request.value(QLatin1String("action")).toString();
        if (action == QLatin1String("get_package")) {
            const QString key = request.value(QLatin1String("key")).toString();
            // Neither a dot nor a slash can match, so "../x" is refused before the file is opened
            // and the path stays in the package folder.
            static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
            QFile archive(QDir(m_packageFolder).filePath(key + QStringLiteral(".zip")));
            if (!m_packageFolder.isEmpty() && plainName.match(key).hasMatch() &&
                archive.open(QIODevice::ReadOnly)) {
                qInfo("GameNetworkService: game %d: get_package -> sent", gameId);
                return Answer{200, archive.readAll(), "application/zip"};
            }
            qInfo("GameNetworkService: game %d: get_package -> not found", gameId);
            return Answer{404, "no such package\n"};
        }
        outcome = m_store.handle(gameId, request, now);
    }
    // Actions are short names of the protocol; anything else is not echoed into the log.
    static const QRegularExpression actionName(QStringLiteral("^[a-z_]{1,40}$"));
    // A missing action is empty, does not match and is logged as "?".
    const QByteArray shownAction = actionName.match(action).hasMatch() ? action.toLatin1() : QByteArray("?");
    if (outcome.ok) {
        qInfo("GameNetworkService: game %d: %s -> success", gameId, shownAction.constData());
        result.body = seal(gameId, QJsonObject{{"status", "success"}, {"data", outcome.data}});
    } else {
        qInfo("GameNetworkService: game %d: %s -> error %d", gameId, shownAction.constData(), outcome.code);
        result.body = seal(
            gameId, QJsonObject{{"status", "error"},
                                {"data", QJsonObject{{"code", outcome.code}, {"message", outcome.message}}}});
    }
    return result;
}
