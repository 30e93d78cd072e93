#include "LumoApplication.h"

#include "Cocos2DWrapper.h"
#include "EngineScene.h"
#include "FixedStepAnimationDriver.h"
#include "FpsQMLViewer.h"
#include "FrameStatistics.h"
#include "InputScript.h"
#include "LumoAppDelegate.h"
#include "LumoFileUtils.h"
#include "LumoScheduler.h"
#include "LumoTranslation.h"
#include "LumoTypeRegistry.h"
#include "NativeUtils.h"
#include "PathResolver.h"
#include "QuickFrameDriver.h"
#include "System.h"
#include "VideoViewItem.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QQmlContext>
#include <QQmlDebuggingEnabler>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QThread>
#include <QtDebug>

#include <clocale>
#include <cocos2d.h>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

using namespace cocos2d;

namespace {
// The game window's initial client size, and the size of a root item that declares none.
const QSize kDefaultWindowSize(960, 640);
} // namespace

LumoApplication::LumoApplication(QQuickView* view, QObject* parent) : QObject(parent), m_view(view) {
    m_system = new System(this);
    initialise();
}

LumoApplication::LumoApplication(QObject* parent) : QObject(parent) {
    m_system = new System(this);
    enableQmlDebuggingIfAllowed();
    m_view = new FpsQMLViewer();
    m_ownsView = true;
    initialise();
}

namespace {

// True when a desktop platform would have nothing to open its windows on. Qt aborts the process in
// that case, so the application checks first and ends with a clear message instead.
bool noDisplayAvailable() {
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

} // namespace

LumoApplication::LumoApplication(int& argc, char** argv, QObject* parent) : QObject(parent) {
    if (noDisplayAvailable()) {
        std::fprintf(stderr,
                     "LumoApplication: ERROR: no display found (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set). Start the game in a desktop session, or try it headless with "
                     "'lumo run --headless MAIN.qml'.\n");
        m_noDisplay = true;
        qputenv("QT_QPA_PLATFORM", "offscreen"); // lets Qt start so that the program can end in order
    }
    // One thread runs everything, Qt Quick's rendering included. Qt's threaded render loop would also
    // put Qt's animation clock on its own driver, where a fixed-step run (--dt) cannot install its own.
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    bindQmlDebuggerToLoopback(argc, argv);
    m_qtApplication = new QApplication(argc, argv);
    m_system = new System(this);
    enableQmlDebuggingIfAllowed();
    m_view = new FpsQMLViewer();
    m_ownsView = true;
    initialise();
}

LumoApplication::~LumoApplication() {
    // The QML tree goes first, while the bridge and its managers can still release their nodes; then
    // the bridge, then the kit application (which ends the audio engine).
    if (m_ownsView)
        delete m_view;
    m_view = nullptr;
    delete m_cocosWrapper;
    m_cocosWrapper = nullptr;
    delete m_appDelegate;
    m_appDelegate = nullptr;
    delete m_inputScript;
    delete m_animationDriver;
    delete m_translation;
    m_translation = nullptr;
    delete m_nativeUtils;
    m_nativeUtils = nullptr;
    delete m_fileUtils;
    m_fileUtils = nullptr;
    delete m_system;
    m_system = nullptr;
    delete m_qtApplication;
}

void LumoApplication::enableQmlDebuggingIfAllowed() {
    // QML debugging opens an unauthenticated service into the running game: development builds only.
    // Qt reads its -qmljsdebugger option when the first QML engine is made, so this runs before the
    // view exists. A view handed in by the caller brings its engine along: the caller decides then.
    if (m_system->debugBuild() || !m_system->publishBuild())
        QQmlDebuggingEnabler::enableDebugging(false);
}

void LumoApplication::bindQmlDebuggerToLoopback(int argc, char** argv) {
    // "-qmljsdebugger=port:N" alone listens on every network interface; the debug service belongs
    // to the developer's own machine, so a missing host becomes the loopback address.
    static std::deque<std::string> rewritten; // argv keeps pointing into it: no reallocation
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        static const std::string option = "-qmljsdebugger=";
        if (arg.compare(0, option.size(), option) != 0 || arg.find("host:") != std::string::npos)
            continue;
        rewritten.push_back(arg + ",host:127.0.0.1");
        argv[i] = rewritten.back().data();
    }
}

