/*
 * Reads and writes properties by name through the meta-object, so script can save a value of a
 * pooled entity and put it back on reuse. restorablePropertyValue() gives an invalid variant for
 * properties that writePropertyKeepingBindings() would refuse as unknown or read-only.
 */
#include "EntityDeclarative.h"

#include <QJSValue>
#include <QMetaProperty>
#include <QProperty>

EntityDeclarative::EntityDeclarative(QQuickItem* parent) : VisualItemPropertyObserver(parent) {}

bool EntityDeclarative::writePropertyKeepingBindings(QObject* target, const QString& propertyName,
                                                     const QVariant& value) {
    if (!target)
        return false;
    const QMetaObject* meta = target->metaObject();
    const int index = meta->indexOfProperty(propertyName.toUtf8().constData());
    if (index < 0)
        return false;
    const QMetaProperty property = meta->property(index);
    if (!property.isWritable())
        return false;
    // Success is reported although value is dropped here; callers can't tell this case from a real
    // write.
    if (property.isBindable() && property.bindable(target).hasBinding())
        return true; // the binding owns the value
    // Values handed over from script may still be wrapped; properties want the plain variant.
    QVariant plain = value;
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    // The write converts plain to the property's type where it can and returns false when no
    // conversion exists.
    return property.write(target, plain);
}

QVariant EntityDeclarative::restorablePropertyValue(QObject* target, const QString& propertyName) const {
    if (!target)
        return {};
    const QMetaObject* meta = target->metaObject();
    const int index = meta->indexOfProperty(propertyName.toUtf8().constData());
    if (index < 0 || !meta->property(index).isWritable())
        return {};
    return meta->property(index).read(target);
}
