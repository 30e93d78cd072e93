// FeatherFall played for a minute in a window at the wall clock, as a player runs it: the game's own
// documents and configuration (with a fixed seed and a game-network address on this machine), the
// cocos renderer, frames paced at 60 per second. A scripted player starts a game from the menu, steers
// a little, and after each lost game goes back to the menu and starts the next one.
//
// Prints the time between frame starts (what the player sees: median, 99th percentile, worst, frames
// later than one 60 Hz interval), the work of each frame (from its start to the end of its drawing),
// the process's CPU time as a share of one core (all threads, the software GL rasteriser's included,
// and that rasteriser's share on its own), the five longest frames with the screen they ended on, and
// the main thread's CPU time in the frame each screen is first entered in, and the time from the
// start of the process to the end of the first drawn frame.
//
// Usage: xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_featherfall [seconds] [--cold]
//        With a display (DISPLAY set) it always draws in a window on it: an SDL_VIDEODRIVER or
//        QT_QPA_PLATFORM of "offscreen" or "dummy" in the environment (a test shell's default) is
//        cleared for this run, so that the figures are the window's. Without a display it draws
//        offscreen and says so. The first line names the video driver and Qt platform that ran.
//
// After the game it prints the CPU floor of this machine's GL: what the cheapest drawing of the game's
// window costs, run as a child of this benchmark on the same cores (bench_featherfall --floor SECONDS
// LAYERS BLEND): the kit's own window (640 x 960, the kit's context and present), at 60 frames per
// second, each frame one full-screen textured quad per layer and nothing else: one opaque layer (the
// play screen, whose background is one full-screen picture under small sprites), and two blended
// layers (two screens cross-fading). It prints the share of one core of all threads and of the
// software rasteriser's, and fails unless the last frame, read back, shows the picture. When the
// floor alone is above 25 % of one core, no game drawn by this GL here can stay under that.
//
// Soak: bench_featherfall --soak FRAMES [--dt SECONDS] plays FRAMES frames at the wall clock (or, with
// --dt, back to back with a fixed step, as scripted runs do), by a bot that steers the chicken towards
// the nearest roost below it and starts the next game after each loss, and prints the resident memory
// every 1,000 frames (build with -DLUMO_SANITIZE=ON to run it under AddressSanitizer).

#include "InputScript.h"
#include "LumoApplication.h"
#include "LumoRunOptions.h"
#include "ProcessMemory.h"
#include "System.h"

#include <GLES/gl.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <cocos2d.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU time in seconds of this process's threads whose name starts with prefix (Mesa's software
// rasteriser names its threads "llvmpipe-N"), from /proc/self/task/*/stat.
double threadCpuSeconds(const char* prefix) {
    double ticks = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open || !line.mid(open + 1, close - open - 1).startsWith(prefix))
            continue;
        // After the name: state (field 3), ..., utime (14) and stime (15).
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 12)
            ticks += fields[11].toDouble() + fields[12].toDouble();
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// CPU time of the calling thread, in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Every 40 frames Return (the menu starts a game, the game-over screen goes back to the menu); in
// between a short step to the left or the right.
QString playerScript(unsigned frames) {
    QString text;
    for (unsigned f = 30; f + 2 < frames; f += 40) {
        text += QStringLiteral("%1 key-down Return\n%2 key-up Return\n").arg(f).arg(f + 1);
        const char* key = (f / 40) % 2 ? "Left" : "Right";
        text +=
            QStringLiteral("%1 key-down %3\n%2 key-up %3\n").arg(f + 10).arg(f + 16).arg(QLatin1String(key));
    }
    return text;
}

// Plays by the game's own objects: steers towards the nearest roost below the chicken, and after a
// lost game goes back to the menu and starts the next one.
class Bot {
public:
    explicit Bot(QObject* window) : m_window(window) {}