void LumoApplication::initialise() {
    const QString launcher = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString title = m_system->getConfigValue(QStringLiteral("title")).toString();
    const QString identifier = m_system->getConfigValue(QStringLiteral("identifier")).toString();
    QCoreApplication::setApplicationName(title);
    QCoreApplication::setOrganizationDomain(identifier);
    // The platform settings store is named after the organisation and the application. Without a
    // configuration they are the launcher's name and the game's folder, so that the store can be
    // written and games run by one launcher keep apart.
    if (identifier.isEmpty())
        QCoreApplication::setOrganizationName(launcher);
    if (title.isEmpty())
        QCoreApplication::setApplicationName(QFileInfo(PathResolver::baseDirectory()).fileName());
    QCoreApplication::setApplicationVersion(
        m_system->getConfigValue(QStringLiteral("versionname")).toString());

    // Qt 6 is UTF-8 throughout, so there are no codecs to choose.
    QFont font;
    font.setPixelSize(14);
    const QString fontFile = PathResolver::resolve(QStringLiteral("qml/Lumo/fonts/pts-regular.ttf"));
    const int fontId = fontFile.isEmpty() ? -1 : QFontDatabase::addApplicationFont(fontFile);
    if (fontId >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
        if (!families.isEmpty())
            font.setFamily(families.first());
    }
    QGuiApplication::setFont(font);

    // Qt Quick views have no sceneResized signal: the window's size signals stand in for it.
    connect(m_view, &QWindow::widthChanged, this, [this] { sceneResized(m_view->size()); });
    connect(m_view, &QWindow::heightChanged, this, [this] { sceneResized(m_view->size()); });
    connect(m_view->engine(), &QQmlEngine::quit, this, &LumoApplication::quitApp);

    QQmlContext* root = m_view->rootContext();
    m_nativeUtils = new NativeUtils(m_view, this);
    root->setContextProperty(QStringLiteral("nativeUtils"), m_nativeUtils);
    m_fileUtils = new LumoFileUtils(this);
    root->setContextProperty(QStringLiteral("fileUtils"), m_fileUtils);
    qmlRegisterUncreatableType<LumoFileUtils>(
        "Lumo", 1, 0, "FileUtils",
        QStringLiteral(
            "Creation of FileUtils is not allowed, this is set by the system and only exists once in "
            "the application."));
    root->setContextProperty(QStringLiteral("LumoApplication"), this);

    if (auto* viewer = qobject_cast<QmlApplicationViewer*>(m_view)) {
        switch (m_system->screenOrientation()) {
        case System::ScreenOrientationPortrait:
            viewer->setOrientation(QmlApplicationViewer::ScreenOrientationLockPortrait);
            break;
        case System::ScreenOrientationLandscape:
            viewer->setOrientation(QmlApplicationViewer::ScreenOrientationLockLandscape);
            break;
        default:
            viewer->setOrientation(QmlApplicationViewer::ScreenOrientationAuto);
            break;
        }
    }

    setCocosRendererEnabled(true);
    setQmlRendererEnabled(true);
    m_mainQmlFileName = PathResolver::resolve(QStringLiteral("qml/main.qml"));
    std::setlocale(LC_NUMERIC, "C");

    // The engine's own module is searched first, so that no folder on disk can replace it; then the
    // game's folders beside the executable.
    m_importPaths.clear();
    m_importPaths << QStringLiteral(":/qml");
    for (const char* folder : {"qml", "plugins/windows", "plugins/generic"}) {
        const QString resolved = PathResolver::resolve(QLatin1String(folder));
        if (!resolved.isEmpty() && !m_importPaths.contains(resolved))
            m_importPaths << resolved;
    }
    // addImportPath prepends: add from the last to the first so the engine searches in list order.
    for (auto it = m_importPaths.crbegin(); it != m_importPaths.crend(); ++it)
        m_view->engine()->addImportPath(*it == QLatin1String(":/qml") ? QStringLiteral("qrc:/qml") : *it);
}

