// The kit's window: one SDL2 window with an OpenGL ES 1.1 context (24-bit depth, 8-bit stencil),
// made through GLX on an X11 display (a cheap present there, see CCGLXContext; the SDL hint
// LUMO_KIT_NO_GLX=1 turns it off) and through SDL's own OpenGL support elsewhere,
// sizes in points (= pixels). Translates SDL events: close/quit and Escape end the director, size
// changes reshape and redraw (then tell the listener), minimise/restore send the application to the
// background/foreground, keys go to the listener as Qt keys, the left mouse button becomes touch 0
// and SDL finger events real touches for the touch-enabled layer, text input goes to the IME handler.
#pragma once

#include "CCGeometry.h"

#include <SDL.h>

#include <string>

namespace cocos2d {

class CCEGLViewListener;
class CCGLXContext;
class CCSet;
class CCTouch;

class CCEGLView {
public:
    static CCEGLView& sharedOpenGLView();

    // Opens the (hidden) window and makes its context current; false plus one log line on failure.
    bool Create(const char* title, int width, int height);
    void release(); // destroys context and window; textures made before are then never deleted in GL
    bool isOpenGLReady() const { return m_context != nullptr || m_glx != nullptr; }
    // True when the context came from GLX rather than from SDL.
    bool usesGLX() const { return m_glx != nullptr; }
    // An entry point of the current context's GL (extensions included), null when unknown.
    static void* procAddress(const char* name);
    // Increases with every Create; objects holding GL names compare it to know their context still lives.
    unsigned contextGeneration() const { return m_generation; }

    void setListener(CCEGLViewListener* listener) { m_listener = listener; }
    CCEGLViewListener* getListener() const { return m_listener; }

    // Ignored while fullscreen; applied only when a flag differs from the stored one. SDL2 cannot
    // toggle the minimise and maximise boxes per window, so those two are stored only.
    void setWindowFlags(bool minimizeable, bool maximizeable, bool resizeable);
    bool isMinimizeable() const { return m_minimizeable; }
    bool isMaximizeable() const { return m_maximizeable; }
    bool isResizeable() const { return m_resizeable; }
    void setFullScreen(bool fullscreen); // leaving restores the saved window rectangle
    bool isFullScreen() const { return m_fullscreen; }
    void resize(int width, int height); // client size; nothing when already that size
    void centerWindow();                // on the usable display area; a result <= 0 snaps to its edge
    void show();
    CCSize getSize() const;      // client size in points
    CCSize getFrameSize() const; // drawable size in pixels
    void setScissorInPoints(float x, float y, float w, float h);
    // Presents the whole picture. A GLX window that can copy part of its back buffer copies it all
    // instead of swapping, so that the back buffer keeps the picture for the next frame.
    void swapBuffers();
    // True when the picture drawn stays in the buffer drawn into, so that a frame may redraw and
    // present only a region: a GLX window with GLX_MESA_copy_sub_buffer, or SDL's offscreen driver
    // (a single pbuffer). SDL's own windows may discard the back buffer in a swap: false.
    bool keepsPictureBetweenFrames() const { return m_keepsPicture; }
    // Presents count rectangles of 4 ints (x, y from the bottom-left, width, height; pixels): copied
    // from the back buffer on GLX, a swap elsewhere (which the offscreen driver's pbuffer ignores).
    void presentRegion(const int* rects, int count);
    unsigned swapCount() const { return m_swaps; } // pictures presented since the program started
    void setTitle(const char* title);
    SDL_Window* getSDLWindow() const { return m_window; }

    // Event handling (called by the application loop; public for tests and tools).
    void pollEvents(); // handles every pending event
    // Sleeps until an event arrives or the time (seconds) is up, then handles every pending event; true
    // when there were events. On X11 it waits on the display connection itself, to the nanosecond;
    // SDL's offscreen and dummy drivers have no event source outside the process, and it sleeps; other
    // drivers wait in SDL, whose timeout is in whole milliseconds (the rest is slept).
    bool waitForEvents(double seconds);
    void handleEvent(const SDL_Event& ev); // one event

    // Text input for the field attached to CCIMEDispatcher: while open, SDL's text (what the input
    // method committed) is inserted, Backspace deletes backward, Return and Enter insert "\n", and Delete,
    // Left, Right, Home, End (with Shift: selecting) and Ctrl+A edit. The keys also go to the listener.
    void setIMEKeyboardState(bool open); // starts / stops SDL text input (once the window exists)
    bool isIMEKeyboardOpen() const { return m_imeOpen; }

    // Translates an SDL key to a Qt::Key value (0 when the key has no Qt counterpart).
    static int qtKeyForSDLKey(SDL_Keycode key);
    // Qt::KeyboardModifiers for a key event: Shift, Control without Alt, Keypad for numeric-pad digits.
    static int qtModifiersFor(SDL_Keycode key, Uint16 sdlMods);

private:
    CCEGLView() = default;
    ~CCEGLView();
    void handleWindowEvent(const SDL_WindowEvent& ev);
    void handleKey(const SDL_KeyboardEvent& ev);
    void editKey(SDL_Keycode key, Uint16 sdlMods); // for the attached text field
    void handleResize();
    void dispatchTouch(int id, float x, float y, int phase);

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr; // SDL's context, or
    CCGLXContext* m_glx = nullptr;     // the GLX one (owned)
    CCEGLViewListener* m_listener = nullptr;
    unsigned m_generation = 0;
    unsigned m_swaps = 0;
    bool m_keepsPicture = false;
    void* m_x11Display = nullptr; // SDL's X11 connection (Display*), when the window is on one
    bool m_noEventSource = false; // the offscreen or dummy driver
    bool m_minimizeable = true, m_maximizeable = false, m_resizeable = false;
    bool m_fullscreen = false;
    int m_savedX = 0, m_savedY = 0, m_savedW = 0, m_savedH = 0;
    bool m_mouseDown = false;
    bool m_imeOpen = false;
    CCTouch* m_touches[16] = {};
    SDL_FingerID m_fingerIds[16] = {};
    CCSet* m_touchSet = nullptr;
};

} // namespace cocos2d
