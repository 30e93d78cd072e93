#include "LumoApplication.h"

#include <QtGlobal>

// FeatherFall's entry point: the game is its QML documents; the engine does the rest.
int main(int argc, char* argv[]) {
    LumoApplication app(argc, argv);
    app.setMainQmlFileName(":/qml/FeatherFallMain.qml");
    app.setQmlRendererEnabled(false);
    Q_INIT_RESOURCE(lumo_qml);
    return app.startApplication();
}
