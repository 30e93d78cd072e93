// End-to-end helpers: run the `lumo` launcher of this build and read what it drew.
// The including test defines LUMO_EXECUTABLE (the launcher's path, set by its CMakeLists.txt).
#pragma once

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

struct LumoRun {
    int exitCode = -1; // -2 when the launcher crashed, -1 when it was killed after the time limit
    QString output;    // standard output and error, merged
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

// Number of pixels in the rectangle whose colour is within tolerance (per channel, 0-255) of the
// given one.
inline int countPixelsNear(const QImage& image, const QRect& area, QColor colour, int tolerance) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance &&
                qAbs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    }
    return n;
}
