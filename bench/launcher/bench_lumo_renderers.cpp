// One scene of 1,000 Images and 1,000 Rectangles, every one moved each frame by a QML animation, run
// headless through `lumo run` with each renderer. A run's cost per frame is taken from two runs of
// different lengths (the difference removes start-up and shut-down), with a fixed step of 1/60 s.
//
// Usage: bench_lumo_renderers [items-per-kind]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QString sceneText(int count) {
    QString items;
    for (int i = 0; i < count; ++i) {
        const int x = (i * 37) % 600, y = (i * 53) % 900;
        items +=
            QStringLiteral("        Image { source: \"sprite.png\"; x: %1; y: %2\n"
                           "            NumberAnimation on x { from: %1; to: %3; duration: 2000; loops: "
                           "Animation.Infinite } }\n"
                           "        Rectangle { color: \"#%4\"; width: 12; height: 12; x: %2; y: %1\n"
                           "            NumberAnimation on y { from: %1; to: %3; duration: 1500; loops: "
                           "Animation.Infinite } }\n")
                .arg(x)
                .arg(y)
                .arg((x + 300) % 640)
                .arg(QString::number(0x204080 + i * 97 % 0xdfbf7f, 16).rightJustified(6, QLatin1Char('0')));
    }
    return QStringLiteral("import QtQuick 2.15\nimport Lumo 1.0\n\nGameWindow {\n    width: 640\n    height: "
                          "960\n    Scene {\n        width: 640\n        height: 960\n") +
           items + QStringLiteral("    }\n}\n");
}

// Seconds the whole run took, or a negative value when it failed.
double timeRun(const QString& main, const QString& renderer, int frames) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(LUMO_EXECUTABLE),
                  {QStringLiteral("run"), QStringLiteral("--headless"), QStringLiteral("--renderer"),
                   renderer, QStringLiteral("--frames"), QString::number(frames), QStringLiteral("--dt"),
                   QStringLiteral("0.0166667"), main});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir dir;
    QImage sprite(16, 16, QImage::Format_ARGB32);
    sprite.fill(QColor(255, 200, 0, 200));
    sprite.save(dir.filePath(QStringLiteral("sprite.png")));
    QFile file(dir.filePath(QStringLiteral("main.qml")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(sceneText(count).toUtf8());
    file.close();
    QFile config(dir.filePath(QStringLiteral("config.json")));
    if (config.open(QIODevice::WriteOnly))
        config.write(R"({ "title": "Renderer benchmark", "stage": "test" })");
    config.close();

    const int shortRun = 30, longRun = 330;
    double perFrame[2] = {0, 0};
    const char* renderers[2] = {"cocos", "qml"};
    for (int r = 0; r < 2; ++r) {
        const double a = timeRun(file.fileName(), QLatin1String(renderers[r]), shortRun);
        const double b = timeRun(file.fileName(), QLatin1String(renderers[r]), longRun);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "the %s run failed\n", renderers[r]);
            return 1;
        }
        perFrame[r] = (b - a) / (longRun - shortRun) * 1000.0;
        std::printf("%-5s renderer: %8.3f ms per frame (%d Images + %d Rectangles, all moving)\n",
                    renderers[r], perFrame[r], count, count);
    }
    std::printf("ratio cocos / qml: %.3f\n", perFrame[0] / perFrame[1]);
    return 0;
}
