// Stock Qt Quick as the peer of the renderer benchmarks: a plain QQuickView shows one QML document
// on Qt Quick's OpenGL backend, with the basic render loop and swap interval 0. Left to itself Qt
// Quick paces animated frames with a 16 ms animation timer, which would measure the timer; so, like
// `lumo run --dt 0.0166667`, an animation driver advances the animations by 1/60 s after every
// swapped frame and the next frame is requested at once: frames run back to back, each doing one
// frame's work. Frames are counted with frameSwapped; the cost per frame is the wall time of the
// measured frames (after a warm-up) divided by their number, and the process's CPU time per frame is
// printed beside it. At the end the window is grabbed and the run fails unless the picture shows
// more than the clear colour, so a peer that painted nothing never gives a figure.
//
// Run it in a window (xvfb-run when there is no display):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_qtquick_scene scene.qml
// Options:
//   --frames N    frames to measure (default 300), after --warmup N frames (default 30)
//   --seconds S   instead of counting frames: run S seconds and report the CPU share of one core
//                 (user + system time of the process over wall time), for scenes where nothing
//                 moves; the view then keeps its ordinary swap interval
//   --size WxH    window size (default: the document's root item size)
//   --animations-only  the floor both renderers share: the document's animations are stepped by
//                 1/60 s per frame, back to back, in a window that is never shown, so that nothing is
//                 drawn; the run fails unless the items moved (output line "animations ... moved 1")
// Output, one line on stdout, "key value" pairs that scripts read:
//   qtquick frames 300 ms_per_frame 12.345 cpu_ms_per_frame 12.1 cpu_share 0.98 painted 1
// Exit code 0 on success, 1 when the document cannot be loaded or nothing was painted.
#include <QAnimationDriver>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSurfaceFormat>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// True when the picture holds at least two clearly different colours.
bool painted(const QImage& image) {
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(first)) + qAbs(qGreen(p) - qGreen(first)) +
                    qAbs(qBlue(p) - qBlue(first)) >
                30)
                return true;
        }
    }
    return false;
}

// Animation time that moves on by one 60 Hz frame per step instead of following the wall clock.
class FrameStepDriver : public QAnimationDriver {
public:
    void step() {
        m_elapsedMs += 1000.0 / 60.0;
        advance();
    }
    qint64 elapsed() const override { return qint64(m_elapsedMs); }

private:
    double m_elapsedMs = 0;
};

// Sum of the places of every item below root: changes when anything moved.
double placesSum(const QQuickItem* root) {
    double sum = 0;
    const QList<QQuickItem*> children = root->childItems();
    for (const QQuickItem* child : children)
        sum += child->x() + child->y() + placesSum(child);
    return sum;
}

