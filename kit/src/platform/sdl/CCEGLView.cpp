/*
 * Owns the SDL window and its OpenGL ES 1.1 context, presents finished frames, and turns SDL
 * events into touches, key calls, text edits and director calls. Create gets the context from
 * CCGLXContext on X11 when it can and from SDL otherwise; m_glx or m_context is then set, not
 * both, and the presenting methods choose their path by that. The application loop calls
 * pollEvents and waitForEvents, which both feed handleEvent, where events are sorted by type. The
 * touch slots, the touch set and m_imeOpen are shared between the handlers and cleared by release,
 * after which Create can build a new window.
 */
#include "CCEGLView.h"

#include "CCAccelerometer.h"
#include "CCApplication.h"
#include "CCDirector.h"
#include "CCEGLViewListener.h"
#include "CCGLXContext.h"
#include "CCIMEDispatcher.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"

#include <QtCore/QDebug>
#include <QtCore/qnamespace.h>

#include <cstring>

#include <poll.h>
#include <time.h>

// After Qt's headers: Xlib defines Bool and Status as macros.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace cocos2d {

namespace {
// Fixed step given to the listener while resizing, close to one frame at 60 per second (1/60 is
// about 0.0167), in place of a measured time.
const float kResizeTickSeconds = 0.016f;
// Slot 0 of m_touches belongs to the mouse, so a mouse press and fingers can be down together
// without sharing a touch object.
const int kMouseTouchId = 0;
} // namespace

// GL functions have to be looked up by the same system that made the context, so the answer
// depends on whether Create ended up with m_glx. Before Create has run, the lookup goes through
// SDL.
void* CCEGLView::procAddress(const char* name) {
    return sharedOpenGLView().m_glx ? CCGLXContext::procAddress(name) : SDL_GL_GetProcAddress(name);
}

// Built on first use and destroyed with the other statics, so the instance outlives every explicit
// release. It holds no window until Create succeeds.
CCEGLView& CCEGLView::sharedOpenGLView() {
    static CCEGLView view;
    return view;
}

CCEGLView::~CCEGLView() {
    // Deliberately no GL or SDL calls here: at static destruction the GL driver may already be torn
    // down. The application object releases the view before that.
    if (m_touchSet) {
        m_touchSet->removeAllObjects();
    }
}

// Returns true with a current context and a hidden window, or false with m_window null, so a
// failed call can be repeated. If a window exists already, the new title and size are ignored and
// the result is still true.
bool CCEGLView::Create(const char* title, int width, int height) {
    if (m_window) {
        qWarning("CCEGLView: WARNING: the window already exists");
        return true;
    }
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        qWarning("CCEGLView: ERROR: SDL video could not be initialised: %s", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before the SDL_WINDOW_OPENGL window below. The GLX path does not use them; CCGLXContext asks
    // for its own configuration.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // On X11 the context comes from GLX (see CCGLXContext): the window is then made without SDL's
    // OpenGL flag, and made again with it when GLX cannot serve.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL also looks for a hint in the environment, so setting a variable of this name to 1 forces
    // the SDL path on X11.
    if (driver && std::strcmp(driver, "x11") == 0 && !SDL_GetHintBoolean("LUMO_KIT_NO_GLX", SDL_FALSE)) {
        m_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    width, height, SDL_WINDOW_HIDDEN);
        // The window has to exist first, because the GLX configuration is chosen to match its
        // visual. A null result covers every GLX failure, and the plain window is then destroyed
        // so the block below starts from nothing.
        m_glx = m_window ? CCGLXContext::create(m_window) : nullptr;
        if (m_window && !m_glx) {
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
    }
    if (!m_glx) {
        m_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window) {
            qWarning("CCEGLView: ERROR: the window could not be created: %s", SDL_GetError());
            return false;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            qWarning("CCEGLView: ERROR: no OpenGL ES 1.1 context: %s", SDL_GetError());
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
            return false;
        }
        // The GLX path returns with its context already current; both paths must have one current
        // by the time glViewport is called below.
        SDL_GL_MakeCurrent(m_window, m_context);
        SDL_GL_SetSwapInterval(0); // the application loop paces itself
    }
    // Applies a choice made through setWindowFlags before there was a window.
    SDL_SetWindowResizable(m_window, m_resizeable ? SDL_TRUE : SDL_FALSE);
    // A GLX window that copies from its back buffer never swaps it; SDL's offscreen driver draws into
    // one pbuffer. Either keeps the last picture for a frame that redraws part of it.
    m_keepsPicture = m_glx ? m_glx->canCopySubBuffer() : driver && std::strcmp(driver, "offscreen") == 0;
    // SDL fills the structure only if it carries the version the program was compiled with. The
    // display is kept even when the context came from SDL, since waitForEvents sleeps on the X
    // connection in both cases.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    m_x11Display = SDL_GetWindowWMInfo(m_window, &info) && info.subsystem == SDL_SYSWM_X11
                       ? static_cast<void*>(info.info.x11.display)
                       : nullptr;
    // These two drivers have no window system that could wake a wait, so waitForEvents simply
    // sleeps the time out.
    m_noEventSource = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // Goes up once per successful Create, so a value remembered from an earlier window no longer
    // matches after the context has been replaced.
    ++m_generation;
    m_fullscreen = false;
    if (!m_touchSet) {
        m_touchSet = new CCSet();
    }
    glViewport(0, 0, width, height);
    return true;
}

