/*
 * Starts the cocos side of the game and carries pause and resume over to QML. Window creation
 * comes first, then the scene, and the wrapper's launch signal finally makes LumoApplication load
 * the QML file. One active flag, set when launching ends, decides whether a background or
 * foreground call does anything.
 */
#include "LumoAppDelegate.h"

#include "Cocos2DWrapper.h"
#include "EngineScene.h"
#include "System.h"

#include <QtDebug>

using namespace cocos2d;

LumoAppDelegate::LumoAppDelegate(System* system) : m_system(system) {}

LumoAppDelegate::~LumoAppDelegate() {
    SimpleAudioEngine::end();
}

bool LumoAppDelegate::initInstance() {
    // Without a system the title stays empty and takes the fallback below.
    QString title = m_system ? m_system->getConfigValue(QStringLiteral("title")).toString() : QString();
    if (title.isEmpty())
        title = QStringLiteral("Lumo");
    CCEGLView& view = CCEGLView::sharedOpenGLView();
    if (!view.Create(title.toUtf8().constData(), 960, 640)) {
        qWarning("LumoAppDelegate: ERROR: the game window could not be created");
        // Launching then never completes, so launched() stays false and startApplication() returns
        // 1.
        return false;
    }
    view.setListener(m_wrapper);
    return true;
}

bool LumoAppDelegate::applicationDidFinishLaunching() {
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(&CCEGLView::sharedOpenGLView());
    director->setProjection(CCDirector::kCCDirectorProjection2D);
    director->setAnimationInterval(1.0 / 60);

    CCScene* scene = CCScene::node();
    EngineScene* layer = EngineScene::node();
    if (!scene || !layer)
        return false;
    scene->addChild(layer, 0, 0);
    // Must precede the launch signal: loadQmlFile() runs from it and needs rootLayer() to attach
    // the animation driver.
    if (m_wrapper)
        m_wrapper->adoptRootLayer(static_cast<EngineScene*>(scene->getChildByTag(0)));
    director->runWithScene(scene);
    if (m_wrapper)
        emit m_wrapper->applicationDidFinishLaunchingSignal();
    // Set after the signal, so a background call arriving while QML loads is ignored.
    m_active = true;
    m_launched = true;
    return true;
}

void LumoAppDelegate::applicationDidEnterBackground() {
    // A repeated call must not emit applicationPaused twice.
    if (!m_active)
        return;
    CCDirector* director = CCDirector::sharedDirector();
    director->stopAnimation();
    director->pause();
    SimpleAudioEngine::sharedEngine()->pauseAllEffects();
    if (m_wrapper)
        emit m_wrapper->applicationPaused();
    m_active = false;
}

void LumoAppDelegate::applicationWillEnterForeground() {
    if (m_active)
        return;
    CCDirector* director = CCDirector::sharedDirector();
    director->resume();
    director->startAnimation();
    // QML hears of the resume before the paused effects sound again.
    if (m_wrapper)
        emit m_wrapper->applicationResumed();
    SimpleAudioEngine::sharedEngine()->resumeAllEffects();
    m_active = true;
}
