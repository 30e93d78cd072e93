// Fuzzing driver: the sprite-sheet parser. Whatever the bytes, parsing gives a sheet or an empty one
// without a crash; every frame it keeps has numbers within the parser's limit and a size that is not
// negative, so the renderer's sums over them (trim offsets, corners) cannot overflow; the frames of a
// refused sheet are all absent.
#include "SpriteSheet.h"
#include "FuzzCheck.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool withinLimit(int value) {
    return std::abs(value) <= SpriteSheet::kMaxCoordinate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const SpriteSheet sheet = SpriteSheet::parse(json, QStringLiteral("fuzz.json"));
    const QJsonObject frames =
        QJsonDocument::fromJson(json).object().value(QLatin1String("frames")).toObject();
    if (!sheet.isValid()) {
        FUZZ_CHECK(sheet.frameCount() == 0, "a refused sheet keeps no frames");
        return 0;
    }
    FUZZ_CHECK(!sheet.image().isEmpty(), "a usable sheet names its image");
    (void)sheet.imageUrl(QUrl(QStringLiteral("file:///sheets/fuzz-hd.json")));
    int kept = 0;
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        if (!sheet.contains(it.key())) {
            FUZZ_CHECK(sheet.refused(it.key()), "a frame of the text is kept or refused");
            continue;
        }
        ++kept;
        const SpriteSheetFrame f = sheet.lookup(it.key(), QStringLiteral("fuzz.png"));
        FUZZ_CHECK(withinLimit(f.rect.x()) && withinLimit(f.rect.y()), "frame place within the limit");
        FUZZ_CHECK(f.rect.width() >= 0 && f.rect.height() >= 0 && withinLimit(f.rect.width()) &&
                       withinLimit(f.rect.height()),
                   "frame size within the limit");
        FUZZ_CHECK(f.sourceSize.width() >= 0 && f.sourceSize.height() >= 0, "untrimmed size not negative");
        FUZZ_CHECK(std::abs(f.offset.x()) <= 2 * SpriteSheet::kMaxCoordinate &&
                       std::abs(f.offset.y()) <= 2 * SpriteSheet::kMaxCoordinate,
                   "trim offset within twice the limit");
    }
    FUZZ_CHECK(kept == sheet.frameCount(), "every kept frame comes from the text");
    return 0;
}
