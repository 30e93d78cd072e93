// The parts of System that read from the 2D kit: the texture limit and screenshots.
#include "System.h"

#include <cocos2d.h>

#include <QImage>
#include <QtDebug>

#include <memory>

using namespace cocos2d;

int System::maxTextureSize() const {
    return CCConfiguration::sharedConfiguration()->getMaxTextureSize();
}

void System::captureScreenshot(const QString& fileName, qreal x, qreal y, qreal with, qreal height) {
    const QString path = screenshotPath(fileName, x, y, with, height);
    if (path.isEmpty())
        return;

    CCDirector* director = CCDirector::sharedDirector();
    const CCSize windowSize = director->getWinSize();
    CCRenderTexture* target =
        CCRenderTexture::renderTextureWithWidthAndHeight(int(windowSize.width), int(windowSize.height));
    if (!target)
        return;
    target->begin();
    if (CCScene* scene = director->getRunningScene())
        scene->visit();
    target->end(true);

    const int w = int(with);
    const int h = int(height);
    // The kit counts rows from the bottom; the region is given from the top of the window.
    const std::unique_ptr<unsigned char[]> pixels(
        target->getBuffer(nullptr, int(x), int(windowSize.height - height - y), w, h));
    if (!pixels)
        return; // the kit has logged the empty region
    // Rows come top first as RGBA bytes, which is what this image format holds.
    const QImage image(pixels.get(), w, h, w * 4, QImage::Format_RGBA8888);
    if (!image.save(path, "PNG"))
        qWarning().noquote() << QStringLiteral("[WARNING] screenshot - could not write ") + path;
}
