/*
 * Turns the launcher's arguments into a LumoCommandLine value and supplies the text for --help.
 * parse walks the arguments once from left to right, fills in the result as it goes and stops at
 * the first problem, leaving a message in error. The caller looks at action first: mainFile,
 * renderer and options form a complete request only when it is Run. Parsing only records choices;
 * main checks that the main file exists, sets the environment variables and starts the
 * application.
 */
#include "LumoCommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

// The raw string literal is printed exactly as laid out here, including line breaks and
// indentation, so the columns are aligned by hand. Nothing ties it to parse: a new option or a
// changed limit has to be edited in both places.
std::string LumoCommandLine::helpText() {
    return R"(Usage: lumo run [options] MAIN.qml
       lumo --help

Runs a game's main QML file with the Lumo engine.

Options:
  --renderer cocos|qml   Draw through the engine's own renderer (cocos, the default) or let
                         Qt Quick paint the item tree (qml).
  --headless             Draw offscreen and play audio to a dummy device: no display or sound
                         card is needed. Sets SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy
                         (unless it is set: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw records
                         the sound), QT_QPA_PLATFORM=offscreen.
  --frames N             End after N frames (exit code 0).
  --dt SECONDS           Advance every frame by exactly SECONDS (engine scheduler, physics, QML
                         animations and Timers, in both renderers) instead of following the wall
                         clock; frames then run back to back. Example: --dt 0.0166667.
  --screenshot FILE.png  Write the window's pixels to FILE.png after the last frame (needs
                         --frames with the cocos renderer; with the qml renderer a run without
                         --frames draws one frame).
  --size WxH             Resize the window to W x H pixels once the game is loaded, as a player
                         resizing the window would.
  --stats                With --frames: print one line about the frames after the first quarter:
                         wall and CPU milliseconds per frame, CPU share of one core, frames drawn,
                         draw calls per drawn frame, frames that redrew regions only (for
                         benchmarks).
  --input FILE           Deliver the timed input events of FILE. One event per line, '#' starts a
                         comment; FRAME is the index of the frame before which the event arrives:
                           FRAME key-down KEY        FRAME key-up KEY     (KEY: Escape, Left, A, 2,
                                                                            Ctrl+2, Shift+A ...)
                           FRAME mouse-down X Y      FRAME mouse-move X Y      FRAME mouse-up X Y
                           FRAME click X Y           (press at FRAME, release at FRAME + 1)
                           FRAME touch-down ID X Y   FRAME touch-move ID X Y   FRAME touch-up ID X Y
                           FRAME key-repeat KEY      (an auto-repeated press, as a held key sends)
                           FRAME accel X Y Z         (an accelerometer reading, in g)
                         X and Y are window pixels from the top-left corner. On the desktop the
                         numeric keypad tilts the accelerometer too: 4 and 6 along x, 8 and 2
                         along y.
  --help                 Show this text.

A config.json beside MAIN.qml is used as the game's configuration. A main file that does not exist
or has QML errors ends the run with the QML engine's messages and exit code 1.

Environment:
  LUMO_DIALOG_ANSWERS    Answers the game's message boxes and text input dialogs without a person, in
                         order, as a JSON array: '["ok", "ok=Hen", "cancel"]' ("ok=TEXT" enters TEXT).
                         Once answers are given, a dialog with none left is answered cancel.
)";
}

