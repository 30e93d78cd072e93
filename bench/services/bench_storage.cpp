// 1,000 Storage.setValue calls in one frame, then Qt.quit(): prints the time the calls took on the
// GUI thread and the time until every value is in the database file. The frame runs five times with
// new values (the first run is before the script engine compiled the loop); the quit follows the last.
//
// Run: QT_QPA_PLATFORM=offscreen bench_storage [count]

#include "ServiceTypes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>
#include <memory>

namespace {
int rowCount(const QString& file) {
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM settings"), db);
            rows = query.next() ? query.value(0).toInt() : -1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return rows;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    Q_INIT_RESOURCE(lumo_qml);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    registerServiceTypes("Lumo");

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qml"));
    engine.setOfflineStoragePath(dir.path());
    QQmlComponent component(&engine);
    component.setData(
        "import Lumo 1.0\n"
        "Storage {\n"
        "  databaseName: \"bench\"\n"
        "  function frame(n, round) { for (var i = 0; i < n; ++i)\n"
        "    setValue(\"key\" + i, {score: i + round, name: \"hen \" + i, flags: [true, false]}) }\n"
        "  function quit() { Qt.quit() }\n"
        "}\n",
        QUrl(QStringLiteral("file:///bench.qml")));
    std::unique_ptr<QObject> storage(component.create());
    if (!storage) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Open the database first, so that the frame measures writing only.
    QMetaObject::invokeMethod(storage.get(), "frame", Q_ARG(QVariant, 1), Q_ARG(QVariant, -1));
    QMetaObject::invokeMethod(storage.get(), "quit");

    const int rounds = 5;
    qint64 callsNs[rounds] = {};
    qint64 onDiskNs = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(storage.get(), "frame", Q_ARG(QVariant, count), Q_ARG(QVariant, round));
        callsNs[round] = timer.nsecsElapsed();
        if (round == rounds - 1) {
            QMetaObject::invokeMethod(storage.get(), "quit"); // drains the writer before it returns
            onDiskNs = timer.nsecsElapsed();
        } else {
            QMetaObject::invokeMethod(storage.get(), "flush"); // the next frame starts with an idle writer
        }
    }

    const QString file = storage->property("_backend").value<QObject*>()->property("databaseFile").toString();
    const int rows = rowCount(file);
    std::printf("setValue calls in one frame: %d\n", count);
    for (int round = 0; round < rounds; ++round)
        std::printf("frame %d: GUI-thread time of the calls: %.2f ms (%.1f us per call)\n", round + 1,
                    callsNs[round] / 1e6, callsNs[round] / 1e3 / count);
    std::printf("frame %d: time until everything is on disk (calls + quit): %.2f ms\n", rounds,
                onDiskNs / 1e6);
    std::printf("rows in the file after quit: %d\n", rows);
    return rows == count ? 0 : 1;
}
