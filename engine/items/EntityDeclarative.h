#pragma once

#include "VisualItemPropertyObserver.h"

#include <QString>
#include <QVariant>

// Native root item of every game entity (the QML component EntityBase is built on it). It is a
// container item that paints nothing itself; the entity's components are its children. As a
// VisualItemPropertyObserver it reports its own position, rotation and scale changes straight to the
// render bridge, so entities moved every step (by physics or movement animations) reach their nodes
// without the generic per-property signal connections. The QML engine owns it through its parent item
// (the entity manager's container).
//
// It offers one helper to the entity's script: writing a stored property value back when a pooled
// entity is reused, without tearing down the QML bindings of the target.
class EntityDeclarative : public VisualItemPropertyObserver {
    Q_OBJECT
public:
    explicit EntityDeclarative(QQuickItem* parent = nullptr);

    // Current value of the property propertyName of target as a detached copy (script reads of value
    // types such as colours and points stay tied to the property), for writing it back later with
    // writePropertyKeepingBindings. Invalid (undefined in script) when the property cannot be written
    // back: a null target, an unknown, read-only or list property.
    Q_INVOKABLE QVariant restorablePropertyValue(QObject* target, const QString& propertyName) const;

    // Writes value to the property propertyName of target (the entity or one of its descendants).
    // A property whose value comes from a binding keeps it: a bindable property (QBindable) with a
    // binding installed is left untouched; any other property is written through the meta-object,
    // which leaves a QML binding in place, so the binding takes over again at its next evaluation.
    // Returns false only on failure: a null target, an unknown or read-only property, or a value the
    // property cannot take.
    Q_INVOKABLE bool writePropertyKeepingBindings(QObject* target, const QString& propertyName,
                                                  const QVariant& value);
};
