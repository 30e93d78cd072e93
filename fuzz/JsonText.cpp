// Fuzzing driver: the engine's JSON text. Whatever the reader makes of a text, the writer's text of
// it reads back as the same value, of the same types, and writing that again gives the same text.
#include "FuzzCheck.h"
#include "JsonTextReader.h"
#include "JsonTextWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Equal values of equal types; doubles bit for bit (so the sign of zero counts), NaN equal to NaN.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameValue(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameValue(x[i], y[i]))
                return false;
        }
        return true;
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        return !a.isValid() || a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    bool ok = true;
    const QVariantMap first = JsonTextReader::parse(text, &ok);
    QString written;
    FUZZ_CHECK(JsonTextWriter::write(first, QString(), written), "a value the reader made cannot be written");
    bool againOk = false;
    const QVariantMap second = JsonTextReader::parse(written, &againOk);
    FUZZ_CHECK(againOk, "the writer's text does not read back");
    FUZZ_CHECK(sameValue(first, second), "a round trip changed a value or its type");
    QString rewritten;
    FUZZ_CHECK(JsonTextWriter::write(second, QString(), rewritten), "a read-back value cannot be written");
    FUZZ_CHECK(rewritten == written, "writing a read-back value gives another text");
    return 0;
}