    void step() {
        const QString state = m_window->property("state").toString();
        if (state != QLatin1String("game")) {
            if (++m_idleFrames > 45) {
                m_idleFrames = 0;
                m_window->setProperty("state", state == QLatin1String("gameOver") ? "main" : "game");
                ++m_games;
            }
            return;
        }
        m_idleFrames = 0;
        auto* player = qobject_cast<QQuickItem*>(m_window->property("player").value<QObject*>());
        auto* level = qobject_cast<QQuickItem*>(m_window->property("level").value<QObject*>());
        QObject* controller = player ? player->property("controller").value<QObject*>() : nullptr;
        if (!level || !controller)
            return;
        const QQuickItem* nearest = nullptr;
        double best = 1e9;
        for (const QQuickItem* item : level->childItems()) {
            if (!item->isVisible() || item->property("entityType").toString() != QLatin1String("roost"))
                continue;
            const double dy = item->y() - player->y();
            const double cost = dy + std::abs(item->x() - player->x());
            if (dy > 12 && cost < best) {
                best = cost;
                nearest = item;
            }
        }
        const double dx = nearest ? nearest->x() - player->x() : 0;
        controller->setProperty("xAxis", std::abs(dx) > 6 ? (dx > 0 ? 1 : -1) : 0);
    }
    int games() const { return m_games / 2; }

private:
    QObject* m_window;
    int m_idleFrames = 0;
    int m_games = 0;
};