// Tears down in dependency order: the context goes before the window it draws to, and an SDL
// context is detached before it is deleted. Pointers are nulled as they go, so a second call does
// nothing harmful and a later Create starts fresh. Touches still held are dropped without an Ended
// or Cancelled phase. SDL's video subsystem stays initialised.
void CCEGLView::release() {
    m_keepsPicture = false;
    m_x11Display = nullptr;
    m_noEventSource = false;
    delete m_glx;
    m_glx = nullptr;
    if (m_context) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    // Each occupied slot holds one reference of its own, taken when dispatchTouch created the
    // touch.
    for (CCTouch*& t : m_touches) {
        CC_SAFE_RELEASE_NULL(t);
    }
    CC_SAFE_RELEASE_NULL(m_touchSet);
    m_mouseDown = false;
    m_fullscreen = false;
    m_imeOpen = false;
}

// Calls made in full screen are dropped, not kept for later. Before Create the values are only
// stored. Of the three, only resizeable is passed on to SDL here; the other two just take part in
// the check for a change.
void CCEGLView::setWindowFlags(bool minimizeable, bool maximizeable, bool resizeable) {
    if (m_fullscreen) {
        return;
    }
    if (minimizeable == m_minimizeable && maximizeable == m_maximizeable && resizeable == m_resizeable) {
        return;
    }
    m_minimizeable = minimizeable;
    m_maximizeable = maximizeable;
    m_resizeable = resizeable;
    if (m_window) {
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowResizable(m_window, resizeable ? SDL_TRUE : SDL_FALSE);
    }
}

void CCEGLView::setFullScreen(bool fullscreen) {
    if (fullscreen == m_fullscreen) {
        return;
    }
    m_fullscreen = fullscreen; // stored first: SDL may report the size change re-entrantly
    if (!m_window) {
        return;
    }
    if (fullscreen) {
        // Position and size must be read before the switch, since afterwards SDL reports those of
        // the full screen window. FULLSCREEN_DESKTOP keeps the desktop's display mode, so the
        // window takes the desktop size.
        SDL_GetWindowPosition(m_window, &m_savedX, &m_savedY);
        SDL_GetWindowSize(m_window, &m_savedW, &m_savedH);
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_RaiseWindow(m_window);
    } else {
        SDL_SetWindowFullscreen(m_window, 0);
        SDL_RestoreWindow(m_window);
        // Size and position are put back only if a real size was saved. Zero or negative values
        // would not describe a usable window.
        if (m_savedW > 0 && m_savedH > 0) {
            SDL_SetWindowSize(m_window, m_savedW, m_savedH);
            SDL_SetWindowPosition(m_window, m_savedX, m_savedY);
        }
    }
}

