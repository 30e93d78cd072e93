#pragma once

#include <QPointF>

class Box2DFixture;

// One contact callback of Box2D, queued during a step and delivered after it. The fixtures are not
// owned; an event whose fixture is destroyed before delivery is marked dead and skipped.
struct ContactEvent {
    enum Type { Begin, End, PostSolve };

    Type type = Begin;
    Box2DFixture* fixtureA = nullptr;
    Box2DFixture* fixtureB = nullptr;
    // Begin events only: the contact normal from A towards B, Box2D frame, unit length.
    QPointF normal;
    bool dead = false;
};
