/*
 * Makes the C++ physics classes known to QML, the creatable ones under the names that documents
 * use for them. A uri has to be registered before QML that imports it is loaded.
 */
#include "Box2DPlugin.h"

#include "Box2DBody.h"
#include "Box2DBox.h"
#include "Box2DCircle.h"
#include "Box2DDebugDraw.h"
#include "Box2DDistanceJoint.h"
#include "Box2DFixture.h"
#include "Box2DJoint.h"
#include "Box2DMouseJoint.h"
#include "Box2DPolygon.h"
#include "Box2DPrismaticJoint.h"
#include "Box2DRevoluteJoint.h"
#include "Box2DRopeJoint.h"
#include "Box2DWeldJoint.h"
#include "Box2DWorld.h"

#include <QtQml>

void Box2DPlugin::registerTypes(const char* uri) {
    qmlRegisterType<Box2DWorld>(uri, 1, 0, "World");
    qmlRegisterType<Box2DBody>(uri, 1, 0, "Body");
    // No name is given, so QML cannot create a bare fixture but still knows the type as the base
    // of Polygon.
    qmlRegisterAnonymousType<Box2DFixture>(uri, 1);
    qmlRegisterType<Box2DBox>(uri, 1, 0, "Box");
    qmlRegisterType<Box2DCircle>(uri, 1, 0, "Circle");
    qmlRegisterType<Box2DPolygon>(uri, 1, 0, "Polygon");
    qmlRegisterType<Box2DDebugDraw>(uri, 1, 0, "DebugDraw");
    // The joint base is nameless too; only the concrete kinds below can be created from QML.
    qmlRegisterAnonymousType<Box2DJoint>(uri, 1);
    qmlRegisterType<Box2DDistanceJoint>(uri, 1, 0, "DistanceJoint");
    qmlRegisterType<Box2DPrismaticJoint>(uri, 1, 0, "PrismaticJoint");
    qmlRegisterType<Box2DRevoluteJoint>(uri, 1, 0, "RevoluteJoint");
    qmlRegisterType<Box2DMouseJoint>(uri, 1, 0, "MouseJoint");
    qmlRegisterType<Box2DRopeJoint>(uri, 1, 0, "RopeJoint");
    qmlRegisterType<Box2DWeldJoint>(uri, 1, 0, "WeldJoint");
}