// Sizes of zero or less and the present size are ignored, so repeating a request does not disturb
// the window. The follow-up work is left to the size event that SDL reports.
void CCEGLView::resize(int width, int height) {
    if (!m_window || width <= 0 || height <= 0) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (w == width && h == height) {
        return;
    }
    SDL_SetWindowSize(m_window, width, height);
}

void CCEGLView::centerWindow() {
    if (!m_window) {
        return;
    }
    int display = SDL_GetWindowDisplayIndex(m_window);
    SDL_Rect area{0, 0, 0, 0};
    // If SDL cannot name the display or its usable area, the window stays where it is.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    int x = (area.w - w) / 2;
    int y = (area.h - h) / 2;
    if (x <= 0) {
        x = area.x;
    }
    if (y <= 0) {
        y = area.y;
    }
    SDL_SetWindowPosition(m_window, x, y);
}

void CCEGLView::show() {
    if (m_window) {
        SDL_ShowWindow(m_window);
    }
}

// Size in window coordinates, the same units as SDL's mouse positions; finger positions are scaled
// by it too. Without a window it is zero, which handleResize treats as nothing to draw.
CCSize CCEGLView::getSize() const {
    if (!m_window) {
        return CCSizeZero;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return CCSize(static_cast<float>(w), static_cast<float>(h));
}

// Size in pixels of the drawable, which can exceed getSize on a high-density display. swapBuffers
// uses it to copy the whole picture.
CCSize CCEGLView::getFrameSize() const {
    if (!m_window) {
        return CCSizeZero;
    }
    int w = 0, h = 0;
    if (m_glx)
        SDL_GetWindowSize(m_window, &w, &h); // X11 windows have no pixel ratio of their own
    else
        SDL_GL_GetDrawableSize(m_window, &w, &h);
    return CCSize(static_cast<float>(w), static_cast<float>(h));
}

// Fractions are cut off, not rounded: an x of 10.7 becomes 10. As in glScissor, y is counted from
// the bottom edge.
void CCEGLView::setScissorInPoints(float x, float y, float w, float h) {
    // The kit's content scale factor is 1 here: points are pixels.
    glScissor(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w), static_cast<GLsizei>(h));
}

// Shows the whole back buffer by the path that Create set up. Copying is preferred over swapping
// because the back buffer then keeps its picture, which m_keepsPicture promises. m_swaps counts
// presented frames and stays put when there is no context.
void CCEGLView::swapBuffers() {
    if (m_glx && m_glx->canCopySubBuffer()) {
        const CCSize pixels = getFrameSize();
        m_glx->copySubBuffer(0, 0, static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        ++m_swaps;
    } else if (m_glx) {
        m_glx->swapBuffers();
        ++m_swaps;
    } else if (m_window && m_context) {
        // A window's swap hands the frame to the GL, but the offscreen surface's does nothing: unless
        // the frame is flushed, the driver keeps the commands of every frame since the last flush, and
        // their vertex data, for as long as frames follow each other without one.
        glFlush();
        SDL_GL_SwapWindow(m_window);
        ++m_swaps;
    }
}

// Shows only the given parts of the back buffer. rects holds four ints per region (x, y, width,
// height), so region 1 is read from rects[4] to rects[7]. Where copying is not available the whole
// frame is presented instead, so the rest of the back buffer must be valid too. All regions
// together count as one swap.
void CCEGLView::presentRegion(const int* rects, int count) {
    if (!m_glx || !m_glx->canCopySubBuffer()) {
        swapBuffers();
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int* r = rects + 4 * i;
        m_glx->copySubBuffer(r[0], r[1], r[2], r[3]);
    }
    ++m_swaps;
}

void CCEGLView::setTitle(const char* title) {
    if (m_window) {
        SDL_SetWindowTitle(m_window, title ? title : "");
    }
}

// m_imeOpen is the gate for text: handleEvent drops SDL_TEXTINPUT and handleKey skips editKey
// while it is false. The gate is needed because SDL can have text input switched on from the start
// on desktops, before this method is called.
void CCEGLView::setIMEKeyboardState(bool open) {
    if (open == m_imeOpen) {
        return;
    }
    m_imeOpen = open;
    if (!m_window) {
        return;
    }
    if (open) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Empties SDL's queue without blocking. An event that ends the director does not stop the loop;
// the application loop checks isEnding afterwards.
void CCEGLView::pollEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        handleEvent(ev);
    }
}

