/*
 * Renders cocos2d node trees in a test window and turns the pixels into images that tests can
 * probe by kit coordinates. openView has to succeed before renderNode, which takes its size from
 * the shared view. closeView purges the director, which was given that view, before releasing it.
 */
#include "kitgltestview.h"

#include <QtGui/QPainter>
#include <cstdlib>

#include <cocos2d.h>

#include <QtCore/QDir>
#include <QtCore/QSaveFile>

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
    // Visited directly, without the director's main loop, so only this tree is drawn.
    node->visit();
    glPopMatrix();
    QImage image(w, h, QImage::Format_RGBA8888);
    // RGBA rows are always a multiple of four bytes, so this alignment adds no padding and matches
    // QImage's rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    // OpenGL returns the bottom row first.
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
    // Kit tests run in parallel and write the same pictures here: each file is written whole under
    // another name and then renamed over the old one, so a test reading it never sees half a file.
    QSaveFile file(path);
    // A failure only warns; the path is returned regardless.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

QColor at(const QImage& image, int x, int y) {
    // In a 20-pixel-high image, y = 0 reads row 19.
    return image.pixelColor(x, image.height() - 1 - y);
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

void CustomSquareNode::draw() {
    if (m_reportsArea)
        beginCustomDraw(cocos2d::CCRect(0, 0, m_side, m_side));
    else
        beginCustomDraw();
    const GLfloat square[] = {0, 0, m_side, 0, 0, m_side, m_side, m_side};
    // Only positions are supplied, so texturing and both other arrays must be off while drawing;
    // they are turned on again afterwards for the nodes that follow.
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(m_colour.redF(), m_colour.greenF(), m_colour.blueF(), 1);
    glVertexPointer(2, GL_FLOAT, 0, square);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glColor4f(1, 1, 1, 1);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    endCustomDraw();
}

QImage quadrants() {
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter p(&image);
    // The four 20 x 10 fills cover every pixel, which matters because a new QImage starts
    // uninitialised.
    p.fillRect(0, 0, 20, 10, Qt::red);
    p.fillRect(20, 0, 20, 10, Qt::green);
    p.fillRect(0, 10, 20, 10, Qt::blue);
    p.fillRect(20, 10, 20, 10, Qt::white);
    return image;
}

} // namespace kittest
