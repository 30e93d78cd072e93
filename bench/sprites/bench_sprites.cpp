// 1,000 animated sprites from one sheet over a two-layer parallax background, run headless through
// `lumo run` with each renderer, and the same scene written with Qt Quick's own AnimatedSprite and Image
// types run by stock Qt Quick on its OpenGL backend (this program with --stock, under xvfb-run). Every run
// is pinned to the same cores. The cost per frame of a lumo run is taken from two runs of different
// lengths (the difference removes start-up and shut-down); the stock run times its frames itself, after
// checking that it painted them and that its sprites advanced. The cocos renderer's GL draw calls per
// frame are counted by a preloaded library.
//
// Usage: bench_sprites [sprites] [cores, e.g. 2-3]      (needs xvfb-run for the stock run)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The sheet comes out 256 x 32 pixels (8 * 32 by 32). Both scene writers spell 640, 960, 32 and 8
// out inside their QML text, so a new value here has to be carried into those strings as well.
const int kWidth = 640, kHeight = 960, kFrames = 8, kFrameSize = 32;

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// The sheet (eight 32 x 32 frames in a row, each its own colour with a dark border) and two backgrounds.
void writeAssets(const QDir& dir) {
    QImage sheet(kFrames * kFrameSize, kFrameSize, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, so the fill has to come before any drawing.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (int i = 0; i < kFrames; ++i) {
        // Hue steps of 45 degrees run from 0 to 315, so no two of the eight frames share a colour.
        painter.setBrush(QColor::fromHsv(i * 45, 220, 255));
        painter.setPen(QColor(40, 40, 40));
        // The inset of 2 keeps neighbouring frames apart: frame 1 begins at x = 32 and its circle
        // spans 34 to 62.
        painter.drawEllipse(i * kFrameSize + 2, 2, kFrameSize - 4, kFrameSize - 4);
    }
    painter.end();
    sheet.save(dir.filePath(QStringLiteral("sheet.png")));
    for (int layer = 0; layer < 2; ++layer) {
        QImage background(kWidth, kHeight, QImage::Format_ARGB32);
        // Layer 0 is opaque and layer 1 starts transparent, so the lower layer shows through
        // between the bars of the upper one.
        background.fill(layer == 0 ? QColor(30, 40, 70) : Qt::transparent);
        QPainter p(&background);
        // Fixed multipliers scatter the bars the same way in every run: bar 5 lands at x = 655 %
        // 640 = 15 and y = 985 % 960 = 25.
        for (int i = 0; i < 40; ++i)
            p.fillRect((i * 131) % kWidth, (i * 197) % kHeight, 30 + layer * 20, 8,
                       layer == 0 ? QColor(60, 80, 120) : QColor(200, 200, 255, 120));
        p.end();
        // Both files hold the identical picture, while the scenes ask for layerN.png only.
        background.save(dir.filePath(QStringLiteral("layer%1-sd.png").arg(layer)));
        background.save(dir.filePath(QStringLiteral("layer%1.png").arg(layer)));
    }
}

// Builds the scene text with one item per sprite. Places and frame rates follow from the index, so
// equal counts give equal scenes: sprite 20 gets x = 740 % 608 + 16 = 148 and a rate of 8 + 20 % 8
// = 12. The added 16 is half a frame, which stockScene leaves out.
QByteArray lumoScene(int count) {
    QByteArray items;
    for (int i = 0; i < count; ++i)
        items += QStringLiteral("        SpriteSequence { x: %1; y: %2; spriteSheetSource: \"sheet.png\"\n"
                                "            Sprite { frameWidth: 32; frameHeight: 32; frameCount: 8; "
                                "frameRate: %3 } }\n")
                     .arg((i * 37) % (kWidth - 32) + 16)
                     .arg((i * 53) % (kHeight - 32) + 16)
                     .arg(8 + i % 8)
                     .toUtf8();
    return "import QtQuick 2.15\nimport Lumo 1.0\n\nGameWindow {\n    width: 640\n    height: 960\n"
           "    Scene {\n        width: 640\n        height: 960\n"
           "        ParallaxScrollingBackground { sourceImage: \"layer0.png\"; movementVelocity: Qt.point(0, "
           "-40) }\n"
           "        ParallaxScrollingBackground { sourceImage: \"layer1.png\"; movementVelocity: Qt.point(0, "
           "-90) }\n" +
           items + "    }\n}\n";
}

// The same scene with Qt Quick's own types: each layer two Images moved by an animation, wrapping.
QByteArray stockScene(int count) {
    QByteArray items;
    for (int i = 0; i < count; ++i)
        items += QStringLiteral("    AnimatedSprite { x: %1; y: %2; source: \"sheet.png\"; frameWidth: 32; "
                                "frameHeight: 32; frameCount: 8; frameRate: %3 }\n")
                     .arg((i * 37) % (kWidth - 32))
                     .arg((i * 53) % (kHeight - 32))
                     .arg(8 + i % 8)
                     .toUtf8();
    // The durations match the speeds in lumoScene: 960 pixels at 40 per second take 24000 ms, at
    // 90 per second 10667 ms. When y jumps from -960 back to 0, the second Image stands exactly
    // where the first one begins, so the wrap does not show.
    QByteArray layers;
    for (int layer = 0; layer < 2; ++layer)
        layers += QStringLiteral("    Item { width: 640; height: 1920\n"
                                 "        NumberAnimation on y { from: 0; to: -960; duration: %1; loops: "
                                 "Animation.Infinite }\n"
                                 "        Image { source: \"layer%2.png\" }\n"
                                 "        Image { y: 960; source: \"layer%2.png\" } }\n")
                      .arg(layer == 0 ? 24000 : 10667)
                      .arg(layer)
                      .toUtf8();
    // The layers go in front of the sprites in the text because Qt Quick paints siblings in the
    // order they are declared.
    return "import QtQuick 2.15\n\nItem {\n    width: 640\n    height: 960\n" + layers + items + "}\n";
}

// A negative time marks a run that failed; main tests for it before it computes with the result.
struct Run {
    double seconds = -1;
    QByteArray output;
};

// Runs a program to its end and times it from the outside, so start-up and shut-down are part of
// the seconds. Entries of environment are NAME=VALUE and are added to the inherited variables.
Run runProcess(const QString& program, const QStringList& arguments, const QStringList& environment = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the first equals sign splits an entry, so "A=b=c" sets A to "b=c".
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    // The draw call count arrives on standard error, so both channels are merged for drawCalls to
    // find it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    Run run;
    // The limit is 15 minutes. A program that could not be started, ran too long or returned a
    // non-zero code leaves seconds at -1.
    if (!process.waitForFinished(900000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), process.readAll().constData());
        return run;
    }
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.output = process.readAll();
    return run;
}