void LumoApplication::setMainQmlFileName(const QString& fileName) {
    const QString resolved = PathResolver::resolve(fileName);
    if (resolved.isEmpty()) {
        qWarning().noquote() << "ERROR: the mainQmlFile could not be found! qmlFileName:"
                             << QStringLiteral("\"%1\"").arg(fileName);
        return;
    }
    m_mainQmlFileName = resolved;
}

void LumoApplication::setQmlRendererEnabled(bool enabled) {
    if (!enabled && !m_cocosRendererEnabled) {
        qWarning(
            "LumoApplication: WARNING: disabling the QML renderer is not possible, because cocos renderer is "
            "also disabled and thus no renderer would be active; enable cocos renderer first before "
            "disabling QML renderer");
        return;
    }
    m_qmlRendererEnabled = enabled;
}

void LumoApplication::setCocosRendererEnabled(bool enabled) {
    if (!enabled && !m_qmlRendererEnabled) {
        qWarning(
            "LumoApplication: WARNING: disabling the cocosRenderer is not possible, because QML renderer is "
            "also disabled and thus no renderer would be active; enable QML renderer first before disabling "
            "cocos renderer");
        return;
    }
    m_cocosRendererEnabled = enabled;
    m_system->setCocosRenderer(enabled);
}

void LumoApplication::setLogOutputEnabled(bool enabled) {
    m_system->setLogOutputEnabled(enabled);
}

void LumoApplication::setRunOptions(const LumoRunOptions& options) {
    m_runOptions = options;
    m_runOptionsGiven = true;
    if (!options.inputFile.isEmpty()) {
        m_inputScript = new InputScript();
        QString error;
        if (!m_inputScript->load(options.inputFile, &error)) {
            qWarning().noquote() << "ERROR: LumoApplication:" << error;
            delete m_inputScript;
            m_inputScript = nullptr;
        }
    }
    if (options.fixedDt > 0 && !m_animationDriver) {
        m_animationDriver = new FixedStepAnimationDriver();
        m_animationDriver->install();
        m_animationDriver->followPresses(m_view);
    }
}

void LumoApplication::registerTypes(bool qmlRendererEnabled) {
    LumoTypeRegistry::registerAll(qmlRendererEnabled);
}

void LumoApplication::applyRunOptionsFromEnvironment() {
    // A game's own executable reads no options; a scripted run of it (a test playing the game in a
    // window, a benchmark) names the launcher's run options in the environment instead.
    const QByteArray frames = qgetenv("LUMO_FRAMES"), dt = qgetenv("LUMO_FIXED_DT");
    const QString input = qEnvironmentVariable("LUMO_INPUT"),
                  screenshot = qEnvironmentVariable("LUMO_SCREENSHOT");
    if (frames.isEmpty() && dt.isEmpty() && input.isEmpty() && screenshot.isEmpty())
        return;
    if (m_system->publishBuild()) {
        qWarning("LumoApplication: WARNING: LUMO_FRAMES, LUMO_FIXED_DT, LUMO_INPUT and LUMO_SCREENSHOT are "
                 "ignored in publish builds");
        return;
    }
    LumoRunOptions options;
    bool ok = true;
    if (!frames.isEmpty())
        options.frames = frames.toUInt(&ok);
    if (!ok || (!frames.isEmpty() && options.frames == 0))
        qWarning().noquote() << "LumoApplication: WARNING: LUMO_FRAMES is not a positive whole number:"
                             << frames;
    if (!dt.isEmpty()) {
        options.fixedDt = dt.toDouble(&ok);
        if (!ok || !(options.fixedDt > 0 && options.fixedDt <= 1)) {
            qWarning().noquote()
                << "LumoApplication: WARNING: LUMO_FIXED_DT is not a step of up to one second:" << dt;
            options.fixedDt = 0;
        }
    }
    options.inputFile = input;
    options.screenshotFile = screenshot;
    setRunOptions(options);
    setLogOutputEnabled(true); // a scripted run shows the engine's log, as the launcher does
}

