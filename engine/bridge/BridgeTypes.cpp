/*
 * Makes the bridge's item classes creatable by name in QML; it has to run before the engine loads
 * a document that imports the module, because type names are resolved while a document loads.
 */
#include "BridgeTypes.h"

#include "CCNodeItem.h"
#include "ChildrenInitialisationObserver.h"
#include "ScenePositionObserver.h"
#include "SimpleImage.h"
#include "SpriteBatchContainerItem.h"
#include "SpriteImageItem.h"
#include "SpriteItem.h"
#include "VisualItemPropertyObserver.h"

#include <QtQml>

void registerBridgeTypes(const char* uri, bool qmlRendererEnabled) {
    qmlRegisterType<VisualItemPropertyObserver>(uri, 1, 0, "VisualItemPropertyObserver");
    qmlRegisterType<SimpleImage>(uri, 1, 0, "SimpleImage");
    qmlRegisterType<ScenePositionObserver>(uri, 1, 0, "ScenePositionObserver");
    qmlRegisterType<ChildrenInitialisationObserver>(uri, 1, 0, "ChildrenInitialisationObserver");
    qmlRegisterType<SpriteImageItem>(uri, 1, 0, "SpriteImageItem");
    qmlRegisterType<SpriteItem>(uri, 1, 0, "SpriteItem");
    qmlRegisterType<SpriteBatchContainerItem>(uri, 1, 0, "SpriteBatchContainerItem");
    // The QML name differs from the class name here: documents write CCItem to get a CCNodeItem.
    qmlRegisterType<CCNodeItem>(uri, 1, 0, "CCItem");
    if (!qmlRendererEnabled)
        qmlRegisterType<SimpleImage>(uri, 1, 0, "Image");
}
