#include "ServiceTypes.h"

#include "StorageBackend.h"

#include <QtQml>

void registerServiceTypes(const char* uri) {
    qmlRegisterType<StorageBackend>(uri, 1, 0, "StorageBackend");
}
