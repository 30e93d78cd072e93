#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

class JsonTextHandle;

// Native base of the QML component LevelData (QML type LevelDataBase): its entityData property, a
// script map entityId -> entity record. A saved level hands it the map as a native JSON text
// (setEntityDataText), which becomes a script map only when script code first reads entityData, so
// that saving a large level makes no script objects (their garbage collection, with thousands of
// entities alive, would hold the frame up).
class LevelDataBase : public QObject {
    Q_OBJECT
    // The map; an empty map of its own until something is set.
    Q_PROPERTY(QJSValue entityData READ entityData WRITE setEntityData NOTIFY entityDataChanged)
public:
    explicit LevelDataBase(QObject* parent = nullptr);

    QJSValue entityData() const;
    void setEntityData(const QJSValue& value);

    // entityData becomes the map of the JSON map text (an empty map when it holds none), read from
    // it on first use. The text is shared, not copied.
    Q_INVOKABLE void setEntityDataText(JsonTextHandle* text);

signals:
    void entityDataChanged();

private:
    mutable QJSValue m_value;
    mutable QString m_text; // not read yet, when m_pending
    mutable bool m_pending = false;
    mutable bool m_set = false;
};
