#pragma once

#include <QMetaProperty>
#include <QProperty>
#include <QObject>
#include <QString>

// Stands in for the engine's "system" context property while the tests need only its pooling rule:
// a property is stored at pooling when it is writable and no binding is installed on it (as far as
// Qt can tell: bindings on bindable properties).
class FakeSystem : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE bool isPropertySerializableAtPooling(QObject* object, const QString& propertyName) const {
        if (!object)
            return false;
        const int index = object->metaObject()->indexOfProperty(propertyName.toUtf8().constData());
        if (index < 0)
            return false;
        const QMetaProperty property = object->metaObject()->property(index);
        if (!property.isWritable())
            return false;
        return !(property.isBindable() && property.bindable(object).hasBinding());
    }
};