// Waits until an event arrives or the time is up. True means events were handled; false may also
// come early, after a signal or an unfinished wait, so the caller has to check the clock again, as
// the application loop does.
bool CCEGLView::waitForEvents(double seconds) {
    // Events SDL holds already, or that Xlib read from the connection while waiting for a reply (the
    // GL's present, say), would not wake a wait on the connection.
    Display* display = static_cast<Display*>(m_x11Display);
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
        (display && XEventsQueued(display, QueuedAlready) > 0)) {
        pollEvents();
        return true;
    }
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) {
        return false;
    }
    timespec timeout;
    // Splits the time into whole seconds and the rest: 1.25 gives tv_sec 1 and tv_nsec 250000000.
    // The nanoseconds stay below one second, as the system calls require.
    timeout.tv_sec = static_cast<time_t>(seconds);
    timeout.tv_nsec = static_cast<long>((seconds - static_cast<double>(timeout.tv_sec)) * 1e9);
    if (display) {
        // Requests still in Xlib's output buffer would never reach the server during the sleep,
        // and the events they cause would not come.
        XFlush(display);
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // A signal ends the wait early; the next poll of events turns SDL's quit signals into events.
        if (ppoll(&connection, 1, &timeout, nullptr) <= 0) {
            return false;
        }
        pollEvents();
        return true;
    }
    if (m_noEventSource || !m_window) {
        nanosleep(&timeout, nullptr);
        return false;
    }
    // SDL's own wait: whole milliseconds, the last one slept rather than spent polling.
    const int wholeMs = static_cast<int>(seconds * 1000.0);
    SDL_Event ev;
    // One millisecond is held back: for 16.5 ms, wholeMs is 16 and SDL waits 15. The method then
    // returns false, the caller asks again with about 1.5 ms left, and nanosleep below covers that
    // exactly.
    if (wholeMs >= 2 && SDL_WaitEventTimeout(&ev, wholeMs - 1)) {
        handleEvent(ev);
        pollEvents();
        return true;
    }
    if (wholeMs < 2) {
        nanosleep(&timeout, nullptr);
    }
    return false;
}

