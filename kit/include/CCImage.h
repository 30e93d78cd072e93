// A decoded picture in memory (any format Qt can read: PNG, JPEG, ...), top row first. Pictures with
// an alpha channel are held premultiplied (QImage::Format_RGBA8888_Premultiplied), others as RGB888.
#pragma once

#include <QtGui/QImage>

#include <string>

namespace cocos2d {

class CCImage {
public:
    bool initWithImageFile(const std::string& fullPath); // false plus one log line when unreadable
    bool initWithQImage(const QImage& image);
    bool hasAlpha() const { return m_hasAlpha; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
    bool m_hasAlpha = false;
};

} // namespace cocos2d
