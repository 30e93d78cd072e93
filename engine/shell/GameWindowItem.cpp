/*
 * Stores the window settings and publishes the item to QML once it is complete. Each setter emits
 * its signal only when the value differs, so a binding that writes the same value back sets off no
 * further updates. The FPS label switch is not stored; it goes straight to the director.
 */
#include "GameWindowItem.h"

#include <CCDirector.h>

#include <QQmlContext>
#include <QQmlEngine>

GameWindowItem::GameWindowItem(QQuickItem* parent) : QQuickItem(parent) {}

void GameWindowItem::setFullscreen(bool fullscreen) {
    if (m_fullscreen == fullscreen)
        return;
    m_fullscreen = fullscreen;
    emit fullscreenChanged();
}

void GameWindowItem::setMinimizeable(bool minimizeable) {
    if (m_minimizeable == minimizeable)
        return;
    m_minimizeable = minimizeable;
    emit minimizeableChanged();
}

void GameWindowItem::setMaximizeable(bool maximizeable) {
    if (m_maximizeable == maximizeable)
        return;
    m_maximizeable = maximizeable;
    emit maximizeableChanged();
}

void GameWindowItem::setResizeable(bool resizeable) {
    if (m_resizeable == resizeable)
        return;
    m_resizeable = resizeable;
    emit resizeableChanged();
}

void GameWindowItem::setDisplayFPS(bool displayFPS) {
    // Without a director, or before it has its window, there is no label to switch; asking for the
    // shared director would create one.
    if (!cocos2d::CCDirector::hasSharedDirector())
        return;
    cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
    if (director->getOpenGLView())
        director->setDisplayFPS(displayFPS);
}

void GameWindowItem::componentComplete() {
    QQuickItem::componentComplete();
    QQmlEngine* engine = qmlEngine(this);
    // An item made directly in C++ belongs to no engine and has no root context to publish in.
    if (!engine) {
        qWarning("GameWindowItem: WARNING: created outside a QML engine, rootGameWindow is not published");
        return;
    }
    // The root context is shared by the whole engine, so an item that completes later takes over
    // the name.
    engine->rootContext()->setContextProperty(QStringLiteral("rootGameWindow"), this);
}
