/*
 * Redirects drawing into a texture through a framebuffer object. Initialisation creates the
 * texture, the framebuffer and, where supported, a depth-stencil buffer. begin() saves the current
 * binding, viewport, scissor, clip box and matrices and switches to the target; end() flushes the
 * batch and puts them back, so the two must be paired. getBuffer() copies pixels out to memory and
 * needs no begin().
 */
#include "CCRenderTexture.h"

#include "CCQuadBatch.h"

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCGLExtensions.h"
#include "CCTexture2D.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cstring>

namespace cocos2d {

CCRenderTexture* CCRenderTexture::renderTextureWithWidthAndHeight(int widthPixels, int heightPixels) {
    CCRenderTexture* rt = new CCRenderTexture();
    if (!rt->initWithWidthAndHeight(widthPixels, heightPixels)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool CCRenderTexture::initWithWidthAndHeight(int widthPixels, int heightPixels) {
    const CCGLExtensions* gl = CCGLExtensions::current();
    if (!gl) {
        qWarning("CCRenderTexture: WARNING: framebuffer objects are not available");
        return false;
    }
    const int maxSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    if (widthPixels <= 0 || heightPixels <= 0 || widthPixels > maxSize || heightPixels > maxSize) {
        qWarning("CCRenderTexture: WARNING: unusable size %dx%d", widthPixels, heightPixels);
        return false;
    }
    m_texture = new CCTexture2D();
    if (!m_texture->initWithSize(static_cast<unsigned>(widthPixels), static_cast<unsigned>(heightPixels))) {
        CC_SAFE_RELEASE_NULL(m_texture);
        return false;
    }
    m_width = widthPixels;
    m_height = heightPixels;
    // The GL names below belong to this context generation; deleteBuffers() compares it before
    // deleting them.
    m_generation = CCEGLView::sharedOpenGLView().contextGeneration();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &m_oldFbo);
    gl->genFramebuffers(1, &m_fbo);
    gl->bindFramebuffer(GL_FRAMEBUFFER_OES, m_fbo);
    gl->framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                             m_texture->getName(), 0);
    if (CCConfiguration::sharedConfiguration()->supportsPackedDepthStencil()) {
        gl->genRenderbuffers(1, &m_depthStencil);
        gl->bindRenderbuffer(GL_RENDERBUFFER_OES, m_depthStencil);
        gl->renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH24_STENCIL8_OES, widthPixels, heightPixels);
        // One packed renderbuffer serves as both the depth and the stencil attachment, so there is
        // a single name to delete later.
        gl->framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                    m_depthStencil);
        gl->framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_STENCIL_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                    m_depthStencil);
    }
    const GLenum status = gl->checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    if (status == GL_FRAMEBUFFER_COMPLETE_OES) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
    }
    // The previous framebuffer is bound again before the status is acted on, so the failure path
    // does not leave the incomplete one current.
    gl->bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(m_oldFbo));
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        qWarning("CCRenderTexture: WARNING: incomplete framebuffer (0x%x)", status);
        deleteBuffers();
        return false;
    }
    setContentSize(CCSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels)));
    return true;
}

CCRenderTexture::~CCRenderTexture() {
    deleteBuffers();
}

// GL names are deleted only in the context generation that made them, since in a newer one the
// same numbers may name other objects. The fields are cleared either way, so the destructor can
// run this again after a failed initialisation, and a zero m_fbo turns begin() and getBuffer()
// into no-ops.
void CCRenderTexture::deleteBuffers() {
    const CCEGLView& view = CCEGLView::sharedOpenGLView();
    const CCGLExtensions* gl = CCGLExtensions::current();
    if (gl && view.contextGeneration() == m_generation) {
        if (m_fbo) {
            gl->deleteFramebuffers(1, &m_fbo);
        }
        if (m_depthStencil) {
            gl->deleteRenderbuffers(1, &m_depthStencil);
        }
    }
    m_fbo = 0;
    m_depthStencil = 0;
    CC_SAFE_RELEASE_NULL(m_texture);
}

