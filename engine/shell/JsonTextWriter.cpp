/*
 * Turns a QVariant tree into JSON text by classifying a value with kindOf() and appending its form
 * to one shared output string. write() calls itself for list items and goes through writeMembers()
 * for maps and hashes, which calls back into write(), so the base path and the output travel down
 * the whole tree. A false result at some depth passes straight up without undoing what was
 * appended. Nothing is kept between calls.
 */
#include "JsonTextWriter.h"

#include <QColor>
#include <QJSValue>
#include <QPointF>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

QVariant JsonTextWriter::unwrapped(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

JsonTextWriter::Kind JsonTextWriter::kindOf(const QVariant& value) {
    const QMetaType type = value.metaType();
    // Enumerations carry type ids of their own that match no case below, so without this test they
    // would end up as Unsupported.
    if (type.flags() & QMetaType::IsEnumeration)
        return Kind::Integer;
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return Kind::Null;
    case QMetaType::QVariantList:
        return Kind::List;
    case QMetaType::QStringList:
        return Kind::StringList;
    case QMetaType::QVariantHash:
        return Kind::Hash;
    case QMetaType::QVariantMap:
        return Kind::Map;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QByteArray:
        return Kind::ByteArray;
    case QMetaType::Double:
    case QMetaType::Float:
    // An int takes the floating-point path: int 5 is written as "5.0", while a qlonglong 5 is
    // Integer and comes out as "5".
    case QMetaType::Int:
        return Kind::Double;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::ULongLong:
        return Kind::UInt64;
    case QMetaType::QPointF:
    case QMetaType::QPoint:
        return Kind::Point;
    case QMetaType::QColor:
        return Kind::Color;
    case QMetaType::QUrl:
        return Kind::Url;
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Kind::Integer;
    case QMetaType::QChar:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUuid:
        return Kind::Text;
    default:
        return Kind::Unsupported;
    }
}

void JsonTextWriter::appendEscaped(const QString& text, QString& out) {
    out.reserve(out.size() + text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    out += QLatin1Char('"');
}

QString JsonTextWriter::formatDouble(double value) {
    if (value == 0 && std::signbit(value))
        return QString(QLatin1String("-0.0")); // QString::number drops the sign of zero
    // Twenty digits are more than the 17 a double needs for a round trip, so 0.1 becomes
    // "0.10000000000000000555". The suffix marks whole numbers as floating: 3 gives "3.0", while
    // 1e20 already reads "1e+20" and stays as it is.
    QString text = QString::number(value, 'g', 20);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

QString JsonTextWriter::relativeUrlText(const QUrl& url, const QString& basePath) {
    QString text = url.toString();
    if (basePath.isEmpty())
        return text;
    const QString qrc = QStringLiteral("qrc");
    const QString file = QStringLiteral("file:");
    if (text.startsWith(qrc))
        text.remove(qrc);
    if (text.startsWith(file))
        text.remove(file);
    QString base = basePath;
    if (base.startsWith(file))
        base.remove(file);
    text.remove(base);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

namespace {
// Writes the members of a map or hash in ascending key order.
template <typename Container>
bool writeMembers(const Container& members, const QString& basePath, QString& out) {
    // Hash order is unspecified, so sorting is what makes equal hashes give equal text. QString
    // compares code units, which puts "B" before "a" and "item10" before "item2".
    QStringList keys = members.keys();
    std::sort(keys.begin(), keys.end());
    out += QLatin1String("{ ");
    bool first = true;
    for (const QString& key : std::as_const(keys)) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        JsonTextWriter::appendEscaped(key, out);
        out += QLatin1String(" : ");
        if (!JsonTextWriter::write(members.value(key), basePath, out))
            return false;
    }
    out += QLatin1String(" }");
    return true;
}
} // namespace

bool JsonTextWriter::write(const QVariant& original, const QString& basePath, QString& out) {
    // Unwrapping here covers script values at any depth, since list items and map members come
    // through this function too. kindOf() would class a QJSValue as Unsupported.
    const QVariant value = unwrapped(original);
    switch (kindOf(value)) {
    case Kind::Null:
        out += QLatin1String("null");
        return true;
    case Kind::List:
    case Kind::StringList: {
        // toList() also turns a QStringList into variants, so both kinds share the loop. An empty
        // list gives an opening and a closing bracket with two spaces between them.
        const QVariantList items = value.toList();
        out += QLatin1String("[ ");
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += QLatin1String(", ");
            if (!write(items.at(i), basePath, out))
                return false;
        }
        out += QLatin1String(" ]");
        return true;
    }
    case Kind::Hash:
        return writeMembers(value.toHash(), basePath, out);
    case Kind::Map:
        return writeMembers(value.toMap(), basePath, out);
    case Kind::String:
    case Kind::ByteArray:
    case Kind::Text:
        appendEscaped(value.toString(), out);
        return true;
    case Kind::Double: {
        // NaN and infinities have no JSON form; null keeps the document readable.
        const double number = value.toDouble();
        out += std::isfinite(number) ? formatDouble(number) : QStringLiteral("null");
        return true;
    }
    case Kind::Bool:
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        return true;
    case Kind::UInt64:
        out += QString::number(value.toULongLong());
        return true;
    case Kind::Point: {
        // toPointF() accepts a QPoint as well, so QPoint(3, 4) is written as "3.0, 4.0" inside one
        // pair of quotes.
        const QPointF point = value.toPointF();
        out += QLatin1Char('"') + formatDouble(point.x()) + QLatin1String(", ") + formatDouble(point.y()) +
               QLatin1Char('"');
        return true;
    }
    case Kind::Color:
        out += QLatin1Char('"') + value.value<QColor>().name() + QLatin1Char('"');
        return true;
    case Kind::Url:
        out += QLatin1Char('"') + relativeUrlText(value.toUrl(), basePath) + QLatin1Char('"');
        return true;
    case Kind::Integer: {
        const int id = value.metaType().id();
        // Signedness matters at the top of the range: where unsigned long has 64 bits, its largest
        // value would turn negative through toLongLong(). Enumerations take the signed branch.
        const bool isUnsigned = id == QMetaType::UInt || id == QMetaType::ULong || id == QMetaType::UShort ||
                                id == QMetaType::UChar;
        out += isUnsigned ? QString::number(value.toULongLong()) : QString::number(value.toLongLong());
        return true;
    }
    case Kind::Unsupported:
        break;
    }
    return false;
}
