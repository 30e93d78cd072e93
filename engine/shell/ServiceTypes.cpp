#include "ServiceTypes.h"

#include "AesCipher.h"
#include "DownloadablePackageItem.h"
#include "GameNetworkSettings.h"
#include "StorageBackend.h"

#include <QtQml>

void registerServiceTypes(const char* uri) {
    qmlRegisterType<StorageBackend>(uri, 1, 0, "StorageBackend");
    qmlRegisterType<DownloadablePackageItem>(uri, 1, 0, "DownloadablePackage");
    // The game network's payload cipher, one instance per QML engine.
    qmlRegisterSingletonType<AesCipher>(uri, 1, 0, "AesCipher",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new AesCipher; });
    qmlRegisterSingletonType<GameNetworkSettings>(
        uri, 1, 0, "GameNetworkSettings",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new GameNetworkSettings; });
}
