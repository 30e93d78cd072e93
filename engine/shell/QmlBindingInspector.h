#pragma once

class QObject;
class QString;

// Tells whether a property's value is computed by a QML binding. Qt's public API cannot see the
// bindings of properties declared in QML ("property real bound: plain * 2", a Qt.binding assigned
// later), so this one file uses Qt's private QML API; nothing else in the engine does. GUI thread.
class QmlBindingInspector {
public:
    // True when a binding drives the named property of object: a QML binding expression, a binding
    // assigned with Qt.binding, or a C++ property binding of a bindable property.
    static bool hasBinding(QObject* object, const QString& propertyName);
};