void CCEGLView::handleEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_QUIT:
        // Only asks the director to end; the loop notices after this round of events.
        CCDirector::sharedDirector()->end();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(ev.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(ev.key);
        break;
    case SDL_TEXTINPUT:
        if (m_imeOpen) {
            CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(ev.text.text, -1); // never logged
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of finger input, marked SDL_TOUCH_MOUSEID. They are
        // skipped here and below, or one finger would produce two touches.
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
            m_mouseDown = true;
            // With the mouse captured, motion and the release are reported even outside the
            // window, so a drag that leaves it still gets its Ended.
            SDL_CaptureMouse(SDL_TRUE);
            dispatchTouch(kMouseTouchId, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y),
                          CCTouchDispatcher::Began);
        }
        break;
    case SDL_MOUSEMOTION:
        // Requires both a press seen by this view and the button still held, so hovering and drags
        // begun elsewhere send no touches.
        if (m_mouseDown && (ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID) {
            dispatchTouch(kMouseTouchId, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y),
                          CCTouchDispatcher::Moved);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && m_mouseDown && ev.button.which != SDL_TOUCH_MOUSEID) {
            m_mouseDown = false;
            SDL_CaptureMouse(SDL_FALSE);
            dispatchTouch(kMouseTouchId, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y),
                          CCTouchDispatcher::Ended);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const CCSize size = getSize();
        // Finger ids are mapped to slots 1..15 (slot 0 is the mouse).
        int slot = -1;
        // A slot counts as taken while its touch pointer is set. The finger id alone proves
        // nothing, since it stays behind after the touch has ended.
        for (int i = 1; i < 16; ++i) {
            if (m_touches[i] && m_fingerIds[i] == ev.tfinger.fingerId) {
                slot = i;
                break;
            }
        }
        // Only a press may claim a slot. Motion or release of a finger that never got one is
        // dropped below.
        if (slot < 0 && ev.type == SDL_FINGERDOWN) {
            for (int i = 1; i < 16; ++i) {
                if (!m_touches[i]) {
                    slot = i;
                    m_fingerIds[i] = ev.tfinger.fingerId;
                    break;
                }
            }
        }
        if (slot < 0) {
            break; // unknown finger or more than 15 at once
        }
        const int phase = ev.type == SDL_FINGERDOWN ? CCTouchDispatcher::Began
                          : ev.type == SDL_FINGERUP ? CCTouchDispatcher::Ended
                                                    : CCTouchDispatcher::Moved;
        // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide becomes
        // 400, the same units as the mouse.
        dispatchTouch(slot, ev.tfinger.x * size.width, ev.tfinger.y * size.height, phase);
        break;
    }
    default:
        break;
    }
}

// Sends one touch through its life: Began creates the object in its slot, Moved and Ended update
// the same object, and Ended or Cancelled frees the slot for reuse. Other phases without a Began
// are ignored. The set carries just this one touch per call and is emptied afterwards.
void CCEGLView::dispatchTouch(int id, float x, float y, int phase) {
    if (!m_touchSet || id < 0 || id >= 16) {
        return;
    }
    if (phase == CCTouchDispatcher::Began) {
        CC_SAFE_RELEASE_NULL(m_touches[id]);
        m_touches[id] = new CCTouch(id, x, y);
    } else if (!m_touches[id]) {
        return;
    } else {
        m_touches[id]->setTouchInfo(id, x, y);
    }
    CCTouch* touch = m_touches[id];
    // An extra reference keeps the touch alive during the dispatch, whose handlers may call
    // release and so empty the slots and the set. That is also why m_touchSet and the slot are
    // checked again afterwards.
    touch->retain();
    m_touchSet->addObject(touch);
    CCTouchDispatcher::sharedDispatcher()->dispatchTouches(m_touchSet,
                                                           static_cast<CCTouchDispatcher::TouchPhase>(phase));
    if (m_touchSet) {
        m_touchSet->removeAllObjects();
    }
    if (phase == CCTouchDispatcher::Ended || phase == CCTouchDispatcher::Cancelled) {
        // The slot's reference is given up only if the slot still holds this touch. If release ran
        // in between, it has already done so.
        if (m_touches[id] == touch) {
            m_touches[id] = nullptr;
            touch->release();
        }
    }
    touch->release();
}

void CCEGLView::handleWindowEvent(const SDL_WindowEvent& ev) {
    // Events of other SDL windows are ignored. With no window of our own there is nothing to
    // compare, and the event goes through.
    if (m_window && ev.windowID != SDL_GetWindowID(m_window)) {
        return;
    }
    switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE:
        CCDirector::sharedDirector()->end();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        ccMarkFrameDirty(); // the window system lost what the window showed
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        handleResize();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (CCApplication* app = CCApplication::instance()) {
            app->applicationDidEnterBackground();
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        ccMarkFrameDirty();
        // This can come without a preceding applicationDidEnterBackground, for example after
        // show() at launch or when the window is maximised, so the two calls are not strictly
        // paired. instance() is used because it may return null, while sharedApplication
        // dereferences its pointer.
        if (CCApplication* app = CCApplication::instance()) {
            app->applicationWillEnterForeground();
        }
        break;
    default:
        break;
    }
}

