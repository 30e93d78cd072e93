#pragma once

// Registers the movement items (MovementAnimation, MoveToPointHelper, version 1.0) under the module uri.
// The application calls it once with "Lumo" before any QML document is loaded.
void registerMovementTypes(const char* uri);
