#pragma once

#include "LumoRunOptions.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QApplication;
class QQuickView;
class Cocos2DWrapper;
class LumoAppDelegate;
class NativeUtils;
class LumoTranslation;
class System;
class LumoFileUtils;
class FixedStepAnimationDriver;
class InputScript;
class LumoScheduler;
class QuickFrameDriver;

// The one application object of a game built on the engine. It creates the Qt application (in its
// argc/argv form), the QML view and the engine's global objects, registers the QML types, chooses the
// renderer, loads the main QML file and runs the main loop. Main thread only.
//
// Ownership: System, NativeUtils, LumoFileUtils, LumoTranslation and the Cocos2DWrapper are children
// of this object. The view is deleted with it when it made the view; the QApplication when it made it.
class LumoApplication : public QObject {
    Q_OBJECT
public:
    // Uses the caller's view; no QApplication is made.
    LumoApplication(QQuickView* view, QObject* parent);
    // Makes its own FpsQMLViewer. A QApplication must exist.
    explicit LumoApplication(QObject* parent = nullptr);
    // Makes the QApplication from argc/argv, then its own viewer.
    LumoApplication(int& argc, char** argv, QObject* parent = nullptr);
    ~LumoApplication() override;

    // Resolves fileName (see PathResolver); an unresolvable name keeps the previous main file.
    void setMainQmlFileName(const QString& fileName);
    QString mainQmlFileName() const { return m_mainQmlFileName; }

    // At least one renderer stays enabled: a request that would switch off the last one is refused.
    void setQmlRendererEnabled(bool enabled);
    void setCocosRendererEnabled(bool enabled);
    bool qmlRendererEnabled() const { return m_qmlRendererEnabled; }
    bool cocosRendererEnabled() const { return m_cocosRendererEnabled; }

    void setLogOutputEnabled(bool enabled);

    // Launcher settings; must be set before startApplication.
    void setRunOptions(const LumoRunOptions& options);

    QQuickView* view() const { return m_view; }
    System* system() const { return m_system; }
    Cocos2DWrapper* cocosWrapper() const { return m_cocosWrapper; }
    NativeUtils* nativeUtils() const { return m_nativeUtils; }
    LumoFileUtils* fileUtils() const { return m_fileUtils; }
    bool appStarted() const { return m_appStarted; }

    // The import folders in search order, as given to the QML engine.
    QStringList importPaths() const { return m_importPaths; }

    // Registers every native QML type of the "Lumo" and "Box2D" modules. Safe to call more than once.
    static void registerTypes(bool qmlRendererEnabled);

public slots:
    int startApplication();
    void loadQmlFile();
    void updateWindowSize(QSize size);
    bool reshape(QSize size);
    void sceneResized(QSize size);
    void quitApp();

private:
    void initialise();
    // Before the view and its QML engine exist: Qt's QML debugging, only when the build allows it.
    void enableQmlDebuggingIfAllowed();
    // Before the Qt application reads argv: a -qmljsdebugger option without a host listens on
    // 127.0.0.1 only.
    static void bindQmlDebuggerToLoopback(int argc, char** argv);
    void resizeCocosWindow(QSize size);
    // The view and, as the view sizes it, the root item.
    void resizeView(QSize size);
    int runQmlRenderer();
    // Polishes, synchronises and paints the Qt Quick window now (one frame of the QML renderer).
    void paintQuickFrame();
    // Before the frame of the screenshot: lets every video show its first picture (bounded wait).
    void waitForVideoFrames();
    // Before a scripted frame that has input: waits for every video's picture (see waitForVideoFrames).
    void waitForVideosBeforeInput(unsigned frame);
    void applyRunOptionsAfterLoad();
    // LUMO_FRAMES, LUMO_FIXED_DT, LUMO_INPUT and LUMO_SCREENSHOT, for a game's own executable that
    // was given no run options (never in publish builds).
    void applyRunOptionsFromEnvironment();
    QObject* findGameWindowItem() const;
    void writeScreenshot();

    QString m_mainQmlFileName;
    QQuickView* m_view = nullptr;
    Cocos2DWrapper* m_cocosWrapper = nullptr;
    LumoAppDelegate* m_appDelegate = nullptr;
    NativeUtils* m_nativeUtils = nullptr;
    LumoTranslation* m_translation = nullptr;
    System* m_system = nullptr;
    LumoFileUtils* m_fileUtils = nullptr;
    bool m_cocosRendererEnabled = true;
    bool m_qmlRendererEnabled = true;
    QApplication* m_qtApplication = nullptr;
    bool m_ownsView = false;
    bool m_appStarted = false;
    bool m_noDisplay = false;  // no display to open windows on: startApplication ends at once
    bool m_loadFailed = false; // the main QML file had errors: the run ends with exit code 1

    QStringList m_importPaths;
    LumoRunOptions m_runOptions;
    bool m_runOptionsGiven = false; // setRunOptions was called: the environment is not read
    FixedStepAnimationDriver* m_animationDriver = nullptr;
    InputScript* m_inputScript = nullptr;
    LumoScheduler* m_quickScheduler = nullptr;      // QML renderer only (the bridge has its own)
    QuickFrameDriver* m_quickFrameDriver = nullptr; // QML renderer only
};
