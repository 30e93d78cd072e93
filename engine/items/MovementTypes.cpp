/*
 * Makes the movement classes available to QML, where SteerToPointBehavior goes by the name
 * MoveToPointHelper.
 */
#include "MovementTypes.h"

#include "MovementAnimation.h"
#include "SteerToPointBehavior.h"

#include <QtQml>

void registerMovementTypes(const char* uri) {
    qmlRegisterType<MovementAnimation>(uri, 1, 0, "MovementAnimation");
    qmlRegisterType<SteerToPointBehavior>(uri, 1, 0, "MoveToPointHelper");
}
