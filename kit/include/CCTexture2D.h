// A GL texture made from an image, stored at its exact size (NPOT textures are supported here).
// Images with alpha are stored premultiplied. The GL name is deleted with the texture only while the
// context it was made in still exists.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

class QImage;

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
    // Allocates an RGBA8888 texture of the given pixel size with undefined content.
    bool initWithSize(unsigned widthPixels, unsigned heightPixels);

    CCSize getContentSize() const { return m_contentSize; } // points
    unsigned getPixelsWide() const { return m_pixelsWide; }
    unsigned getPixelsHigh() const { return m_pixelsHigh; }
    GLuint getName() const { return m_name; }
    CCTexture2DPixelFormat getPixelFormat() const { return m_format; } // the format really stored
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    void setPremultipliedAlpha(bool premultiplied) { m_premultiplied = premultiplied; }
    void setTexParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);
    void setAntiAliasTexParameters(); // linear filtering
    void setAliasTexParameters();     // nearest filtering

    // The format used for images with alpha when Automatic is requested.
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();

private:
    void deleteName();
    GLuint m_name = 0;
    unsigned m_generation = 0; // GL context generation the name belongs to
    unsigned m_pixelsWide = 0, m_pixelsHigh = 0;
    CCSize m_contentSize;
    CCTexture2DPixelFormat m_format = kCCTexture2DPixelFormat_RGBA8888;
    bool m_premultiplied = true;
};

} // namespace cocos2d
