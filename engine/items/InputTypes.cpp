/*
 * Makes the touch and accelerometer classes known to QML under the given uri; AccelerometerItem
 * appears there as Accelerometer.
 */
#include "InputTypes.h"

#include "AccelerometerItem.h"
#include "AccelerometerReading.h"
#include "MultiTouch.h"
#include "MultiTouchArea.h"
#include "MultiTouchEvent.h"

#include <QtQml>

void registerInputTypes(const char* uri) {
    qmlRegisterType<MultiTouchArea>(uri, 1, 0, "MultiTouchArea");
    qmlRegisterType<MultiTouch>(uri, 1, 0, "MultiTouch");
    qmlRegisterType<MultiTouchEvent>(uri, 1, 0, "MultiTouchEvent");
    qmlRegisterType<AccelerometerItem>(uri, 1, 0, "Accelerometer");
    // QML can name this type and read its properties, but declaring one in a document fails with
    // this message.
    qmlRegisterUncreatableType<AccelerometerReading>(
        uri, 1, 0, "AccelerometerReading",
        QStringLiteral("An AccelerometerReading cannot be created, because only a single one exists which "
                       "contains the accelerometer data for each axis."));
}
