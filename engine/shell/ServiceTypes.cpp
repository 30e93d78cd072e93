/*
 * Makes the storage, level and network classes known to QML under the given uri; this has to
 * happen before a document that imports them is loaded.
 */
#include "ServiceTypes.h"

#include "AesCipher.h"
#include "DownloadablePackageItem.h"
#include "EntityRecordWriter.h"
#include "GameNetworkSettings.h"
#include "ItemTreeSearch.h"
#include "JsonTextHandle.h"
#include "LevelDataBase.h"
#include "StorageBackend.h"

#include <QtQml>

void registerServiceTypes(const char* uri) {
    qmlRegisterType<StorageBackend>(uri, 1, 0, "StorageBackend");
    qmlRegisterType<EntityRecordWriter>(uri, 1, 0, "EntityRecordWriter");
    qmlRegisterType<ItemTreeSearch>(uri, 1, 0, "ItemTreeSearch");
    qmlRegisterType<LevelDataBase>(uri, 1, 0, "LevelDataBase");
    // QML can name this type and hold its objects, but creating one there fails with the message
    // given.
    qmlRegisterUncreatableType<JsonTextHandle>(
        uri, 1, 0, "JsonTextHandle", QStringLiteral("JsonTextHandle: texts are made by native code"));
    qmlRegisterType<DownloadablePackageItem>(uri, 1, 0, "DownloadablePackage");
    // The game network's payload cipher, one instance per QML engine.
    qmlRegisterSingletonType<AesCipher>(uri, 1, 0, "AesCipher",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new AesCipher; });
    // The QML engine calls the factory when the singleton is first needed and owns the object it
    // returns, so it is created without a parent.
    qmlRegisterSingletonType<GameNetworkSettings>(
        uri, 1, 0, "GameNetworkSettings",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new GameNetworkSettings; });
}