// The floor child (see the header): seconds of frames at 60 Hz, layers full-screen quads each, blended
// or opaque. Returns the exit code.
int runFloor(int seconds, int layers, bool blend) {
    const int width = 640, height = 960;
    cocos2d::CCEGLView& view = cocos2d::CCEGLView::sharedOpenGLView();
    if (!view.Create("FeatherFall floor", width, height)) {
        std::fprintf(stderr, "bench_featherfall: the floor's window could not be opened\n");
        return 1;
    }
    view.show();
    // A picture with no flat areas, opaque: a software rasteriser samples every texel it shows.
    std::vector<GLubyte> texels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            GLubyte* p = &texels[(size_t(y) * width + x) * 4];
            p[0] = GLubyte(x * 255 / width), p[1] = GLubyte(y * 255 / height), p[2] = GLubyte((x ^ y) & 255);
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    const GLfloat corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, corners);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    const unsigned frames = unsigned(seconds) * 60;
    const auto interval = std::chrono::nanoseconds(16666667);
    auto draw = [&] {
        // Blended layers need a known ground (black); the opaque one covers everything anyway.
        if (blend)
            glClear(GL_COLOR_BUFFER_BIT);
        for (int layer = 0; layer < layers; ++layer) {
            // Half-transparent layers while blending, as two screens in the middle of a cross-fade.
            const GLfloat alpha = blend ? 0.5f : 1.0f;
            glColor4f(alpha, alpha, alpha, alpha);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    };
    // A second of frames first: the driver compiles its shaders and the X server maps the window.
    Clock::time_point next = Clock::now();
    for (unsigned frame = 0; frame < 60; ++frame) {
        draw();
        view.swapBuffers();
        view.pollEvents();
        next += interval;
        std::this_thread::sleep_until(next);
    }
    const double cpuStart = cpuSeconds(), rasteriserStart = threadCpuSeconds("llvmpipe");
    const Clock::time_point start = Clock::now();
    bool painted = false;
    for (unsigned frame = 0; frame < frames; ++frame) {
        draw();
        if (frame + 1 == frames) {
            // The picture's texel at (100, 200) is (39, 53, 172): the last frame must show it.
            GLubyte p[4] = {};
            glReadPixels(100, 200, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
            const double expect = blend ? 1.0 - std::pow(0.5, layers) : 1.0;
            painted = std::abs(p[0] - 39 * expect) <= 3 && std::abs(p[1] - 53 * expect) <= 3 &&
                      std::abs(p[2] - ((100 ^ 200) & 255) * expect) <= 3;
            if (!painted)
                std::fprintf(stderr, "bench_featherfall: the floor's last frame shows %d %d %d\n", p[0], p[1],
                             p[2]);
        }
        view.swapBuffers();
        view.pollEvents();
        next += interval;
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart, rasteriser = threadCpuSeconds("llvmpipe") - rasteriserStart;
    std::printf(
        "  CPU floor, %d %s full-screen layer%s of 640 x 960 at 60 Hz in the kit's window: %.1f %% of one "
        "core (rasteriser %.1f %%, the rest %.1f %%) in %.1f s%s\n",
        layers, blend ? "blended" : "opaque", layers == 1 ? "" : "s", 100.0 * cpu / wall,
        100.0 * rasteriser / wall, 100.0 * (cpu - rasteriser) / wall, wall,
        100.0 * cpu / wall > 25.0 ? "; above 25 %: that goal cannot be met on this GL" : "");
    glDeleteTextures(1, &texture);
    view.release();
    return painted ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 5 && QByteArray(argv[1]) == "--floor") {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("SDL_VIDEODRIVER", "offscreen");
        return runFloor(std::max(1, std::atoi(argv[2])), std::max(1, std::atoi(argv[3])),
                        QByteArray(argv[4]) == "blend");
    }
    const Clock::time_point processStart = Clock::now();
    const bool soak = argc > 2 && QByteArray(argv[1]) == "--soak";
    const bool cold = argc > 1 && QByteArray(argv[argc - 1]) == "--cold";
    const int seconds = soak ? 0 : argc > 1 && !(cold && argc == 2) ? std::max(1, std::atoi(argv[1])) : 60;
    const unsigned frames = soak ? unsigned(std::max(1000, std::atoi(argv[2]))) : unsigned(seconds) * 60;
    const QString gameFolder = QStringLiteral(LUMO_SOURCE_DIR "/game/qml");

    // The game's configuration with a fixed seed, and a game-network address where nothing listens.
    QTemporaryDir scratch;
    QFile original(gameFolder + QStringLiteral("/config.json"));
    original.open(QIODevice::ReadOnly);
    QJsonObject config = QJsonDocument::fromJson(original.readAll()).object();
    config.insert(QStringLiteral("randomSeed"), 13);
    QJsonObject network = config.value(QStringLiteral("gameNetwork")).toObject();
    network.insert(QStringLiteral("hostingUrl"), QStringLiteral("http://127.0.0.1:9/api/"));
    config.insert(QStringLiteral("gameNetwork"), network);
    const QString configFile = scratch.filePath(QStringLiteral("config.json"));
    QFile written(configFile);
    written.open(QIODevice::WriteOnly);
    written.write(QJsonDocument(config).toJson());
    written.close();
    // A home of its own: the stored best score starts empty.
    qputenv("HOME", scratch.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (scratch.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (scratch.path() + QStringLiteral("/config")).toLocal8Bit());
    // Compiled QML and the GL driver's compiled shaders are kept between runs, as on a player's
    // machine after the first start; --cold starts without them, as the very first start does.
    const QString cache = cold ? scratch.filePath(QStringLiteral("cache"))
                               : QDir::temp().filePath(QStringLiteral("bench_featherfall-cache"));
    qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
    const bool window = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (window) {
        // A window's figures need a window: a headless driver left in the environment would draw
        // offscreen under a label that says otherwise.
        for (const char* name : {"SDL_VIDEODRIVER", "QT_QPA_PLATFORM"}) {
            const QByteArray value = qgetenv(name);
            if (value == "offscreen" || value == "dummy" || value == "minimal") {
                std::fprintf(stderr, "bench_featherfall: %s=%s cleared: this run draws in a window on %s\n",
                             name, value.constData(), qgetenv("DISPLAY").constData());
                qunsetenv(name);
            }
        }
    } else {
        qputenv("SDL_VIDEODRIVER", "offscreen");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");

    // The game as it ships: its documents from the executable's resources (compiled to byte code at
    // build time), its pictures and sounds from the files beside the executable (bin/qml).
    System::setConfigFile(configFile);

    InputScript player;
    QString error;
    if (!player.parse(playerScript(frames), &error)) {
        std::fprintf(stderr, "bench_featherfall: %s\n", qPrintable(error));
        return 1;
    }

    std::vector<Clock::time_point> starts, ends;
    starts.reserve(frames + 1);
    ends.reserve(frames + 1);
    double cpuAtFirstFrame = 0, rasteriserAtFirstFrame = 0;
    // The process's CPU time when the first drawn frame has ended (all threads): start-up's own work,
    // apart from the waiting that a loaded machine adds to the wall-clock figure.
    double cpuAtFirstDrawn = 0;
    // The screen each frame ended on, for the list of the longest frames.
    std::vector<QString> screens;
    screens.reserve(frames + 1);
    // The main thread's CPU time in each frame: what a frame costs there, without waiting for the
    // rasteriser to finish the frame before.
    std::vector<double> mainThreadStarts, mainThreadMs;
    mainThreadStarts.reserve(frames + 1);
    mainThreadMs.reserve(frames + 1);

    LumoApplication app(argc, argv);
    app.setMainQmlFileName(QStringLiteral(":/qml/FeatherFallMain.qml"));
    app.setQmlRendererEnabled(false);
    LumoRunOptions options;
    options.frames = frames;
    if (soak && argc > 4 && QByteArray(argv[3]) == "--dt")
        options.fixedDt = std::max(0.0, std::atof(argv[4]));
    app.setRunOptions(options);
    if (soak) {
        Bot* bot = nullptr;
        QTimer::singleShot(0, [&] {
            bot = new Bot(app.view()->rootObject());
            cocos2d::CCApplication::sharedApplication().setFrameObserver(
                [&](unsigned frame) {
                    bot->step();
                    if (frame % 1000 == 0)
                        std::printf("frame %5u: resident %ld kB, %d games\n", frame, residentKb(),
                                    bot->games());
                },
                nullptr);
        });
        Q_INIT_RESOURCE(lumo_qml);
        const int exitCode = app.startApplication();
        std::printf("frame %5u: resident %ld kB, %d games\n", frames, residentKb(), bot ? bot->games() : 0);
        delete bot;
        return exitCode;
    }
    // The first frame runs the Qt events queued so far: from then on this benchmark watches every
    // frame and plays the scripted player.
    QString videoDriver, qtPlatform;
    QTimer::singleShot(0, [&] {
        const char* sdlDriver = SDL_GetCurrentVideoDriver();
        videoDriver = QString::fromLatin1(sdlDriver ? sdlDriver : "none");
        qtPlatform = QGuiApplication::platformName();
        cpuAtFirstFrame = cpuSeconds();
        rasteriserAtFirstFrame = threadCpuSeconds("llvmpipe");
        QObject* window = app.view()->rootObject();
        cocos2d::CCApplication::sharedApplication().setFrameObserver(
            [&](unsigned frame) {
                starts.push_back(Clock::now());
                mainThreadStarts.push_back(threadCpuMs());
                if (starts.size() == 1)
                    cpuAtFirstDrawn = cpuSeconds();
                player.deliverToKitWindow(frame);
                cocos2d::CCEGLView::sharedOpenGLView().pollEvents();
            },
            [&, window](unsigned) {
                // The frame that ran this set-up ends without a watched start.
                if (ends.size() < starts.size()) {
                    ends.push_back(Clock::now());
                    mainThreadMs.push_back(threadCpuMs() - mainThreadStarts[ends.size() - 1]);
                    screens.push_back(window->property("state").toString());
                }
            });
    });
    Q_INIT_RESOURCE(lumo_qml);
    const Clock::time_point loopStart = Clock::now();
    const int exitCode = app.startApplication();
    const double cpu = cpuSeconds() - cpuAtFirstFrame;
    const double rasteriser = threadCpuSeconds("llvmpipe") - rasteriserAtFirstFrame;
    if (exitCode != 0 || starts.size() < 2 || ends.size() < 2) {
        std::fprintf(stderr, "bench_featherfall: the game did not run (exit code %d, %zu frames)\n", exitCode,
                     starts.size());
        return 1;
    }

    std::vector<double> intervals, work;
    for (size_t i = 1; i < starts.size(); ++i)
        intervals.push_back(msBetween(starts[i - 1], starts[i]));
    for (size_t i = 0; i < std::min(starts.size(), ends.size()); ++i)
        work.push_back(msBetween(starts[i], ends[i]));
    const double interval60 = 1000.0 / 60.0;
    const long late =
        std::count_if(intervals.begin(), intervals.end(), [&](double v) { return v > interval60 * 1.5; });
    const long overBudget = std::count_if(work.begin(), work.end(), [&](double v) { return v > interval60; });
    const double wall = msBetween(starts.front(), ends.back()) / 1000.0;
    // The first drawn frame: the first frame this benchmark watched ends after the one that showed the
    // menu, so the end of the frame before it is the start of the watched one.
    const double firstFrameMs = msBetween(processStart, starts.front());

    const bool drewInWindow =
        videoDriver != QLatin1String("offscreen") && videoDriver != QLatin1String("dummy");
    std::printf("FeatherFall, %d s at 60 Hz (%zu frames watched), %s (SDL video driver %s, Qt platform %s)\n",
                seconds, starts.size(), drewInWindow ? "in a window" : "offscreen", qPrintable(videoDriver),
                qPrintable(qtPlatform));
    if (window && !drewInWindow) {
        std::fprintf(stderr, "bench_featherfall: a display was given but the game drew offscreen\n");
        return 1;
    }
    std::printf(
        "  time between frames: median %.2f ms, p99 %.2f ms, worst %.2f ms, %ld later than 1.5 intervals\n",
        percentile(intervals, 0.5), percentile(intervals, 0.99),
        *std::max_element(intervals.begin(), intervals.end()), late);
    std::printf("  work per frame:      median %.2f ms, p99 %.2f ms, worst %.2f ms, %ld over 16.7 ms\n",
                percentile(work, 0.5), percentile(work, 0.99), *std::max_element(work.begin(), work.end()),
                overBudget);
    std::printf("  main thread's CPU per frame: median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                percentile(mainThreadMs, 0.5), percentile(mainThreadMs, 0.99),
                mainThreadMs.empty() ? 0.0 : *std::max_element(mainThreadMs.begin(), mainThreadMs.end()));
    std::printf(
        "  CPU: %.1f %% of one core (%.2f s in %.2f s); Mesa's software rasteriser's threads %.1f %%, "
        "the rest %.1f %%\n",
        100.0 * cpu / wall, cpu, wall, 100.0 * rasteriser / wall, 100.0 * (cpu - rasteriser) / wall);
    std::vector<size_t> longest(work.size());
    for (size_t i = 0; i < longest.size(); ++i)
        longest[i] = i;
    std::sort(longest.begin(), longest.end(), [&](size_t a, size_t b) { return work[a] > work[b]; });
    longest.resize(std::min<size_t>(longest.size(), 5));
    std::printf("  longest frames:");
    for (size_t i : longest)
        std::printf(" %zu (%s) %.1f ms, %.1f ms of it on the main thread's CPU;", i,
                    i < screens.size() ? qPrintable(screens[i]) : "?", work[i],
                    i < mainThreadMs.size() ? mainThreadMs[i] : 0.0);
    std::printf("\n");
    // A screen's first showing does work that later ones find done (documents, pictures, text, stored
    // scores): the main thread's CPU of the frame each screen was first entered in.
    std::printf("  main thread's CPU of the frame each screen is first entered in:");
    QStringList entered;
    for (size_t i = 0; i < screens.size() && i < mainThreadMs.size(); ++i) {
        if ((i == 0 || screens[i] != screens[i - 1]) && !entered.contains(screens[i])) {
            entered << screens[i];
            std::printf(" %s (frame %zu) %.1f ms;", qPrintable(screens[i]), i, mainThreadMs[i]);
        }
    }
    std::printf("\n");
    std::printf(
        "  start-up to the first drawn frame: %.0f ms (of which loading before the loop: %.0f ms; CPU until "
        "then %.0f ms, %.0f ms of it on the main thread), %s\n",
        firstFrameMs, msBetween(processStart, loopStart), cpuAtFirstDrawn * 1000, mainThreadStarts.front(),
        cold ? "without compiled QML and shaders (a first start)" : "with the caches of earlier runs");
    std::fflush(stdout);
    // The floor, in children (a fresh process each: no game state, the same cores and environment).
    const int floorSeconds = std::min(seconds, 10);
    for (const char* row : {"1 opaque", "2 blend"}) {
        const QList<QByteArray> parts = QByteArray(row).split(' ');
        QProcess floor;
        floor.setProcessChannelMode(QProcess::ForwardedChannels);
        floor.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--floor"), QString::number(floorSeconds), QString::fromLatin1(parts[0]),
                     QString::fromLatin1(parts[1])});
        if (!floor.waitForFinished(60000 + floorSeconds * 2000) || floor.exitCode() != 0) {
            std::fprintf(stderr, "bench_featherfall: the CPU floor (%s) did not run\n", row);
            return 1;
        }
    }
    return 0;
}
