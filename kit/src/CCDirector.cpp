#include "CCDirector.h"

#include "CCActionManager.h"
#include "CCEGLView.h"
#include "CCLabelTTF.h"
#include "CCPoolManager.h"
#include "CCQuadBatch.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"

#include <QtCore/QDebug>

#include <cstdio>

namespace cocos2d {

namespace {
CCDirector* s_director = nullptr;
}

CCDirector* CCDirector::sharedDirector() {
    if (!s_director) {
        s_director = new CCDirector();
    }
    return s_director;
}

bool CCDirector::hasSharedDirector() {
    return s_director != nullptr;
}

void CCDirector::purgeSharedDirector() {
    if (!s_director) {
        return;
    }
    CCDirector* d = s_director;
    if (d->m_runningScene) {
        d->m_runningScene->onExit();
        d->m_runningScene->cleanup();
    }
    CC_SAFE_RELEASE_NULL(d->m_runningScene);
    CC_SAFE_RELEASE_NULL(d->m_nextScene);
    CC_SAFE_RELEASE_NULL(d->m_fpsLabel);
    d->m_scheduler->unscheduleAllSelectors();
    d->m_actionManager->removeAllActions();
    CCPoolManager::sharedPoolManager()->pop();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    // Nodes still owned elsewhere check hasSharedDirector() and skip their scheduler hand-off.
    s_director = nullptr;
    delete d;
}

CCDirector::CCDirector() : m_scheduler(new CCScheduler()), m_actionManager(new CCActionManager()) {}

CCDirector::~CCDirector() {
    m_scheduler->release();
    m_actionManager->release();
}

void CCDirector::applyDefaultGLState() {
    // The state every kit and engine draw may rely on between draws (see kit/README.md).
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    m_depthTest = true;
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClearStencil(0);
}

void CCDirector::setOpenGLView(CCEGLView* view) {
    ccMarkFrameDirty();
    m_view = view;
    if (!view || !view->isOpenGLReady()) {
        qWarning("CCDirector: WARNING: the OpenGL view is not ready");
        return;
    }
    m_winSize = view->getSize();
    applyDefaultGLState();
    setProjection(m_projection);
}

void CCDirector::setProjection(int projection) {
    m_projection = projection;
    if (!m_view || !m_view->isOpenGLReady()) {
        return;
    }
    const CCSize pixels = m_view->getFrameSize();
    glViewport(0, 0, static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, m_winSize.width, 0, m_winSize.height, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CCDirector::reshapeProjection(const CCSize& newWindowSize) {
    ccMarkFrameDirty();
    m_winSize = newWindowSize;
    setProjection(m_projection);
}

void CCDirector::setAnimationInterval(double seconds) {
    if (seconds > 0) {
        m_animationInterval = seconds;
    }
}

void CCDirector::runWithScene(CCScene* scene) {
    if (!scene) {
        qWarning("CCDirector: WARNING: runWithScene called without a scene");
        return;
    }
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    m_restartClock = true;
}

void CCDirector::replaceScene(CCScene* scene) {
    if (!scene || scene == m_runningScene) {
        return;
    }
    scene->retain();
    CC_SAFE_RELEASE_NULL(m_nextScene);
    m_nextScene = scene;
}

void CCDirector::end() {
    m_ending = true;
}

void CCDirector::pause() {
    m_paused = true;
}

void CCDirector::resume() {
    m_paused = false;
    m_restartClock = true;
}

void CCDirector::stopAnimation() {
    m_animating = false;
}

void CCDirector::startAnimation() {
    m_animating = true;
    m_restartClock = true;
}

void CCDirector::setDeltaTimeSource(std::function<double()> sourceOrNull) {
    m_dtSource = std::move(sourceOrNull);
    m_restartClock = true;
}

void CCDirector::calculateDeltaTime() {
    const auto now = std::chrono::steady_clock::now();
    double dt = 0;
    if (m_dtSource) {
        dt = m_dtSource();
    } else if (!m_restartClock) {
        dt = std::chrono::duration<double>(now - m_lastFrame).count();
    }
    m_restartClock = false;
    m_lastFrame = now;
    m_dt = static_cast<ccTime>(dt > 0 ? dt : 0);
}

void CCDirector::mainLoop() {
    if (m_ending || !m_animating) {
        presentDrawnFrame();
        CCPoolManager::sharedPoolManager()->pop();
        return;
    }
    calculateDeltaTime();
    drawScene();
    CCPoolManager::sharedPoolManager()->pop();
}

void CCDirector::drawScene() {
    if (!m_paused) {
        m_scheduler->tick(m_dt);
        m_actionManager->update(m_dt);
    }
    accountFrame();
    // The previous frame was rasterised while this frame's tick ran; show it before drawing anew.
    presentDrawnFrame();
    if (ccFrameDirtyFlag() || m_nextScene || (m_displayFPS && m_shownFrameRate != m_frameRate)) {
        drawFrame();
    }
    ++m_totalFrames;
}

void CCDirector::drawSceneWithoutTick() {
    presentDrawnFrame();
    drawFrame();
    presentDrawnFrame();
}

void CCDirector::presentDrawnFrame() {
    if (!m_presentPending) {
        return;
    }
    m_presentPending = false;
    if (m_view) {
        m_view->swapBuffers();
    }
}

void CCDirector::drawFrame() {
    // Cleared first: a draw that changes what the next frame shows marks it dirty again.
    ccFrameDirtyFlag() = false;
    CCQuadBatch::resetDrawCalls();
    drawTree();
    if (m_displayFPS) {
        // The label's new text is drawn in this frame: it does not ask for another one.
        const bool frameDirty = ccFrameDirtyFlag();
        drawFPSLabel();
        ccFrameDirtyFlag() = frameDirty;
    }
    m_lastDrawCalls = CCQuadBatch::drawCalls();
    ++m_drawnFrames;
    if (m_view && m_view->isOpenGLReady()) {
        // A software rasteriser starts on the frame now, in its own threads, and the main thread
        // goes on with the next frame's tick until the frame is presented.
        glFlush();
        m_presentPending = true;
    }
}

void CCDirector::drawTree() {
    if (!m_view || !m_view->isOpenGLReady()) {
        return;
    }
    applyDepthTest();
    // Without the depth test nothing reads the depth buffer, and clip nodes clear the stencil bits
    // they use themselves: the colour alone is cleared (a software rasteriser saves a pass over the
    // depth-stencil buffer).
    glClear(m_depthTest ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                        : GL_COLOR_BUFFER_BIT);
    if (m_nextScene) {
        CCScene* next = m_nextScene;
        m_nextScene = nullptr;
        if (m_runningScene) {
            m_runningScene->onExit();
            m_runningScene->cleanup();
            m_runningScene->release();
        }
        m_runningScene = next; // keeps the reference taken by replaceScene
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (m_runningScene) {
        glPushMatrix();
        m_runningScene->visit();
        glPopMatrix();
    }
}

void CCDirector::applyDepthTest() {
    // Every quad lies at depth 0 while no node has a vertex z, and GL_LEQUAL passes equal depths: the
    // picture is the same without the test, which costs a software rasteriser a read and a write of
    // the depth buffer for every fragment.
    const bool wanted = CCNode::nodesWithVertexZ() > 0;
    if (wanted == m_depthTest) {
        return;
    }
    m_depthTest = wanted;
    if (wanted) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void CCDirector::accountFrame() {
    ++m_framesCounted;
    m_accumulated += m_dt;
    if (m_accumulated > 0.5) {
        m_frameRate = static_cast<float>(m_framesCounted / m_accumulated);
        m_framesCounted = 0;
        m_accumulated = 0;
    }
}

void CCDirector::drawFPSLabel() {
    if (!m_fpsLabel) {
        m_fpsLabel = CCLabelTTF::labelWithString("00.0", "DejaVu Sans", 16);
        if (!m_fpsLabel) {
            m_displayFPS = false;
            return;
        }
        m_fpsLabel->retain();
        m_fpsLabel->setAnchorPoint(ccp(0, 0));
        m_fpsLabel->setPosition(ccp(4, 4));
    }
    if (m_shownFrameRate != m_frameRate) {
        m_shownFrameRate = m_frameRate;
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(m_frameRate));
        m_fpsLabel->setString(text);
    }
    glPushMatrix();
    glLoadIdentity();
    m_fpsLabel->visit();
    glPopMatrix();
}

void CCDirector::purgeCachedData() {
    if (CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCacheIfExists()) {
        frames->removeUnusedSpriteFrames();
    }
    if (CCTextureCache* textures = CCTextureCache::sharedTextureCacheIfExists()) {
        textures->removeUnusedTextures();
    }
}

} // namespace cocos2d
