// Creating 100 entities of a small composite type in one frame, against reusing 100 pooled ones.
// Prints the median over several rounds in microseconds per entity, and their ratio.

#include "EntityTypes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kEntities = 100;
// Odd, so the median is one measured round: index 7 / 2 = 3, the fourth smallest.
constexpr int kRounds = 7;

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Takes a copy, so sorting leaves the caller's order alone. values must not be empty; main checks
// that before calling.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs scene.<function>(args) and returns the nanoseconds it took.
qint64 timedCall(QObject* scene, const char* function, const QVariant& argument) {
    // The time includes the meta-object call itself, equally for both batches. The call's success
    // isn't checked here; main notices a failure through the entity counts.
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(scene, function, Q_ARG(QVariant, argument));
    return timer.nsecsElapsed();
}

// If the call fails, result stays invalid and converts to 0, which fails the comparisons with
// kEntities.
int count(QObject* scene, const char* function) {
    QVariant result;
    QMetaObject::invokeMethod(scene, function, Q_RETURN_ARG(QVariant, result));
    return result.toInt();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The import path set below points into these resources, so they are registered before the
    // engine loads anything.
    Q_INIT_RESOURCE(lumo_qml);
    registerEntityTypes("Lumo");

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qml"));
    QQmlComponent sceneComponent(
        &engine, QUrl::fromLocalFile(QStringLiteral(LUMO_SOURCE_DIR "/bench/entities/data/BenchScene.qml")));
    if (sceneComponent.isError()) {
        std::fprintf(stderr, "bench_entities: %s\n", qPrintable(sceneComponent.errorString()));
        return 1;
    }

    // Log lines are switched off, as in a published game.
    const QtMessageHandler previous = qInstallMessageHandler(dropMessages);
    std::vector<double> createUs;
    std::vector<double> reuseUs;
    bool consistent = true;
    for (int round = 0; round < kRounds; ++round) {
        // Each round gets a new scene, so its first batch has no pooled entities left over from
        // the round before.
        std::unique_ptr<QObject> scene(sceneComponent.create());
        if (!scene)
            break;
        // The order matters: this batch creates, removeAll moves its entities to the pool, and the
        // same call then finds them there. The counts are read outside the timed calls.
        const qint64 create = timedCall(scene.get(), "createBatch", kEntities);
        consistent = consistent && count(scene.get(), "liveCount") == kEntities;
        QMetaObject::invokeMethod(scene.get(), "removeAll");
        consistent = consistent && count(scene.get(), "pooledCount") == kEntities;
        const qint64 reuse = timedCall(scene.get(), "createBatch", kEntities);
        // An empty pool next to 100 live entities shows that the second batch used up the pooled
        // ones.
        consistent = consistent && count(scene.get(), "liveCount") == kEntities &&
                     count(scene.get(), "pooledCount") == 0;
        // Nanoseconds per batch to microseconds per entity: 250,000 ns / 1000 / 100 = 2.5 us.
        createUs.push_back(create / 1000.0 / kEntities);
        reuseUs.push_back(reuse / 1000.0 / kEntities);
        scene.reset();
        // No event loop runs here, so objects released with deleteLater would pile up and burden
        // later rounds unless flushed now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qInstallMessageHandler(previous);
    // createUs is empty when the very first scene could not be created.
    if (createUs.empty() || !consistent) {
        std::fprintf(stderr, "bench_entities: the scene did not create and pool the entities as expected\n");
        return 1;
    }

    const double create = median(createUs);
    const double reuse = median(reuseUs);
    std::printf("entities: %d per frame, median of %d rounds\n", kEntities, kRounds);
    std::printf("create new:  %8.1f us per entity\n", create);
    std::printf("reuse pooled: %7.1f us per entity\n", reuse);
    std::printf("ratio reuse/create: %.3f\n", reuse / create);
    return 0;
}
