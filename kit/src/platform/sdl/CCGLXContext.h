// An OpenGL ES 1.1 context made through GLX for an SDL window on an X11 display.
//
// SDL2 makes OpenGL ES 1.x contexts on X11 through EGL only. With Mesa's software rasteriser that
// path presents a frame by sending the whole picture through the X connection (PutImage, 2.4 MB per
// frame at 640 x 960, each chunk waiting for the server to read it). Mesa's GLX hands the picture over
// in shared memory instead, as Qt Quick's own windows do on the same display: a present then costs a
// fraction of a millisecond. The kit's window uses this class whenever SDL runs on X11 and the GLX
// server offers ES contexts (GLX_EXT_create_context_es_profile), and SDL's own context otherwise.
//
// X11 and GLX types stay inside the source file. One object per window; main thread only.
#pragma once

#include <SDL.h>

namespace cocos2d {

class CCGLXContext {
public:
    // True when window lives on SDL's X11 video driver (the only case this class can serve).
    static bool windowIsOnX11(SDL_Window* window);

    // Makes an ES 1.1 context with 8-bit RGB, 24-bit depth and 8-bit stencil, double-buffered, for
    // window (which must not carry SDL_WINDOW_OPENGL) and makes it current with swap interval 0.
    // Null when the display cannot give one; nothing is logged (the caller falls back).
    static CCGLXContext* create(SDL_Window* window);
    ~CCGLXContext(); // releases and destroys the context; the window stays

    void swapBuffers();
    // GLX_MESA_copy_sub_buffer: copies a rectangle of the back buffer (pixels, origin bottom-left) to
    // the window, after the GL commands issued so far; the back buffer keeps its content.
    bool canCopySubBuffer() const { return m_copySubBuffer != nullptr; }
    void copySubBuffer(int x, int y, int width, int height);
    void makeCurrent();
    // GL and extension entry points (glvnd's dispatch stubs), null when unknown.
    static void* procAddress(const char* name);

private:
    CCGLXContext() = default;
    CCGLXContext(const CCGLXContext&) = delete;
    CCGLXContext& operator=(const CCGLXContext&) = delete;

    void* m_display = nullptr;  // Display*, owned by SDL
    unsigned long m_window = 0; // the X window id
    void* m_context = nullptr;  // GLXContext
    void* m_copySubBuffer = nullptr;
};

} // namespace cocos2d
