/*
 * Makes two native window types creatable from QML under the caller's module uri.
 */
#include "GameWindowTypes.h"

#include "ContentScaleFactorObject.h"
#include "GameWindowItem.h"

#include <QtQml>

void registerGameWindowTypes(const char* uri) {
    qmlRegisterType<ContentScaleFactorObject>(uri, 1, 0, "ContentScaleFactorObject");
    qmlRegisterType<GameWindowItem>(uri, 1, 0, "GameWindowItem");
}
