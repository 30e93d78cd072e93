/*
 * Replays a script of input events, frame by frame, into either the SDL kit window or a Qt Quick
 * window. load reads a file and passes its text to parse, which checks every line and fills
 * m_events. The two deliver methods walk that whole list for the frame they are given, so a script
 * need not be sorted by frame, and events of one frame go out in list order. Key names are checked
 * in parsing by the same lookups that delivery uses. For the Quick window, m_touchesDown carries
 * the touch points that are down from one call to the next.
 */
#include "InputScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTouchEvent>
#include <algorithm>

#include <SDL.h>
#include <cmath>
#include <cocos2d.h>
#include <limits>

namespace {

constexpr unsigned kLastFrame = 2147483647u; // a click's release one frame later still fits
constexpr double kLargestCoordinate = 1e6;
constexpr int kLongestText = 1000;

// The last part is the key name and the parts before it must be modifiers, in any letter case:
// "ctrl+Shift+a" gives the name "a" with both flags set. Whether the key exists is not checked
// here. "ctrl+" is refused, as its name is empty.
bool splitKey(const QString& text, QString* name, int* modifiers) {
    const QStringList parts = text.split(QLatin1Char('+'));
    *modifiers = 0;
    for (int i = 0; i < parts.size() - 1; ++i) {
        const QString m = parts[i].toLower();
        if (m == QLatin1String("ctrl") || m == QLatin1String("control"))
            *modifiers |= Qt::ControlModifier;
        else if (m == QLatin1String("shift"))
            *modifiers |= Qt::ShiftModifier;
        else if (m == QLatin1String("alt"))
            *modifiers |= Qt::AltModifier;
        else
            return false;
    }
    *name = parts.last();
    return !name->isEmpty();
}

} // namespace

// The kit window's key for a key name, SDLK_UNKNOWN for a name it has no key for. Names follow the
// kit's window system (SDL): a single printable character ("A", "2", "."), "F1" to "F12", or one of
// the names below, in any letter case.
int InputScript::sdlKeyForName(const QString& name) {
    static const struct {
        const char* name;
        SDL_Keycode key;
    } named[] = {{"Backspace", SDLK_BACKSPACE},
                 {"Return", SDLK_RETURN},
                 {"Escape", SDLK_ESCAPE},
                 {"Space", SDLK_SPACE},
                 {"Left", SDLK_LEFT},
                 {"Up", SDLK_UP},
                 {"Right", SDLK_RIGHT},
                 {"Down", SDLK_DOWN},
                 {"Tab", SDLK_TAB},
                 {"Delete", SDLK_DELETE},
                 {"Insert", SDLK_INSERT},
                 {"Home", SDLK_HOME},
                 {"End", SDLK_END},
                 {"PageUp", SDLK_PAGEUP},
                 {"PageDown", SDLK_PAGEDOWN},
                 {"Shift", SDLK_LSHIFT},
                 {"Ctrl", SDLK_LCTRL},
                 {"Alt", SDLK_LALT},
                 {"Meta", SDLK_LGUI},
                 {"CapsLock", SDLK_CAPSLOCK},
                 {"Pause", SDLK_PAUSE},
                 {"Print", SDLK_PRINTSCREEN},
                 {"Menu", SDLK_MENU}};
    if (name.size() == 1) {
        // SDL numbers letter keys by their lower-case character, so "A" and "a" give the same key.
        // A blank lies outside the accepted range; its key goes by the name Space.
        const char16_t c = name.at(0).toLower().unicode();
        return c > 0x20 && c < 0x7f ? SDL_Keycode(c) : SDLK_UNKNOWN; // SDL's code of a printable key
    }
    for (const auto& entry : named) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.key;
    }
    // One-character names have returned above, so a plain "F" is the letter key and at least one
    // character follows the f here.
    if (name.size() <= 3 && name.at(0).toLower() == QLatin1Char('f')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        // SDL's codes for F1 to F12 are consecutive, so "F5" becomes SDLK_F1 + 4. "F13" and "F05"
        // fall through to SDLK_UNKNOWN.
        if (ok && n >= 1 && n <= 12 && !name.mid(1).startsWith(QLatin1Char('0')))
            return SDL_Keycode(SDLK_F1 + n - 1);
    }
    return SDLK_UNKNOWN;
}

