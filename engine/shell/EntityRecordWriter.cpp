/*
 * Writes one JSON object that maps the id of each stored entity to a record of its properties.
 * begin() takes the entities and the type filter and resets the state, collect() handles them in
 * portions, so that the work can be spread over several calls, and finish() joins the records.
 * Records are written straight into m_text, with m_records noting where each lies; that lets
 * finish() put them in the order a script object would have. Values without a native conversion
 * here are passed to the script function given to begin().
 */
#include "EntityRecordWriter.h"

#include "JsonTextHandle.h"
#include "ScriptJsonText.h"

#include <QColor>
#include <QDebug>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QMetaProperty>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>

#include <algorithm>

namespace {

// Script values nested deeper than this are handed to the script function, which reports a cycle.
constexpr int maxDepth = 256;

// The truth value a script condition gives the value.
bool truthy(const QVariant& value) {
    // A script value decides by its own rules; the cases below repeat them for native values.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toBool();
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return false;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return !value.toString().isEmpty();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double number = value.toDouble();
        // NaN is the one number unequal to itself and counts as false, like 0.
        return number == number && number != 0;
    }
    default:
        return true;
    }
}

// The names a script loop over names[0 .. names.length) sees: the elements of a list, the characters
// of a text. Elements that are no texts become null names when textsOnly is set (a type matches texts
// only, by strict equality), else their text (as a property key).
QStringList namesOf(const QVariant& names, bool textsOnly) {
    QStringList result;
    // A script list is converted as a whole: reading its elements one by one would make script
    // objects.
    const QVariant value =
        names.metaType() == QMetaType::fromType<QJSValue>() ? names.value<QJSValue>().toVariant() : names;
    if (value.metaType().id() == QMetaType::QString) {
        for (const QChar c : value.toString())
            result.append(QString(c));
        return result;
    }
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList();
    // A value that is no list, such as a number, gives an empty list and so no names.
    const QVariantList list = value.toList();
    for (const QVariant& name : list) {
        if (name.metaType().id() == QMetaType::QString)
            result.append(name.toString());
        else
            result.append(textsOnly ? QString() : name.toString());
    }
    return result;
}

// Whether key is an array index (a canonical whole number below 2^32 - 1), which script objects
// order before their other keys, ascending.
bool isArrayIndex(const QString& key, quint32* index) {
    // The largest index, 4294967294, has ten digits, so longer keys are out and ten digits fit the
    // sum below. "0" is an index, "01" is not.
    if (key.isEmpty() || key.size() > 10 || (key.size() > 1 && key.front() == QLatin1Char('0')))
        return false;
    quint64 value = 0;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + quint64(c.unicode() - '0');
    }
    if (value >= 0xffffffffu)
        return false;
    *index = quint32(value);
    return true;
}

void appendMemberName(const QString& name, bool first, QString& out) {
    if (!first)
        out += QLatin1Char(',');
    ScriptJsonText::appendString(name, out);
    out += QLatin1Char(':');
}

} // namespace

EntityRecordWriter::EntityRecordWriter(QObject* parent) : QObject(parent) {}

EntityRecordWriter::~EntityRecordWriter() = default;

void EntityRecordWriter::begin(const QVariantList& entities, const QVariant& toStoreEntityTypes,
                               const QJSValue& valueText) {
    m_entities.clear();
    m_entities.reserve(std::size_t(entities.size()));
    // An item that holds no QObject becomes null here and is skipped by collect().
    for (const QVariant& entity : entities)
        m_entities.emplace_back(entity.value<QObject*>());
    m_next = 0;
    // An empty list of types is truthy and leaves no names, so nothing is stored; undefined, null
    // or "" stores all types.
    m_allTypes = !truthy(toStoreEntityTypes);
    m_typeNames = m_allTypes ? QStringList() : namesOf(toStoreEntityTypes, true);
    m_valueText = valueText;
    // Kept to tell plain maps from objects with a prototype of their own in appendScriptValue().
    if (QJSEngine* engine = qjsEngine(this))
        m_objectPrototype =
            engine->globalObject().property(QStringLiteral("Object")).property(QStringLiteral("prototype"));
    m_typeMembers.clear();
    m_text.clear();
    m_reordered = false;
    m_records.clear();
    m_recordOfKey.clear();
}