int LumoApplication::startApplication() {
    if (m_noDisplay)
        return 1;
    if (!m_runOptionsGiven)
        applyRunOptionsFromEnvironment();
    m_view->rootContext()->setContextProperty(QStringLiteral("system"), m_system);
    registerTypes(m_qmlRendererEnabled);

    if (m_cocosRendererEnabled) {
        m_appDelegate = new LumoAppDelegate(m_system);
        m_cocosWrapper = new Cocos2DWrapper(m_view, this);
        m_appDelegate->setCocosWrapper(m_cocosWrapper);
        m_cocosWrapper->setFixedStepClock(m_animationDriver);
        m_nativeUtils->setCocosWrapper(m_cocosWrapper);

        m_translation = new LumoTranslation(m_view->engine(), this);
        if (m_translation) {
            m_view->rootContext()->setContextProperty(QStringLiteral("translation"), m_translation);
            qmlRegisterUncreatableType<LumoTranslation>(
                "Lumo", 1, 0, "LumoTranslation",
                QStringLiteral(
                    "Creation of LumoTranslation is not allowed, this is set by the system and only "
                    "exists once in the application."));
        } else {
            qWarning("LumoApplication: WARNING: Lumo Translation was not created successfully!");
        }
        m_view->rootContext()->setContextProperty(QStringLiteral("cocosWrapper"), m_cocosWrapper);
        connect(m_cocosWrapper, &Cocos2DWrapper::applicationDidFinishLaunchingSignal, this,
                &LumoApplication::loadQmlFile);

        CCApplication& app = CCApplication::sharedApplication();
        app.setFrameLimit(m_runOptions.frames);
        app.setFixedDeltaTime(m_runOptions.fixedDt);
        const unsigned lastFrame = m_runOptions.frames ? m_runOptions.frames - 1 : 0;
        std::unique_ptr<FrameStatistics> stats;
        if (m_runOptions.stats)
            stats = std::make_unique<FrameStatistics>(m_runOptions.frames);
        unsigned drawnBefore = 0;
        app.setFrameObserver(
            [this, lastFrame](unsigned frame) {
                if (m_runOptions.frames && frame == lastFrame)
                    waitForVideoFrames();
                if (m_inputScript) {
                    waitForVideosBeforeInput(frame);
                    // Handled now, so that the frame they are meant for sees them.
                    m_inputScript->deliverToKitWindow(frame);
                    CCEGLView::sharedOpenGLView().pollEvents();
                }
            },
            [this, lastFrame, &stats, &drawnBefore](unsigned frame) {
                if (stats) {
                    const CCDirector* director = CCDirector::sharedDirector();
                    if (director->getDrawnFrames() != drawnBefore)
                        stats->frameDrawn(director->getDrawCallsOfLastDrawnFrame(),
                                          director->lastFrameWasPartial());
                    drawnBefore = director->getDrawnFrames();
                    stats->frameEnded(frame);
                    if (frame == lastFrame)
                        stats->print("cocos");
                }
                if (m_runOptions.frames && frame == lastFrame)
                    writeScreenshot();
            });
        const int exitCode = app.run();
        if (!m_appDelegate->launched()) {
            std::fprintf(stderr, "LumoApplication: ERROR: the game window could not be created\n");
            return 1;
        }
        return m_loadFailed ? 1 : exitCode;
    }
    if (m_qmlRendererEnabled) {
        // The engine's clock runs under this renderer too: the window's frames step the scheduler.
        m_quickScheduler = new LumoScheduler(this);
        m_view->rootContext()->setContextProperty(QStringLiteral("lumoScheduler"), m_quickScheduler);
        m_quickFrameDriver =
            new QuickFrameDriver(m_view, m_quickScheduler, m_system, m_runOptions.fixedDt, this);
        // The game window hears of the background as it does from the cocos renderer's delegate.
        for (auto [signal, name] : {std::pair{&QuickFrameDriver::applicationPaused, "applicationPaused"},
                                    std::pair{&QuickFrameDriver::applicationResumed, "applicationResumed"}}) {
            connect(m_quickFrameDriver, signal, this, [this, name = name] {
                if (QObject* gameWindow = findGameWindowItem()) {
                    qDebug("GameWindow: %s()", name);
                    QMetaObject::invokeMethod(gameWindow, name);
                }
            });
        }
        loadQmlFile();
        return m_loadFailed ? 1 : runQmlRenderer();
    }
    return 0;
}