void CCEGLView::handleResize() {
    if (!m_window || !m_context) {
        return;
    }
    const CCSize size = getSize();
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    CCDirector* director = CCDirector::sharedDirector();
    // The projection must fit the new size before the scene is drawn. The listener's tick also
    // comes first, so what it changes appears in this same picture; its reshape call follows once
    // the picture is drawn.
    director->reshapeProjection(size);
    if (m_listener) {
        m_listener->eglViewFrameTick(kResizeTickSeconds);
    }
    director->drawSceneWithoutTick();
    if (m_listener) {
        m_listener->eglViewReshape(static_cast<int>(size.width), static_cast<int>(size.height));
    }
}

// Returns 0 for keys with no counterpart, which handleKey takes as a reason not to tell the
// listener. The ranges rely on both libraries numbering these keys in sequence: SDLK_c is 2 past
// SDLK_a and becomes Qt::Key_C.
int CCEGLView::qtKeyForSDLKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return Qt::Key_A + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return Qt::Key_0 + (key - SDLK_0);
    }
    // SDL places keypad 0 after keypad 9, not before 1, so it cannot join this range and has its
    // own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return Qt::Key_1 + (key - SDLK_KP_1);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return Qt::Key_F1 + (key - SDLK_F1);
    }
    switch (key) {
    case SDLK_KP_0:
        return Qt::Key_0;
    case SDLK_BACKSPACE:
        return Qt::Key_Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Qt::Key_Return;
    case SDLK_ESCAPE:
        return Qt::Key_Escape;
    case SDLK_SPACE:
        return Qt::Key_Space;
    case SDLK_LEFT:
        return Qt::Key_Left;
    case SDLK_UP:
        return Qt::Key_Up;
    case SDLK_RIGHT:
        return Qt::Key_Right;
    case SDLK_DOWN:
        return Qt::Key_Down;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Qt::Key_Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Qt::Key_Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return Qt::Key_Alt;
    case SDLK_LGUI:
    case SDLK_RGUI:
        return Qt::Key_Meta;
    case SDLK_TAB:
        return Qt::Key_Tab;
    case SDLK_DELETE:
        return Qt::Key_Delete;
    case SDLK_INSERT:
        return Qt::Key_Insert;
    case SDLK_HOME:
        return Qt::Key_Home;
    case SDLK_END:
        return Qt::Key_End;
    case SDLK_PAGEUP:
        return Qt::Key_PageUp;
    case SDLK_PAGEDOWN:
        return Qt::Key_PageDown;
    case SDLK_CAPSLOCK:
        return Qt::Key_CapsLock;
    case SDLK_PAUSE:
        return Qt::Key_Pause;
    case SDLK_PRINTSCREEN:
        return Qt::Key_Print;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return Qt::Key_Menu;
    case SDLK_AC_BACK:
        return Qt::Key_Back;
    case SDLK_KP_PLUS:
        return Qt::Key_Plus;
    case SDLK_KP_MINUS:
        return Qt::Key_Minus;
    case SDLK_KP_MULTIPLY:
        return Qt::Key_Asterisk;
    case SDLK_KP_DIVIDE:
        return Qt::Key_Slash;
    case SDLK_KP_PERIOD:
        return Qt::Key_Period;
    default:
        break;
    }
    // Remaining printable ASCII keys (punctuation) carry their character, which is also the Qt key.
    if (key > 0x20 && key < 0x7f) {
        return static_cast<int>(key);
    }
    return 0;
}

