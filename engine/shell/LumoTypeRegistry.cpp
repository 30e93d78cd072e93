#include "LumoTypeRegistry.h"

#include "LumoScheduler.h"
#include "System.h"

#include <QtQml>

#include "Audio.h"
#include "Box2DPlugin.h"
#include "BridgeTypes.h"
#include "EntityTypes.h"
#include "GameWindowTypes.h"
#include "InputTypes.h"
#include "MovementTypes.h"
#include "ParticleItem.h"
#include "ServiceTypes.h"
#include "SoundEffect.h"

namespace LumoTypeRegistry {

void registerAll(bool qmlRendererEnabled) {
    static const char* lumo = "Lumo";
    Box2DPlugin plugin;
    plugin.registerTypes("Box2D");
    plugin.registerTypes(lumo);
    registerBridgeTypes(lumo, qmlRendererEnabled);
    registerEntityTypes(lumo);
    registerGameWindowTypes(lumo);
    registerMovementTypes(lumo);
    registerInputTypes(lumo);
    registerServiceTypes(lumo);
    qmlRegisterType<SoundEffect>(lumo, 1, 0, "SoundEffect");
    qmlRegisterType<Audio>(lumo, 1, 0, "Audio");
    qmlRegisterType<ParticleItem>(lumo, 1, 0, "Particle");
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
