#include "LumoTypeRegistry.h"

#include "LumoScheduler.h"
#include "System.h"

#include <QtQml>

#if __has_include("Box2DPlugin.h")
#include "Box2DPlugin.h"
#define LUMO_HAS_PHYSICS 1
#endif
#if __has_include("GameWindowTypes.h")
#include "GameWindowTypes.h"
#define LUMO_HAS_GAMEWINDOW 1
#endif
#if __has_include("EntityTypes.h")
#include "EntityTypes.h"
#define LUMO_HAS_ENTITIES 1
#endif
#if __has_include("ServiceTypes.h")
#include "ServiceTypes.h"
#define LUMO_HAS_SERVICES 1
#endif
#if __has_include("BridgeTypes.h")
#include "BridgeTypes.h"
#define LUMO_HAS_BRIDGE 1
#endif

namespace LumoTypeRegistry {

void registerAll(bool qmlRendererEnabled) {
    static const char* lumo = "Lumo";
#ifdef LUMO_HAS_PHYSICS
    Box2DPlugin plugin;
    plugin.registerTypes("Box2D");
    plugin.registerTypes(lumo);
#endif
#ifdef LUMO_HAS_BRIDGE
    registerBridgeTypes(lumo, qmlRendererEnabled);
#else
    Q_UNUSED(qmlRendererEnabled)
#endif
#ifdef LUMO_HAS_ENTITIES
    registerEntityTypes(lumo);
#endif
#ifdef LUMO_HAS_GAMEWINDOW
    registerGameWindowTypes(lumo);
#endif
#ifdef LUMO_HAS_SERVICES
    registerServiceTypes(lumo);
#endif
    qmlRegisterUncreatableType<System>(lumo, 1, 0, "System",
                                       QStringLiteral("Creation of System is not allowed, this is set by the "
                                                      "system and only exists once in the application."));
    qmlRegisterUncreatableType<LumoScheduler>(
        lumo, 1, 0, "LumoScheduler",
        QStringLiteral(
            "Creation of LumoScheduler is not allowed, this is set by the system and only exists once "
            "in the application."));
}

} // namespace LumoTypeRegistry