int EntityRecordWriter::collect(int count) {
    // A count below 1 is taken as 1, so each call moves on while entities are left. Ten entities
    // with a count of 4 take three calls: 4, 4 and 2.
    const std::size_t end = std::min(m_entities.size(), m_next + std::size_t(std::max(1, count)));
    for (; m_next < end; ++m_next) {
        QObject* entity = m_entities[m_next].data();
        m_entities[m_next].clear();
        if (!entity)
            continue;
        TypeMembers& members = membersOf(entity);
        if (isStored(entity, members))
            collectOne(entity, members);
    }
    return remaining();
}

JsonTextHandle* EntityRecordWriter::finish() {
    QString text;
    // Without index keys or repeated ids the text is already in its final order and only needs the
    // braces.
    if (!m_reordered) {
        text.reserve(m_text.size() + 2);
        text += QLatin1Char('{');
        text += m_text;
        text += QLatin1Char('}');
    } else {
        // Script objects list index keys first, ascending, then the others in order of arrival:
        // "b", "10", "2" comes out as "2", "10", "b".
        std::vector<std::pair<quint32, std::size_t>> indexed;
        std::vector<std::size_t> named;
        named.reserve(m_records.size());
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            quint32 index = 0;
            if (isArrayIndex(m_records[i].key, &index))
                indexed.emplace_back(index, i);
            else
                named.push_back(i);
        }
        std::sort(indexed.begin(), indexed.end());
        text.reserve(m_text.size() + 2);
        text += QLatin1Char('{');
        bool first = true;
        const auto append = [&](std::size_t i) {
            if (!first)
                text += QLatin1Char(',');
            // The noted range leaves out the comma collectOne() wrote between records, so commas
            // are set anew for the new order.
            text += QStringView(m_text).mid(m_records[i].start, m_records[i].length);
            first = false;
        };
        for (const auto& entry : indexed)
            append(entry.second);
        for (const std::size_t i : named)
            append(i);
        text += QLatin1Char('}');
    }
    m_entities.clear();
    m_next = 0;
    m_text.clear();
    m_reordered = false;
    m_records.clear();
    m_recordOfKey.clear();
    m_typeMembers.clear();
    m_valueText = QJSValue();
    return new JsonTextHandle(std::move(text));
}

// Names are looked up once per metaobject; further entities of the type reuse the result,
// including the names collectOne() adds to others.
EntityRecordWriter::TypeMembers& EntityRecordWriter::membersOf(QObject* entity) {
    const QMetaObject* type = entity->metaObject();
    const auto known = m_typeMembers.find(type);
    if (known != m_typeMembers.end())
        return *known;
    TypeMembers members;
    for (int i = 0; i < FixedCount; ++i)
        members.fixed[i] = member(type, fixedNames()[i]);
    return *m_typeMembers.insert(type, members);
}

// A property wins over a method of the same name. A method is noted only so that collectOne() does
// not warn of a missing property; read() gives nothing for it, and it stays out of the record.
EntityRecordWriter::Member EntityRecordWriter::member(const QMetaObject* type, const QString& name) {
    Member result;
    const QByteArray utf8 = name.toUtf8();
    const int index = type->indexOfProperty(utf8.constData());
    if (index >= 0) {
        result.kind = Member::Property;
        result.property = type->property(index);
        return result;
    }
    for (int m = 0; m < type->methodCount(); ++m) {
        if (type->method(m).name() == utf8) {
            result.kind = Member::Method;
            break;
        }
    }
    return result;
}

const QString* EntityRecordWriter::fixedNames() {
    // The order has to match the constants that index it, such as EntityId. The six names up to
    // rotation form the fixed part of each record, and collectOne() searches just that stretch.
    static const QString names[FixedCount] = {QStringLiteral("entityId"),
                                              QStringLiteral("entityType"),
                                              QStringLiteral("variationType"),
                                              QStringLiteral("x"),
                                              QStringLiteral("y"),
                                              QStringLiteral("rotation"),
                                              QStringLiteral("visible"),
                                              QStringLiteral("preventFromRemovalFromEntityManager"),
                                              QStringLiteral("toStoreProperties")};
    return names;
}

QVariant EntityRecordWriter::read(QObject* entity, const Member& member) {
    return member.kind == Member::Property ? member.property.read(entity) : QVariant();
}