// Reports failure through the returned value, not by printing or exiting. With Invalid, options
// read before the bad argument remain in the result, so callers must not use them as a request.
LumoCommandLine LumoCommandLine::parse(int argc, char** argv) {
    LumoCommandLine result;
    QStringList args;
    // argv[0], the program name, is skipped, which puts the command word at args[0].
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Captures result by reference and returns a copy of it, so each error can be reported with a
    // single return statement.
    auto invalid = [&](const QString& why) {
        result.action = Invalid;
        result.error = why;
        return result;
    };
    if (args.isEmpty())
        return invalid(QStringLiteral("no command given"));
    // Tested before the command and the options, so a help request wins wherever it stands: "run
    // --frames 0 --help" shows the help instead of the --frames error.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        result.action = Help;
        return result;
    }
    if (args.first() != QLatin1String("run"))
        return invalid(QStringLiteral("unknown command \"%1\"").arg(args.first()));

    // Starts after the "run" command. Options and the main file may come in any order, and a
    // repeated valid option overwrites its earlier value.
    for (int i = 1; i < args.size(); ++i) {
        const QString arg = args[i];
        // Fetches the argument that follows an option. It advances the loop's own i, so the loop
        // does not read the value again as an option or main file. At the end of the list it
        // returns false and changes neither i nor out.
        auto value = [&](QString* out) {
            if (i + 1 >= args.size())
                return false;
            *out = args[++i];
            return true;
        };
        QString v;
        if (arg == QLatin1String("--headless")) {
            result.options.headless = true;
        } else if (arg == QLatin1String("--renderer")) {
            if (!value(&v) || (v != QLatin1String("cocos") && v != QLatin1String("qml")))
                return invalid(QStringLiteral("--renderer takes cocos or qml"));
            result.renderer = v;
        } else if (arg == QLatin1String("--frames")) {
            bool ok = false;
            // The comma expression stores the number first and then yields !ok, so ok is read only
            // after toUInt has set it. Text such as "abc" or "-5" fails the conversion; 0 converts
            // but is refused, because a frame count of 0 stands for "not given" in the --stats
            // check below.
            if (!value(&v) || (result.options.frames = v.toUInt(&ok), !ok) || result.options.frames == 0)
                return invalid(QStringLiteral("--frames takes a positive number"));
        } else if (arg == QLatin1String("--dt")) {
            bool ok = false;
            // Same store-then-test pattern as --frames. A step of exactly 1 is accepted, while 0
            // and 1.5 are refused.
            if (!value(&v) || (result.options.fixedDt = v.toDouble(&ok), !ok) ||
                result.options.fixedDt <= 0 || result.options.fixedDt > 1)
                return invalid(QStringLiteral("--dt takes a step in seconds, above 0 and at most 1"));
        } else if (arg == QLatin1String("--screenshot")) {
            if (!value(&v))
                return invalid(QStringLiteral("--screenshot takes a file name"));
            // Made absolute against the working directory at parse time, so a later change of
            // directory does not move the output file.
            result.options.screenshotFile = QFileInfo(v).absoluteFilePath();
        } else if (arg == QLatin1String("--size")) {
            // A missing value becomes an empty list, so the single check below covers every bad
            // form. "640x960" splits into two parts and gives 640 and 960; "640" has one part and
            // "640x960x2" three, which leaves okW and okH false.
            const QStringList wh = value(&v) ? v.split(QLatin1Char('x')) : QStringList();
            bool okW = false, okH = false;
            const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
            const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
            if (!okW || !okH || w <= 0 || h <= 0)
                return invalid(QStringLiteral("--size takes WxH, for example 640x960"));
            result.options.windowSize = QSize(w, h);
        } else if (arg == QLatin1String("--stats")) {
            result.options.stats = true;
        } else if (arg == QLatin1String("--input")) {
            if (!value(&v))
                return invalid(QStringLiteral("--input takes a file name"));
            result.options.inputFile = QFileInfo(v).absoluteFilePath();
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Has to follow the known options and precede the main file case; otherwise a mistyped
            // option would be taken as the QML file.
            return invalid(QStringLiteral("unknown option %1").arg(arg));
        } else if (result.mainFile.isEmpty()) {
            // An empty mainFile marks that none has been given yet, which is how a second one is
            // detected. main derives the game folder from this path.
            result.mainFile = QFileInfo(arg).absoluteFilePath();
        } else {
            return invalid(QStringLiteral("more than one main file given"));
        }
    }
    if (result.mainFile.isEmpty())
        return invalid(QStringLiteral("no main QML file given"));
    // Checked after the loop so that --stats may stand before --frames.
    if (result.options.stats && !result.options.frames)
        return invalid(QStringLiteral("--stats needs --frames"));
    // The only place that sets Run, reached once every check has passed.
    result.action = Run;
    return result;
}
