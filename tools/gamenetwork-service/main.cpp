// lumo-gamenetwork-service: the game network's service (users, leaderboards, achievements, key-value
// data, challenges and packages) over HTTP, for development on a laptop or for players on a server.

#include "GameNetworkService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {
// Games come from a JSON file {"games": [{"id": 1, "secret": "..."}]} so that pass phrases stay out of
// the process list; --game ID:SECRET is the quick form for development.
bool loadGamesFile(const QString& path, GameNetworkService& service, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the games file %1").arg(path);
        return false;
    }
    // Nothing checks the parse itself: broken JSON gives a null document, whose object is empty,
    // so bad syntax, a missing "games" key, a "games" value that is not an array and an empty list
    // all end in the message below.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonArray games = document.object().value(QLatin1String("games")).toArray();
    if (games.isEmpty()) {
        *error = QStringLiteral("the games file %1 lists no games").arg(path);
        return false;
    }
    for (const QJsonValue& game : games) {
        // toInt() gives 0 for a missing id or one written as a string, such as "1", so the check
        // below rejects both along with zero and negative ids.
        const int id = game.toObject().value(QLatin1String("id")).toInt();
        const QString secret = game.toObject().value(QLatin1String("secret")).toString();
        if (id <= 0 || secret.isEmpty()) {
            *error = QStringLiteral("every game in %1 needs a positive id and a secret").arg(path);
            return false;
        }
        // Games are added as they are read, so a bad third entry leaves the first two in the
        // service. The caller must treat false as fatal, as main does, and not go on with a
        // partial list.
        service.addGame(id, secret);
    }
    return true;
}
} // namespace

// Setup runs from games to store to listening, and each step that fails ends the process with its
// own exit code: 2 for bad arguments or a bad games file, 3 for the database, 4 for the listening
// socket.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumo-gamenetwork-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves the Lumo game network: GET /api/<gameId>?data=<encrypted request>.\n"
        "Requests and answers are AES-256-CBC in OpenSSL's salted format with the game's pass\n"
        "phrase. Data is kept in one SQLite file, or in PostgreSQL so that several service\n"
        "processes can share it. One log line per request (game, action, outcome)."));
    parser.addHelpOption();
    const QCommandLineOption listenOption(QStringLiteral("listen"),
                                          QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                          QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("TCP port; 0 picks a free one and prints it (default 8085)."),
        QStringLiteral("port"), QStringLiteral("8085"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("SQLite file (default gamenetwork.sqlite)."),
                                            QStringLiteral("file"), QStringLiteral("gamenetwork.sqlite"));
    const QCommandLineOption postgresOption(
        QStringLiteral("postgres"),
        QStringLiteral("Use PostgreSQL instead: \"host=... port=... dbname=... user=... password=...\"."),
        QStringLiteral("connection"));
    const QCommandLineOption gamesOption(
        QStringLiteral("games"), QStringLiteral("JSON file {\"games\": [{\"id\": 1, \"secret\": \"...\"}]}."),
        QStringLiteral("file"));
    const QCommandLineOption gameOption(
        QStringLiteral("game"), QStringLiteral("Serve a game: ID:SECRET (repeatable; prefer --games)."),
        QStringLiteral("id:secret"));
    const QCommandLineOption packagesOption(
        QStringLiteral("packages"),
        QStringLiteral("Folder of package archives <key>.zip served by get_package."),
        QStringLiteral("folder"));
    parser.addOptions(
        {listenOption, portOption, databaseOption, postgresOption, gamesOption, gameOption, packagesOption});
    // process() ends the program itself for --help and for unknown options, so the code below sees
    // only arguments that parsed.
    parser.process(app);

    GameNetworkService service;
    QString error;
    if (parser.isSet(gamesOption) && !loadGamesFile(parser.value(gamesOption), service, &error)) {
        std::fprintf(stderr, "lumo-gamenetwork-service: %s\n", qPrintable(error));
        return 2;
    }
    for (const QString& game : parser.values(gameOption)) {
        bool ok = false;
        // Only the first colon separates, so a secret may contain colons: "7:ab:cd" gives id 7 and
        // secret "ab:cd". Without a colon the secret comes out empty and the entry is refused.
        const int id = game.section(QLatin1Char(':'), 0, 0).toInt(&ok);
        const QString secret = game.section(QLatin1Char(':'), 1);
        if (!ok || id <= 0 || secret.isEmpty()) {
            std::fprintf(stderr, "lumo-gamenetwork-service: --game wants ID:SECRET\n");
            return 2;
        }
        service.addGame(id, secret);
    }
    // Both sources may be combined. Each has already failed on empty or bad input, so passing this
    // check means at least one game was added.
    if (!parser.isSet(gamesOption) && !parser.isSet(gameOption)) {
        std::fprintf(stderr,
                     "lumo-gamenetwork-service: no game to serve; give --games FILE or --game ID:SECRET\n");
        return 2;
    }
    if (parser.isSet(packagesOption))
        service.setPackageFolder(parser.value(packagesOption));
    // The SQLite name has a value even when --database is absent, because of its default; the
    // PostgreSQL connection is empty unless --postgres is given.
    if (!service.openStore(parser.value(databaseOption), parser.value(postgresOption), &error)) {
        std::fprintf(stderr, "lumo-gamenetwork-service: the database could not be opened: %s\n",
                     qPrintable(error));
        return 3;
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    const QHostAddress address(parser.value(listenOption));
    // The range check must come before the cast to quint16, which would silently turn 70000 into
    // 4464. QHostAddress does not resolve names, so "localhost" is null here and refused.
    if (!portOk || port > 65535 || address.isNull()) {
        std::fprintf(stderr, "lumo-gamenetwork-service: --listen wants an IP address and --port a number\n");
        return 2;
    }
    // The result is the port really in use, which differs from the requested one when that is 0; a
    // result of 0 means failure. The line printed below therefore shows bound, not port.
    const quint16 bound = service.listen(address, quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "lumo-gamenetwork-service: cannot listen on %s:%u\n",
                     qPrintable(address.toString()), port);
        return 4;
    }
    std::printf("lumo-gamenetwork-service: listening on http://%s:%u/api/\n", qPrintable(address.toString()),
                bound);
    // Output to a pipe or file is usually buffered in blocks, and exec() does not return while the
    // service runs, so without the flush a script waiting for the chosen port might never see it.
    std::fflush(stdout);
    return app.exec();
}
