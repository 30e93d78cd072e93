// The director draws a frame only when something changed what the window shows: every kind of change
// leads to a drawn frame, a frame without one is skipped while the scheduler still runs, and the
// skipped frame leaves the last picture on screen. Real GLES 1.1 context (SDL offscreen), fixed dt.
#include "kitgltestview.h"

#include <cocos2d.h>

#include <QtTest/QtTest>
#include <functional>

using namespace cocos2d;
using kittest::near;

namespace {
const int kW = 120, kH = 90;

struct Ticker : CCNode {
    int updates = 0;
    unsigned swapsSeenByUpdate = 0;
    void update(ccTime) override {
        ++updates;
        swapsSeenByUpdate = CCEGLView::sharedOpenGLView().swapCount();
    }
};

// The tree every change is made to: a scene with a layer, a sprite, a label and a batch node.
struct Tree {
    CCScene* scene = nullptr;
    CCLayerColor* layer = nullptr;
    CCSprite* sprite = nullptr;
    CCLabelTTF* label = nullptr;
    CCSpriteBatchNode* batch = nullptr;
    CCSprite* batched = nullptr;
    CCTexture2D* texture = nullptr;
    CCNode* added = nullptr; // held by the scene
};
} // namespace

class tst_KitDirector : public QObject {
    Q_OBJECT
    Tree m_tree;
    Ticker* m_ticker = nullptr;