// Reports Shift, Control and the keypad flag only. Ctrl together with Alt is not reported as
// Control, because AltGr can arrive as that pair while a character is being typed.
int CCEGLView::qtModifiersFor(SDL_Keycode key, Uint16 sdlMods) {
    int mods = Qt::NoModifier;
    if (sdlMods & KMOD_SHIFT) {
        mods |= Qt::ShiftModifier;
    }
    if ((sdlMods & KMOD_CTRL) && !(sdlMods & KMOD_ALT)) {
        mods |= Qt::ControlModifier;
    }
    // The range runs from 1 through 9 to 0 in SDL's order, so it covers all ten digits; keypad
    // operators and Enter do not get the flag.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_0) {
        mods |= Qt::KeypadModifier;
    }
    return mods;
}

// Handles the keys that act on text without being text. Printable characters are left out because
// they come as SDL_TEXTINPUT; inserting them here as well would double them. Shift is passed with
// the movement keys so the receiver can extend a selection.
void CCEGLView::editKey(SDL_Keycode key, Uint16 sdlMods) {
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    const bool shift = (sdlMods & KMOD_SHIFT) != 0;
    switch (key) {
    case SDLK_BACKSPACE:
        ime->dispatchDeleteBackward();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        ime->dispatchInsertText("\n", 1);
        break;
    case SDLK_DELETE:
        ime->dispatchEditingKey(kCCIMEKeyDeleteForward, false);
        break;
    case SDLK_LEFT:
        ime->dispatchEditingKey(kCCIMEKeyLeft, shift);
        break;
    case SDLK_RIGHT:
        ime->dispatchEditingKey(kCCIMEKeyRight, shift);
        break;
    case SDLK_HOME:
        ime->dispatchEditingKey(kCCIMEKeyHome, shift);
        break;
    case SDLK_END:
        ime->dispatchEditingKey(kCCIMEKeyEnd, shift);
        break;
    case SDLK_a:
        if ((sdlMods & KMOD_CTRL) && !(sdlMods & KMOD_ALT)) {
            ime->dispatchEditingKey(kCCIMEKeySelectAll, false);
        }
        break;
    default:
        break;
    }
}

// One key press can reach several receivers in turn: the text editor, the accelerometer, the
// listener and, for Escape, the director. Back and menu keys are the exception and stop after the
// touch dispatcher.
void CCEGLView::handleKey(const SDL_KeyboardEvent& ev) {
    const SDL_Keycode key = ev.keysym.sym;
    const bool pressed = ev.type == SDL_KEYDOWN;
    // Keypad back / menu go to the keypad-enabled layer only.
    if (key == SDLK_AC_BACK || ev.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        if (pressed && !ev.repeat) {
            CCTouchDispatcher::sharedDispatcher()->dispatchKeyBack();
        }
        return;
    }
    if (key == SDLK_MENU || key == SDLK_APPLICATION) {
        if (pressed && !ev.repeat) {
            CCTouchDispatcher::sharedDispatcher()->dispatchKeyMenu();
        }
        return;
    }
    // Auto-repeat is let through here, so holding Backspace keeps deleting. An open keyboard does
    // not swallow the key: the steps below still run.
    if (pressed && m_imeOpen) {
        editKey(key, ev.keysym.mod);
    }
    if (!ev.repeat) {
        CCAccelerometer::sharedAccelerometer()->keypadKey(key, pressed); // the desktop's tilt
    }
    const int qtKey = qtKeyForSDLKey(key);
    if (m_listener && qtKey != 0) {
        const int mods = qtModifiersFor(key, ev.keysym.mod);
        const bool repeat = ev.repeat != 0;
        if (pressed) {
            m_listener->eglViewKeyPressed(qtKey, mods, repeat);
        } else {
            m_listener->eglViewKeyReleased(qtKey, mods, repeat);
        }
    }
    // Comes last so that the listener hears of Escape before the director is asked to end.
    if (pressed && key == SDLK_ESCAPE) {
        CCDirector::sharedDirector()->end(); // Escape quits in every build
    }
}

} // namespace cocos2d
