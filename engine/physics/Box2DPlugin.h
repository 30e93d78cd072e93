#pragma once

// Registers the physics types (World, Body, the fixtures, DebugDraw and the joints) with the QML
// engine under a module name, version 1.0. The application calls it for "Box2D" and for "Lumo".
class Box2DPlugin {
public:
    void registerTypes(const char* uri);
};
