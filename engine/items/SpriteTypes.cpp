/*
 * Makes the parallax, polygon and clipping items creatable from QML, as version 1.0 of the given
 * module.
 */
#include "SpriteTypes.h"

#include "ClippingItem.h"
#include "ParallaxItem.h"
#include "PolygonItem.h"

#include <QtQml>

void registerSpriteTypes(const char* uri) {
    qmlRegisterType<ParallaxItem>(uri, 1, 0, "ParallaxItem");
    qmlRegisterType<PolygonItem>(uri, 1, 0, "PolygonItem");
    qmlRegisterType<ClippingItem>(uri, 1, 0, "Clipping");
}