// --animations-only: the animations of the (hidden) view stepped frame after frame, nothing drawn.
int stepAnimationsOnly(QQuickView& view, FrameStepDriver& driver, int warmup, int frames) {
    for (int i = 0; i < warmup; ++i)
        driver.step();
    const QQuickItem* root = view.rootObject() ? qobject_cast<QQuickItem*>(view.rootObject()) : nullptr;
    const double before = root ? placesSum(root) : 0;
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        driver.step();
        QCoreApplication::sendPostedEvents();
    }
    const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;
    const double cpuUsed = cpuSeconds() - cpuStart;
    const bool moved = root && placesSum(root) != before;
    std::printf("animations frames %d ms_per_frame %.3f cpu_ms_per_frame %.3f moved %d\n", frames,
                elapsedMs / frames, cpuUsed * 1000.0 / frames, moved ? 1 : 0);
    if (!moved) {
        std::fprintf(stderr, "bench_qtquick_scene: ERROR: no item moved\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // The peer's strongest ordinary set-up: OpenGL through the RHI, one thread, no vsync wait.
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0"); // a requested frame is drawn at once, not 5 ms later
    if (!qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        qputenv("QSG_RHI_BACKEND", "opengl");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("scene"), QStringLiteral("QML document to show"));
    const QCommandLineOption framesOption(QStringLiteral("frames"), QStringLiteral("frames to measure"),
                                          QStringLiteral("N"), QStringLiteral("300"));
    const QCommandLineOption warmupOption(QStringLiteral("warmup"), QStringLiteral("frames before measuring"),
                                          QStringLiteral("N"), QStringLiteral("30"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("CPU share over S seconds"), QStringLiteral("S"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("window size"),
                                        QStringLiteral("WxH"));
    const QCommandLineOption animationsOption(QStringLiteral("animations-only"),
                                              QStringLiteral("step the animations, draw nothing"));
    parser.addOptions({framesOption, warmupOption, secondsOption, sizeOption, animationsOption});
    parser.addHelpOption();
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);
    const bool cpuMode = parser.isSet(secondsOption);
    const int frames = qMax(1, parser.value(framesOption).toInt());
    const int warmup = qMax(0, parser.value(warmupOption).toInt());
    const double seconds = parser.value(secondsOption).toDouble();

    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    if (!cpuMode)
        format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);

    FrameStepDriver driver;
    if (!cpuMode)
        driver.install();
    QQuickView view;
    view.setColor(Qt::black);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    QObject::connect(view.engine(), &QQmlEngine::quit, &app, &QGuiApplication::quit);
    view.setSource(QUrl::fromLocalFile(parser.positionalArguments().constFirst()));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    if (size.size() == 2)
        view.resize(size[0].toInt(), size[1].toInt());
    if (view.graphicsApi() != QSGRendererInterface::OpenGL)
        std::fprintf(stderr, "bench_qtquick_scene: WARNING: Qt Quick does not draw with OpenGL here\n");

    if (parser.isSet(animationsOption))
        return stepAnimationsOnly(view, driver, warmup, frames);

    int swapped = 0;
    QElapsedTimer clock;
    double cpuStart = 0, elapsedMs = 0, cpuUsed = 0;
    int measured = 0;
    bool didPaint = false;
    auto finish = [&] {
        elapsedMs = double(clock.nsecsElapsed()) / 1e6;
        cpuUsed = cpuSeconds() - cpuStart;
        measured = swapped - (cpuMode ? 1 : warmup);
        didPaint = painted(view.grabWindow());
        app.quit();
    };
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
        ++swapped;
        if (!cpuMode && swapped == warmup) {
            clock.start();
            cpuStart = cpuSeconds();
        }
        if (!cpuMode && swapped == warmup + frames)
            QTimer::singleShot(0, &app, finish);
        else if (!cpuMode)
            // After the render loop has finished this frame: move the animations on, ask for the next.
            QTimer::singleShot(0, &view, [&] {
                driver.step();
                view.update();
            });
    });
    if (cpuMode) {
        // The first frame is the set-up; the share is taken over the following seconds.
        QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
            if (swapped == 1) {
                clock.start();
                cpuStart = cpuSeconds();
                QTimer::singleShot(int(seconds * 1000), &app, finish);
            }
        });
    }
    if (warmup == 0 && !cpuMode) {
        clock.start();
        cpuStart = cpuSeconds();
    }
    view.show();
    app.exec();
    const double wallSeconds = elapsedMs / 1000.0;
    std::printf("qtquick frames %d ms_per_frame %.3f cpu_ms_per_frame %.3f cpu_share %.4f painted %d\n",
                measured, measured > 0 ? elapsedMs / measured : 0.0,
                measured > 0 ? cpuUsed * 1000.0 / measured : 0.0,
                wallSeconds > 0 ? cpuUsed / wallSeconds : 0.0, didPaint ? 1 : 0);
    if (!didPaint) {
        std::fprintf(stderr, "bench_qtquick_scene: ERROR: the window shows nothing but its clear colour\n");
        return 1;
    }
    return 0;
}