void CCRenderTexture::begin() {
    const CCGLExtensions* gl = CCGLExtensions::current();
    // A begin() while already active is ignored; going on would overwrite the saved window state
    // with the target's own.
    if (!gl || !m_fbo || m_active) {
        return;
    }
    m_active = true;
    // Quads collected for the window before the target was bound are drawn there first.
    CCQuadBatch::shared().flush();
    // A frame that redraws a region scissors the window; the target is drawn whole.
    m_oldScissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // The batch's clip box describes the window, not this target, so it is lifted here and given
    // back in end().
    m_oldClip = CCQuadBatch::shared().clipBox();
    CCQuadBatch::shared().setClipBox(CCFrameDamage::Box::everything());
    // Read afresh on each begin(), as another framebuffer may be bound now than at initialisation.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &m_oldFbo);
    glGetIntegerv(GL_VIEWPORT, m_oldViewport);
    gl->bindFramebuffer(GL_FRAMEBUFFER_OES, m_fbo);
    glViewport(0, 0, m_width, m_height);
    // Same points-to-pixels mapping as the window, so a window-sized texture captures the scene 1:1.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel with the origin at the bottom left: in a 256x128 target, (256, 128) is
    // the top right corner.
    glOrthof(0, static_cast<GLfloat>(m_width), 0, static_cast<GLfloat>(m_height), -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Without a framebuffer begin() leaves m_active false, and clearing then would wipe whatever
    // is currently bound.
    if (m_active) {
        GLfloat old[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glClearColor(old[0], old[1], old[2], old[3]);
    }
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end(true);
}

void CCRenderTexture::end(bool restoreViewport) {
    const CCGLExtensions* gl = CCGLExtensions::current();
    if (!gl || !m_active) {
        return;
    }
    m_active = false;
    // Must come before the matrices, framebuffer and clip box are restored, or the quads still
    // collected would be drawn into the previous framebuffer.
    CCQuadBatch::shared().flush(); // what was drawn into the target
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    gl->bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(m_oldFbo));
    if (m_oldScissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    CCQuadBatch::shared().setClipBox(m_oldClip);
    // The nodes drawn into the target noted where they drew in its space, and sprites showing the
    // target show new content: the next frame is drawn whole (and notes the window's places again).
    ccMarkFrameDirty();
    // With false, the viewport stays at the target's size and the caller has to set its own.
    if (restoreViewport) {
        glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
    }
}

// Reads a w x h region, with x and y counted from the bottom left, as RGBA bytes with the top row
// first. A supplied buffer must hold w * h * 4 bytes; otherwise the result is allocated with new[]
// and the caller must delete[] it. Returns null if there is no framebuffer or the region misses
// the texture.
unsigned char* CCRenderTexture::getBuffer(unsigned char* bufferOrNull, int x, int y, int w, int h) {
    const CCGLExtensions* gl = CCGLExtensions::current();
    if (!gl || !m_fbo) {
        return nullptr;
    }
    // Only the part inside the texture is read, and the rest of the output stays zero. With x = -2
    // and w = 10 in a 100-wide texture, columns 0 to 7 are read and land at output columns 2 to 9.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(m_width, x + w), y1 = std::min(m_height, y + h);
    if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0) {
        qWarning("CCRenderTexture: WARNING: empty read-back region");
        return nullptr;
    }
    const int rw = x1 - x0, rh = y1 - y0;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    unsigned char* out = bufferOrNull ? bufferOrNull : new unsigned char[rowBytes * static_cast<size_t>(h)];
    std::memset(out, 0, rowBytes * static_cast<size_t>(h));
    unsigned char* tmp = new unsigned char[static_cast<size_t>(rw) * rh * 4];
    GLint oldFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFbo);
    gl->bindFramebuffer(GL_FRAMEBUFFER_OES, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, tmp);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->bindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(oldFbo));
    // GL rows come bottom first; the caller wants the region's top row first.
    for (int row = 0; row < rh; ++row) {
        const int regionRowFromBottom = (y0 - y) + row;
        // With y = -1 and h = 4, texture row 0 is region row 1 from the bottom and goes to output
        // row 2; output row 3, below the texture, stays zero.
        const int outRow = h - 1 - regionRowFromBottom;
        std::memcpy(out + static_cast<size_t>(outRow) * rowBytes + static_cast<size_t>(x0 - x) * 4,
                    tmp + static_cast<size_t>(row) * rw * 4, static_cast<size_t>(rw) * 4);
    }
    delete[] tmp;
    return out;
}

} // namespace cocos2d
