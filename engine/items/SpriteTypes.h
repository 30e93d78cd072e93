#pragma once

// Registers the native sprite, parallax, polygon and clipping items in the module uri.
void registerSpriteTypes(const char* uri);