int LumoApplication::runQmlRenderer() {
    // With only a fixed step the frames run back to back until the game quits.
    const bool untilQuit = !m_runOptions.frames && !m_inputScript && m_runOptions.screenshotFile.isEmpty();
    if (untilQuit && !m_animationDriver)
        return QApplication::exec();
    // A scripted run: step a fixed number of frames, delivering the timed input before each one.
    const unsigned frames = m_runOptions.frames ? m_runOptions.frames : 1;
    std::unique_ptr<FrameStatistics> stats;
    QMetaObject::Connection countSwaps;
    if (m_runOptions.stats) {
        stats = std::make_unique<FrameStatistics>(frames);
        countSwaps = connect(m_view, &QQuickWindow::frameSwapped, this, [&stats] { stats->frameDrawn(0); });
    }
    for (unsigned frame = 0; (untilQuit || frame < frames) && m_appStarted; ++frame) {
        if (m_inputScript)
            waitForVideosBeforeInput(frame);
        if (m_inputScript)
            m_inputScript->deliverToQuickWindow(frame, m_view,
                                                quint64(m_animationDriver
                                                            ? m_animationDriver->elapsed()
                                                            : QDateTime::currentMSecsSinceEpoch()));
        if (!m_animationDriver)
            QThread::msleep(16);
        if (frame + 1 == frames && !m_runOptions.screenshotFile.isEmpty())
            waitForVideoFrames();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_animationDriver) {
            m_animationDriver->advance(m_runOptions.fixedDt);
            m_quickFrameDriver->step(m_runOptions.fixedDt);
        }
        paintQuickFrame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (stats)
            stats->frameEnded(frame);
    }
    if (stats) {
        disconnect(countSwaps);
        stats->print("qml");
    }
    writeScreenshot();
    return 0;
}

void LumoApplication::waitForVideoFrames() {
    // Videos decode at the wall clock, not at the run's fixed step: the frame a screenshot shows waits
    // for every video's first picture (or its failure).
    if (m_runOptions.screenshotFile.isEmpty())
        return;
    if (!VideoViewItem::waitForFirstFrames(30000))
        qWarning("LumoApplication: WARNING: a video had shown no picture after 30 s; the screenshot is taken "
                 "without it");
}

void LumoApplication::waitForVideosBeforeInput(unsigned frame) {
    // Scripted input meant for a video (a press on its controls) meets it open and showing the picture
    // it has reached, however far the fixed-step frames have run ahead of the decoder's wall clock.
    if (!m_inputScript->hasEventsAt(frame))
        return;
    if (!VideoViewItem::waitForFirstFrames(30000))
        qWarning(
            "LumoApplication: WARNING: a video had shown no picture after 30 s; the input of frame %u is "
            "delivered without it",
            frame);
}

