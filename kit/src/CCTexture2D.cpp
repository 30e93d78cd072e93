/*
 * Turns decoded pictures into GL textures, stored either under a GL name of their own or as a
 * rectangle on a shared atlas page. An init method first converts the pixels, then drops whatever
 * the object held before, uploads, and records size, format and opacity. A picture on a page also
 * keeps a copy of its pixels, from which an own name is built when one is asked for or when
 * non-default sampling forces it off the page. Names are tied to the context generation in which
 * they were made, and contentChanged is called when pixels or sampling change.
 */
#include "CCTexture2D.h"

#include "CCEGLView.h"
#include "CCImage.h"
#include "CCImageAtlas.h"

#include <QtCore/QDebug>

#include <vector>

namespace cocos2d {

namespace {
// Used for pictures with alpha when the caller asks for Automatic. It also gates the atlas:
// initWithImageInAtlas uses a page only while this is RGBA8888.
CCTexture2DPixelFormat s_defaultAlphaFormat = kCCTexture2DPixelFormat_RGBA8888;

// The stored format for an image: opaque images stay opaque, unavailable formats fall back.
CCTexture2DPixelFormat chooseFormat(bool hasAlpha, CCTexture2DPixelFormat requested) {
    if (requested == kCCTexture2DPixelFormat_PVRTC4 || requested == kCCTexture2DPixelFormat_PVRTC2) {
        qWarning("CCTexture2D: WARNING: PVRTC is not supported here, using RGBA8888");
        requested = kCCTexture2DPixelFormat_RGBA8888;
    }
    // Without alpha only RGB565 is honoured; any other request, A8 or RGBA4444 included, becomes
    // RGB888.
    if (!hasAlpha) {
        return requested == kCCTexture2DPixelFormat_RGB565 ? kCCTexture2DPixelFormat_RGB565
                                                           : kCCTexture2DPixelFormat_RGB888;
    }
    if (requested == kCCTexture2DPixelFormat_Automatic) {
        return s_defaultAlphaFormat;
    }
    // Guards against values cast from outside the enum range.
    if (requested < kCCTexture2DPixelFormat_Automatic || requested > kCCTexture2DPixelFormat_PVRTC2) {
        return kCCTexture2DPixelFormat_RGBA8888;
    }
    return requested;
}
// Whether a picture held as RGB888 or premultiplied RGBA8888 (what CCImage gives) has no texel with
// alpha below 255.
bool everyTexelOpaque(const QImage& picture) {
    // A format without an alpha channel, such as RGB888, is answered without reading a texel.
    if (!picture.hasAlphaChannel()) {
        return true;
    }
    // Converts once and starts again; the second call has the expected format and passes this
    // test.
    if (picture.format() != QImage::Format_RGBA8888_Premultiplied) {
        return everyTexelOpaque(picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
    }
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Bytes lie as R, G, B, A, so alpha is the fourth of each texel: for x = 2 it is byte
            // 11. One texel below 255 settles the answer.
            if (line[4 * x + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}
} // namespace

CCTexture2D::CCTexture2D() = default;

CCTexture2D::~CCTexture2D() {
    deleteName();
}

// Returns the object to the state of holding no texture. Each init calls it before storing a new
// name or page, because it clears both.
void CCTexture2D::deleteName() {
    const CCEGLView& view = CCEGLView::sharedOpenGLView();
    // A name from an earlier context generation means nothing in the present one, where the same
    // number may belong to another texture. It is then only forgotten, not deleted.
    if (m_name && view.isOpenGLReady() && view.contextGeneration() == m_generation) {
        glDeleteTextures(1, &m_name);
    }
    m_name = 0;
    m_atlasPage = 0;
    m_atlasCopy = QImage();
    m_minFilter = m_magFilter = m_wrapS = m_wrapT = 0; // a new name starts with GL's own
}

void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) {
    // Automatic is never stored: chooseFormat returns this value as the final format, so it has to
    // be a concrete one.
    s_defaultAlphaFormat =
        format == kCCTexture2DPixelFormat_Automatic ? kCCTexture2DPixelFormat_RGBA8888 : format;
}

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() {
    return s_defaultAlphaFormat;
}

// Creates an RGBA8888 texture of its own whose content is undefined until something writes it. The
// texture is left bound.
bool CCTexture2D::initWithSize(unsigned widthPixels, unsigned heightPixels) {
    if (!CCEGLView::sharedOpenGLView().isOpenGLReady() || widthPixels == 0 || heightPixels == 0) {
        qWarning("CCTexture2D: WARNING: cannot create a %ux%u texture without a GL context", widthPixels,
                 heightPixels);
        return false;
    }
    // Must come before glGenTextures, which overwrites m_name and would lose the old name.
    deleteName();
    glGenTextures(1, &m_name);
    m_generation = CCEGLView::sharedOpenGLView().contextGeneration();
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(widthPixels),
                 static_cast<GLsizei>(heightPixels), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // deleteName has zeroed the recorded filters, so this call sees a difference and also reports
    // contentChanged.
    setTexParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    m_pixelsWide = widthPixels;
    m_pixelsHigh = heightPixels;
    m_contentSize = CCSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    m_format = kCCTexture2DPixelFormat_RGBA8888;
    m_premultiplied = true;
    m_opaque = false; // its pixels come later (updatePixels, render targets) and are not looked at
    return true;
}

// Replaces the whole content of a texture with tightly packed RGBA bytes. Returns false and
// changes nothing unless the size matches exactly and the texture has a live RGBA8888 name. A
// picture on an atlas page is refused, since its texels share the page with others.
bool CCTexture2D::updatePixels(const void* rgba, unsigned widthPixels, unsigned heightPixels) {
    if (!rgba || !m_name || m_atlasPage || widthPixels != m_pixelsWide || heightPixels != m_pixelsHigh ||
        m_format != kCCTexture2DPixelFormat_RGBA8888 || !CCEGLView::sharedOpenGLView().isOpenGLReady() ||
        m_generation != CCEGLView::sharedOpenGLView().contextGeneration())
        return false;
    GLint previous = 0;
    // The caller's binding is put back afterwards, so an update in the middle of drawing does not
    // disturb it.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(widthPixels),
                    static_cast<GLsizei>(heightPixels), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    contentChanged();
    return true;
}

// Tries to put the picture on a shared page and falls back to initWithImage when the default
// format is not RGBA8888 or the atlas does not take it. A null picture or a missing context also
// goes there, and fails there.
bool CCTexture2D::initWithImageInAtlas(const CCImage& image) {
    // Pictures without alpha go onto the page as well (with opaque alpha: nothing is lost), so that
    // they batch with the pictures and rectangles around them.
    if (!CCEGLView::sharedOpenGLView().isOpenGLReady() ||
        s_defaultAlphaFormat != kCCTexture2DPixelFormat_RGBA8888 || image.image().isNull()) {
        return initWithImage(image);
    }
    const QImage picture = image.image().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    CCImageAtlas::Place place;
    if (!CCImageAtlas::shared().place(picture, &place)) {
        return initWithImage(image);
    }
    // Runs only once a place is found, and before the fields below are set, as it would clear
    // m_atlasPage and m_atlasCopy again.
    deleteName();
    m_atlasPage = place.page;
    m_atlasX = static_cast<unsigned>(place.x);
    m_atlasY = static_cast<unsigned>(place.y);
    // Kept so that ownName can build a separate texture later without reading the page back.
    m_atlasCopy = picture;
    m_generation = CCEGLView::sharedOpenGLView().contextGeneration();
    m_pixelsWide = static_cast<unsigned>(picture.width());
    m_pixelsHigh = static_cast<unsigned>(picture.height());
    m_contentSize = CCSize(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
    m_format = kCCTexture2DPixelFormat_RGBA8888;
    m_premultiplied = true;
    // The page repeats the picture's edge texels around it, so linear filtering at the edge of the
    // picture samples only its own texels.
    m_opaque = everyTexelOpaque(picture);
    // The page's other pictures sample none of the texels written (each has its border).
    contentChanged();
    return true;
}

// Width of the GL texture that is actually sampled: the whole page for a picture on the atlas,
// otherwise the picture itself. m_pixelsWide stays the picture's own width in both cases.
unsigned CCTexture2D::getSampleWide() const {
    return m_atlasPage ? static_cast<unsigned>(CCImageAtlas::kPageSize) : m_pixelsWide;
}

unsigned CCTexture2D::getSampleHigh() const {
    return m_atlasPage ? static_cast<unsigned>(CCImageAtlas::kPageSize) : m_pixelsHigh;
}

// Marks the texture as drawn and hands out an own name, creating it if the picture has lived only
// on a page so far. The picture stays on its page as well; only leaveAtlas ends that.
GLuint CCTexture2D::getName() {
    m_drawn = true;
    return ownName();
}

// Gives the own GL name, built from the atlas copy on first need. With no copy, or no GL context,
// it returns m_name as it is, which may be 0.
GLuint CCTexture2D::ownName() {
    if (!m_name && !m_atlasCopy.isNull() && CCEGLView::sharedOpenGLView().isOpenGLReady()) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glGenTextures(1, &m_name);
        glBindTexture(GL_TEXTURE_2D, m_name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_atlasCopy.width(), m_atlasCopy.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, m_atlasCopy.constBits());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        // Recorded to match the GL state just set, so a later setTexParameters with the same
        // values does not count as a change.
        m_minFilter = m_magFilter = GL_LINEAR;
        m_wrapS = m_wrapT = GL_CLAMP_TO_EDGE;
    }
    return m_name;
}

// Moves the picture from the page to its own texture. Does nothing for a texture that is not on a
// page.
void CCTexture2D::leaveAtlas() {
    if (!m_atlasPage) {
        return;
    }
    // Has to precede the clearing of m_atlasCopy, which is its only source of pixels. A name
    // already made by getName is reused.
    ownName(); // its own texture from now on
    m_atlasPage = 0;
    m_atlasCopy = QImage();
    contentChanged();
}

// Uploads the picture under its own name in the format chosen by chooseFormat. The conversion
// fills either converted or packed, pixels points into that buffer, and the size, format and
// opacity fields are written only after GL has reported no error.
bool CCTexture2D::initWithImage(const CCImage& image, CCTexture2DPixelFormat requested) {
    if (!CCEGLView::sharedOpenGLView().isOpenGLReady()) {
        qWarning("CCTexture2D: WARNING: no GL context, texture not created");
        return false;
    }
    const QImage& src = image.image();
    if (src.isNull()) {
        return false;
    }
    const int w = src.width(), h = src.height();
    const CCTexture2DPixelFormat format = chooseFormat(image.hasAlpha(), requested);
    // Both buffers live outside the switch because pixels points into one of them until
    // glTexImage2D has read it.
    QImage converted;
    std::vector<GLushort> packed;
    const void* pixels = nullptr;
    GLenum glFormat = GL_RGBA, glType = GL_UNSIGNED_BYTE;
    GLint alignment = 4; // QImage rows are 32-bit aligned
    // Packs each premultiplied RGBA texel into one 16-bit value with fn, leaving no gap between
    // rows.
    auto pack16 = [&](GLushort (*fn)(const uchar*)) {
        const QImage rgba = src.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        packed.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const uchar* line = rgba.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                packed[static_cast<size_t>(y) * w + x] = fn(line + 4 * x);
            }
        }
        pixels = packed.data();
        // Rows are w * 2 bytes with no padding. For w = 3 that is 6 bytes; with an alignment of 4
        // GL would step 8 and shear the picture.
        alignment = 2;
    };
    switch (format) {
    case kCCTexture2DPixelFormat_RGB888:
        converted = src.convertToFormat(QImage::Format_RGB888);
        glFormat = GL_RGB;
        break;
    case kCCTexture2DPixelFormat_RGB565:
        // Qt's RGB16 is laid out as 5-6-5, which matches the GL type below, so no packing by hand
        // is needed.
        converted = src.convertToFormat(QImage::Format_RGB16);
        glFormat = GL_RGB;
        glType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case kCCTexture2DPixelFormat_A8:
        converted = src.convertToFormat(QImage::Format_Alpha8);
        glFormat = GL_ALPHA;
        break;
    case kCCTexture2DPixelFormat_I8:
        converted = src.convertToFormat(QImage::Format_Grayscale8);
        glFormat = GL_LUMINANCE;
        break;
    case kCCTexture2DPixelFormat_AI88: {
        const QImage rgba = src.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        packed.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const uchar* line = rgba.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                const uchar* p = line + 4 * x;
                // The weights add up to 256, so the shift by 8 keeps the range: white gives 255 *
                // 256 >> 8 = 255. The colours are already premultiplied, and so is the luminance.
                const GLushort l = static_cast<GLushort>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
                packed[static_cast<size_t>(y) * w + x] = static_cast<GLushort>(l | (p[3] << 8)); // bytes L, A
            }
        }
        pixels = packed.data();
        alignment = 2;
        glFormat = GL_LUMINANCE_ALPHA;
        break;
    }
    case kCCTexture2DPixelFormat_RGBA4444:
        // Keeps the top four bits of each channel, red highest: 255, 128, 0, 255 becomes 0xF80F.
        pack16([](const uchar* p) {
            return static_cast<GLushort>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) |
                                         (p[3] >> 4));
        });
        glType = GL_UNSIGNED_SHORT_4_4_4_4;
        break;
    case kCCTexture2DPixelFormat_RGB5A1:
        // Five bits per colour and one for alpha: 255, 128, 0, 255 becomes 0xFC01. Alpha from 128
        // up gives 1, anything lower gives 0.
        pack16([](const uchar* p) {
            return static_cast<GLushort>(((p[0] >> 3) << 11) | ((p[1] >> 3) << 6) | ((p[2] >> 3) << 1) |
                                         (p[3] >> 7));
        });
        glType = GL_UNSIGNED_SHORT_5_5_5_1;
        break;
    default:
        converted = src.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        break;
    }
    // Still null means a QImage branch ran. The pointer is taken only now, after converted has
    // received its final data.
    if (!pixels) {
        pixels = converted.constBits();
    }
    deleteName();
    glGenTextures(1, &m_name);
    m_generation = CCEGLView::sharedOpenGLView().contextGeneration();
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // The internal format equals the pixel format, as OpenGL ES 2 demands.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), w, h, 0, glFormat, glType, pixels);
    // Back to GL's default, so that the 2 used for packed rows does not leak into other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    setTexParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    if (glGetError() != GL_NO_ERROR) {
        qWarning("CCTexture2D: WARNING: uploading a %dx%d texture failed", w, h);
        // Drops the name, so a failed upload leaves no half-made texture behind.
        deleteName();
        return false;
    }
    m_pixelsWide = static_cast<unsigned>(w);
    m_pixelsHigh = static_cast<unsigned>(h);
    m_contentSize = CCSize(static_cast<float>(w), static_cast<float>(h));
    m_format = format;
    m_premultiplied = true; // alpha is premultiplied; opaque formats are trivially so
    // Stored formats with an alpha channel keep 255 as fully opaque (4444: 15, 5551: 1); an
    // alpha-only texture tints with its alpha and is never opaque.
    m_opaque = format != kCCTexture2DPixelFormat_A8 && everyTexelOpaque(src);
    contentChanged();
    return true;
}

// Applies filters and wrap modes to the own texture and leaves it bound. Calls contentChanged only
// if a value differs from the recorded one, so repeating a setting is not reported.
void CCTexture2D::setTexParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT) {
    if (m_atlasPage) {
        if (minFilter == GL_LINEAR && magFilter == GL_LINEAR && wrapS == GL_CLAMP_TO_EDGE &&
            wrapT == GL_CLAMP_TO_EDGE) {
            return; // what the page samples with
        }
        // A page is shared, so its sampling cannot be changed for one picture; the picture gets
        // its own texture instead, and the values are then set on that.
        leaveAtlas();
    }
    if (!m_name) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    if (minFilter != m_minFilter || magFilter != m_magFilter || wrapS != m_wrapS || wrapT != m_wrapT) {
        m_minFilter = minFilter;
        m_magFilter = magFilter;
        m_wrapS = wrapS;
        m_wrapT = wrapT;
        contentChanged();
    }
}

void CCTexture2D::setAntiAliasTexParameters() {
    setTexParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
}

// On an atlas picture this forces a move off the page, after which it no longer shares a texture
// with its neighbours.
void CCTexture2D::setAliasTexParameters() {
    setTexParameters(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
}

} // namespace cocos2d
