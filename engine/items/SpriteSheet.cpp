/*
 * Turns sprite sheet JSON into a lookup table of frames. load() reads the file and hands its text
 * to parse(), which checks the outer structure first and then each frame on its own. A structural
 * fault leaves the sheet invalid, while a bad number costs only its frame. Lookups then answer
 * from the table, with a zero frame for names it lacks.
 */
#include "SpriteSheet.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include <cmath>

namespace {

// An integer field of object; false when present but not a number within the limit.
bool readInt(const QJsonObject& object, const char* key, int* out, bool size) {
    // A missing or null field counts as 0, so optional parts of a frame may be left out. A number
    // in quotes is refused.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        *out = 0;
        return true;
    }
    if (!value.isDouble())
        return false;
    // Fractions are cut towards zero: 12.7 becomes 12 and -3.9 becomes -3.
    const double number = std::trunc(value.toDouble());
    // The range is checked before the cast, because converting a double outside int's range is
    // undefined. The negated comparison also refuses NaN, for which every ordered comparison is
    // false.
    if (!(std::fabs(number) <= SpriteSheet::kMaxCoordinate) || (size && number < 0))
        return false;
    *out = int(number);
    return true;
}

} // namespace

SpriteSheet SpriteSheet::parse(const QByteArray& json, const QString& source) {
    SpriteSheet sheet;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject()) {
        qWarning().noquote() << "WARNING: SpriteSheet: the sprite sheet" << source
                             << "is not valid JSON:" << error.errorString();
        // m_valid is still false on this and the other early returns, which is how callers
        // recognise a failed parse.
        return sheet;
    }
    const QJsonObject root = document.object();
    const QJsonValue frames = root.value(QLatin1String("frames"));
    if (!frames.isObject()) {
        qWarning().noquote() << "WARNING: SpriteSheet: the sprite sheet" << source
                             << "has no \"frames\" object";
        return sheet;
    }
    // A missing "meta" becomes an empty object, so it is caught by the image check below.
    const QJsonObject meta = root.value(QLatin1String("meta")).toObject();
    sheet.m_image = meta.value(QLatin1String("image")).toString();
    if (sheet.m_image.isEmpty()) {
        qWarning().noquote() << "WARNING: SpriteSheet: the sprite sheet" << source
                             << "names no image (\"meta\".\"image\")";
        return sheet;
    }
    sheet.m_format = meta.value(QLatin1String("format")).toString();
    const QJsonObject entries = frames.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QJsonObject r = entry.value(QLatin1String("frame")).toObject();
        const QJsonObject kept = entry.value(QLatin1String("spriteSourceSize")).toObject();
        const QJsonObject untrimmed = entry.value(QLatin1String("sourceSize")).toObject();
        // Left uninitialised on purpose of the chain below: it stops at the first failure, so
        // these may be read only when ok is true.
        int x, y, w, h, kx, ky, kw, kh, sw, sh;
        const bool ok = readInt(r, "x", &x, false) && readInt(r, "y", &y, false) &&
                        readInt(r, "w", &w, true) && readInt(r, "h", &h, true) &&
                        readInt(kept, "x", &kx, false) && readInt(kept, "y", &ky, false) &&
                        readInt(kept, "w", &kw, true) && readInt(kept, "h", &kh, true) &&
                        readInt(untrimmed, "w", &sw, true) && readInt(untrimmed, "h", &sh, true);
        if (!ok) {
            qWarning().noquote() << "WARNING: SpriteSheet: the frame" << it.key() << "of the sprite sheet"
                                 << source << "has a number that is not an integer between" << -kMaxCoordinate
                                 << "and" << kMaxCoordinate << "- the frame is left out";
            // Remembered so that lookup() does not report the name a second time as missing.
            sheet.m_refused.append(it.key());
            continue;
        }
        // Example for the offset below: an untrimmed size of 100x80 with a kept rectangle at (10,
        // 4) of 50x40 gives x = 25 + 10 - 50 = -15 and y = 40 - 4 - 20 = 16. The kept centre lies
        // 15 pixels left of and 16 above the picture's centre.
        SpriteSheetFrame frame;
        frame.rect = QRect(x, y, w, h);
        frame.rotated = entry.value(QLatin1String("rotated")).toBool();
        frame.sourceSize = QSize(sw, sh);
        // Integer halves truncate towards zero; y grows upwards in the renderer.
        if (entry.value(QLatin1String("trimmed")).toBool())
            frame.offset = QPoint((kw / 2 + kx) - sw / 2, sh / 2 - ky - kh / 2);
        sheet.m_frames.insert(it.key(), frame);
    }
    // Set last, once image and frames are filled in. A sheet whose frames were all refused is
    // still valid.
    sheet.m_valid = true;
    return sheet;
}

SpriteSheet SpriteSheet::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "WARNING: SpriteSheet: the sprite sheet" << path << "cannot be read";
        return SpriteSheet();
    }
    return parse(file.readAll(), path);
}

QUrl SpriteSheet::imageUrl(const QUrl& jsonUrl) const {
    const QString text = jsonUrl.toString();
    // Replaces everything after the last slash: "qrc:/img/hero.json" with image "hero.png" gives
    // "qrc:/img/hero.png".
    return QUrl(text.left(text.lastIndexOf(QLatin1Char('/'))) + QLatin1Char('/') + m_image);
}

SpriteSheetFrame SpriteSheet::lookup(const QString& name, const QString& imageForLog) const {
    if (!contains(name) && !refused(name))
        qWarning().noquote() << "ERROR: Sprite::frameName property with value " << name
                             << " not found in the json spritesheet file - did you forget to add the file "
                                "ending? spriteSheetSourceForJsonFile:"
                             << imageForLog;
    return frame(name);
}

int SpriteSheet::pixelFormatNamed(const QString& name) {
    // Built on the first call and then shared. Names match case-sensitively, and RGB5A1 and
    // RGBA5551 are two names for one value.
    static const QHash<QString, int> formats = {{"RGBA8888", 1}, {"RGB888", 2}, {"RGB565", 3},
                                                {"RGBA4444", 7}, {"RGB5A1", 8}, {"RGBA5551", 8},
                                                {"PVRTC4", 9},   {"PVRTC2", 10}};
    return formats.value(name, -1);
}