void LumoApplication::paintQuickFrame() {
    // A window paints when its update request arrives, which the window system times by the wall
    // clock; a scripted frame asks for it and has it delivered at once, as a real frame would.
    m_view->update();
    QEvent updateRequest(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_view, &updateRequest);
}

QObject* LumoApplication::findGameWindowItem() const {
    QQuickItem* root = m_view ? m_view->rootObject() : nullptr;
    if (!root)
        return nullptr;
    if (root->inherits("GameWindowItem"))
        return root;
    const QList<QQuickItem*> all = root->findChildren<QQuickItem*>();
    for (QQuickItem* item : all) {
        if (item->inherits("GameWindowItem"))
            return item;
    }
    return nullptr;
}

void LumoApplication::loadQmlFile() {
    if (m_mainQmlFileName.isEmpty())
        qWarning(
            "ERROR: LumoApplication: no QML file found - either create a 'qml/main.qml' file as starting "
            "point or call your entry QML file with setMainQmlFileName()");
    QQmlContext* root = m_view->rootContext();
    root->setContextProperty(QStringLiteral("contentScaleFactorValid"), false);
    if (m_mainQmlFileName.startsWith(QLatin1String(":/")) ||
        m_mainQmlFileName.startsWith(QLatin1String("qrc:/")))
        m_view->engine()->setBaseUrl(QUrl(QStringLiteral("qrc:/")));
    m_view->setSource(QmlApplicationViewer::urlForFile(m_mainQmlFileName));
    if (m_view->status() == QQuickView::Error) {
        // The reason the game cannot start is printed even when log output is switched off.
        // Qt reports them itself while log output is on.
        for (const QQmlError& error : m_system->logOutputEnabled() ? QList<QQmlError>() : m_view->errors())
            std::fprintf(stderr, "%s\n", error.toString().toLocal8Bit().constData());
        std::fprintf(stderr, "ERROR: LumoApplication: the main QML file %s could not be loaded\n",
                     m_mainQmlFileName.toLocal8Bit().constData());
        if (m_cocosRendererEnabled)
            CCDirector::sharedDirector()->end();
        QCoreApplication::exit(1);
        m_loadFailed = true;
        return;
    }
    if (QQuickItem* rootItem = m_view->rootObject()) {
        if (rootItem->width() <= 0 || rootItem->height() <= 0) {
            // Nothing to size the window by: the window's initial size, and the root takes it.
            qWarning().nospace() << "WARNING: LumoApplication: the root item " << rootItem
                                 << " has no size (width and height); the window uses the default size "
                                 << kDefaultWindowSize.width() << " x " << kDefaultWindowSize.height();
            resizeView(kDefaultWindowSize);
        }
    }
    if (m_qmlRendererEnabled)
        m_view->show();

    QObject* gameWindow = findGameWindowItem();
    if (!gameWindow)
        qWarning("WARNING: LumoApplication: no GameWindow item found, so could not set the rootGameWindow "
                 "contextProperty as well!");

    if (m_cocosRendererEnabled && m_cocosWrapper) {
        resizeCocosWindow(m_view->size());
        m_cocosWrapper->reanchor();
    }
    root->setContextProperty(QStringLiteral("contentScaleFactorValid"), true);
    if (gameWindow) {
        const QList<QObject*> objects = gameWindow->findChildren<QObject*>();
        for (QObject* object : objects) {
            if (object->inherits("ContentScaleFactorObject"))
                QMetaObject::invokeMethod(object, "contentScaleFactorBecameValid");
        }
    }
    if (m_cocosRendererEnabled && m_cocosWrapper) {
        // The root layer exists once launching finished: from now on its frames drive the animations.
        if (m_animationDriver && m_cocosWrapper->rootLayer())
            m_cocosWrapper->rootLayer()->setAnimationDriver(m_animationDriver);
        m_cocosWrapper->setInitialised(true);
        if (gameWindow)
            CCDirector::sharedDirector()->setDisplayFPS(gameWindow->property("displayFpsEnabled").toBool());
        m_cocosWrapper->createCocosTreeFromQmlTree(m_view->rootObject());
    }
    if (m_cocosWrapper)
        m_cocosWrapper->setAppStarted(true);
    m_appStarted = true;
    applyRunOptionsAfterLoad();
}

