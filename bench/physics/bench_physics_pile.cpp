// Piles of 100 and 1,000 dynamic boxes on a static ground, stepped 600 times at 60 Hz, in one run:
//  - through the QML World with the cocos renderer headless: entities (EntityBase with a picture and a
//    BoxCollider) in a PhysicsWorld, mirrored by the render bridge; each step is the scheduler's pass
//    (Box2D step, contact delivery, items following their bodies) plus the bridge's frame tick (the
//    collected item geometry applied to the nodes). Drawing is timed separately, for information.
//  - by bare Box2D: the same bodies, fixtures and creation order.
// Prints the cost per step of each (the fastest of three rounds) and their ratio. Run by hand:
// bench_physics_pile [sizes...] [--rounds=N]
#include "BareBox2DBox.h"
#include "Box2DPlugin.h"
#include "Box2DWorld.h"
#include "BridgeHarness.h"
#include "Cocos2DWrapper.h"
#include "EntityTypes.h"
#include "LumoScheduler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <box2d/box2d.h>
#include <cstdio>
#include <vector>

#include <cocos2d.h>

namespace {

constexpr int kSteps = 600;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kDrawnFrames = 60;
constexpr int kRounds = 3;
constexpr double kBox = 12;   // pixels
constexpr double kPitch = 14; // pixels between box origins
constexpr int kWidth = 800, kHeight = 600;

int columnsFor(int count) {
    return count <= 100 ? 10 : 40;
}

QPointF boxPosition(int i, int columns) {
    return QPointF(100 + (i % columns) * kPitch + (i / columns % 2) * 3, 560 - (i / columns + 1) * kPitch);
}

// Written out entity by entity: the bridge mirrors the items declared in the document.
QString pileScene(int count) {
    QString qml = QStringLiteral(R"(
import QtQuick 2.0
import Lumo 1.0
import Box2D 1.0
Item {
    width: %1; height: %2
    Rectangle { anchors.fill: parent; color: "black" }
    EntityManager { id: entityManager; entityContainer: scene }
    Item {
        id: scene
        anchors.fill: parent
        PhysicsWorld { gravity.y: -10; updatesPerSecondForPhysics: 60 }
)")
                      .arg(kWidth)
                      .arg(kHeight);
    const int columns = columnsFor(count);
    for (int i = 0; i < count; ++i) {
        const QPointF p = boxPosition(i, columns);
        qml += QStringLiteral("EntityBase { entityType: \"box\"; x: %1; y: %2; width: %3; height: %3\n"
                              "  Rectangle { anchors.fill: parent; color: \"#c04040\" }\n"
                              "  BoxCollider { anchors.fill: parent; density: 1 } }\n")
                   .arg(p.x())
                   .arg(p.y())
                   .arg(kBox);
    }
    qml += QStringLiteral("EntityBase { entityType: \"ground\"; y: 560; width: 1000; height: 20\n"
                          "  Rectangle { anchors.fill: parent; color: \"#4040c0\" }\n"
                          "  BoxCollider { anchors.fill: parent; bodyType: Body.Static } }\n");
    return qml + QStringLiteral("}\n}\n");
}

double bareMicrosecondsPerStep(int count) {
    b2World world(b2Vec2(0, -10));
    const int columns = columnsFor(count);
    for (int i = 0; i < count; ++i) {
        const QPointF at = boxPosition(i, columns);
        addBareBox(world, b2_dynamicBody, float(at.x()), float(at.y()), float(kBox), float(kBox), 1);
    }
    addBareBox(world, b2_staticBody, 0, 560, 1000, 20, 0);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSteps; ++i)
        world.Step(kDt, 5, 5);
    return double(timer.nsecsElapsed()) / 1000.0 / kSteps;
}

// The measured part, a function of its own so that a profiler can be pointed at it
// (valgrind --tool=callgrind --toggle-collect='*stepPile*').
// Returns the nanoseconds spent in the bridge's tick; the rest is the scheduler's pass.
Q_NEVER_INLINE qint64 stepPile(Cocos2DWrapper& wrapper, int steps) {
    QElapsedTimer timer;
    qint64 tick = 0;
    for (int i = 0; i < steps; ++i) {
        wrapper.scheduler()->update(double(kDt));
        timer.start();
        wrapper.frameTick(0); // the scheduler already ran: only the geometry goes to the nodes
        tick += timer.nsecsElapsed();
    }
    return tick;
}

struct CocosResult {
    double stepUs = 0;  // scheduler pass + bridge tick, per step
    double tickUs = 0;  // of which the bridge tick
    double frameUs = 0; // a whole director frame with drawing, per frame (information only)
    int steps = 0;
    int nodes = 0;
    quint64 nodeUpdates = 0;
};

CocosResult cocosMicrosecondsPerStep(int count) {
    CocosResult result;
    BridgeHarness h(kWidth, kHeight);
    if (!h.ok())
        return result;
    h.view()->engine()->addImportPath(QStringLiteral("qrc:/qml"));
    QQuickItem* root = h.load(pileScene(count));
    if (!root)
        return result;
    LumoScheduler* scheduler = h.wrapper()->scheduler();
    scheduler->setSchedulingMethod(LumoScheduler::None); // exactly one step per pass
    auto* world = root->findChild<Box2DWorld*>();
    QObject::connect(world, &Box2DWorld::stepped, [&result] { ++result.steps; });
    h.frames(1, kDt); // first frame: window settings, mirrored tree settles
    result.nodes = h.wrapper()->registeredNodeCount();
    const quint64 updatesBefore = h.wrapper()->positionUpdatesApplied();

    QElapsedTimer timer;
    timer.start();
    const qint64 tick = stepPile(*h.wrapper(), kSteps);
    result.stepUs = double(timer.nsecsElapsed()) / 1000.0 / kSteps;
    result.tickUs = double(tick) / 1000.0 / kSteps;
    result.nodeUpdates = h.wrapper()->positionUpdatesApplied() - updatesBefore;

    timer.restart();
    for (int i = 0; i < kDrawnFrames; ++i) {
        scheduler->update(double(kDt));
        h.frames(1, kDt);
    }
    result.frameUs = double(timer.nsecsElapsed()) / 1000.0 / kDrawnFrames;
    return result;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("SDL_VIDEODRIVER", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(lumo_qml);
    Box2DPlugin().registerTypes("Box2D");
    Box2DPlugin().registerTypes("Lumo");
    registerEntityTypes("Lumo");

    std::printf("%-7s %20s %14s %7s %18s %22s %7s %11s\n", "bodies", "World+cocos us/step", "Box2D us/step",
                "ratio", "of which tick us", "frame with drawing us", "nodes", "node moves");
    // Optional arguments: the pile sizes to run (default 100 and 1000), and --rounds=N (default 3;
    // 1 under a profiler).
    std::vector<int> counts;
    int rounds = kRounds;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--rounds="))
            rounds = qMax(1, argument.mid(9).toInt());
        else
            counts.push_back(argument.toInt());
    }
    if (counts.empty())
        counts = {100, 1000};
    for (int count : counts) {
        // The machine may be shared: each side is measured several times and the fastest round counts.
        CocosResult cocos;
        double bare = 0;
        for (int round = 0; round < rounds; ++round) {
            const CocosResult c = cocosMicrosecondsPerStep(count);
            if (c.steps < kSteps) {
                std::fprintf(stderr, "the World took %d steps instead of %d\n", c.steps, kSteps);
                return 1;
            }
            if (round == 0 || c.stepUs < cocos.stepUs)
                cocos = c;
            const double b = bareMicrosecondsPerStep(count);
            if (round == 0 || b < bare)
                bare = b;
        }
        std::printf("%-7d %20.1f %14.1f %7.2f %18.1f %22.1f %7d %11llu\n", count, cocos.stepUs, bare,
                    cocos.stepUs / bare, cocos.tickUs, cocos.frameUs, cocos.nodes,
                    static_cast<unsigned long long>(cocos.nodeUpdates));
    }
    return 0;
}
