/*
 * Reads a picture from a file or takes a QImage, and keeps it in one of two layouts, premultiplied
 * RGBA8888 or RGB888, depending on whether the source has an alpha channel.
 */
#include "CCImage.h"

#include <QtCore/QDebug>
#include <QtGui/QImageReader>

namespace cocos2d {

bool CCImage::initWithImageFile(const std::string& fullPath) {
    QImageReader reader(QString::fromStdString(fullPath));
    QImage image = reader.read();
    if (image.isNull()) {
        qWarning("CCImage: WARNING: cannot load image \"%s\": %s", fullPath.c_str(),
                 qPrintable(reader.errorString()));
        return false;
    }
    return initWithQImage(image);
}

bool CCImage::initWithQImage(const QImage& image) {
    if (image.isNull()) {
        return false;
    }
    m_hasAlpha = image.hasAlphaChannel();
    m_image =
        image.convertToFormat(m_hasAlpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGB888);
    // The conversion can itself yield a null image, for instance when memory runs out.
    return !m_image.isNull();
}

} // namespace cocos2d
