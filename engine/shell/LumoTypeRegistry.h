#pragma once

// The registration table of the engine's native QML types, in the order the engine registers them.
// Every area of the engine contributes one registration function; this is the one place that calls
// them. Registering twice is harmless (the QML engine replaces the entries).
namespace LumoTypeRegistry {

// Registers the "Lumo" 1.0 and "Box2D" 1.0 types. With the QML renderer disabled, "Lumo" also offers
// its own Image (a SimpleImage), which documents get by importing Lumo after QtQuick.
void registerAll(bool qmlRendererEnabled);

} // namespace LumoTypeRegistry
