#pragma once

// Registers the native text input and typewriter items in the module uri.
void registerTextTypes(const char* uri);