bool EntityRecordWriter::isStored(QObject* entity, const TypeMembers& members) {
    const QQuickItem* item = qobject_cast<QQuickItem*>(entity);
    // For an item isVisible() is the effective state, so one inside a hidden parent is left out
    // too. Another object without a visible property reads as invalid and is not stored.
    if (item ? !item->isVisible() : !truthy(read(entity, members.fixed[Visible])))
        return false;
    if (truthy(read(entity, members.fixed[PreventFromRemoval])))
        return false;
    if (m_allTypes)
        return true;
    const QVariant type = read(entity, members.fixed[EntityType]);
    const QVariant variation = read(entity, members.fixed[VariationType]);
    const bool typeIsText = type.metaType().id() == QMetaType::QString;
    const bool variationIsText = variation.metaType().id() == QMetaType::QString;
    for (const QString& name : std::as_const(m_typeNames)) {
        // A null text equals an empty one, so without this skip a filter item that is no text
        // would match an entity with an empty type.
        if (name.isNull())
            continue;
        if ((typeIsText && type.toString() == name) || (variationIsText && variation.toString() == name))
            return true;
    }
    return false;
}

void EntityRecordWriter::collectOne(QObject* entity, TypeMembers& members) {
    const QString* names = fixedNames();
    const QVariant id = read(entity, members.fixed[EntityId]);
    const QString key = id.isValid() ? id.toString() : QStringLiteral("undefined");
    // The record is written straight into the map's text: "key":{...}
    QString& text = m_text;
    if (!text.isEmpty())
        text += QLatin1Char(',');
    const qsizetype recordStart = text.size();
    appendMemberName(key, true, text);
    text += QLatin1Char('{');
    bool first = true;
    // The name is written before it is known whether the value has a JSON form; if it has none,
    // the text is cut back to start. With y undefined, the written ,"y": vanishes again and first
    // keeps its value.
    const auto add = [&](const QString& name, const QVariant& value) {
        const qsizetype start = text.size();
        appendMemberName(name, first, text);
        if (appendValue(value, Place{entity, nullptr, name}, text))
            first = false;
        else
            text.truncate(start);
    };
    add(names[EntityId], id);
    add(names[EntityType], read(entity, members.fixed[EntityType]));
    add(names[VariationType], read(entity, members.fixed[VariationType]));
    const QQuickItem* item = qobject_cast<QQuickItem*>(entity);
    add(names[X], item ? QVariant(double(item->x())) : read(entity, members.fixed[X]));
    add(names[Y], item ? QVariant(double(item->y())) : read(entity, members.fixed[Y]));
    add(names[Rotation], item ? QVariant(double(item->rotation())) : read(entity, members.fixed[Rotation]));
    const QStringList stored = namesOf(read(entity, members.fixed[ToStoreProperties]), false);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString& name = stored[i];
        // A name already in the record gives the same value again, which keeps its first place.
        if (std::find(names, names + Rotation + 1, name) != names + Rotation + 1 ||
            std::find(stored.begin(), stored.begin() + i, name) != stored.begin() + i)
            continue;
        auto found = members.others.find(name);
        if (found == members.others.end())
            found = members.others.insert(name, member(entity->metaObject(), name));
        if (found->kind == Member::None)
            qWarning().noquote() << "WARNING: EntityManager: the entity does not have the property defined "
                                    "in toStoreProperties:"
                                 << name;
        add(name, read(entity, *found));
    }
    text += QLatin1Char('}');
    const Record record{key, recordStart, text.size() - recordStart};
    quint32 index = 0;
    // An index key may belong ahead of records already written, so finish() has to sort.
    if (isArrayIndex(key, &index))
        m_reordered = true;
    const auto known = m_recordOfKey.constFind(key);
    if (known != m_recordOfKey.constEnd()) {
        // The key keeps its first place and takes the new record; the old one is left unused.
        m_records[*known] = record;
        // For the ids a, b, a the first slot now points to the third record, while m_text still
        // holds all three. The flag makes finish() copy slot by slot, so the old text is dropped.
        m_reordered = true;
        return;
    }
    m_recordOfKey.insert(key, m_records.size());
    m_records.push_back(record);
}

