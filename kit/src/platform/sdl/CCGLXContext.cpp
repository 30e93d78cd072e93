/*
 * Makes an OpenGL ES 1.1 context through GLX for an existing SDL window on X11 and presents its
 * back buffer by swapping or by copying parts of it. create checks the window, the extensions and
 * a matching frame buffer configuration in turn and returns null at the first failure, so the
 * caller can fall back to another context. On success the context is already current. The object
 * owns only the context: display and window belong to SDL and must outlive it.
 */
#include "CCGLXContext.h"

#include <SDL_syswm.h>

#include <GL/glx.h>

#include <cstring>

namespace cocos2d {

namespace {

// GLX_ARB_create_context and GLX_EXT_create_context_es_profile.
const int kContextMajorVersion = 0x2091;
const int kContextMinorVersion = 0x2092;
const int kContextProfileMask = 0x9126;
const int kContextEsProfileBit = 0x0004;

using CreateContextAttribs = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned int);
using CopySubBufferMesa = void (*)(Display*, GLXDrawable, int, int, int, int);

// Finds name as a whole word in a space-separated list. Plain strstr is not enough:
// GLX_EXT_swap_control also occurs inside GLX_EXT_swap_control_tear, where the next character is
// '_', so that hit is passed over and the search goes on one character later.
bool hasExtension(const char* extensions, const char* name) {
    if (!extensions)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + 1, name)) {
        if ((p == extensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    }
    return false;
}

// info is usable only when this returns true. The version has to be filled in before the query, or
// SDL refuses it.
bool x11Info(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

// The double-buffered frame buffer configuration with the window's own visual.
GLXFBConfig configForWindow(Display* display, int screen, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return nullptr;
    // A context can be made current only on a window whose visual is compatible with its
    // configuration, and the window's visual can no longer be changed. So the configuration is
    // sought to fit the window.
    const VisualID visual = XVisualIDFromVisual(attributes.visual);
    // The colour, depth and stencil sizes are minimums, so configurations with more bits can also
    // be returned.
    const int wanted[] = {GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_DOUBLEBUFFER,
                          True,
                          GLX_RED_SIZE,
                          8,
                          GLX_GREEN_SIZE,
                          8,
                          GLX_BLUE_SIZE,
                          8,
                          GLX_DEPTH_SIZE,
                          24,
                          GLX_STENCIL_SIZE,
                          8,
                          None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, wanted, &count);
    GLXFBConfig chosen = nullptr;
    // Stops at the first match, which keeps GLX's own order of preference. The visual info is
    // freed for every candidate, matching or not. Freeing the array later does not invalidate the
    // chosen handle.
    for (int i = 0; i < count && !chosen; ++i) {
        if (XVisualInfo* info = glXGetVisualFromFBConfig(display, configs[i])) {
            if (info->visualid == visual)
                chosen = configs[i];
            XFree(info);
        }
    }
    if (configs)
        XFree(configs);
    return chosen;
}

} // namespace

bool CCGLXContext::windowIsOnX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    return x11Info(window, &info);
}

// The caller owns the result and must delete it before destroying the window. After a null result
// the window still exists and is the caller's to destroy.
CCGLXContext* CCGLXContext::create(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, &info) || !info.info.x11.display)
        return nullptr;
    Display* display = info.info.x11.display;
    const Window xWindow = info.info.x11.window;
    // The default screen is only a fallback; extensions and configurations differ by screen, so
    // the window's own is used when X reports it.
    int screen = DefaultScreen(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xWindow, &attributes) && attributes.screen)
        screen = XScreenNumberOfScreen(attributes.screen);
    const char* extensions = glXQueryExtensionsString(display, screen);
    if (!hasExtension(extensions, "GLX_ARB_create_context") ||
        !hasExtension(extensions, "GLX_EXT_create_context_es_profile"))
        return nullptr;
    auto createContext = reinterpret_cast<CreateContextAttribs>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    const GLXFBConfig config = configForWindow(display, screen, xWindow);
    if (!createContext || !config)
        return nullptr;
    // A refused version raises an X error; keep it from ending the program (SDL's handler would).
    XSync(display, False);
    // The handler is process-wide, so it is swapped for as short a time as possible. The XSync
    // before it delivers older errors to the old handler, and the one after the call brings in
    // this call's errors before the old handler returns.
    int (*previousHandler)(Display*, XErrorEvent*) =
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const int attributesEs11[] = {kContextMajorVersion, 1,   kContextMinorVersion, 1, kContextProfileMask,
                                  kContextEsProfileBit, None};
    GLXContext context = createContext(display, config, nullptr, True, attributesEs11);
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    if (!context)
        return nullptr;
    if (!glXMakeCurrent(display, xWindow, context)) {
        glXDestroyContext(display, context);
        return nullptr;
    }
    // The application loop paces itself: never wait for the display's refresh in a swap.
    if (hasExtension(extensions, "GLX_EXT_swap_control")) {
        // The extension is checked before the lookup because glXGetProcAddressARB may return a
        // pointer even for a function the driver does not support. The MESA variant below takes no
        // window and acts on the current context, so both come after glXMakeCurrent.
        if (auto swapInterval = reinterpret_cast<SwapIntervalExt>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT"))))
            swapInterval(display, xWindow, 0);
    } else if (hasExtension(extensions, "GLX_MESA_swap_control")) {
        if (auto swapInterval = reinterpret_cast<SwapIntervalMesa>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA"))))
            swapInterval(0);
    }
    auto* result = new CCGLXContext();
    result->m_display = display;
    result->m_window = xWindow;
    result->m_context = context;
    // Without this extension copySubBuffer does nothing, and frames have to be shown with
    // swapBuffers.
    if (hasExtension(extensions, "GLX_MESA_copy_sub_buffer"))
        result->m_copySubBuffer = reinterpret_cast<void*>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    return result;
}

// A context that is still current is only marked for deletion by GLX, so it is detached first. The
// display stays open, as SDL owns it.
CCGLXContext::~CCGLXContext() {
    auto* display = static_cast<Display*>(m_display);
    if (glXGetCurrentContext() == static_cast<GLXContext>(m_context))
        glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, static_cast<GLXContext>(m_context));
}

void CCGLXContext::swapBuffers() {
    glXSwapBuffers(static_cast<Display*>(m_display), m_window);
}

// Copies a rectangle from the back to the front buffer and leaves the back buffer as it was. x and
// y are counted from the window's lower left corner.
void CCGLXContext::copySubBuffer(int x, int y, int width, int height) {
    if (m_copySubBuffer)
        reinterpret_cast<CopySubBufferMesa>(m_copySubBuffer)(static_cast<Display*>(m_display), m_window, x, y,
                                                             width, height);
}

void CCGLXContext::makeCurrent() {
    glXMakeCurrent(static_cast<Display*>(m_display), m_window, static_cast<GLXContext>(m_context));
}

// Needs no context object. A non-null result does not prove that the driver supports the function.
void* CCGLXContext::procAddress(const char* name) {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

} // namespace cocos2d
