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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

CCDirector::CCDirector() : m_scheduler(new CCScheduler()), m_actionManager(new CCActionManager()) {
    const char* full = std::getenv("LUMO_KIT_FULL_FRAMES");
    m_partialFrames = !(full && *full && std::strcmp(full, "0") != 0);
}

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
    ccMarkFrameDirty(); // drawn whole: the window may have lost its picture
    drawFrame();
    presentDrawnFrame();
}

void CCDirector::presentDrawnFrame() {
    if (!m_presentPending) {
        return;
    }
    m_presentPending = false;
    if (!m_view) {
        return;
    }
    if (m_partialFrame) {
        if (m_presentRegionCount > 0) { // none: the frame changed nothing on screen
            m_view->presentRegion(m_presentRegion, m_presentRegionCount);
        }
    } else {
        m_view->swapBuffers();
    }
}

void CCDirector::drawFrame() {
    // Cleared first: a draw that changes what the next frame shows marks it dirty again.
    ccFrameDirtyFlag() = false;
    const CCFrameDamage::Box damage = CCFrameDamage::pending();
    CCFrameDamage::clearPending();
    CCQuadBatch::resetDrawCalls();
    drawTree(damage);
    if (m_displayFPS) {
        // The label's new text is drawn in this frame: it does not ask for another one.
        const CCFrameDamage::Saved saved = CCFrameDamage::save();
        drawFPSLabel();
        CCFrameDamage::restore(saved);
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

bool CCDirector::damageInPixels(const CCFrameDamage::Box& box, int* rect) const {
    // Points to pixels, rounded outwards with a pixel to spare (a sample on the box's edge, filtering
    // across it), clipped to the drawable.
    const CCSize pixels = m_view->getFrameSize();
    const float sx = m_winSize.width > 0 ? pixels.width / m_winSize.width : 1;
    const float sy = m_winSize.height > 0 ? pixels.height / m_winSize.height : 1;
    const int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0 * sx)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0 * sy)) - 1);
    const int x1 = std::min(w, static_cast<int>(std::ceil(box.x1 * sx)) + 1);
    const int y1 = std::min(h, static_cast<int>(std::ceil(box.y1 * sy)) + 1);
    if (box.isEmpty() || x1 <= x0 || y1 <= y0) {
        return false;
    }
    rect[0] = x0;
    rect[1] = y0;
    rect[2] = x1 - x0;
    rect[3] = y1 - y0;
    return true;
}

bool CCDirector::drawsPartially(const CCFrameDamage::Box& damage) const {
    if (damage.unbounded || !m_partialFrames || !m_view->keepsPictureBetweenFrames() || m_nextScene ||
        m_displayFPS) {
        return false;
    }
    // Boxes are in the space of the model-view matrix the visit starts from: window points while it
    // is the identity, as setProjection leaves it.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    static const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return std::equal(m, m + 16, identity);
}