int InputScript::qtKeyForName(const QString& name) {
    // The key the kit window reports for it, so that both renderers see the same key.
    const SDL_Keycode key = sdlKeyForName(name);
    // 0 stands for no key. parse refuses a name that gives 0, so the deliver methods look names up
    // without checking the result again.
    return key == SDLK_UNKNOWN ? 0 : cocos2d::CCEGLView::qtKeyForSDLKey(key);
}

bool InputScript::load(const QString& fileName, QString* errorMessage) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errorMessage =
            QStringLiteral("cannot read the input file \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), errorMessage);
}

// Replaces the earlier list with one event per line, or two for a click. Blank and comment lines
// are skipped but still counted, so the number in a message is the line's place in the text. On
// failure the list is left empty and *errorMessage is set; on success *errorMessage is not
// touched.
bool InputScript::parse(const QString& text, QString* errorMessage) {
    m_events.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        QString line = lines[lineIndex];
        // load opens its file in text mode, which already turns Windows line ends into plain ones;
        // text passed to parse directly may still have them.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A text line types everything after "text ", "#" included.
        static const QRegularExpression textLine(QStringLiteral("^\\s*(\\d+)\\s+text (.*)$"));
        // Matched before the comment is cut and blanks are collapsed, since both would change the
        // text to be typed. One blank after "text" is the separator and further ones are typed: "5
        // text  a" types a blank and an a.
        const QRegularExpressionMatch textMatch = textLine.match(line);
        if (textMatch.hasMatch()) {
            bool ok = false;
            Event e;
            e.kind = Event::Text;
            e.frame = textMatch.captured(1).toUInt(&ok);
            e.text = textMatch.captured(2);
            QString why;
            // The pattern lets only digits through, so ok is false here just when the number does
            // not fit 32 bits, and both cases share one message.
            if (!ok || e.frame > kLastFrame)
                why = QStringLiteral("the frame number is too large (at most 2147483647)");
            else if (e.text.isEmpty() || e.text.size() > kLongestText)
                why = QStringLiteral("expected a text of 1 to 1000 characters");
            if (!why.isEmpty()) {
                *errorMessage =
                    QStringLiteral("input line %1: %2: \"%3\"").arg(lineIndex + 1).arg(why, line.trimmed());
                m_events.clear();
                return false;
            }
            m_events.append(e);
            continue;
        }
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        // Tabs and runs of blanks count as one separator. f[0] is the frame, f[1] the event name,
        // and the arguments start at f[2].
        const QStringList f = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        auto fail = [&](const char* why) {
            *errorMessage = QStringLiteral("input line %1: %2: \"%3\"")
                                .arg(lineIndex + 1)
                                .arg(QLatin1String(why))
                                .arg(lines[lineIndex].trimmed());
            m_events.clear();
            return false;
        };
        bool ok = false;
        Event e;
        e.frame = f[0].toUInt(&ok);
        if (!ok || f.size() < 2)
            return fail("expected a frame number and an event");
        // Negative numbers and those past 32 bits have already failed in toUInt, so this catches
        // 2147483648 to 4294967295.
        if (e.frame > kLastFrame)
            return fail("the frame number is too large (at most 2147483647)");
        const QString kind = f[1];
        // Window pixels: finite and well inside what the window systems' integer positions hold.
        auto number = [&](int i, double* out) {
            bool good = false;
            *out = i < f.size() ? f[i].toDouble(&good) : 0;
            return good && std::isfinite(*out) && std::abs(*out) <= kLargestCoordinate;
        };
        if (kind == QLatin1String("key-down") || kind == QLatin1String("key-up") ||
            kind == QLatin1String("key-repeat")) {
            // The count is tested first, so that f[2] exists when splitKey reads it.
            if (f.size() != 3 || !splitKey(f[2], &e.key, &e.modifiers))
                return fail("expected a key name");
            if (!qtKeyForName(e.key))
                return fail("unknown key name (a printable character, F1 to F12, or a name such as Return, "
                            "Escape, Space, Left, PageUp or Delete)");
            e.kind = kind == QLatin1String("key-down") ? Event::KeyDown
                     : kind == QLatin1String("key-up") ? Event::KeyUp
                                                       : Event::KeyRepeat;
            m_events.append(e);
        } else if (kind == QLatin1String("accel")) {
            double* axes[3] = {&e.x, &e.y, &e.z};
            for (int i = 0; i < 3; ++i) {
                bool good = false;
                *axes[i] = i + 2 < f.size() ? f[i + 2].toDouble(&good) : 0;
                // A wrong number of fields is reported on the first pass; until then the read
                // above guards its own index.
                if (f.size() != 5 || !good || !std::isfinite(*axes[i]) || std::abs(*axes[i]) > 1000)
                    return fail("expected X, Y and Z (g, at most 1000 either way)");
            }
            e.kind = Event::Accel;
            m_events.append(e);
        } else if (kind.startsWith(QLatin1String("mouse-")) || kind == QLatin1String("click")) {
            if (f.size() != 4 || !number(2, &e.x) || !number(3, &e.y))
                return fail("expected X and Y (pixels, at most 1000000 from the corner)");
            // "5 click 10 20" becomes a press in frame 5 and a release in frame 6 at the same
            // point. append stores a copy, so e can be changed for the release, which the shared
            // append below adds. The frame is unsigned, so the step past kLastFrame does not
            // overflow.
            if (kind == QLatin1String("click")) {
                e.kind = Event::MouseDown;
                m_events.append(e);
                e.kind = Event::MouseUp;
                e.frame += 1;
            } else if (kind == QLatin1String("mouse-down")) {
                e.kind = Event::MouseDown;
            } else if (kind == QLatin1String("mouse-move")) {
                e.kind = Event::MouseMove;
            } else if (kind == QLatin1String("mouse-up")) {
                e.kind = Event::MouseUp;
            } else {
                return fail("unknown event");
            }
            m_events.append(e);
        } else if (kind.startsWith(QLatin1String("touch-"))) {
            // Read as unsigned so that a negative ID fails, then held to the range of int, because
            // touchId is stored as one.
            const uint id = f.size() == 5 ? f[2].toUInt(&ok) : 0;
            if (f.size() != 5 || !ok || id > uint(std::numeric_limits<int>::max()) || !number(3, &e.x) ||
                !number(4, &e.y))
                return fail("expected ID (a whole number from 0 to 2147483647), X and Y (pixels, at most "
                            "1000000 from the corner)");
            e.touchId = int(id);
            if (kind == QLatin1String("touch-down"))
                e.kind = Event::TouchDown;
            else if (kind == QLatin1String("touch-move"))
                e.kind = Event::TouchMove;
            else if (kind == QLatin1String("touch-up"))
                e.kind = Event::TouchUp;
            else
                return fail("unknown event");
            m_events.append(e);
        } else {
            return fail("unknown event");
        }
    }
    return true;
}

