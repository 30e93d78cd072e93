#pragma once

#include <QHash>
#include <QJSValue>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class JsonTextHandle;

// Writes the stored records of a level's entities (QML type EntityRecordWriter) as one JSON map text,
// entityId -> record, byte for byte the text the script engine's JSON.stringify makes of the entity
// manager's records; a share of the entities at a time, so that saving a level of many entities
// neither holds a frame up nor fills the script heap (whose garbage collection, with thousands of
// entities alive, takes several frames). Values are read from the entities' properties and written
// here; only values of other kinds (dates, vectors, fonts, URLs, script objects that are no plain
// map or list) are written by the script function given to begin.
//
// A record: entityId, entityType, variationType, x, y, rotation, then each name of the entity's
// toStoreProperties, in this order; undefined values and functions are left out (a name that is no
// property nor method of the entity also logs a warning). Left out entirely: entities destroyed or
// made invisible (pooled) before they are collected, protected ones
// (preventFromRemovalFromEntityManager), and those of none of the types.
//
// Lives on the GUI thread, with the entities.
class EntityRecordWriter : public QObject {
    Q_OBJECT
    // Entities of the current map not collected yet.
    Q_PROPERTY(int remaining READ remaining)
public:
    explicit EntityRecordWriter(QObject* parent = nullptr);
    ~EntityRecordWriter() override;

    int remaining() const { return int(m_entities.size() - m_next); }

    // Starts a new map (dropping the one in progress) of the entities (entity objects in order; each
    // is held weakly until it is collected). toStoreEntityTypes: a list of type names, matching an
    // entity's entityType or variationType; every entity when it is falsy. valueText: a script
    // function (holder, key) returning the JSON text of holder[key], or undefined to leave it out.
    Q_INVOKABLE void begin(const QVariantList& entities, const QVariant& toStoreEntityTypes,
                           const QJSValue& valueText);
    // Collects the records of up to count more entities (at least one); returns how many remain.
    Q_INVOKABLE int collect(int count);
    // The map of every record collected since begin, keyed in JSON.stringify's order (keys that are
    // array indices first, ascending; then the others in the order they came; a key that came twice
    // keeps its first place and its last record). JavaScript ownership. The writer is empty again.
    Q_INVOKABLE JsonTextHandle* finish();

private:
    // What a name is on entities of one meta-object.
    struct Member {
        enum Kind { None, Property, Method } kind = None;
        QMetaProperty property;
    };
    // The members every record reads, in this order.
    enum Fixed {
        EntityId,
        EntityType,
        VariationType,
        X,
        Y,
        Rotation,
        Visible,
        PreventFromRemoval,
        ToStoreProperties,
        FixedCount
    };
    struct TypeMembers {
        Member fixed[FixedCount];
        QHash<QString, Member> others; // toStoreProperties names, as they come
    };
    // A record's place in m_text: "key":{...}
    struct Record {
        QString key;
        qsizetype start = 0;
        qsizetype length = 0;
    };

    static const QString* fixedNames();
    static Member member(const QMetaObject* type, const QString& name);
    static QVariant read(QObject* entity, const Member& member);
    TypeMembers& membersOf(QObject* entity);
    bool isStored(QObject* entity, const TypeMembers& members);
    void collectOne(QObject* entity, TypeMembers& members);
    // Where a value was read: the member key of the entity (when entity is set) or of the script
    // object holder, for the script function that writes values of other kinds.
    struct Place {
        QObject* entity = nullptr;
        const QJSValue* holder = nullptr;
        QString key;       // when index < 0
        qint64 index = -1; // an element of the list holder
    };
    // Appends the JSON text of value; false (out unchanged) when it is left out (undefined).
    bool appendValue(const QVariant& value, const Place& place, QString& out);
    bool appendScriptValue(const QJSValue& value, const Place& place, int depth, QString& out);
    bool appendByScript(const Place& place, QString& out);

    std::vector<QPointer<QObject>> m_entities;
    std::size_t m_next = 0;
    bool m_allTypes = true;
    QStringList m_typeNames;
    QJSValue m_valueText;
    QJSValue m_objectPrototype;
    QHash<const QMetaObject*, TypeMembers> m_typeMembers;
    // The members of the map so far, comma-separated, in the order they came.
    QString m_text;
    // Whether the map must be put together again from the records: a key that is an array index
    // came (script maps order those first) or a key came twice.
    bool m_reordered = false;
    std::vector<Record> m_records;
    QHash<QString, std::size_t> m_recordOfKey;
};
