// Shared atlas pages for small pictures (with alpha or without), so that sprites of different pictures, and
// the rectangles drawn on a page's white texels, batch into one draw call. Pages are 1024 x 1024 RGBA
// (premultiplied), filled shelf by shelf; each picture gets a one-texel border that repeats its edge,
// so that linear filtering at its edges samples what clamp-to-edge would. Every page starts with a
// 4 x 4 block of opaque white texels. Pages belong to the GL context they were made in; a new
// context starts with no pages (those of the old one are not deleted: the context took them along).
// Places are never given back: pictures stay on their page until the atlas is purged. Kit-internal.
#pragma once

#include <GLES/gl.h>

#include <vector>

class QImage;

namespace cocos2d {

class CCImageAtlas {
public:
    static CCImageAtlas& shared();
    static const int kPageSize = 1024;
    static const int kMaxPictureSize = 128; // larger pictures get a texture of their own
    static const int kMaxPages = 4;

    struct Place {
        GLuint page = 0;
        int x = 0, y = 0; // top-left texel of the picture (inside its border)
    };
    // Uploads the premultiplied RGBA8888 picture to a page; false when it is too large or every page
    // is full.
    bool place(const QImage& premultipliedRgba, Place* place);
    bool isPage(GLuint texture) const;
    // Texture coordinate of the centre of the white block (the same on every page, both axes).
    static float whiteTexCoord() { return 2.0f / kPageSize; }
    void purge(); // deletes the pages of the current context

private:
    struct Page {
        GLuint name = 0;
        int shelfY = 0, shelfHeight = 4, cursorX = 4; // the white block starts the first shelf
    };
    bool newPage();
    std::vector<Page> m_pages;
    unsigned m_context = 0;
};

} // namespace cocos2d