// SDL carries text in events of at most 31 bytes: cut on character boundaries.
void InputScript::pushText(const QString& text, unsigned windowId) {
    const QByteArray utf8 = text.toUtf8();
    SDL_Event event;
    int start = 0;
    while (start < utf8.size()) {
        // One byte of the buffer is kept free, and SDL_zero below leaves it as the terminating
        // zero.
        int end = std::min(int(utf8.size()), start + int(sizeof event.text.text) - 1);
        // A byte of the form 10xxxxxx continues a character, so the cut moves back to that
        // character's first byte. With 30 letters followed by a three-byte character, end goes
        // from 31 to 30 and the character opens the next event. A character has at most four
        // bytes, so each piece still holds something.
        while (end < utf8.size() && end > start && (uchar(utf8[end]) & 0xc0) == 0x80)
            --end; // not inside a character
        SDL_zero(event);
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId;
        std::copy(utf8.constData() + start, utf8.constData() + end, event.text.text);
        SDL_PushEvent(&event);
        start = end;
    }
}

bool InputScript::hasEventsAt(unsigned frame) const {
    // The list keeps the script's order, not frame order, so all of it may have to be searched.
    return std::any_of(m_events.begin(), m_events.end(),
                       [frame](const Event& e) { return e.frame == frame; });
}