// False means the value has no JSON form; the caller then removes the name it has written.
bool EntityRecordWriter::appendValue(const QVariant& value, const Place& place, QString& out) {
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QJSValue>())
        return appendScriptValue(value.value<QJSValue>(), place, 0, out);
    switch (type.id()) {
    case QMetaType::UnknownType:
        return false;
    case QMetaType::Nullptr:
        out += QLatin1String("null");
        return true;
    case QMetaType::Bool:
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        return true;
    // Whole numbers go through double, as script numbers do, so values beyond 2^53 may be rounded.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        ScriptJsonText::appendNumber(value.toDouble(), out);
        return true;
    case QMetaType::Float:
        ScriptJsonText::appendNumber(double(value.toFloat()), out);
        return true;
    case QMetaType::QString:
        ScriptJsonText::appendString(value.toString(), out);
        return true;
    case QMetaType::QPointF: {
        const QPointF point = value.toPointF();
        out += QLatin1String("{\"x\":");
        ScriptJsonText::appendNumber(point.x(), out);
        out += QLatin1String(",\"y\":");
        ScriptJsonText::appendNumber(point.y(), out);
        out += QLatin1Char('}');
        return true;
    }
    case QMetaType::QSizeF: {
        const QSizeF size = value.toSizeF();
        out += QLatin1String("{\"width\":");
        ScriptJsonText::appendNumber(size.width(), out);
        out += QLatin1String(",\"height\":");
        ScriptJsonText::appendNumber(size.height(), out);
        out += QLatin1Char('}');
        return true;
    }
    case QMetaType::QColor: {
        // Stored as the text a colour property reads back (its toString()).
        const QColor colour = value.value<QColor>();
        // Opaque red gives "#ff0000", half transparent red "#80ff0000" with the alpha first.
        ScriptJsonText::appendString(colour.name(colour.alpha() != 255 ? QColor::HexArgb : QColor::HexRgb),
                                     out);
        return true;
    }
    default:
        return appendByScript(place, out);
    }
}

// Calls itself for elements and members, one depth further each time; at maxDepth arrays and maps
// fall through to appendByScript().
bool EntityRecordWriter::appendScriptValue(const QJSValue& value, const Place& place, int depth,
                                           QString& out) {
    if (value.isUndefined() || value.isCallable())
        return false;
    if (value.isNull()) {
        out += QLatin1String("null");
        return true;
    }
    if (value.isBool()) {
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        return true;
    }
    if (value.isNumber()) {
        ScriptJsonText::appendNumber(value.toNumber(), out);
        return true;
    }
    if (value.isString()) {
        ScriptJsonText::appendString(value.toString(), out);
        return true;
    }
    if (depth < maxDepth && value.isArray()) {
        const quint32 length = value.property(QStringLiteral("length")).toUInt();
        out += QLatin1Char('[');
        for (quint32 i = 0; i < length; ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            // An element can't be dropped without moving those after it, so one without a JSON
            // form becomes null: [1, undefined, 3] gives [1,null,3].
            if (!appendScriptValue(value.property(i), Place{nullptr, &value, QString(), qint64(i)}, depth + 1,
                                   out))
                out += QLatin1String("null");
        }
        out += QLatin1Char(']');
        return true;
    }
    // Only a map with the ordinary Object prototype and no toJSON function is written member by
    // member. For the other kinds, such as dates, the script function decides on the text.
    const bool plainMap = value.isObject() && !value.isQObject() && !value.isVariant() && !value.isDate() &&
                          !value.isRegExp() && !value.isError() &&
                          value.prototype().strictlyEquals(m_objectPrototype) &&
                          !value.property(QStringLiteral("toJSON")).isCallable();
    if (depth < maxDepth && plainMap) {
        out += QLatin1Char('{');
        bool first = true;
        QJSValueIterator member(value);
        // Unlike an array element, a member without a JSON form is left out with its name: {a:
        // undefined, b: 1} gives {"b":1}.
        while (member.hasNext()) {
            member.next();
            const QString name = member.name();
            const qsizetype start = out.size();
            appendMemberName(name, first, out);
            if (appendScriptValue(member.value(), Place{nullptr, &value, name}, depth + 1, out))
                first = false;
            else
                out.truncate(start);
        }
        out += QLatin1Char('}');
        return true;
    }
    return appendByScript(place, out);
}

// Calls the function from begin() with the holder and the key, as in holder[key], and expects JSON
// text back. Without an engine or a callable function the value counts as having no JSON form.
bool EntityRecordWriter::appendByScript(const Place& place, QString& out) {
    QJSEngine* engine = qjsEngine(this);
    if (!engine || !m_valueText.isCallable())
        return false;
    const QJSValue holder = place.entity ? engine->toScriptValue(place.entity) : *place.holder;
    // An index of 0 or more names an array element and goes over as a number; otherwise the key
    // text is used.
    const QJSValue key = place.index >= 0 ? QJSValue(uint(place.index)) : QJSValue(place.key);
    const QJSValue text = m_valueText.call({holder, key});
    if (text.isError()) {
        qWarning().noquote() << "EntityRecordWriter: WARNING: the value of" << key.toString()
                             << "was left out of the level, it has no JSON form:" << text.toString();
        return false;
    }
    if (!text.isString())
        return false;
    // Inserted unchecked, so the function has to return complete JSON; a fragment would spoil the
    // whole map.
    out += text.toString();
    return true;
}
