#pragma once

#include <QString>
#include <QStringView>

// Pieces of JSON text written exactly as the script engine's JSON.stringify writes them, for native
// code whose text must match the text script code makes of the same values (stored levels).
class ScriptJsonText {
public:
    // A number as JSON.stringify writes it: the shortest digits that read back as the same double,
    // in ECMAScript's Number-to-text layout ("100", "0.000001", "1e-7", "1.5e+300"); negative zero
    // as "0"; NaN and the infinities as "null".
    static void appendNumber(double value, QString& out);
    // A string in double quotes: backslash, double quote, \b, \f, \n, \r and \t escaped with a
    // backslash, other characters below U+0020 as \u00xx (lower-case hex), every other UTF-16 unit
    // (lone surrogates too) as it stands.
    static void appendString(QStringView text, QString& out);
};