    unsigned frame() {
        const unsigned before = CCDirector::sharedDirector()->getDrawnFrames();
        CCDirector::sharedDirector()->mainLoop();
        return CCDirector::sharedDirector()->getDrawnFrames() - before;
    }

private slots:
    void initTestCase() {
        QVERIFY(kittest::openView(kW, kH));
        CCDirector* director = CCDirector::sharedDirector();
        director->setDeltaTimeSource([] { return 1.0 / 60; });
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        CCImage image;
        image.initWithQImage(picture);
        m_tree.texture = new CCTexture2D();
        m_tree.texture->initWithImage(image);

        m_tree.scene = CCScene::node();
        m_tree.layer = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 0, 255, 255), 20, 20);
        m_tree.scene->addChild(m_tree.layer);
        m_tree.sprite = CCSprite::spriteWithTexture(m_tree.texture);
        m_tree.sprite->setPosition(ccp(60, 40));
        m_tree.scene->addChild(m_tree.sprite);
        m_tree.label = CCLabelTTF::labelWithString("a", "DejaVu Sans", 12);
        m_tree.scene->addChild(m_tree.label);
        m_tree.batch = CCSpriteBatchNode::batchNodeWithTexture(m_tree.texture);
        m_tree.scene->addChild(m_tree.batch);
        m_tree.batched = CCSprite::spriteWithTexture(m_tree.texture);
        m_tree.batch->addChild(m_tree.batched);
        m_ticker = new Ticker();
        m_tree.scene->addChild(m_ticker);
        m_ticker->release();
        m_ticker->scheduleUpdate();
        director->runWithScene(m_tree.scene);
    }
    void cleanupTestCase() {
        CC_SAFE_RELEASE_NULL(m_tree.texture);
        kittest::closeView();
    }

    void unchangedFramesAreSkippedWhileTheFrameRuns() {
        frame();
        QCOMPARE(frame(), 0u);
        const int updates = m_ticker->updates;
        const unsigned total = CCDirector::sharedDirector()->getTotalFrames();
        QCOMPARE(frame(), 0u);
        QCOMPARE(frame(), 0u);
        QCOMPARE(m_ticker->updates, updates + 2); // the scheduler still runs every frame
        QCOMPARE(CCDirector::sharedDirector()->getTotalFrames(), total + 2);
        // The window keeps the last drawn picture: the back buffer is not cleared by a skipped frame.
        m_tree.layer->setPosition(ccp(0, 0));
        QCOMPARE(frame(), 0u); // setting an equal value is no change
    }

    void everyChangeDrawsAFrame_data() {
        QTest::addColumn<std::function<void(Tree&)>>("change");
        auto row = [](const char* name, std::function<void(Tree&)> f) { QTest::newRow(name) << f; };
        row("position", [](Tree& t) { t.layer->setPosition(ccp(1, 2)); });
        row("rotation", [](Tree& t) { t.sprite->setRotation(t.sprite->getRotation() + 10); });
        row("scale", [](Tree& t) { t.sprite->setScale(t.sprite->getScale() + 0.5f); });
        row("scale y", [](Tree& t) { t.sprite->setScaleY(t.sprite->getScaleY() + 0.5f); });
        row("anchor point", [](Tree& t) { t.sprite->setAnchorPoint(ccp(0, 0)); });
        row("vertex z", [](Tree& t) { t.sprite->setVertexZ(t.sprite->getVertexZ() + 1); });
        row("visibility", [](Tree& t) { t.label->setIsVisible(!t.label->getIsVisible()); });
        row("drawable flag", [](Tree& t) { t.layer->setIsDrawableNode(!t.layer->getIsDrawableNode()); });
        row("z order", [](Tree& t) { t.scene->reorderChild(t.layer, t.layer->getZOrder() + 1); });
        row("child added", [](Tree& t) {
            t.added = CCNode::node();
            t.scene->addChild(t.added);
        });
        row("child removed", [](Tree& t) { t.scene->removeChild(t.added, true); });
        row("layer colour", [](Tree& t) { t.layer->setColor(ccc3(0, 255, 0)); });
        row("layer opacity", [](Tree& t) { t.layer->setOpacity(100); });
        row("layer size", [](Tree& t) { t.layer->setContentSize(CCSize(30, 30)); });
        row("sprite opacity", [](Tree& t) { t.sprite->setOpacity(90); });
        row("sprite colour", [](Tree& t) { t.sprite->setColor(ccc3(0, 255, 0)); });
        row("sprite flip", [](Tree& t) { t.sprite->setFlipX(!t.sprite->isFlipX()); });
        row("sprite blend", [](Tree& t) { t.sprite->setBlendFunc(ccBlendFunc{GL_ONE, GL_ZERO}); });
        row("texture rect", [](Tree& t) { t.sprite->setTextureRect(CCRect(0, 0, 4, 4)); });
        row("texture", [](Tree& t) { t.sprite->setTexture(nullptr); });
        row("texture parameters", [](Tree& t) { t.texture->setAliasTexParameters(); });
        row("label text", [](Tree& t) { t.label->setString("b"); });
        row("label font size", [](Tree& t) { t.label->setFontSize(20); });
        row("batched sprite moved", [](Tree& t) { t.batched->setPosition(ccp(30, 30)); });
        row("batched sprite removed", [](Tree& t) { t.batch->removeSpriteFromAtlas(t.batched); });
        row("window exposed", [](Tree&) {
            SDL_Event ev{};
            ev.type = SDL_WINDOWEVENT;
            ev.window.event = SDL_WINDOWEVENT_EXPOSED;
            ev.window.windowID = SDL_GetWindowID(CCEGLView::sharedOpenGLView().getSDLWindow());
            CCEGLView::sharedOpenGLView().handleEvent(ev);
        });
        row("projection", [](Tree&) { CCDirector::sharedDirector()->reshapeProjection(CCSize(kW, kH)); });
        row("FPS label shown", [](Tree&) { CCDirector::sharedDirector()->setDisplayFPS(true); });
        row("FPS label hidden", [](Tree&) { CCDirector::sharedDirector()->setDisplayFPS(false); });
    }
    void everyChangeDrawsAFrame() {
        QFETCH(std::function<void(Tree&)>, change);
        frame();
        frame();
        QCOMPARE(frame(), 0u);
        change(m_tree);
        QCOMPARE(frame(), 1u);
        QCOMPARE(frame(), 0u);
    }

    // A drawn frame is swapped after the next frame's tick (the GL driver finishes it meanwhile), or
    // when the loop is about to wait; never twice.
    void aDrawnFrameIsPresentedOnceAfterTheNextTick() {
        CCEGLView& view = CCEGLView::sharedOpenGLView();
        CCDirector* director = CCDirector::sharedDirector();
        // Drawn (an earlier row may have turned it off): a frame that changes nothing on screen
        // presents nothing.
        m_tree.layer->setIsDrawableNode(true);
        frame();
        frame();
        m_tree.layer->setPosition(ccp(3, 4));
        const unsigned swaps = view.swapCount();
        QCOMPARE(frame(), 1u);
        QVERIFY(director->hasFrameToPresent());
        QCOMPARE(view.swapCount(), swaps);
        QCOMPARE(frame(), 0u);
        QCOMPARE(m_ticker->swapsSeenByUpdate, swaps); // the tick ran before the swap
        QCOMPARE(view.swapCount(), swaps + 1);
        QVERIFY(!director->hasFrameToPresent());
        QCOMPARE(frame(), 0u);
        QCOMPARE(view.swapCount(), swaps + 1);

        m_tree.layer->setPosition(ccp(5, 6));
        QCOMPARE(frame(), 1u);
        director->presentDrawnFrame(); // the loop waits for the next frame
        director->presentDrawnFrame();
        QCOMPARE(view.swapCount(), swaps + 2);
        director->drawSceneWithoutTick(); // a redraw outside the frame (a resize) is shown at once
        QCOMPARE(view.swapCount(), swaps + 3);
        QVERIFY(!director->hasFrameToPresent());
    }

    // Without a vertex z every quad lies at depth 0: the frame is drawn without the depth test (and
    // the same picture, painter's order); a node with a vertex z turns it on for the frames it lives.
    void theDepthTestIsOnOnlyWhileANodeHasAVertexZ() {
        auto pixel = [](int x, int y) {
            GLubyte rgba[4] = {};
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return QColor(rgba[0], rgba[1], rgba[2]);
        };
        m_tree.sprite->setVertexZ(0); // an earlier row moved it
        const int before = CCNode::nodesWithVertexZ();
        QCOMPARE(before, 0);
        CCLayerColor* nearer = CCLayerColor::layerWithColorWidthHeight(ccc4(255, 0, 0, 255), 20, 20);
        CCLayerColor* later = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 255, 0, 255), 20, 20);
        nearer->retain();
        nearer->setPosition(ccp(80, 60));
        later->setPosition(ccp(90, 65));
        nearer->setVertexZ(10);
        QCOMPARE(CCNode::nodesWithVertexZ(), before + 1);
        m_tree.scene->addChild(nearer);
        m_tree.scene->addChild(later); // drawn later, further away
        QCOMPARE(frame(), 1u);
        QVERIFY(glIsEnabled(GL_DEPTH_TEST));
        QVERIFY(near(pixel(95, 70), Qt::red));

        nearer->setVertexZ(0);
        QCOMPARE(CCNode::nodesWithVertexZ(), before);
        QCOMPARE(frame(), 1u);
        QVERIFY(!glIsEnabled(GL_DEPTH_TEST));
        QVERIFY(near(pixel(95, 70), Qt::green));
        QVERIFY(near(pixel(85, 62), Qt::red));

        nearer->setVertexZ(-5);
        m_tree.scene->removeChild(nearer, true);
        QCOMPARE(CCNode::nodesWithVertexZ(), before + 1);
        nearer->release(); // a node that goes takes its vertex z with it
        QCOMPARE(CCNode::nodesWithVertexZ(), before);
        m_tree.scene->removeChild(later, true);
        QCOMPARE(frame(), 1u);
        QVERIFY(!glIsEnabled(GL_DEPTH_TEST));
    }

    void sceneSwitchDrawsAFrame() {
        frame();
        QCOMPARE(frame(), 0u);
        CCScene* next = CCScene::node();
        CCDirector::sharedDirector()->replaceScene(next);
        QCOMPARE(frame(), 1u);
        QCOMPARE(CCDirector::sharedDirector()->getRunningScene(), next);
        QCOMPARE(frame(), 0u);
    }
};

QTEST_MAIN(tst_KitDirector)
#include "tst_kitdirector.moc"
