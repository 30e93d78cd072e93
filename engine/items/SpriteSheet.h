#pragma once

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// One frame of a sprite sheet, in sheet pixels. rect is the frame's place in the sheet image with its
// upright size (a rotated frame occupies rect.height() x rect.width() there, turned 90 degrees
// clockwise); offset is the distance of the kept (trimmed) rectangle's centre from the untrimmed
// picture's centre, y up, (0, 0) for untrimmed frames; sourceSize is the untrimmed size.
struct SpriteSheetFrame {
    QRect rect;
    bool rotated = false;
    QPoint offset;
    QSize sourceSize;
};

// A sprite-sheet description in the hash layout of common texture packers: "frames" maps frame names to
// "frame" {x, y, w, h}, "rotated", "trimmed", "spriteSourceSize" {x, y, w, h} and "sourceSize" {w, h};
// "meta" holds "image" (relative to the JSON file) and "format". Numbers are read as integers; a frame
// with a number outside +-kMaxCoordinate (or a negative size) is refused. A value type, cheap to copy.
class SpriteSheet {
public:
    static constexpr int kMaxCoordinate = 1 << 20;

    // Parses json; a text that is not a sheet gives an empty sheet (isValid() false). Each fault logs one
    // line naming source (a file name for the message).
    static SpriteSheet parse(const QByteArray& json, const QString& source);
    // Reads and parses the file of a local path; a missing file logs one line and gives an empty sheet.
    static SpriteSheet load(const QString& path);
    // The pixel format value of a "meta"."format" name; -1 for names outside the table.
    static int pixelFormatNamed(const QString& name);

    bool isValid() const { return m_valid; }
    QString image() const { return m_image; }
    // The sheet image beside the JSON file jsonUrl: its directory, "/" and "meta"."image".
    QUrl imageUrl(const QUrl& jsonUrl) const;
    QString format() const { return m_format; }
    bool contains(const QString& name) const { return m_frames.contains(name); }
    // Frames that were present but refused for out-of-range numbers (already logged).
    bool refused(const QString& name) const { return m_refused.contains(name); }
    // The frame of name, or an all-zero frame when it is absent.
    SpriteSheetFrame frame(const QString& name) const { return m_frames.value(name); }
    // frame(name), logging one line naming the sheet image when the frame is absent (and was not
    // refused already).
    SpriteSheetFrame lookup(const QString& name, const QString& imageForLog) const;
    int frameCount() const { return int(m_frames.size()); }

private:
    bool m_valid = false;
    QString m_image;
    QString m_format;
    QHash<QString, SpriteSheetFrame> m_frames;
    QStringList m_refused;
};
