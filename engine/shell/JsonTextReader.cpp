/*
 * Recursive-descent parser that moves one cursor over the text. The value reader picks a branch by
 * the first character, and the object and array readers call it back for their contents, passing
 * the nesting depth along. The container, string and number readers expect the cursor on their
 * first character and leave it just past their last one on success. A false return passes straight
 * up and ends the parse. The cursor points into the caller's string, which must outlive the
 * reader.
 */
#include "JsonTextReader.h"

namespace {
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// Tests membership in a character set, not number grammar: "1-2" is taken as one run, fails to
// convert and gives 0.
bool isNumberChar(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E');
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

JsonTextReader::JsonTextReader(const QString& text)
    : m_pos(text.constData()), m_end(text.constData() + text.size()) {}

QVariantMap JsonTextReader::parse(const QString& text, bool* ok) {
    QVariantMap result;
    bool success = true;
    // Empty text succeeds with an empty map, while text of blanks alone goes on to readValue and
    // fails.
    if (!text.isEmpty()) {
        JsonTextReader reader(text);
        reader.skipBlanks();
        if (reader.m_pos < reader.m_end && *reader.m_pos == QLatin1Char('{')) {
            // Filling result directly is what keeps the members read before a fault; a nested
            // object cut short is dropped, as readValue assigns it only on success.
            success = reader.readObject(result, 1);
        } else {
            // Read only to learn whether the value is well formed.
            QVariant ignored;
            success = reader.readValue(ignored, 1);
        }
    }
    if (ok)
        *ok = success;
    return result;
}

void JsonTextReader::skipBlanks() {
    while (m_pos < m_end && isBlank(*m_pos))
        ++m_pos;
}

void JsonTextReader::skipBlanksAndCommas() {
    while (m_pos < m_end && (isBlank(*m_pos) || *m_pos == QLatin1Char(',')))
        ++m_pos;
}

bool JsonTextReader::readValue(QVariant& value, int depth) {
    skipBlanks();
    if (m_pos >= m_end)
        return false;
    const QChar c = *m_pos;
    if (c == QLatin1Char('{')) {
        QVariantMap members;
        if (!readObject(members, depth + 1))
            return false;
        value = members;
        return true;
    }
    if (c == QLatin1Char('[')) {
        QVariantList items;
        if (!readArray(items, depth + 1))
            return false;
        value = items;
        return true;
    }
    if (c == QLatin1Char('"')) {
        QString text;
        if (!readString(text))
            return false;
        value = text;
        return true;
    }
    // A word that does not match falls through to the final false, since t, f and n are not number
    // characters.
    if (c == QLatin1Char('t') && readWord(QLatin1String("true"))) {
        value = true;
        return true;
    }
    if (c == QLatin1Char('f') && readWord(QLatin1String("false"))) {
        value = false;
        return true;
    }
    if (c == QLatin1Char('n') && readWord(QLatin1String("null"))) {
        value = QVariant();
        return true;
    }
    if (isNumberChar(c)) {
        value = readNumber();
        return true;
    }
    return false;
}

bool JsonTextReader::readObject(QVariantMap& members, int depth) {
    // The top-level object has depth 1, so 512 nested objects pass and the 513th is refused. A
    // top-level array comes through readValue and starts at 2, which leaves it 511 levels.
    if (depth > maxDepth)
        return false;
    ++m_pos; // '{'
    for (;;) {
        // Runs before the closing brace is tested, so {"a":1 "b":2,,} reads as two members.
        skipBlanksAndCommas();
        if (m_pos >= m_end)
            return false;
        if (*m_pos == QLatin1Char('}')) {
            ++m_pos;
            return true;
        }
        if (*m_pos != QLatin1Char('"'))
            return false;
        QString key;
        if (!readString(key))
            return false;
        skipBlanks();
        if (m_pos >= m_end || *m_pos != QLatin1Char(':'))
            return false;
        ++m_pos;
        QVariant value;
        // The depth goes on unchanged because readValue adds one when it enters a container.
        if (!readValue(value, depth))
            return false;
        // A repeated key replaces the earlier value, so the last one wins.
        members.insert(key, value);
    }
}

bool JsonTextReader::readArray(QVariantList& items, int depth) {
    if (depth > maxDepth)
        return false;
    ++m_pos; // '['
    for (;;) {
        skipBlanksAndCommas();
        if (m_pos >= m_end)
            return false;
        if (*m_pos == QLatin1Char(']')) {
            ++m_pos;
            return true;
        }
        QVariant value;
        if (!readValue(value, depth))
            return false;
        items.append(value);
    }
}

bool JsonTextReader::readString(QString& text) {
    ++m_pos; // opening quote
    while (m_pos < m_end) {
        const QChar c = *m_pos++;
        if (c == QLatin1Char('"'))
            return true;
        if (c != QLatin1Char('\\')) {
            // Raw characters are kept as they are, line breaks included.
            text += c;
            continue;
        }
        if (m_pos >= m_end)
            return false;
        const QChar escaped = *m_pos++;
        switch (escaped.unicode()) {
        case '"':
        case '\\':
        case '/':
            text += escaped;
            break;
        case 'b':
            text += QLatin1Char('\b');
            break;
        case 'f':
            text += QLatin1Char('\f');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'u': {
            // Checked once up front, because the loop below advances the cursor without testing
            // the end.
            if (m_end - m_pos < 4)
                return false;
            char16_t code = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexDigit(*m_pos++);
                if (digit < 0)
                    return false;
                // Shifts in one hex digit at a time: 0041 gives 0, 0, 4, then 4 * 16 + 1 = 65, the
                // letter A.
                code = char16_t(code * 16 + digit);
            }
            // Appends one UTF-16 unit, so a character beyond 16 bits arrives as two escapes whose
            // surrogates end up side by side.
            text += QChar(code);
            break;
        }
        default:
            break; // an unknown escape drops the backslash and its character
        }
    }
    return false; // no closing quote
}

QVariant JsonTextReader::readNumber() {
    const QChar* start = m_pos;
    while (m_pos < m_end && isNumberChar(*m_pos))
        ++m_pos;
    const QString text(start, m_pos - start);
    bool ok = false;
    // The spelling picks the type, not the value: "1e3" is the double 1000, "1000" an unsigned
    // integer.
    if (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e')) ||
        text.contains(QLatin1Char('E'))) {
        const double number = text.toDouble(&ok);
        return ok ? number : 0.0;
    }
    if (text.startsWith(QLatin1Char('-'))) {
        const qlonglong number = text.toLongLong(&ok);
        // "-0" is the number negative zero: only a double holds it, and the writer gives it back.
        if (ok && number == 0)
            return -0.0;
        // Text that does not convert ("-", an overflow) is 0, of the type "0" reads back as.
        return ok ? QVariant(number) : QVariant(qulonglong(0));
    }
    // Holds up to 18446744073709551615; one more overflows and gives 0.
    const qulonglong number = text.toULongLong(&ok);
    return ok ? number : qulonglong(0);
}

bool JsonTextReader::readWord(QLatin1String word) {
    // The length test comes first so that the view below cannot reach past the end of the text.
    if (m_end - m_pos < word.size())
        return false;
    if (QStringView(m_pos, word.size()) != word)
        return false;
    // The cursor moves only after a full match, so a failed attempt consumes nothing.
    m_pos += word.size();
    return true;
}
