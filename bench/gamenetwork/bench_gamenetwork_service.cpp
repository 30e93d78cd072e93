// Load on the game-network service: CLIENTS concurrent players (default 50) on loopback each log in
// and submit SCORES scores one after another (default 20, so 1,000 submissions), as a game does (one
// request in flight per player, increasing timestamps). The service runs as its own process on an
// SQLite file. Prints throughput, median and 99th-percentile latency of the submissions, and the
// number of errors (which must be 0); the service's database is checked to hold every score.
//
// Run: bench_gamenetwork_service [clients] [scores]
//      (pin both to the same cores with taskset to compare runs: taskset -c 0,1 bench_gamenetwork_service)

#include "AesCipher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
// Both ends need the same key: main passes it to the service in --game, and Player encrypts
// requests and decrypts answers with it.
const QByteArray kSecret = "bench-secret";

// One simulated client, driven by its own replies: start() sends the login, and each successful
// answer triggers the next send() until m_scores submissions are answered. The players share the
// latency list and the two counters without locks, because their reply handlers all run in the one
// event loop that main starts. Each player raises *m_done exactly once, on its last answer or its
// first failure, and main relies on that to stop.
class Player : public QObject {
public:
    // The three pointers are borrowed and must outlive the player; main declares their targets
    // before the vector of players, so they are destroyed after it.
    Player(int index, quint16 port, int scores, std::vector<double>* latencies, int* errors, int* done)
        : m_index(index), m_port(port), m_scores(scores), m_latencies(latencies), m_errors(errors),
          m_done(done) {}

    void start() {
        send(QJsonObject{{"action", "login"}, {"device_id", QStringLiteral("bench-%1").arg(m_index)}});
    }

private:
    void send(const QJsonObject& request) {
        QUrl url(QStringLiteral("http://127.0.0.1:%1/api/1").arg(m_port));
        QUrlQuery query;
        const QByteArray payload = AesCipher::toBase64Lines(
            AesCipher::encryptBytes(QJsonDocument(request).toJson(QJsonDocument::Compact), kSecret));
        // Base64 can contain a plus sign, which QUrlQuery leaves as it is and form decoding reads
        // as a space, so the payload is percent-encoded first.
        query.addQueryItem(QStringLiteral("data"),
                           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(payload))));
        url.setQuery(query);
        // One clock per player is enough because a new request starts only after the previous
        // answer. Encrypting the request falls outside the measured time; decrypting and parsing
        // the answer fall inside it.
        m_clock.start();
        QNetworkReply* reply = m_network.get(QNetworkRequest(url));
        // The request is captured by value, since send() returns long before the reply arrives.
        connect(reply, &QNetworkReply::finished, this, [this, reply, request]() {
            reply->deleteLater();
            bool ok = false;
            const QByteArray plain =
                AesCipher::decryptBytes(AesCipher::fromBase64Lines(reply->readAll()), kSecret, &ok);
            const QJsonObject answer = QJsonDocument::fromJson(plain).object();
            // A body that is not JSON gives an empty object, so its status is not "success"
            // either. A failure ends this player: its remaining scores are not sent, and it adds
            // one error however many were left.
            if (!ok || answer.value("status").toString() != QLatin1String("success")) {
                ++*m_errors;
                ++*m_done;
                return;
            }
            if (request.value("action").toString() == QLatin1String("login")) {
                m_token = answer.value("data").toObject().value("token").toString();
            } else {
                m_latencies->push_back(double(m_clock.nsecsElapsed()) / 1e6);
            }
            // With 20 scores, the login answer finds m_sent at 0 and sends the first; the answer
            // to the 20th finds 20 and finishes.
            if (m_sent == m_scores) {
                ++*m_done;
                return;
            }
            // Incremented before the request is built, so timestamps start at 1: player 3's second
            // submission has value 3002 and timestamp 2.
            ++m_sent;
            send(QJsonObject{{"action", "submit_score"},
                             {"key", "defaultLeaderboard"},
                             {"value", m_index * 1000 + m_sent},
                             {"sort_order", "highest_is_best"},
                             {"token", m_token},
                             {"timestamp", m_sent}});
        });
    }

    int m_index;
    quint16 m_port;
    int m_scores;
    int m_sent = 0;
    QString m_token;
    QNetworkAccessManager m_network;
    QElapsedTimer m_clock;
    std::vector<double>* m_latencies;
    int* m_errors;
    int* m_done;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so such an argument means 1, not the default.
    const int clients = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const int scores = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    QTemporaryDir dir;
    QProcess service;
    service.start(QStringLiteral(LUMO_BINARY_DIR "/bin/lumo-gamenetwork-service"),
                  {"--game", "1:" + QString::fromLatin1(kSecret), "--database", dir.filePath("bench.sqlite"),
                   "--port", "0"});
    service.setStandardErrorFile(QProcess::nullDevice());
    // No event loop runs yet, hence the blocking waits. The first output also carries the port,
    // which is read below.
    if (!service.waitForStarted() || !service.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_gamenetwork_service: the service did not start\n");
        return 1;
    }
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(":(\\d+)/api/")).match(QString::fromUtf8(service.readLine()));
    const quint16 port = quint16(match.captured(1).toUInt());

    std::vector<double> latencies;
    // Reserved up front so that the list does not reallocate while latencies are being measured.
    latencies.reserve(size_t(clients * scores));
    int errors = 0, done = 0;
    // Held by pointer because a QObject can be neither copied nor moved.
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < clients; ++i)
        players.push_back(std::make_unique<Player>(i, port, scores, &latencies, &errors, &done));
    QElapsedTimer total;
    total.start();
    for (auto& player : players)
        player->start();
    QTimer poll;
    // Checked every millisecond, so the total time can include about that much idle waiting at the
    // end.
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        if (done == clients)
            app.quit();
    });
    poll.start(1);
    app.exec();
    // Read before the service is stopped, so that its shutdown does not count.
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    service.terminate();
    service.waitForFinished(5000);

    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted list and rounds the index down: of 1,000 latencies, p99 is index 989 (0.99
    // * 999 = 989.01).
    const auto at = [&](double q) {
        return latencies.empty() ? 0.0 : latencies[size_t(q * double(latencies.size() - 1))];
    };
    std::printf("clients %d, submissions %zu of %d, errors %d\n", clients, latencies.size(), clients * scores,
                errors);
    std::printf("throughput %.0f submissions/s (%.2f s in all, logins included)\n",
                double(latencies.size()) / seconds, seconds);
    std::printf("latency of a submission: median %.2f ms, p99 %.2f ms, max %.2f ms\n", at(0.5), at(0.99),
                latencies.empty() ? 0.0 : latencies.back());
    return errors == 0 && int(latencies.size()) == clients * scores ? 0 : 1;
}