void CCDirector::drawTree(const CCFrameDamage::Box& damage) {
    m_presentRegionCount = 0;
    m_partialFrame = false;
    if (!m_view || !m_view->isOpenGLReady()) {
        return;
    }
    const bool depthSwitched = applyDepthTest();
    // Without the depth test nothing reads the depth buffer, and clip nodes clear the stencil bits
    // they use themselves: the colour alone is cleared (a software rasteriser saves a pass over the
    // depth-stencil buffer).
    const GLbitfield clearBits =
        m_depthTest ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
    if (!depthSwitched && drawsPartially(damage) && drawRegions(damage, clearBits)) {
        return;
    }
    glClear(clearBits);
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

namespace {
// The parts of box d outside box r, as at most four boxes (below, above, left, right of r).
int boxesOutside(const CCFrameDamage::Box& d, const CCFrameDamage::Box& r, CCFrameDamage::Box* out) {
    if (d.x0 >= r.x1 || d.x1 <= r.x0 || d.y0 >= r.y1 || d.y1 <= r.y0) {
        out[0] = d;
        return 1;
    }
    int n = 0;
    auto put = [&](float x0, float y0, float x1, float y1) {
        if (x0 < x1 && y0 < y1) {
            out[n] = CCFrameDamage::Box();
            out[n].addPoint(x0, y0);
            out[n].addPoint(x1, y1);
            ++n;
        }
    };
    const float midY0 = std::max(d.y0, r.y0), midY1 = std::min(d.y1, r.y1);
    put(d.x0, d.y0, d.x1, r.y0);
    put(d.x0, r.y1, d.x1, d.y1);
    put(d.x0, midY0, r.x0, midY1);
    put(r.x1, midY0, d.x1, midY1);
    return n;
}
} // namespace

void CCDirector::drawRegion(const int* rect, GLbitfield clearBits) {
    glScissor(rect[0], rect[1], rect[2], rect[3]);
    glClear(clearBits);
    // The quads that fall wholly outside the scissor are not sent to the GL at all (for a small
    // region, most of the tree's). The box is the scissor's, in points.
    CCFrameDamage::Box clip;
    if (rect[2] > 0 && rect[3] > 0) {
        const CCSize pixels = m_view->getFrameSize();
        const float sx = m_winSize.width > 0 ? pixels.width / m_winSize.width : 1;
        const float sy = m_winSize.height > 0 ? pixels.height / m_winSize.height : 1;
        clip.addPoint(static_cast<float>(rect[0]) / sx, static_cast<float>(rect[1]) / sy);
        clip.addPoint(static_cast<float>(rect[0] + rect[2]) / sx, static_cast<float>(rect[1] + rect[3]) / sy);
    }
    CCQuadBatch& batch = CCQuadBatch::shared();
    batch.setClipBox(clip);
    if (m_runningScene) {
        glPushMatrix();
        m_runningScene->visit();
        glPopMatrix();
    }
    batch.setClipBox(CCFrameDamage::Box::everything());
}

bool CCDirector::drawRegions(const CCFrameDamage::Box& damage, GLbitfield clearBits) {
    // The rest of the picture is the last frame's, kept by the view. The region is cleared and the
    // whole tree drawn into it (what lies outside is cut by the scissor); it has a margin, so that a
    // node that moves or grows a little stays inside it. The visit finds where moved and changed
    // nodes draw now: what of that falls outside the region is drawn by more passes, one per side.
    CCFrameDamage::Box region = damage;
    if (!region.isEmpty()) {
        region.x0 -= kDamageMargin;
        region.y0 -= kDamageMargin;
        region.x1 += kDamageMargin;
        region.y1 += kDamageMargin;
    }
    const CCSize pixels = m_view->getFrameSize();
    int* first = m_presentRegion;
    const bool hasRegion = damageInPixels(region, first);
    if (hasRegion && static_cast<float>(first[2]) * static_cast<float>(first[3]) >=
                         kFullFrameShare * pixels.width * pixels.height) {
        return false; // about the whole window: drawn whole, without the passes' overhead
    }
    m_partialFrame = true;
    glEnable(GL_SCISSOR_TEST);
    CCFrameDamage::resetDrawn();
    if (hasRegion) {
        m_presentRegionCount = 1;
        drawRegion(first, clearBits);
    } else {
        // Nothing drawn before changed (a node was added or shown): a visit that draws nowhere
        // finds where the new things draw.
        static const int nowhere[4] = {0, 0, 0, 0};
        drawRegion(nowhere, 0);
    }
    const CCFrameDamage::Box drawn = CCFrameDamage::drawn();
    if (drawn.unbounded) {
        // Somewhere, unknown where: the whole drawable.
        first[0] = first[1] = 0;
        first[2] = static_cast<int>(pixels.width);
        first[3] = static_cast<int>(pixels.height);
        m_presentRegionCount = 1;
        drawRegion(first, clearBits);
    } else if (!region.contains(drawn)) {
        CCFrameDamage::Box outside[4];
        const int n = hasRegion ? boxesOutside(drawn, region, outside) : 1;
        if (!hasRegion) {
            outside[0] = drawn;
        }
        for (int i = 0; i < n && m_presentRegionCount < kMaxPresentRegions; ++i) {
            int* rect = m_presentRegion + 4 * m_presentRegionCount;
            if (damageInPixels(outside[i], rect)) {
                ++m_presentRegionCount;
                drawRegion(rect, clearBits);
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
    return true;
}

bool CCDirector::applyDepthTest() {
    // Every quad lies at depth 0 while no node has a vertex z, and GL_LEQUAL passes equal depths: the
    // picture is the same without the test, which costs a software rasteriser a read and a write of
    // the depth buffer for every fragment.
    const bool wanted = CCNode::nodesWithVertexZ() > 0;
    if (wanted == m_depthTest) {
        return false;
    }
    m_depthTest = wanted;
    if (wanted) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    return true; // the depth buffer outside any region was not kept up to date: a full frame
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