// Puts the frame's events on SDL's queue, where they wait until the queue is next read.
// Acceleration does not pass through the queue; it is handed to the accelerometer directly.
void InputScript::deliverToKitWindow(unsigned frame) const {
    SDL_Window* window = cocos2d::CCEGLView::sharedOpenGLView().getSDLWindow();
    const Uint32 windowId = window ? SDL_GetWindowID(window) : 0;
    // Without a window the size stays 1 by 1, so the touch coordinates below are never divided by
    // zero.
    int width = 1, height = 1;
    if (window)
        SDL_GetWindowSize(window, &width, &height);
    for (const Event& e : m_events) {
        if (e.frame != frame)
            continue;
        SDL_Event event;
        SDL_zero(event);
        switch (e.kind) {
        case Event::Accel:
            cocos2d::CCAccelerometer::sharedAccelerometer()->deliver(e.x, e.y, e.z);
            // Goes on to the next script event instead of leaving the switch, because the code
            // after it would push the still empty SDL event.
            continue;
        case Event::Text:
            pushText(e.text, windowId);
            continue;
        case Event::KeyDown:
        case Event::KeyUp:
        case Event::KeyRepeat: {
            Uint16 mod = KMOD_NONE;
            if (e.modifiers & Qt::ControlModifier)
                mod |= KMOD_LCTRL;
            if (e.modifiers & Qt::ShiftModifier)
                mod |= KMOD_LSHIFT;
            if (e.modifiers & Qt::AltModifier)
                mod |= KMOD_LALT;
            const bool down = e.kind != Event::KeyUp;
            event.type = Uint32(down ? SDL_KEYDOWN : SDL_KEYUP);
            event.key.windowID = windowId;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            // A repeat is a key press with this flag set; SDL has no event type of its own for it.
            event.key.repeat = e.kind == Event::KeyRepeat ? 1 : 0;
            event.key.keysym.sym = sdlKeyForName(e.key);
            event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
            event.key.keysym.mod = mod;
            // Pushing an event does not change SDL's own modifier state, so it is set here for
            // code that asks SDL for it. The release of any scripted key sets it back to none.
            SDL_SetModState(SDL_Keymod(down ? mod : Uint16(KMOD_NONE)));
            break;
        }
        case Event::MouseDown:
        case Event::MouseUp:
            event.type = Uint32(e.kind == Event::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
            event.button.windowID = windowId;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = e.kind == Event::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            // The cast drops the fraction, so 10.7 becomes 10; the Quick window receives the full
            // value.
            event.button.x = int(e.x);
            event.button.y = int(e.y);
            break;
        case Event::MouseMove:
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = windowId;
            // Every scripted move reports the left button as held, so it acts as a drag. The Quick
            // window is told the same.
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = int(e.x);
            event.motion.y = int(e.y);
            break;
        case Event::TouchDown:
        case Event::TouchMove:
        case Event::TouchUp:
            event.type = e.kind == Event::TouchDown   ? SDL_FINGERDOWN
                         : e.kind == Event::TouchMove ? SDL_FINGERMOTION
                                                      : SDL_FINGERUP;
            event.tfinger.touchId = 1;
            event.tfinger.fingerId = e.touchId;
            // In a window 640 wide, x 320 becomes 0.5.
            event.tfinger.x = float(e.x / width); // normalised, as touch devices report them
            event.tfinger.y = float(e.y / height);
            event.tfinger.pressure = e.kind == Event::TouchUp ? 0.f : 1.f;
            event.tfinger.windowID = windowId;
            break;
        }
        SDL_PushEvent(&event);
    }
}

// Sends the frame's events straight to the window, so each is handled before the next is built.
// Key, mouse and touch events carry the caller's timestamp, so intervals measured between them
// follow the caller's clock. m_touchesDown changes even though the method is const.
void InputScript::deliverToQuickWindow(unsigned frame, QQuickWindow* window, quint64 timestampMs) const {
    if (!window)
        return;
    for (const Event& e : m_events) {
        if (e.frame != frame)
            continue;
        const QPointF pos(e.x, e.y);
        const QPointF global = pos + QPointF(window->position());
        switch (e.kind) {
        case Event::Accel:
            cocos2d::CCAccelerometer::sharedAccelerometer()->deliver(e.x, e.y, e.z);
            break;
        case Event::Text:
            // The text is committed as an input method would do it, without key events. It is
            // dropped when the window has no focus object.
            if (QObject* focus = window->focusObject()) {
                QInputMethodEvent commit;
                commit.setCommitString(e.text);
                QCoreApplication::sendEvent(focus, &commit);
            }
            break;
        case Event::KeyDown:
        case Event::KeyUp:
        case Event::KeyRepeat: {
            // The event's own text is left empty, so a scripted key press inserts no character;
            // text lines do that.
            QKeyEvent key(e.kind == Event::KeyUp ? QEvent::KeyRelease : QEvent::KeyPress, qtKeyForName(e.key),
                          Qt::KeyboardModifiers(e.modifiers), QString(), e.kind == Event::KeyRepeat);
            key.setTimestamp(timestampMs);
            QCoreApplication::sendEvent(window, &key);
            break;
        }
        case Event::MouseDown: {
            QMouseEvent m(QEvent::MouseButtonPress, pos, pos, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
            m.setTimestamp(timestampMs);
            QCoreApplication::sendEvent(window, &m);
            break;
        }
        case Event::MouseMove: {
            QMouseEvent m(QEvent::MouseMove, pos, pos, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            m.setTimestamp(timestampMs);
            QCoreApplication::sendEvent(window, &m);
            break;
        }
        case Event::MouseUp: {
            // Qt expects the buttons still held after the event, hence none here, while the press
            // above lists the left one.
            QMouseEvent m(QEvent::MouseButtonRelease, pos, pos, global, Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
            m.setTimestamp(timestampMs);
            QCoreApplication::sendEvent(window, &m);
            break;
        }
        case Event::TouchDown:
        case Event::TouchMove:
        case Event::TouchUp: {
            // Every point that is down goes with the event, as a touch screen reports them.
            bool known = false;
            // With points 1 and 2 down, a move of 2 marks 1 as stationary and 2 as updated, and
            // both are sent together.
            for (WindowTouchInput::Point& p : m_touchesDown) {
                if (p.id == e.touchId) {
                    known = true;
                    p.position = pos;
                    p.state = int(e.kind == Event::TouchUp     ? QEventPoint::State::Released
                                  : e.kind == Event::TouchMove ? QEventPoint::State::Updated
                                                               : QEventPoint::State::Pressed);
                } else {
                    p.state = int(QEventPoint::State::Stationary);
                }
            }
            // A move or release for an unknown ID sends nothing; only a touch-down may add a
            // point.
            if (!known && e.kind != Event::TouchDown)
                break; // a point that is not down
            if (!known)
                m_touchesDown.append({e.touchId, pos, int(QEventPoint::State::Pressed)});
            WindowTouchInput::send(window, m_touchesDown, (unsigned long)timestampMs);
            // A released point has to be part of the event that reports its release, so it is
            // removed only after sending. Left in the list, it would go out again with the next
            // touch event.
            m_touchesDown.erase(std::remove_if(m_touchesDown.begin(), m_touchesDown.end(),
                                               [](const WindowTouchInput::Point& p) {
                                                   return p.state == int(QEventPoint::State::Released);
                                               }),
                                m_touchesDown.end());
            break;
        }
        }
    }
}
