/*
 * Packs small pictures into shared texture pages. place tries the existing pages in order, moves
 * to a new shelf when a row is full, and makes another page only when none has room; the caller
 * gets the page's texture name and the texel position. The page list is valid for one context
 * generation, which place brings up to date, while isPage and purge compare it before using the
 * names.
 */
#include "CCImageAtlas.h"

#include "CCEGLView.h"

#include <QtGui/QImage>

#include <algorithm>
#include <vector>

namespace cocos2d {

CCImageAtlas& CCImageAtlas::shared() {
    static CCImageAtlas atlas;
    return atlas;
}

bool CCImageAtlas::isPage(GLuint texture) const {
    // Texture names can be reused by a new context, so a name from an old page list must not match
    // here.
    if (texture == 0 || m_context != CCEGLView::sharedOpenGLView().contextGeneration()) {
        return false;
    }
    for (const Page& page : m_pages) {
        if (page.name == texture) {
            return true;
        }
    }
    return false;
}

bool CCImageAtlas::newPage() {
    if (static_cast<int>(m_pages.size()) >= kMaxPages) {
        return false;
    }
    Page page;
    glGenTextures(1, &page.name);
    glBindTexture(GL_TEXTURE_2D, page.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Transparent everywhere, the white block in the top-left corner.
    const std::vector<GLubyte> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    const std::vector<GLubyte> white(4 * 4 * 4, 255);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // A page is listed only after its uploads raised no GL error, so place never picks a half-made
    // one.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &page.name);
        return false;
    }
    m_pages.push_back(page);
    return true;
}

bool CCImageAtlas::place(const QImage& picture, Place* place) {
    const int w = picture.width(), h = picture.height();
    // Other pixel formats are refused because the copy below assumes four bytes per texel.
    if (w <= 0 || h <= 0 || w > kMaxPictureSize || h > kMaxPictureSize ||
        picture.format() != QImage::Format_RGBA8888_Premultiplied) {
        return false;
    }
    const unsigned context = CCEGLView::sharedOpenGLView().contextGeneration();
    if (context != m_context) {
        m_pages.clear(); // they went with their context
        m_context = context;
    }
    // One border texel on each side: a 30 x 20 picture takes 32 x 22 texels.
    const int bw = w + 2, bh = h + 2; // with the border
    Page* target = nullptr;
    for (Page& page : m_pages) {
        // With the cursor at 1000, a 32 texel wide block would end at 1032, past 1024, so a new
        // shelf starts below the tallest block of this one. The move stays even if the block is
        // then too tall for the page; a lower one may still fit there later.
        if (page.cursorX + bw > kPageSize) { // next shelf
            page.shelfY += page.shelfHeight;
            page.shelfHeight = 0;
            page.cursorX = 0;
        }
        if (page.cursorX + bw <= kPageSize && page.shelfY + bh <= kPageSize) {
            target = &page;
            break;
        }
    }
    if (!target) {
        if (!newPage()) {
            return false;
        }
        // A fresh page needs no fit test: the largest block is 130 x 130 and the cursor starts at
        // 4.
        target = &m_pages.back();
    }
    // The picture with its edge rows and columns repeated once around it.
    QImage bordered(bw, bh, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < bh; ++y) {
        // Clamping repeats the edges: for h = 20, rows 0 and 1 of the bordered image both read
        // source row 0, and rows 20 and 21 both read row 19.
        const uchar* src = picture.constScanLine(std::clamp(y - 1, 0, h - 1));
        uchar* dst = bordered.scanLine(y);
        for (int x = 0; x < bw; ++x) {
            const uchar* p = src + 4 * std::clamp(x - 1, 0, w - 1);
            std::copy(p, p + 4, dst + 4 * x);
        }
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, target->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, target->cursorX, target->shelfY, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE,
                    bordered.constBits());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    place->page = target->name;
    // Skips the border: the first 30 x 20 picture of a page is uploaded at (4, 0) and reported at
    // (5, 1); the cursor then moves to 36 and the shelf height grows from 4 to 22.
    place->x = target->cursorX + 1;
    place->y = target->shelfY + 1;
    target->cursorX += bw;
    target->shelfHeight = std::max(target->shelfHeight, bh);
    return true;
}

void CCImageAtlas::purge() {
    // Names from an earlier context must not be deleted, as they could now belong to other
    // textures; in that case the list is just emptied.
    if (m_context == CCEGLView::sharedOpenGLView().contextGeneration() &&
        CCEGLView::sharedOpenGLView().isOpenGLReady()) {
        for (const Page& page : m_pages) {
            glDeleteTextures(1, &page.name);
        }
    }
    m_pages.clear();
}

} // namespace cocos2d
