#pragma once

#include <QString>
#include <QVariant>

// Reads the engine's JSON text (see JsonTextWriter) into variants.
//
// Lenient where the engine's own files need it: commas inside objects and arrays may be missing or
// repeated, text after the first complete value is ignored, and a backslash before an unknown
// character drops both. Numbers with ".", "e" or "E" become doubles; others a signed 64-bit integer
// when they start with "-" ("-0" a double, the only type that holds negative zero), else an unsigned
// one. Text that does not convert gives 0 (an unsigned 0 where no double was asked for).
// Strings are read as Unicode, embedded NUL characters included. Nesting deeper than maxDepth is
// refused as malformed, so hostile input cannot exhaust the stack.
class JsonTextReader {
public:
    static constexpr int maxDepth = 512;

    // Reads one value from the start of text. The result is the top-level object as a map; any other
    // value gives an empty map. ok is set to false when the text is malformed; the result then holds
    // the members of the top-level object read before the fault. Logs nothing.
    static QVariantMap parse(const QString& text, bool* ok);

private:
    explicit JsonTextReader(const QString& text);

    void skipBlanks();
    void skipBlanksAndCommas();
    bool readValue(QVariant& value, int depth);
    bool readObject(QVariantMap& members, int depth);
    bool readArray(QVariantList& items, int depth);
    bool readString(QString& text);
    QVariant readNumber();
    bool readWord(QLatin1String word);

    const QChar* m_pos;
    const QChar* m_end;
};
