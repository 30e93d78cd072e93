// A GL texture made from an image, stored at its exact size (NPOT textures are supported here).
// Images with alpha are stored premultiplied. The GL name is deleted with the texture only while the
// context it was made in still exists.
//
// A change of the picture or of how it is sampled (a new picture, new pixels, other parameters)
// draws the next frame whole once the texture has been drawn (nameForDrawing, getName): the texture
// does not know where it is shown. Before that nothing on screen shows it, and the node that comes
// to show it damages its own box.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

#include <QtGui/QImage>

namespace cocos2d {

class CCImage;

class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    ~CCTexture2D() override;

    // Uploads the image in the requested format (Automatic = the default alpha pixel format for images
    // with alpha, RGB888 for opaque ones; PVRTC is not available and falls back to RGBA8888).
    bool initWithImage(const CCImage& image,
                       CCTexture2DPixelFormat requested = kCCTexture2DPixelFormat_Automatic);
    // Like initWithImage, but a small picture is placed on a shared atlas page in RGBA8888 (sprites of
    // different pictures then batch) while the default alpha format is RGBA8888, a picture without
    // alpha as well (fully opaque there); others get their own texture.
    bool initWithImageInAtlas(const CCImage& image);
    // Allocates an RGBA8888 texture of the given pixel size with undefined content.
    bool initWithSize(unsigned widthPixels, unsigned heightPixels);
    // Replaces the whole picture of a texture made by initWithSize with rgba: widthPixels x
    // heightPixels pixels of 4 bytes (R, G, B, A), rows top first and tightly packed. The GL texture is
    // kept and written in place (no new storage), so that a picture that changes every frame (a video)
    // costs one upload. False (and nothing changed) when the size differs from the texture's, the
    // texture has no GL name of its own or there is no GL context. The caller does not pass ownership.
    bool updatePixels(const void* rgba, unsigned widthPixels, unsigned heightPixels);

    CCSize getContentSize() const { return m_contentSize; } // points
    unsigned getPixelsWide() const { return m_pixelsWide; }
    unsigned getPixelsHigh() const { return m_pixelsHigh; }
    // A GL texture holding exactly this picture (texture coordinates 0..1). A texture on an atlas page
    // makes one the first time it is asked for (for drawing code that samples the whole texture).
    GLuint getName();
    // Where sprites sample the picture: the GL texture (the atlas page, or the texture's own) and the
    // picture's top-left texel and the size of that GL texture, in texels.
    GLuint getSampleName() const { return m_atlasPage ? m_atlasPage : m_name; }
    // getSampleName for a draw: notes that the picture reaches the screen.
    GLuint nameForDrawing() {
        m_drawn = true;
        return getSampleName();
    }
    unsigned getSampleX() const { return m_atlasPage ? m_atlasX : 0; }
    unsigned getSampleY() const { return m_atlasPage ? m_atlasY : 0; }
    unsigned getSampleWide() const;
    unsigned getSampleHigh() const;
    bool isInAtlas() const { return m_atlasPage != 0; }
    CCTexture2DPixelFormat getPixelFormat() const { return m_format; } // the format really stored
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    // Every texel is fully opaque (decided when the picture is loaded; false for alpha-only textures
    // and for textures whose content comes later, initWithSize / updatePixels). Sprites showing such a
    // texture untinted at full opacity draw without blending.
    bool isOpaque() const { return m_opaque; }
    void setPremultipliedAlpha(bool premultiplied) { m_premultiplied = premultiplied; }
    // Parameters other than linear filtering with clamping move a texture off its atlas page.
    void setTexParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);
    void setAntiAliasTexParameters(); // linear filtering
    void setAliasTexParameters();     // nearest filtering

    // The format used for images with alpha when Automatic is requested.
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();

private:
    void deleteName();
    void leaveAtlas();
    GLuint ownName(); // getName without noting a draw
    // The picture or its sampling changed: a frame whole, if the texture was ever drawn.
    void contentChanged() {
        if (m_drawn) {
            ccMarkFrameDirty();
        }
    }
    GLuint m_name = 0;
    GLuint m_atlasPage = 0; // not owned
    unsigned m_atlasX = 0, m_atlasY = 0;
    QImage m_atlasCopy;        // the picture, for a texture of its own made on demand
    unsigned m_generation = 0; // GL context generation the name belongs to
    unsigned m_pixelsWide = 0, m_pixelsHigh = 0;
    CCSize m_contentSize;
    CCTexture2DPixelFormat m_format = kCCTexture2DPixelFormat_RGBA8888;
    bool m_premultiplied = true;
    bool m_opaque = false;
    bool m_drawn = false;                                             // see nameForDrawing
    GLint m_minFilter = 0, m_magFilter = 0, m_wrapS = 0, m_wrapT = 0; // as last set on the own texture
};

} // namespace cocos2d
