#pragma once

// Registers the entity layer's native QML types (EntityDeclarative, version 1.0) under the module uri.
// The application calls it once with "Lumo" before any QML document is loaded.
void registerEntityTypes(const char* uri);
