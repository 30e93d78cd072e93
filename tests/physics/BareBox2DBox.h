// Test and benchmark helper: the Box2D body that a QML Body with one Box fixture stands for, built with
// bare Box2D, so that the engine's results can be compared with Box2D's own.
#pragma once

#include <box2d/box2d.h>

// A w x h box (pixels) whose top-left corner is at (x, y) in item coordinates (y down), converted as
// the engine does: 32 pixels per metre, y negated. Friction 0.2, as the engine's default.
inline b2Body* addBareBox(b2World& world, b2BodyType type, float x, float y, float w, float h,
                          float density) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(x / 32.0f, -y / 32.0f);
    b2Body* body = world.CreateBody(&def);
    const b2Vec2 corners[4] = {{0, 0}, {0, -h / 32.0f}, {w / 32.0f, -h / 32.0f}, {w / 32.0f, 0}};
    b2PolygonShape shape;
    shape.Set(corners, 4);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = density;
    fixture.friction = 0.2f;
    body->CreateFixture(&fixture);
    return body;
}