// The environment goes to taskset, which passes it on to the program it starts; that is how the
// preloaded counter reaches the renderer. GL_DRAW_COUNTER and LUMO_EXECUTABLE must be string
// literals supplied by the build, since the first is joined to its neighbour by the compiler.
Run lumoRun(const QString& cores, const QString& main, const QString& renderer, int frames, bool count) {
    QStringList env;
    if (count)
        env << QStringLiteral("LD_PRELOAD=" GL_DRAW_COUNTER);
    return runProcess(QStringLiteral("taskset"),
                      {QStringLiteral("-c"), cores, QStringLiteral(LUMO_EXECUTABLE), QStringLiteral("run"),
                       QStringLiteral("--headless"), QStringLiteral("--renderer"), renderer,
                       QStringLiteral("--frames"), QString::number(frames), QStringLiteral("--dt"),
                       QStringLiteral("0.0166667"), main},
                      env);
}

// Output without the counter's line gives 0, as in the runs that do not preload it.
unsigned long long drawCalls(const QByteArray& output) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("gl draw calls: (\\d+)")).match(output);
    return m.hasMatch() ? m.captured(1).toULongLong() : 0;
}

// --stock FILE FRAMES: shows FILE with stock Qt Quick (OpenGL, no vsync) and paints FRAMES frames as fast
// as it can; prints the milliseconds per frame of the timed frames after a warm-up.
int stock(int argc, char* argv[]) {
    // The format and the graphics API are settled before the view exists, because a window takes
    // both over when it is created.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // main has already checked that argv[2] and argv[3] exist. Fewer than 10 frames, or text that
    // is no number, becomes 10.
    const int frames = std::max(10, atoi(argv[3]));
    QQuickView view;
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
    if (view.status() != QQuickView::Ready)
        return 2;
    const int warmUp = 30;
    int painted = 0;
    QElapsedTimer clock;
    // Each swapped frame asks for the next, which keeps the loop going until the last one returns
    // without an update. With 300 frames the clock starts at swap 30 and is read at swap 330, so
    // exactly 300 frame intervals are divided by 300.
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        ++painted;
        if (painted == warmUp)
            clock.start();
        if (painted == warmUp + frames) {
            const double ms = double(clock.nsecsElapsed()) / 1e6 / frames;
            // The sprites must really have advanced.
            QQuickItem* sprite = nullptr;
            // Leaves the last matching child in sprite, or null when there is none, which prints
            // as frame -1. The class is matched by name because its header is not public.
            for (QQuickItem* child : view.rootObject()->childItems())
                sprite = child->inherits("QQuickAnimatedSprite") ? child : sprite;
            std::printf(
                "stock %.4f ms per frame, %d frames painted, backend %s, last sprite frame %d\n", ms, painted,
                view.rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL ? "OpenGL" : "other",
                sprite ? sprite->property("currentFrame").toInt() : -1);
            app.quit();
            return;
        }
        view.update();
    });
    view.show();
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    // This comes before the QCoreApplication below because stock() creates its own QGuiApplication
    // and a process may hold only one application object.
    if (argc > 3 && QByteArray(argv[1]) == "--stock")
        return stock(argc, argv);
    QCoreApplication app(argc, argv);
    // Text that is no number reads as 0 and is raised to 1 sprite.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const QString cores = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("2-3");
    QTemporaryDir dir;
    writeAssets(QDir(dir.path()));
    const QString main = dir.filePath(QStringLiteral("main.qml"));
    const QString stockFile = dir.filePath(QStringLiteral("stock.qml"));
    writeFile(main, lumoScene(count));
    writeFile(stockFile, stockScene(count));
    writeFile(dir.filePath(QStringLiteral("config.json")),
              R"({ "title": "Sprite benchmark", "stage": "test" })");

    // The difference of 300 frames is what each figure is divided by, and also the number of
    // frames the stock run times.
    const int shortRun = 30, longRun = 330;
    double perFrame[3] = {0, 0, 0};
    unsigned long long calls[2] = {0, 0};
    const char* renderers[2] = {"cocos", "qml"};
    for (int r = 0; r < 2; ++r) {
        const Run a = lumoRun(cores, main, QLatin1String(renderers[r]), shortRun, r == 0);
        const Run b = lumoRun(cores, main, QLatin1String(renderers[r]), longRun, r == 0);
        if (a.seconds < 0 || b.seconds < 0)
            return 1;
        // For example, 2.0 s for 30 frames and 3.5 s for 330 leave 1.5 s for 300 frames, or 5 ms
        // each.
        perFrame[r] = (b.seconds - a.seconds) / (longRun - shortRun) * 1000.0;
        calls[r] = drawCalls(b.output) - drawCalls(a.output);
    }
    // This program starts itself again in stock mode; the pinning set by taskset is inherited by
    // xvfb-run and everything below it.
    const Run s = runProcess(QStringLiteral("taskset"),
                             {QStringLiteral("-c"), cores, QStringLiteral("xvfb-run"), QStringLiteral("-a"),
                              QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                              QCoreApplication::applicationFilePath(), QStringLiteral("--stock"), stockFile,
                              QString::number(longRun - shortRun)},
                             {QStringLiteral("QT_QPA_PLATFORM=xcb")});
    // The dot does not match a line break, so the whole match is just the result line, printed
    // unchanged further down. A failed run has empty output and ends in the branch below.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("stock ([0-9.]+) ms per frame.*"))
                                          .match(QString::fromUtf8(s.output));
    if (!m.hasMatch()) {
        std::fprintf(stderr, "the stock Qt Quick run failed:\n%s\n", s.output.constData());
        return 1;
    }
    perFrame[2] = m.captured(1).toDouble();
    std::printf("%d animated sprites from one sheet + two parallax layers, cores %s\n", count,
                qPrintable(cores));
    std::printf("lumo, cocos renderer: %8.3f ms per frame, %.1f GL draw calls per frame\n", perFrame[0],
                double(calls[0]) / (longRun - shortRun));
    std::printf("lumo, qml renderer:   %8.3f ms per frame (Qt Quick software backend, headless)\n",
                perFrame[1]);
    std::printf("%s\n", qPrintable(m.captured(0)));
    // Below 1 means that lumo needs less time per frame than stock Qt Quick.
    std::printf("ratio cocos / stock Qt Quick: %.3f\n", perFrame[0] / perFrame[2]);
    std::printf("ratio qml renderer / stock Qt Quick: %.3f\n", perFrame[1] / perFrame[2]);
    return 0;
}
