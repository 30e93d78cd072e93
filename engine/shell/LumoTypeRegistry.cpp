#include "LumoTypeRegistry.h"

#include "LumoScheduler.h"
#include "System.h"

#include <QStandardPaths>
#include <QtQml>

#include "Audio.h"
#include "Box2DPlugin.h"
#include "BridgeTypes.h"
#include "EntityTypes.h"
#include "GameWindowTypes.h"
#include "InputTypes.h"
#include "ItemEditor.h"
#include "MovementTypes.h"
#include "ParticleItem.h"
#include "ParticleSystem.h"
#include "ServiceTypes.h"
#include "SoundEffect.h"
#include "SpriteTypes.h"
#include "TextTypes.h"
#include "VideoViewItem.h"

// The byte code of the engine's own documents (":/qml/Lumo", compiled at build time) is handed to the
// QML engine by a loader in the engine library; naming it here links it in. Resources are named
// outside any namespace.
static void useCompiledEngineDocuments() {
    Q_INIT_RESOURCE(qmlcache_lumo);
}

namespace LumoTypeRegistry {

void registerAll(bool qmlRendererEnabled) {
    useCompiledEngineDocuments();
    static const char* lumo = "Lumo";
    // Documents compile against the registered types, and "Image" means another type when the QML
    // renderer is off: keep that mode's compiled documents apart from the other's.
    if (!qmlRendererEnabled && !qEnvironmentVariableIsSet("QML_DISK_CACHE_PATH"))
        qputenv("QML_DISK_CACHE_PATH",
                QString(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                        QStringLiteral("/qmlcache-cocos"))
                    .toLocal8Bit());
    Box2DPlugin plugin;
    plugin.registerTypes("Box2D");
    plugin.registerTypes(lumo);
    registerBridgeTypes(lumo, qmlRendererEnabled);
    registerEntityTypes(lumo);
    registerGameWindowTypes(lumo);
    registerMovementTypes(lumo);
    registerInputTypes(lumo);
    registerServiceTypes(lumo);
    registerSpriteTypes(lumo);
    registerTextTypes(lumo);
    qmlRegisterType<SoundEffect>(lumo, 1, 0, "SoundEffect");
    qmlRegisterType<Audio>(lumo, 1, 0, "Audio");
    qmlRegisterType<ItemEditor>(lumo, 1, 0, "ItemEditorBase");
    qmlRegisterType<ParticleItem>(lumo, 1, 0, "Particle");
    qmlRegisterType<ParticleSystem>(lumo, 1, 0, "ParticleSystem");
    qmlRegisterType<VideoViewItem>(lumo, 1, 0, "Video");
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
