// The cocos renderer against stock Qt Quick on the same QML document, in one run on the same cores.
//
// Run it in an X session on pinned cores (the windowed rows need a display; Xvfb is enough):
//   LP_NUM_THREADS=2 taskset -c 2,3 xvfb-run -a -s "-screen 0 1280x1024x24"
//       build/bin/bench_lumo_renderers [--sizes 1000,2000,5000] [--before OLD/bin/lumo]
//       [--lumo bin/lumo] [--harness bin/bench_qtquick_scene] [--bare-gl bin/bench_bare_gl]
//       [--sections moving,static,batching] (defaults: this build's, every section)
// (LP_NUM_THREADS is set to the number of allowed cores when it is not set.)
//
// The scene: a plain Qt Quick document of 640 x 960 with N items, half of them Images (one 16 x 16
// picture with alpha) and half Rectangles of different colours, every item moved by its own
// NumberAnimation. The static scene is the same document without animations.
//
// Rows (ms per frame = wall time per frame; cpu = CPU time of the whole process, all threads, per
// frame; draw calls = per drawn frame, as the kit counts them; drawn = drawn frames / frames):
//   Qt Quick window   bench_qtquick_scene: a plain QQuickView on Qt Quick's OpenGL backend, basic
//                     render loop, swap interval 0, animations stepped by 1/60 s per frame, frames
//                     counted with frameSwapped, the picture checked for painted content.
//   bare GL window    bench_bare_gl: the same quads (sizes, picture, colours, positions moving each
//                     frame) drawn by plain GLES 1.1 code with one texture, one vertex array and one
//                     draw call, presented through the kit's GLX context: the floor no renderer can
//                     beat on this machine (the run counts only when its read-back check passed).
//   animations only   bench_qtquick_scene --animations-only: the same document's NumberAnimations
//                     stepped by 1/60 s per frame with nothing drawn (a hidden view), checked to move
//                     the items. The floor both renderers share: no renderer's frame costs less.
//   cocos window      `lumo run --renderer cocos --frames N --dt 1/60` in an X window.
//   cocos window (SDL context)  the same with LUMO_KIT_NO_GLX=1: SDL's own (EGL) context, whose
//                     present sends each picture through the X connection, for comparison.
//   cocos headless    the same with --headless (offscreen drawing, no present to a window).
//   qml window        `lumo run --renderer qml --frames N --dt 1/60` in an X window: the engine's
//                     QML renderer (Qt Quick painting the tree inside the engine's own loop).
//   ... (before)      the same rows through the lumo given with --before, for comparisons.
// A lumo row's cost per frame is the difference of two runs of different lengths divided by the
// difference in frames, so that start-up and loading drop out; the draw calls and drawn frames come
// from `--stats` of the longer run (lumo builds without --stats show "-").
// Ratios are against the Qt Quick row of the same size.
//
// Batching rows (cocos window, --dt 1/60, with the same rows of --before): two documents where the
// kit's batching and region frames show. "RGB pictures": 200 moving items alternating a 30 x 16
// picture without alpha and a Rectangle (as the moving scene, with that picture). "score label": a
// Text whose number changes every frame (Score, then the frame's value of a NumberAnimation) over
// the still 640 x 960 scene of 2000 items. "partial" counts the drawn frames that redrew regions only.
//
// Static rows run at the engine's own 60 fps cadence (no --dt) and print the CPU share of one core:
// the CPU time of a 6 s run minus that of a 1 s run, over the difference in wall time. Qt Quick's
// static row is its CPU share over 5 s after the first frame (it draws nothing more when nothing
// changes).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* const kDt = "0.0166667";

QString sceneText(int count, bool moving, const char* picture = "sprite.png") {
    QString items;
    for (int i = 0; i < count / 2; ++i) {
        const int x = (i * 37) % 600, y = (i * 53) % 900;
        const QString color =
            QString::number(0x204080 + i * 97 % 0xdfbf7f, 16).rightJustified(6, QLatin1Char('0'));
        items += QStringLiteral("    Image { source: \"%1\"; x: %2; y: %3")
                     .arg(QLatin1String(picture))
                     .arg(x)
                     .arg(y);
        if (moving)
            items +=
                QStringLiteral("\n        NumberAnimation on x { from: %1; to: %2; duration: 2000; loops: "
                               "Animation.Infinite }")
                    .arg(x)
                    .arg((x + 300) % 640);
        items += QStringLiteral(" }\n    Rectangle { color: \"#%1\"; width: 12; height: 12; x: %2; y: %3")
                     .arg(color)
                     .arg(y % 640)
                     .arg(x);
        if (moving)
            items +=
                QStringLiteral("\n        NumberAnimation on y { from: %1; to: %2; duration: 1500; loops: "
                               "Animation.Infinite }")
                    .arg(x)
                    .arg((x + 300) % 960);
        items += QStringLiteral(" }\n");
    }
    return QStringLiteral("import QtQuick 2.15\n\nItem {\n    width: 640\n    height: 960\n") + items +
           QStringLiteral("}\n");
}

