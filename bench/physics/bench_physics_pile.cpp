// Piles of dynamic boxes on a static ground, stepped 600 times at 60 Hz through the QML World (items
// following their bodies) and by bare Box2D in the same run. Prints the cost per step of each and
// their ratio. Run by hand: QT_QPA_PLATFORM=offscreen bench_physics_pile
#include "Box2DPlugin.h"
#include "Box2DWorld.h"
#include "LumoScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScopedPointer>
#include <box2d/box2d.h>
#include <cstdio>

namespace {

constexpr int kSteps = 600;
constexpr double kBox = 12;   // pixels
constexpr double kPitch = 14; // pixels between box origins

int columnsFor(int count) {
    return count <= 100 ? 10 : 40;
}

QPointF boxPosition(int i, int columns) {
    return QPointF(100 + (i % columns) * kPitch + (i / columns % 2) * 3, 560 - (i / columns + 1) * kPitch);
}

QByteArray pileScene(int count) {
    QByteArray qml = "import QtQuick 2.0\nimport Box2D 1.0\nItem {\n World { gravity: Qt.point(0, -10) }\n"
                     " Body { bodyType: Body.Static; y: 560; fixtures: Box { width: 1000; height: 20 } }\n";
    const int columns = columnsFor(count);
    for (int i = 0; i < count; ++i) {
        const QPointF p = boxPosition(i, columns);
        qml += " Item { id: e" + QByteArray::number(i) + "; x: " + QByteArray::number(p.x()) +
               "; y: " + QByteArray::number(p.y()) + " }\n Body { target: e" + QByteArray::number(i) +
               "; fixtures: Box { width: " + QByteArray::number(kBox) +
               "; height: " + QByteArray::number(kBox) + "; density: 1 } }\n";
    }
    return qml + "}\n";
}

b2Body* addBox(b2World& world, b2BodyType type, QPointF position, float w, float h, float density) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(float(position.x()) / 32, -float(position.y()) / 32);
    b2Body* body = world.CreateBody(&def);
    const b2Vec2 corners[4] = {{0, 0}, {0, -h / 32}, {w / 32, -h / 32}, {w / 32, 0}};
    b2PolygonShape shape;
    shape.Set(corners, 4);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = density;
    fixture.friction = 0.2f;
    body->CreateFixture(&fixture);
    return body;
}

double bareMicrosecondsPerStep(int count) {
    b2World world(b2Vec2(0, -10));
    const int columns = columnsFor(count);
    // Same creation order as the QML scene's registration: boxes first, ground last.
    for (int i = 0; i < count; ++i)
        addBox(world, b2_dynamicBody, boxPosition(i, columns), float(kBox), float(kBox), 1);
    addBox(world, b2_staticBody, QPointF(0, 560), 1000, 20, 0);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSteps; ++i)
        world.Step(1.0f / 60.0f, 5, 5);
    return double(timer.nsecsElapsed()) / 1000.0 / kSteps;
}

double qmlMicrosecondsPerStep(int count) {
    QQmlEngine engine;
    LumoScheduler scheduler;
    scheduler.setSchedulingMethod(LumoScheduler::None); // exactly one step per frame
    engine.rootContext()->setContextProperty("lumoScheduler", &scheduler);
    QQmlComponent component(&engine);
    component.setData(pileScene(count), QUrl(QStringLiteral("file:///pile.qml")));
    QScopedPointer<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 0;
    }
    auto* world = root->findChild<Box2DWorld*>();
    int steps = 0;
    QObject::connect(world, &Box2DWorld::stepped, [&steps] { ++steps; });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSteps; ++i)
        scheduler.update(double(1.0f / 60.0f));
    const double us = double(timer.nsecsElapsed()) / 1000.0 / steps;
    return us;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    Box2DPlugin().registerTypes("Box2D");
    std::printf("%-8s %14s %14s %8s\n", "bodies", "QML us/step", "Box2D us/step", "ratio");
    for (int count : {100, 1000}) {
        const double qml = qmlMicrosecondsPerStep(count);
        const double bare = bareMicrosecondsPerStep(count);
        std::printf("%-8d %14.1f %14.1f %8.2f\n", count, qml, bare, qml / bare);
    }
    return 0;
}
