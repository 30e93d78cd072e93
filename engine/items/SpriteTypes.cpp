#include "SpriteTypes.h"

#include "ParallaxItem.h"

#include <QtQml>

void registerSpriteTypes(const char* uri) {
    qmlRegisterType<ParallaxItem>(uri, 1, 0, "ParallaxItem");
}
