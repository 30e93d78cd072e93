#pragma once

#include "WindowTouchInput.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class QQuickWindow;

// Timed input for scripted runs of the launcher (`lumo run --input FILE`).
//
// Format: one event per line, "#" starts a comment, blank lines are ignored:
//   FRAME key-down KEY        FRAME key-up KEY
//   FRAME mouse-down X Y      FRAME mouse-move X Y      FRAME mouse-up X Y      FRAME click X Y
//   FRAME touch-down ID X Y   FRAME touch-move ID X Y   FRAME touch-up ID X Y
//   FRAME key-repeat KEY      (an auto-repeated press, as a held key sends them)
//   FRAME accel X Y Z         (an accelerometer reading in g, each at most 1000 either way)
//   FRAME text TEXT           (text an input method commits: the rest of the line after one space, a
//                              "#" in it included, at most 1000 characters)
// FRAME is the index of the frame before which the event is delivered (0 is the first frame), at most
// 2147483647. X and Y are window pixels from the top-left corner, at most 1000000 either way; ID is a
// whole number from 0 to 2147483647. KEY is a key the game window has, by name in any letter case: a
// printable character ("A", "2", "."), F1 to F12, Backspace, Return, Escape, Space, Left, Up, Right,
// Down, Tab, Delete, Insert, Home, End, PageUp, PageDown, Shift, Ctrl, Alt, Meta, CapsLock, Pause,
// Print or Menu, optionally with modifiers: "Ctrl+2", "Shift+A". A click is a press at FRAME and a
// release at FRAME + 1. A line that breaks these rules is an error naming the line.
//
// With the cocos renderer the events enter the kit's window as native window-system events, so they
// take the same path as a player's input; with the QML renderer they are sent to the Qt Quick window
// (text as an input-method event to its focus item).
class InputScript {
public:
    struct Event {
        enum Kind {
            KeyDown,
            KeyUp,
            MouseDown,
            MouseMove,
            MouseUp,
            TouchDown,
            TouchMove,
            TouchUp,
            KeyRepeat,
            Accel,
            Text
        };
        unsigned frame = 0;
        Kind kind = KeyDown;
        QString key;       // key events: the name without modifiers
        QString text;      // text events
        int modifiers = 0; // Qt::KeyboardModifiers
        int touchId = 0;
        double x = 0;
        double y = 0;
        double z = 0; // accelerometer readings
    };

    // Reads the file; on a malformed line returns false with a message naming the line.
    bool load(const QString& fileName, QString* errorMessage);
    bool parse(const QString& text, QString* errorMessage);

    const QList<Event>& events() const { return m_events; }

    // True when some event is delivered before the given frame.
    bool hasEventsAt(unsigned frame) const;
    // Delivers the events of the given frame.
    void deliverToKitWindow(unsigned frame) const;
    // The events carry timestampMs, the run's clock in milliseconds (a Flickable measures a flick's
    // speed by the events' times).
    void deliverToQuickWindow(unsigned frame, QQuickWindow* window, quint64 timestampMs) const;

    // Qt key code of a key name (the one the game window reports for that key), 0 when unknown.
    static int qtKeyForName(const QString& name);

private:
    // The window system's key code for a key name; 0 (SDLK_UNKNOWN) when there is none.
    static int sdlKeyForName(const QString& name);
    static void pushText(const QString& text, unsigned windowId);

    QList<Event> m_events;
    mutable QList<WindowTouchInput::Point> m_touchesDown; // Qt Quick window: the points that are down
};
