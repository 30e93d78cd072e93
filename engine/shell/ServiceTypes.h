#pragma once

// Registers the native QML types of the platform services (storage) under uri, version 1.0.
// The global service objects (NativeUtils, LumoFileUtils, LumoTranslation) are published and
// registered by the application itself.
void registerServiceTypes(const char* uri);