void LumoApplication::applyRunOptionsAfterLoad() {
    if (!m_runOptions.windowSize.isValid())
        return;
    if (m_cocosRendererEnabled)
        updateWindowSize(m_runOptions.windowSize); // the window's resize event reshapes the game window
    else
        reshape(m_runOptions.windowSize);
}

void LumoApplication::resizeCocosWindow(QSize size) {
    CCEGLView::sharedOpenGLView().resize(size.width(), size.height());
    CCDirector::sharedDirector()->reshapeProjection(CCSizeMake(float(size.width()), float(size.height())));
}

void LumoApplication::updateWindowSize(QSize size) {
    if (m_cocosRendererEnabled && m_cocosWrapper) {
        const CCSize current = CCDirector::sharedDirector()->getWinSize();
        if (qRound(current.width) != size.width() || qRound(current.height) != size.height()) {
            resizeCocosWindow(size);
            m_cocosWrapper->reanchor();
        }
    }
    // A plain root follows the window as a GameWindow does, in both renderers.
    resizeView(size);
}

void LumoApplication::resizeView(QSize size) {
    QmlApplicationViewer::resizeWithRootItem(m_view, size);
}

bool LumoApplication::reshape(QSize size) {
    if (!m_appStarted)
        return false;
    if (m_qmlRendererEnabled)
        m_view->resize(size);
    if (QObject* gameWindow = findGameWindowItem()) {
        gameWindow->setProperty("width", size.width());
        gameWindow->setProperty("height", size.height());
    }
    if (m_cocosRendererEnabled && m_cocosWrapper)
        m_cocosWrapper->reanchor();
    return true;
}

void LumoApplication::sceneResized(QSize size) {
    if (!m_appStarted || !m_cocosRendererEnabled || !m_cocosWrapper)
        return;
    const CCSize current = CCDirector::sharedDirector()->getWinSize();
    if (qRound(current.width) != size.width() || qRound(current.height) != size.height()) {
        resizeCocosWindow(size);
        m_cocosWrapper->reanchor();
    }
}

void LumoApplication::quitApp() {
    m_appStarted = false;
    if (m_cocosWrapper)
        m_cocosWrapper->setAppStarted(false);
    if (m_cocosRendererEnabled)
        CCDirector::sharedDirector()->end();
}

void LumoApplication::writeScreenshot() {
    const QString file = m_runOptions.screenshotFile;
    if (file.isEmpty())
        return;
    QImage image;
    if (m_cocosRendererEnabled) {
        CCDirector* director = CCDirector::sharedDirector();
        const CCSize size = director->getWinSizeInPixels();
        const int w = int(size.width), h = int(size.height);
        CCRenderTexture* target = CCRenderTexture::renderTextureWithWidthAndHeight(w, h);
        if (target && director->getRunningScene()) {
            target->begin();
            director->getRunningScene()->visit();
            target->end(true);
            unsigned char* pixels = target->getBuffer(nullptr, 0, 0, w, h);
            if (pixels) {
                image = QImage(pixels, w, h, QImage::Format_RGBA8888).copy();
                delete[] pixels;
            }
        }
    } else {
        image = m_view->grabWindow();
    }
    if (image.isNull() || !image.save(file, "PNG"))
        qWarning().noquote() << "ERROR: LumoApplication: could not write the screenshot" << file;
}
