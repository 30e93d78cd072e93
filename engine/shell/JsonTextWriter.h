#pragma once

#include <QString>
#include <QVariant>

// Writes values as the engine's JSON text (the format read back by JsonTextReader).
//
// Layout: lists as "[ a, b ]", maps as "{ "k" : v, ... }" with keys in ascending order, numbers of
// floating type with 20 significant digits and a ".0" when the text has neither "." nor "e",
// points as "x, y" text, colours as "#rrggbb", URLs as text made relative to a base path.
// Strings stay Unicode: the text returned is a QString, no byte conversion happens here.
class JsonTextWriter {
public:
    // How a value is written; also the basis of System::typeOf. Tested in this order.
    enum class Kind {
        Null,       // invalid (undefined) or a null pointer
        List,       // QVariantList
        StringList, // QStringList
        Hash,       // QVariantHash
        Map,        // QVariantMap
        String,     // QString
        ByteArray,  // QByteArray, read as UTF-8
        Double,     // double, float, and int (whole numbers from script code arrive as int)
        Bool,
        UInt64,     // unsigned 64-bit integer
        Point,      // QPointF (and QPoint)
        Color,      // QColor
        Url,        // QUrl
        Integer,    // other integer types and enumerations
        Text,       // other values with a text form (QChar, dates and times, QUuid)
        Unsupported // cannot be written
    };

    // A script value (QJSValue) is replaced by its plain variant; other values come back unchanged.
    static QVariant unwrapped(const QVariant& value);
    // Kind of an (unwrapped) value.
    static Kind kindOf(const QVariant& value);

    // Appends the text of value to out. URLs are made relative to basePath when it is not empty.
    // Returns false when the value, or anything inside it, cannot be written; out then holds a
    // partial text that the caller must discard.
    static bool write(const QVariant& value, const QString& basePath, QString& out);

    // The string in double quotes with backslash, double quote, \b, \f, \n, \r and \t escaped.
    static void appendEscaped(const QString& text, QString& out);
    // "g" format with 20 significant digits, ".0" appended when the text has neither "." nor "e".
    static QString formatDouble(double value);
    // The URL text after the base-path step (file URLs inside basePath become relative paths).
    static QString relativeUrlText(const QUrl& url, const QString& basePath);
};
