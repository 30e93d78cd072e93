/*
 * Runs the per-frame work of the root layer and hands the layer's input to the bridge. Once init
 * has registered the layer for touches, keypad keys and updates, an update lets Qt deliver its
 * events, steps the animations if a driver is set, ticks the bridge and frees deferred objects.
 * While no wrapper is set, touches and keys are dropped, but Qt's events still run.
 */
#include "EngineScene.h"

#include "Cocos2DWrapper.h"
#include "FixedStepAnimationDriver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtDebug>

using namespace cocos2d;

EngineScene* EngineScene::node() {
    auto* layer = new EngineScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // From here the autorelease pool holds the creation reference, so a caller keeping the layer
    // must retain it or add it to a parent.
    layer->autorelease();
    return layer;
}

bool EngineScene::init() {
    if (!CCLayer::init()) {
        qWarning("the base class layer of EngineScene could not be loaded");
        return false;
    }
    m_view = nullptr;
    m_wrapper = nullptr;
    setIsTouchEnabled(true);
    setIsKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

void EngineScene::setBridge(QQuickView* view, Cocos2DWrapper* wrapper) {
    m_view = view;
    m_wrapper = wrapper;
}

void EngineScene::update(ccTime dt) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // After the events, so that what they started (a Timer, an animation) takes this frame's step.
    if (m_animationDriver)
        m_animationDriver->advance(dt);
    // Ticks after the animation step, so geometry changed by this frame's animations reaches the
    // nodes before drawing.
    if (m_wrapper)
        m_wrapper->frameTick(dt);
    // Objects released with deleteLater() during the frame are freed before drawing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EngineScene::ccTouchesBegan(CCSet* touches, CCEvent*) {
    if (m_wrapper)
        m_wrapper->touchesBegan(touches);
}

void EngineScene::ccTouchesMoved(CCSet* touches, CCEvent*) {
    if (m_wrapper)
        m_wrapper->touchesMoved(touches);
}

void EngineScene::ccTouchesEnded(CCSet* touches, CCEvent*) {
    if (m_wrapper)
        m_wrapper->touchesEnded(touches);
}

void EngineScene::ccTouchesCancelled(CCSet* touches, CCEvent*) {
    if (m_wrapper)
        m_wrapper->touchesEnded(touches);
}

void EngineScene::keyBackClicked() {
    if (m_wrapper)
        m_wrapper->keypadBackClicked();
}

void EngineScene::keyMenuClicked() {
    if (m_wrapper)
        m_wrapper->keypadMenuClicked();
}
