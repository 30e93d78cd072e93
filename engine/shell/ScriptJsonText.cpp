/*
 * Writes numbers and strings as JSON text, appending to the caller's string. A number is split
 * into its shortest digits and a decimal exponent, and the exponent then picks one of four
 * layouts. A string is copied in runs of plain characters between the escapes.
 */
#include "ScriptJsonText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

void ScriptJsonText::appendNumber(double value, QString& out) {
    if (!std::isfinite(value)) {
        out += QLatin1String("null");
        return;
    }
    if (value == 0) {
        out += QLatin1Char('0');
        return;
    }
    if (value < 0) {
        out += QLatin1Char('-');
        value = -value;
    }
    // The shortest round-trip digits in scientific form, "d.ddde+xx".
    char buffer[64];
    // to_chars() writes no terminator, so one byte is held back for the one set below, which
    // atoi() needs.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific);
    char* end = result.ptr;
    *end = '\0';
    const char* e = buffer;
    while (e < end && *e != 'e')
        ++e;
    // Not terminated, so pieces are passed on with their length. The shortest form of a double has
    // at most 17 digits.
    char digits[32];
    int k = 0;
    for (const char* c = buffer; c < e; ++c) {
        if (*c != '.')
            digits[k++] = *c;
    }
    // For 1500 the buffer holds "1.5e+03", giving the digits "15", k = 2 and n = 4.
    const int n = std::atoi(e + 1) + 1; // the value is 0.digits x 10^n
    // Whole numbers: "15" with n = 4 gets two zeros and becomes "1500".
    if (k <= n && n <= 21) {
        out += QLatin1String(digits, k);
        for (int i = k; i < n; ++i)
            out += QLatin1Char('0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 12.5 has "125" and n = 2, giving "12.5".
        out += QLatin1String(digits, n);
        out += QLatin1Char('.');
        out += QLatin1String(digits + n, k - n);
    } else if (-6 < n && n <= 0) {
        // Small fractions: 0.00125 has "125" and n = -2, so two zeros follow the point.
        out += QLatin1String("0.");
        for (int i = n; i < 0; ++i)
            out += QLatin1Char('0');
        out += QLatin1String(digits, k);
    } else {
        // Exponent form: 1e-7 has "1" and n = -6, just outside the range above, and is written
        // "1e-7" without a point.
        out += QLatin1Char(digits[0]);
        if (k > 1) {
            out += QLatin1Char('.');
            out += QLatin1String(digits + 1, k - 1);
        }
        out += QLatin1Char('e');
        out += n - 1 < 0 ? QLatin1Char('-') : QLatin1Char('+');
        out += QString::number(std::abs(n - 1));
    }
}

void ScriptJsonText::appendString(QStringView text, QString& out) {
    static const char hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // Copies the plain run before this character; plainFrom then skips the character itself,
        // which is written escaped.
        out += text.mid(plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += QLatin1String("\\u00");
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0xf]);
            break;
        }
    }
    out += text.mid(plainFrom);
    out += QLatin1Char('"');
}
