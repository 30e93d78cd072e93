#pragma once

#include "LumoRunOptions.h"

#include <QString>
#include <string>

// The launcher's command line: `lumo run [options] MAIN.qml` and `lumo --help`.
struct LumoCommandLine {
    enum Action { Run, Help, Invalid };
    Action action = Invalid;
    QString renderer = QStringLiteral("cocos"); // "cocos" or "qml"
    QString mainFile;                           // absolute path
    LumoRunOptions options;
    QString error; // for Invalid

    static LumoCommandLine parse(int argc, char** argv);
    static std::string helpText();
};
