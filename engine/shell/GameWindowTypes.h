#pragma once

// Registers the game window's native types, GameWindowItem and ContentScaleFactorObject, under the
// module uri, version 1.0. The application calls it with "Lumo".
void registerGameWindowTypes(const char* uri);