struct RunResult {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    QString output; // stdout
};

// Runs a program (stdout captured, stderr dropped) and measures its wall and CPU time.
// sdlContext: the kit's window takes SDL's own OpenGL context instead of a GLX one (LUMO_KIT_NO_GLX).
RunResult runProgram(const QString& program, const QStringList& args, bool headless,
                     bool sdlContext = false) {
    RunResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    std::vector<QByteArray> storage;
    storage.push_back(program.toLocal8Bit());
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        // A shell set up for the tests asks for offscreen drawing: the windowed rows must not.
        if (headless) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        } else {
            unsetenv("QT_QPA_PLATFORM");
            unsetenv("SDL_VIDEODRIVER");
        }
        if (sdlContext)
            setenv("LUMO_KIT_NO_GLX", "1", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    QByteArray out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, int(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.wallSeconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.output = QString::fromLocal8Bit(out);
    return result;
}

// The value after key in a "key value" line, or -1.
double field(const QString& line, const char* key) {
    const QRegularExpression re(QStringLiteral("\\b%1 ([-0-9.]+)").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = re.match(line);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

struct Row {
    QString name;
    double ms = -1, cpuMs = -1, drawCalls = -1, drawn = -1, frames = -1, partial = -1;
    double cpuShare = -1; // static rows
};

struct Lumo {
    QString executable;
    bool hasStats = false;
    QString label; // "" or " (before)"
};

Row lumoMoving(const Lumo& lumo, const QString& renderer, bool headless, const QString& scene, int shortRun,
               int longRun, bool sdlContext = false) {
    Row row;
    row.name = (renderer == QLatin1String("cocos") ? QStringLiteral("cocos ") : QStringLiteral("qml ")) +
               (headless ? QStringLiteral("headless") : QStringLiteral("window")) + lumo.label;
    auto args = [&](int frames, bool stats) {
        QStringList a = {QStringLiteral("run"),      QStringLiteral("--renderer"), renderer,
                         QStringLiteral("--frames"), QString::number(frames),      QStringLiteral("--dt"),
                         QLatin1String(kDt)};
        if (headless)
            a << QStringLiteral("--headless");
        if (stats)
            a << QStringLiteral("--stats");
        return a << scene;
    };
    if (sdlContext)
        row.name += QStringLiteral(" (SDL context)");
    const RunResult a = runProgram(lumo.executable, args(shortRun, false), headless, sdlContext);
    const RunResult b = runProgram(lumo.executable, args(longRun, lumo.hasStats), headless, sdlContext);
    if (!a.ok || !b.ok) {
        std::fprintf(stderr, "bench_lumo_renderers: the %s run failed\n", qPrintable(row.name));
        return row;
    }
    const double frames = longRun - shortRun;
    row.ms = (b.wallSeconds - a.wallSeconds) * 1000.0 / frames;
    row.cpuMs = (b.cpuSeconds - a.cpuSeconds) * 1000.0 / frames;
    if (lumo.hasStats) {
        row.drawCalls =
            renderer == QLatin1String("cocos") ? field(b.output, "draw_calls_per_drawn_frame") : -1;
        row.drawn = field(b.output, "drawn");
        row.partial = field(b.output, "partial");
        row.frames = field(b.output, "frames");
    }
    return row;
}

// A moving-scene row of the Qt Quick harness, run with options then the frame options; the run counts
// only when the harness says it did its work (proof: "painted 1" or "moved 1").
Row harnessMoving(const QString& harness, const QString& name, const QStringList& options,
                  const QStringList& frames, bool headless, const char* proof) {
    Row row;
    row.name = name;
    const RunResult run = runProgram(harness, options + frames, headless);
    if (run.ok && field(run.output, proof) == 1) {
        row.ms = field(run.output, "ms_per_frame");
        row.cpuMs = field(run.output, "cpu_ms_per_frame");
    } else {
        std::fprintf(stderr, "bench_lumo_renderers: the %s run failed or showed no \"%s 1\"\n",
                     qPrintable(name), proof);
    }
    return row;
}

Row lumoStatic(const Lumo& lumo, bool headless, const QString& scene) {
    Row row;
    row.name = QStringLiteral("cocos ") + (headless ? QStringLiteral("headless") : QStringLiteral("window")) +
               lumo.label;
    auto args = [&](int frames) {
        QStringList a = {QStringLiteral("run"), QStringLiteral("--renderer"), QStringLiteral("cocos"),
                         QStringLiteral("--frames"), QString::number(frames)};
        if (headless)
            a << QStringLiteral("--headless");
        return a << scene;
    };
    const RunResult a = runProgram(lumo.executable, args(60), headless);
    const RunResult b = runProgram(lumo.executable, args(360), headless);
    if (!a.ok || !b.ok || b.wallSeconds <= a.wallSeconds)
        return row;
    row.cpuShare = (b.cpuSeconds - a.cpuSeconds) / (b.wallSeconds - a.wallSeconds);
    return row;
}

QString cell(double v, int precision = 2) {
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', precision);
}

void printMovingRow(int items, const Row& row, double qtQuickMs) {
    const QString drawn = row.drawn < 0 ? QStringLiteral("-")
                                        : QStringLiteral("%1/%2").arg(int(row.drawn)).arg(int(row.frames));
    std::printf("%6d  %-24s %9s %9s %11s %9s %9s\n", items, qPrintable(row.name), qPrintable(cell(row.ms)),
                qPrintable(cell(row.cpuMs)), qPrintable(cell(row.drawCalls, 1)), qPrintable(drawn),
                qPrintable(row.ms < 0 || qtQuickMs <= 0 ? QStringLiteral("-") : cell(row.ms / qtQuickMs, 3)));
}

void printBatchingRow(const char* scene, const Row& row) {
    const QString drawn = row.drawn < 0 ? QStringLiteral("-")
                                        : QStringLiteral("%1/%2").arg(int(row.drawn)).arg(int(row.frames));
    std::printf("%-14s  %-24s %9s %9s %11s %9s %9s\n", scene, qPrintable(row.name), qPrintable(cell(row.ms)),
                qPrintable(cell(row.cpuMs)), qPrintable(cell(row.drawCalls, 1)), qPrintable(drawn),
                qPrintable(cell(row.partial, 0)));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList sizesText = {QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("5000")};
    QStringList sections = {QStringLiteral("moving"), QStringLiteral("static"), QStringLiteral("batching")};
    QString before, current = QStringLiteral(LUMO_EXECUTABLE), harness = QStringLiteral(QTQUICK_HARNESS),
                    bareGl = QStringLiteral(BARE_GL);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sizes") && i + 1 < args.size())
            sizesText = args[++i].split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--before") && i + 1 < args.size())
            before = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--lumo") && i + 1 < args.size())
            current = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--harness") && i + 1 < args.size())
            harness = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--bare-gl") && i + 1 < args.size())
            bareGl = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--sections") && i + 1 < args.size())
            sections = args[++i].split(QLatin1Char(','));
        else {
            std::fprintf(
                stderr, "usage: bench_lumo_renderers [--sizes 1000,2000,5000] [--before OLD/bin/lumo] "
                        "[--lumo bin/lumo] [--harness bin/bench_qtquick_scene] [--bare-gl bin/bench_bare_gl] "
                        "[--sections moving,static,batching]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_lumo_renderers: no DISPLAY: run it under xvfb-run (see the header)\n");
        return 2;
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof cpus, &cpus);
    const int cores = CPU_COUNT(&cpus);
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", QByteArray::number(cores));
    std::printf("cores allowed: %d, LP_NUM_THREADS=%s\n", cores, qgetenv("LP_NUM_THREADS").constData());

    std::vector<Lumo> lumos;
    auto addLumo = [&](const QString& exe, const char* label) {
        const RunResult help = runProgram(exe, {QStringLiteral("--help")}, true);
        if (!help.ok) {
            std::fprintf(stderr, "bench_lumo_renderers: %s does not run\n", qPrintable(exe));
            return false;
        }
        lumos.push_back({exe, help.output.contains(QLatin1String("--stats")), QLatin1String(label)});
        return true;
    };
    if (!before.isEmpty() && !addLumo(before, " (before)"))
        return 1;
    if (!addLumo(current, ""))
        return 1;

    QTemporaryDir dir;
    QImage sprite(16, 16, QImage::Format_ARGB32);
    sprite.fill(QColor(255, 200, 0, 200));
    sprite.save(dir.filePath(QStringLiteral("sprite.png")));
    QImage rgb(30, 16, QImage::Format_RGB32); // saved without alpha channel
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            rgb.setPixel(x, y, qRgb(8 * x, 15 * y, 90));
    rgb.save(dir.filePath(QStringLiteral("rgb.png")));
    QFile config(dir.filePath(QStringLiteral("config.json")));
    if (config.open(QIODevice::WriteOnly))
        config.write(R"({ "title": "Renderer benchmark", "stage": "test" })");
    config.close();
    auto writeText = [&](const QString& name, const QString& text) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        return file.fileName();
    };
    auto writeScene = [&](const QString& name, int count, bool moving) {
        return writeText(name, sceneText(count, moving));
    };

    const int shortRun = 60, longRun = 300;
    if (sections.contains(QLatin1String("batching"))) {
        std::printf("\nBatching and region frames, cocos window, %d - %d frames at dt 1/60 s\n", shortRun,
                    longRun);
        std::printf("%-14s  %-24s %9s %9s %11s %9s %9s\n", "scene", "row", "ms/frame", "cpu ms", "draw calls",
                    "drawn", "partial");
        const QString rgbScene =
            writeText(QStringLiteral("rgb-pictures.qml"), sceneText(200, true, "rgb.png"));
        QString still = sceneText(2000, false);
        still.insert(
            still.lastIndexOf(QLatin1Char('}')),
            QStringLiteral("    Text { x: 20; y: 20; color: \"white\"; font.pixelSize: 32\n"
                           "        property int score: 0\n"
                           "        NumberAnimation on score { from: 0; to: 1000000; duration: 1000000 }\n"
                           "        text: \"Score \" + score }\n"));
        const QString scoreScene = writeText(QStringLiteral("score-label.qml"), still);
        for (const Lumo& lumo : lumos)
            printBatchingRow("RGB pictures",
                             lumoMoving(lumo, QStringLiteral("cocos"), false, rgbScene, shortRun, longRun));
        for (const Lumo& lumo : lumos)
            printBatchingRow("score label",
                             lumoMoving(lumo, QStringLiteral("cocos"), false, scoreScene, shortRun, longRun));
        std::fflush(stdout);
    }
    if (!sections.contains(QLatin1String("moving")))
        sizesText.clear();
    if (!sizesText.isEmpty()) {
        std::printf("\nMoving scene (every item animated), %d - %d frames at dt 1/60 s\n", shortRun, longRun);
        std::printf("%6s  %-24s %9s %9s %11s %9s %9s\n", "items", "row", "ms/frame", "cpu ms", "draw calls",
                    "drawn", "/QtQuick");
    }
    for (const QString& sizeText : sizesText) {
        const int items = sizeText.toInt();
        const QString scene = writeScene(QStringLiteral("moving-%1.qml").arg(items), items, true);
        const QStringList frameOptions = {QStringLiteral("--frames"), QString::number(longRun - shortRun),
                                          scene};
        const Row qtRow =
            harnessMoving(harness, QStringLiteral("Qt Quick window"), {}, frameOptions, false, "painted");
        printMovingRow(items, qtRow, qtRow.ms);
        const Row bareRow = harnessMoving(
            bareGl, QStringLiteral("bare GL window"), {QStringLiteral("--items"), QString::number(items)},
            {QStringLiteral("--frames"), QString::number(longRun - shortRun)}, false, "painted");
        printMovingRow(items, bareRow, qtRow.ms);
        const Row floorRow =
            harnessMoving(harness, QStringLiteral("animations only"), {QStringLiteral("--animations-only")},
                          frameOptions, true, "moved");
        printMovingRow(items, floorRow, qtRow.ms);
        for (const Lumo& lumo : lumos) {
            printMovingRow(items, lumoMoving(lumo, QStringLiteral("cocos"), false, scene, shortRun, longRun),
                           qtRow.ms);
            printMovingRow(items,
                           lumoMoving(lumo, QStringLiteral("cocos"), false, scene, shortRun, longRun, true),
                           qtRow.ms);
            printMovingRow(items, lumoMoving(lumo, QStringLiteral("cocos"), true, scene, shortRun, longRun),
                           qtRow.ms);
        }
        for (const Lumo& lumo : lumos)
            printMovingRow(items, lumoMoving(lumo, QStringLiteral("qml"), false, scene, shortRun, longRun),
                           qtRow.ms);
        std::fflush(stdout);
    }

    if (!sections.contains(QLatin1String("static")))
        return 0;
    const int staticItems = 2000;
    const QString staticScene = writeScene(QStringLiteral("static.qml"), staticItems, false);
    std::printf("\nStatic scene (%d items, nothing moves), CPU share of one core at 60 fps\n", staticItems);
    const RunResult qtStatic =
        runProgram(harness, {QStringLiteral("--seconds"), QStringLiteral("5"), staticScene}, false);
    std::printf("  %-24s %8s\n", "Qt Quick window",
                qtStatic.ok ? qPrintable(QStringLiteral("%1 %").arg(field(qtStatic.output, "cpu_share") * 100,
                                                                    0, 'f', 2))
                            : "-");
    for (const Lumo& lumo : lumos) {
        for (bool headless : {false, true}) {
            const Row row = lumoStatic(lumo, headless, staticScene);
            std::printf("  %-24s %8s\n", qPrintable(row.name),
                        row.cpuShare < 0
                            ? "-"
                            : qPrintable(QStringLiteral("%1 %").arg(row.cpuShare * 100, 0, 'f', 2)));
        }
    }
    return 0;
}
