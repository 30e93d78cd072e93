/*
 * Lets QML documents that import uri create EntityDeclarative items by name.
 */
#include "EntityTypes.h"

#include "EntityDeclarative.h"

#include <QtQml>

void registerEntityTypes(const char* uri) {
    qmlRegisterType<EntityDeclarative>(uri, 1, 0, "EntityDeclarative");
}
