#pragma once

#include <QQuickItem>
#include <QString>
#include <QVariant>

// Native root item of every game entity (the QML component EntityBase is built on it). It is a plain
// container item that paints nothing itself; the entity's components are its children. The QML engine
// owns it through its parent item (the entity manager's container).
//
// It offers one helper to the entity's script: writing a stored property value back when a pooled
// entity is reused, without tearing down the QML bindings of the target.
class EntityDeclarative : public QQuickItem {
    Q_OBJECT
public:
    explicit EntityDeclarative(QQuickItem* parent = nullptr);

    // Writes value to the property propertyName of target (the entity or one of its descendants).
    // A property whose value comes from a binding keeps it: a bindable property (QBindable) with a
    // binding installed is left untouched; any other property is written through the meta-object,
    // which leaves a QML binding in place, so the binding takes over again at its next evaluation.
    // Returns false only on failure: a null target, an unknown or read-only property, or a value the
    // property cannot take.
    // Current value of the property propertyName of target as a detached copy (script reads of value
    // types such as colours and points stay tied to the property), for writing it back later with
    // writePropertyKeepingBindings. Invalid (undefined in script) when the property cannot be written
    // back: a null target, an unknown, read-only or list property.
    Q_INVOKABLE QVariant restorablePropertyValue(QObject* target, const QString& propertyName) const;

    Q_INVOKABLE bool writePropertyKeepingBindings(QObject* target, const QString& propertyName,
                                                  const QVariant& value);
};
