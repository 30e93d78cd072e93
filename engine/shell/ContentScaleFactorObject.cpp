/*
 * Hands the parent to QObject, which deletes the object with it.
 */
#include "ContentScaleFactorObject.h"

ContentScaleFactorObject::ContentScaleFactorObject(QObject* parent) : QObject(parent) {}
