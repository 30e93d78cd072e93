#include "kitgltestview.h"

#include <cocos2d.h>

#include <QtCore/QDir>

namespace kittest {

using namespace cocos2d;

bool openView(int width, int height) {
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    if (!view.Create("kit test", width, height)) {
        return false;
    }
    CCDirector::sharedDirector()->setOpenGLView(&view);
    return true;
}

void closeView() {
    CCDirector::purgeSharedDirector();
    CCEGLView::sharedOpenGLView().release();
}

QImage renderNode(CCNode* node, const char* name) {
    const CCSize size = CCEGLView::sharedOpenGLView().getFrameSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glPushMatrix();
    node->visit();
    glPopMatrix();
    QImage image(w, h, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    image = image.mirrored(false, true);
    if (name) {
        image.save(QStringLiteral(LUMO_BINARY_DIR "/kit-%1.png").arg(QLatin1String(name)));
    }
    return image;
}

QString writePng(const QImage& image, const QString& fileName) {
    const QString dir = QStringLiteral(LUMO_BINARY_DIR "/kit-test-data");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + fileName;
    image.save(path);
    return path;
}

} // namespace kittest
