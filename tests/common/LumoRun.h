// End-to-end helpers: run the `lumo` launcher of this build and read what it drew.
// The including test defines LUMO_EXECUTABLE (the launcher's path, set by its CMakeLists.txt).
#pragma once

#include "TextFiles.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstddef>

struct LumoRun {
    // -2 when the launcher crashed, -1 when it was killed after the time limit, -3 when it did not start
    // because its input script could not be written
    int exitCode = -1;
    QString output; // standard output and error, merged
};

// Runs the launcher with the arguments and waits up to two minutes. With a home folder, the run gets
// a home of its own (so that its stored data starts empty and stays in the test); the extra
// environment is added last.
inline LumoRun runLumo(const QStringList& arguments, const QString& home = QString(),
                       const QProcessEnvironment& extraEnvironment = QProcessEnvironment()) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!home.isEmpty()) {
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    }
    env.insert(extraEnvironment);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(LUMO_EXECUTABLE), arguments);
    LumoRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        run.output = QStringLiteral("timed out");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// Writes an input script (the lines given to `--input`) as "script.input" in folder; returns its path,
// or an empty string when it could not be written.
inline QString writeInputScript(const QString& folder, const QString& script) {
    const QString path = folder + QStringLiteral("/script.input");
    return writeText(path, script + QLatin1Char('\n')) ? path : QString();
}

// Runs the launcher headless on the game document in the renderer for frames fixed steps of 1/60 s,
// with the input script (the lines given to `--input`) written to a folder of its own.
inline LumoRun runScripted(const QString& renderer, int frames, const QString& script,
                           const QString& document) {
    QTemporaryDir dir;
    const QString input = dir.isValid() ? writeInputScript(dir.path(), script) : QString();
    if (input.isEmpty())
        return {-3, QStringLiteral("the input script could not be written")};
    return runLumo({"run", "--headless", "--renderer", renderer, "--frames", QString::number(frames), "--dt",
                    "0.0166667", "--input", input, document});
}

// A row of a table of scripted runs: an input script and the game's log lines it gives.
struct ScriptCase {
    const char* name;
    const char* script;
    const char* log; // the lines after the game's prefix, joined by "|"
};

// Adds the columns renderer, script and log and one row "<renderer>, <name>" for each case in each
// renderer (qml, then cocos).
template <std::size_t N> inline void addScriptRows(const ScriptCase (&cases)[N]) {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("log");
    for (const char* renderer : {"qml", "cocos"}) {
        for (const ScriptCase& c : cases)
            QTest::addRow("%s, %s", renderer, c.name) << renderer << c.script << c.log;
    }
}

// The lines of a run's output that hold prefix (a game's own log lines, such as "INPUT "), each from
// after the prefix, trimmed.
inline QStringList linesAfter(const QString& output, const QString& prefix) {
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const int at = line.indexOf(prefix);
        if (at >= 0)
            lines << line.mid(at + prefix.size()).trimmed();
    }
    return lines;
}

// Whether the colours differ by at most tolerance (0-255) on each of red, green and blue.
inline bool coloursNear(QColor a, QColor b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Number of pixels in the rectangle whose colour is within tolerance (per channel, 0-255) of the
// given one; the part of the rectangle outside the image counts none.
inline int countPixelsNear(const QImage& image, const QRect& area, QColor colour, int tolerance) {
    int n = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            n += coloursNear(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    }
    return n;
}

// Number of pixels in the rectangle where the two images' colours are not within tolerance.
inline int countDifferingPixels(const QImage& a, const QImage& b, const QRect& area, int tolerance) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += coloursNear(a.pixelColor(x, y), b.pixelColor(x, y), tolerance) ? 0 : 1;
    }
    return n;
}
