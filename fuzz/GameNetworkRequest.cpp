// Fuzzing driver: the game-network service's handling of one request. The first byte chooses what the
// rest is: the raw payload as it arrives in the URL (even), or the request's JSON text, which the
// driver encrypts with the game's pass phrase first (odd) so that the input reaches the JSON and SQL
// handling. Whatever the bytes: an answer with a known HTTP status, an encrypted answer whenever the
// status is 200, and a service that still logs a player in afterwards.
#include "AesCipher.h"
#include "FuzzCheck.h"
#include "GameNetworkService.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {
const QByteArray kSecret = "fuzz-secret";
const QByteArray kSalt = QByteArray::fromHex("0011223344556677");

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The application and the service live until the process ends; they are never destroyed, so that no
// exit-time destructor runs after Qt's own clean-up.
GameNetworkService& service() {
    static GameNetworkService* instance = [] {
        auto* made = new GameNetworkService;
        made->addGame(2, QString::fromLatin1(kSecret));
        QString error;
        made->openStore(QStringLiteral(":memory:"), QString(), &error);
        return made;
    }();
    return *instance;
}

QJsonObject opened(const QByteArray& body) {
    bool ok = false;
    const QByteArray plain = AesCipher::decryptBytes(AesCipher::fromBase64Lines(body), kSecret, &ok);
    FUZZ_CHECK(ok, "a 200 answer is readable with the game's pass phrase");
    return QJsonDocument::fromJson(plain).object();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QByteArray payload =
        (data[0] & 1) ? AesCipher::toBase64Lines(AesCipher::encryptBytes(rest, kSecret, kSalt)) : rest;
    const GameNetworkService::Answer answer = service().answer(QStringLiteral("2"), payload, 1800000000000);
    FUZZ_CHECK(answer.status == 200 || answer.status == 400 || answer.status == 404 || answer.status == 413,
               "a known HTTP status");
    if (answer.status == 200 && answer.contentType != QByteArray("application/zip")) {
        const QString status = opened(answer.body).value(QLatin1String("status")).toString();
        FUZZ_CHECK(status == QLatin1String("success") || status == QLatin1String("error"), "a status member");
    }
    // Every 64th input checks that the service still serves (each check adds a session to the store).
    static unsigned runs = 0;
    if (++runs % 64 != 1)
        return 0;
    const QByteArray login = AesCipher::toBase64Lines(
        AesCipher::encryptBytes(R"({"action":"login","device_id":"after"})", kSecret, kSalt));
    const GameNetworkService::Answer after = service().answer(QStringLiteral("2"), login, 1800000000000);
    FUZZ_CHECK(after.status == 200 &&
                   opened(after.body).value(QLatin1String("status")).toString() == QLatin1String("success"),
               "the service still serves");
    return 0;
}
