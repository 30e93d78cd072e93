/*
 * Asks Qt's private QML API for a binding first, then the public bindable interface.
 */
#include "QmlBindingInspector.h"

#include <QMetaProperty>
#include <QQmlProperty>
#include <private/qqmlproperty_p.h>

bool QmlBindingInspector::hasBinding(QObject* object, const QString& propertyName) {
    if (!object)
        return false;
    const QQmlProperty property(object, propertyName);
    if (!property.isValid() || !property.isProperty())
        return false;
    // Finds QML bindings; those set from C++ on a bindable property are left to the check below.
    if (QQmlPropertyPrivate::binding(property))
        return true;
    const QMetaProperty meta = property.property();
    return meta.isBindable() && meta.bindable(object).hasBinding();
}
