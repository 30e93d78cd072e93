#include "LumoApplication.h"
#include "LumoCommandLine.h"
#include "PathResolver.h"
#include "System.h"

#include <QFileInfo>
#include <cocos2d.h>
#include <cstdio>
#include <cstdlib>

// `lumo run [options] MAIN.qml`: runs a game's main QML file with the engine, the way game developers
// try their work, and scripted for tests and benchmarks. See `lumo --help`.
int main(int argc, char* argv[]) {
    const LumoCommandLine cmd = LumoCommandLine::parse(argc, argv);
    if (cmd.action == LumoCommandLine::Help) {
        std::fputs(LumoCommandLine::helpText().c_str(), stdout);
        return 0;
    }
    if (cmd.action == LumoCommandLine::Invalid) {
        std::fprintf(stderr, "lumo: %s\nTry 'lumo --help'.\n", cmd.error.toLocal8Bit().constData());
        return 2;
    }
    if (!QFileInfo(cmd.mainFile).isFile()) {
        std::fprintf(stderr, "lumo: the main QML file \"%s\" does not exist\n",
                     cmd.mainFile.toLocal8Bit().constData());
        return 1;
    }
    if (cmd.options.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0); // a driver chosen by the caller (e.g. "disk") is kept
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (cmd.renderer == QLatin1String("qml") && !qEnvironmentVariableIsSet("QT_QUICK_BACKEND") &&
        cmd.options.headless)
        setenv("QT_QUICK_BACKEND", "software", 1);

    // The game's folder is the one its main file lies in: configuration, fonts and assets are found
    // there.
    const QString gameFolder = QFileInfo(cmd.mainFile).absolutePath();
    PathResolver::setBaseDirectory(gameFolder);
    System::setConfigFile(gameFolder + QStringLiteral("/config.json"));
    cocos2d::CCFileUtils::setResourceRoot(gameFolder.toStdString());

    LumoApplication app(argc, argv);
    app.setMainQmlFileName(cmd.mainFile);
    if (cmd.renderer == QLatin1String("qml"))
        app.setCocosRendererEnabled(false);
    else
        app.setQmlRendererEnabled(false);
    app.setLogOutputEnabled(true); // a developer's tool: show the engine's log (never in publish builds)
    app.setRunOptions(cmd.options);
    Q_INIT_RESOURCE(lumo_qml);
    return app.startApplication();
}
