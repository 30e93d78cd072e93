// A frame that redraws only what changed shows exactly the picture a full redraw of the same tree
// shows, for every kind of change: each row changes one thing, lets the director draw a frame (which
// must redraw a region only, or the whole frame for changes that cannot say where they are), reads
// the picture shown, then draws the same tree whole and compares. Headless (SDL offscreen: the
// pbuffer keeps its picture) and, as tst_kitdamage_x11, in a GLX window under Xvfb, where the region
// is copied to the window and the window's own pixels are read.
#include "kitgltestview.h"

#include <cocos2d.h>

#include <QtTest/QtTest>

#include <cstring>
#include <functional>

// After Qt's headers: Xlib defines Bool and Status as macros.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace cocos2d;

namespace {
const int kW = 120, kH = 90;

bool onX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// What the window shows: the X server's pixels of the window, or (headless) the kept buffer.
QImage shownPicture() {
    if (onX11()) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(CCEGLView::sharedOpenGLView().getSDLWindow(), &info))
            return QImage();
        Display* display = info.info.x11.display;
        XSync(display, False);
        XImage* image = XGetImage(display, info.info.x11.window, 0, 0, kW, kH, AllPlanes, ZPixmap);
        if (!image)
            return QImage();
        QImage out(kW, kH, QImage::Format_RGB32);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                out.setPixel(x, y, 0xff000000u | (XGetPixel(image, x, y) & 0xffffffu));
        XDestroyImage(image);
        return out;
    }
    QImage image(kW, kH, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

CCTexture2D* texture(bool withAlpha, int hueShift) {
    QImage picture(16, 12, QImage::Format_ARGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixelColor(x, y,
                                  QColor((15 * x + hueShift) % 256, 20 * y, 90 + hueShift % 100,
                                         withAlpha ? 80 + 10 * x : 255));
    CCImage image;
    image.initWithQImage(picture);
    auto* t = new CCTexture2D();
    t->initWithImage(image);
    return t;
}

struct Tree {
    CCScene* scene = nullptr;
    CCNode* holder = nullptr;   // parent of the sprites and the layer
    CCSprite* clear = nullptr;  // a picture with alpha
    CCSprite* opaque = nullptr; // a picture without (drawn unblended)
    CCLayerColor* layer = nullptr;
    CCNode* customHolder = nullptr;
    CCNode* areaHolder = nullptr; // holds a custom draw that says where it draws
    kittest::CustomSquareNode* areaSquare = nullptr;
    CCLabelTTF* label = nullptr;
    CCSpriteBatchNode* batch = nullptr;
    CCSprite* batched = nullptr;
    CCTexture2D* clearTexture = nullptr;
    CCTexture2D* opaqueTexture = nullptr;
    CCTexture2D* otherTexture = nullptr;
};
using Change = std::function<void(Tree&)>;
} // namespace

Q_DECLARE_METATYPE(Change)

class tst_KitDamage : public QObject {
    Q_OBJECT
    Tree m_t;

    void frame() {
        CCDirector* director = CCDirector::sharedDirector();
        director->mainLoop();
        director->presentDrawnFrame();
    }

private slots:
    void initTestCase() {
        if (CCEGLView::sharedOpenGLView().isOpenGLReady())
            QFAIL("view already open");
        if (std::getenv("SDL_VIDEODRIVER") && std::strcmp(std::getenv("SDL_VIDEODRIVER"), "x11") == 0)
            SDL_SetHint("LUMO_KIT_NO_GLX", "0");
        QVERIFY(kittest::openView(kW, kH));
        CCEGLView& view = CCEGLView::sharedOpenGLView();
        if (onX11()) {
            QVERIFY(view.usesGLX());
            view.show();
        }
        QVERIFY2(view.keepsPictureBetweenFrames(), "the view neither copies regions nor keeps a pbuffer");
        CCDirector::sharedDirector()->setDeltaTimeSource([] { return 1.0 / 60; });
        m_t.clearTexture = texture(true, 0);
        m_t.opaqueTexture = texture(false, 60);
        m_t.otherTexture = texture(false, 170);
    }
    void cleanupTestCase() {
        CC_SAFE_RELEASE_NULL(m_t.clearTexture);
        CC_SAFE_RELEASE_NULL(m_t.opaqueTexture);
        CC_SAFE_RELEASE_NULL(m_t.otherTexture);
        kittest::closeView();
    }
    void init() {
        Tree& t = m_t;
        t.scene = CCScene::node();
        t.scene->addChild(CCLayerColor::layerWithColorWidthHeight(ccc4(40, 60, 80, 255), kW, kH));
        t.holder = CCNode::node();
        t.holder->setPosition(ccp(10, 8));
        t.scene->addChild(t.holder);
        t.clear = CCSprite::spriteWithTexture(t.clearTexture);
        t.clear->setPosition(ccp(20, 20));
        t.opaque = CCSprite::spriteWithTexture(t.opaqueTexture);
        t.opaque->setPosition(ccp(28, 24)); // overlaps the first
        t.layer = CCLayerColor::layerWithColorWidthHeight(ccc4(200, 220, 40, 160), 20, 14);
        t.layer->setPosition(ccp(50, 30));
        t.holder->addChild(t.clear, 1);
        t.holder->addChild(t.opaque, 2);
        t.holder->addChild(t.layer, 3);
        t.customHolder = CCNode::node();
        t.customHolder->setPosition(ccp(90, 60));
        auto* custom = new kittest::CustomSquareNode(12, QColor(255, 128, 0));
        t.customHolder->addChild(custom);
        custom->release();
        t.scene->addChild(t.customHolder);
        t.areaHolder = CCNode::node();
        t.areaHolder->setPosition(ccp(4, 62));
        t.areaSquare = new kittest::CustomSquareNode(10, QColor(0, 200, 90), true);
        t.areaHolder->addChild(t.areaSquare);
        t.areaSquare->release();
        t.scene->addChild(t.areaHolder);
        t.label = CCLabelTTF::labelWithString("Hens", "DejaVu Sans", 12);
        t.label->setPosition(ccp(40, 76));
        t.scene->addChild(t.label);
        t.batch = CCSpriteBatchNode::batchNodeWithTexture(t.otherTexture);
        t.batched = CCSprite::spriteWithTexture(t.otherTexture);
        t.batched->setPosition(ccp(95, 20));
        t.batch->addChild(t.batched);
        t.scene->addChild(t.batch);
        CCDirector::sharedDirector()->runWithScene(t.scene);
        frame();
        frame();
    }
    void cleanup() {
        m_t.opaqueTexture->setAntiAliasTexParameters();
        CCDirector::purgeSharedDirector(); // ends the scene; the view stays
        CCDirector::sharedDirector()->setOpenGLView(&CCEGLView::sharedOpenGLView());
        CCDirector::sharedDirector()->setDeltaTimeSource([] { return 1.0 / 60; });
        CCPoolManager::sharedPoolManager()->pop();
    }

    void partialFrameEqualsFullRedraw_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("partial"); // the frame redraws a region only
        auto row = [](const char* name, Change c, bool partial = true) {
            QTest::newRow(name) << c << partial;
        };
        row("position", [](Tree& t) { t.clear->setPosition(ccp(60, 60)); });
        row("rotation", [](Tree& t) { t.opaque->setRotation(33); });
        row("scale up", [](Tree& t) { t.opaque->setScale(2.5f); });
        row("scale down", [](Tree& t) { t.opaque->setScale(0.4f); });
        row("anchor point", [](Tree& t) { t.clear->setAnchorPoint(ccp(0, 1)); });
        row("parent position", [](Tree& t) { t.holder->setPosition(ccp(30, 20)); });
        row("parent scale", [](Tree& t) { t.holder->setScale(0.5f); });
        row("content size", [](Tree& t) { t.layer->setContentSize(CCSizeMake(44, 30)); });
        row("layer colour", [](Tree& t) { t.layer->setColor(ccc3(10, 250, 250)); });
        row("layer opacity", [](Tree& t) { t.layer->setOpacity(30); });
        row("sprite opacity", [](Tree& t) { t.opaque->setOpacity(100); });
        row("sprite colour", [](Tree& t) { t.clear->setColor(ccc3(255, 0, 0)); });
        row("texture rect", [](Tree& t) { t.opaque->setTextureRect(CCRectMake(2, 2, 6, 5)); });
        row("flip", [](Tree& t) { t.clear->setFlipX(true); });
        row("texture", [](Tree& t) { t.opaque->setTexture(t.otherTexture); });
        row("texture loaded", [](Tree& t) {
            CCTexture2D* loaded = texture(true, 120);
            t.opaque->setTexture(loaded);
            loaded->release();
        });
        row("picture loaded onto the atlas page", [](Tree& t) {
            QImage picture(10, 8, QImage::Format_ARGB32);
            picture.fill(QColor(250, 240, 10, 200));
            const QString path = kittest::writePng(picture, QStringLiteral("damage-loaded.png"));
            CCTexture2D* loaded = CCTextureCache::sharedTextureCache()->addImage(path.toUtf8().constData());
            QVERIFY(loaded && loaded->isInAtlas());
            t.clear->setTexture(loaded);
            t.clear->setTextureRect(CCRectMake(0, 0, 10, 8));
        });
        row("sampling set as it was", [](Tree& t) {
            t.opaqueTexture->setAntiAliasTexParameters();
            t.layer->setColor(ccc3(10, 250, 250)); // something to draw
        });
        row("label text", [](Tree& t) { t.label->setString("Eggs laid"); });
        row("label alignment", [](Tree& t) {
            t.label->setDimensions(CCSizeMake(50, 16));
            CCDirector::sharedDirector()->mainLoop();
            t.label->setHorizontalAlignment(CCTextAlignmentLeft);
        });
        row("custom draw with its area, parent moves",
            [](Tree& t) { t.areaHolder->setPosition(ccp(8, 50)); });
        row("custom draw with its area, colour",
            [](Tree& t) { t.areaSquare->setColour(QColor(250, 0, 250)); });
        row("blend function", [](Tree& t) { t.clear->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE}); });
        row("hidden", [](Tree& t) { t.opaque->setIsVisible(false); });
        row("parent hidden", [](Tree& t) { t.holder->setIsVisible(false); });
        row("shown again", [](Tree& t) {
            t.opaque->setIsVisible(false);
            CCDirector::sharedDirector()->mainLoop();
            t.opaque->setIsVisible(true);
        });
        row("not drawable", [](Tree& t) { t.layer->setIsDrawableNode(false); });
        row("z order", [](Tree& t) { t.holder->reorderChild(t.clear, 5); });
        row("child added", [](Tree& t) {
            CCSprite* s = CCSprite::spriteWithTexture(t.opaqueTexture);
            s->setPosition(ccp(70, 70));
            t.holder->addChild(s);
        });
        row("child removed", [](Tree& t) { t.holder->removeChild(t.clear, true); });
        row("node moved to another parent", [](Tree& t) {
            t.clear->retain();
            t.holder->removeChild(t.clear, false);
            t.customHolder->addChild(t.clear);
            t.clear->release();
        });
        row(
            "custom draw's parent moves", [](Tree& t) { t.customHolder->setPosition(ccp(20, 60)); }, false);
        row(
            "batched sprite moves", [](Tree& t) { t.batched->setPosition(ccp(60, 10)); }, false);
        row(
            "vertex z", [](Tree& t) { t.opaque->setVertexZ(3); }, false);
        row(
            "window event", [](Tree&) { ccMarkFrameDirty(); }, false);
        row(
            "sampling of a drawn texture", [](Tree& t) { t.opaqueTexture->setAliasTexParameters(); }, false);
    }
    void partialFrameEqualsFullRedraw() {
        QFETCH(Change, change);
        QFETCH(bool, partial);
        CCDirector* director = CCDirector::sharedDirector();
        // Hidden things that are shown again take part as well: each row runs its change, then
        // undoes nothing but shows everything again in a second partial frame.
        for (int step = 0; step < 2; ++step) {
            if (step == 0) {
                change(m_t);
            } else {
                m_t.opaque->setIsVisible(true);
                m_t.holder->setIsVisible(true);
                m_t.layer->setIsDrawableNode(true);
                m_t.holder->setPosition(ccp(5, 5));
            }
            const unsigned drawn = director->getDrawnFrames();
            frame();
            QCOMPARE(director->getDrawnFrames(), drawn + 1);
            if (step == 0) {
                QCOMPARE(director->presentRegionCount() > 0, partial);
            }
            const QImage shown = shownPicture();
            if (step == 0) {
                QString name = QString::fromLatin1(QTest::currentDataTag());
                name.replace(QLatin1Char(' '), QLatin1Char('-'));
                shown.save(QStringLiteral(LUMO_BINARY_DIR "/kit-damage-%1%2.png")
                               .arg(name, QLatin1String(onX11() ? "-x11" : "")));
            }
            ccMarkFrameDirty();
            frame();
            QCOMPARE(director->presentRegionCount(), 0);
            const QImage full = shownPicture();
            if (shown != full) {
                shown.save(QStringLiteral(LUMO_BINARY_DIR "/kit-damage-partial.png"));
                full.save(QStringLiteral(LUMO_BINARY_DIR "/kit-damage-full.png"));
            }
            QVERIFY2(shown == full, qPrintable(QStringLiteral("step %1").arg(step)));
        }
    }

    // Particles say where they draw: while they move, every frame redraws about them only, and shows
    // what a full redraw of the same particles shows.
    void movingParticlesRedrawARegion() {
        CCParticleSystem::setRandomSeed(7);
        CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithTotalParticles(12);
        QVERIFY(system);
        system->setDuration(kCCParticleDurationInfinity);
        system->setEmitterMode(kCCParticleModeGravity);
        system->setGravity(ccp(0, -20));
        system->setSpeed(30);
        system->setAngle(60);
        system->setAngleVar(30);
        system->setLife(2);
        system->setStartSize(4);
        system->setEndSize(4);
        system->setStartColor(ccc4F(1, 0.8f, 0.2f, 1));
        system->setEndColor(ccc4F(1, 0.8f, 0.2f, 1));
        system->setEmissionRate(20);
        system->setPosition(ccp(60, 30));
        m_t.scene->addChild(system);
        CCDirector* director = CCDirector::sharedDirector();
        for (int i = 0; i < 20; ++i) {
            frame();
            if (i < 2 || system->getParticleCount() == 0)
                continue; // the system is new, or nothing has been born yet
            QVERIFY2(director->presentRegionCount() > 0, qPrintable(QStringLiteral("frame %1").arg(i)));
            const QImage shown = shownPicture();
            director->drawSceneWithoutTick(); // the same particles, drawn whole
            QVERIFY2(shownPicture() == shown, qPrintable(QStringLiteral("frame %1").arg(i)));
        }
        QVERIFY(system->getParticleCount() > 4);
        shownPicture().save(QStringLiteral(LUMO_BINARY_DIR "/kit-damage-particles%1.png")
                                .arg(QLatin1String(onX11() ? "-x11" : "")));
    }

    // A frame after a small change redraws about that change, not the window; a node that grows out
    // of the region is drawn in the strips around it.
    void aSmallChangeRedrawsASmallRegion() {
        CCDirector* director = CCDirector::sharedDirector();
        auto regions = [&] {
            QList<QList<int>> out;
            for (int i = 0; i < director->presentRegionCount(); ++i) {
                const int* r = director->presentRegion(i);
                out.append({r[0], r[1], r[2], r[3]});
            }
            return out;
        };
        // A label's new text is drawn in the frame of the change and leaves nothing for the next.
        m_t.label->setString("Eggs");
        frame();
        QVERIFY(director->presentRegionCount() > 0);
        // The 16 x 12 picture centred at (30, 28) moves a point: its old box, 2 points of margin
        // around it, a pixel to spare.
        m_t.clear->setPosition(ccp(21, 20));
        frame();
        QCOMPARE(regions(), (QList<QList<int>>{{19, 19, 22, 18}}));
        // Twice the size (32 x 24 about (31, 28)): the strips below, above, left and right.
        m_t.clear->setScale(2);
        frame();
        QCOMPARE(regions(),
                 (QList<QList<int>>{
                     {20, 19, 22, 18}, {14, 15, 34, 6}, {14, 35, 34, 6}, {14, 19, 8, 18}, {40, 19, 8, 18}}));
        // Turned off, every frame is drawn whole.
        director->setPartialFrames(false);
        m_t.clear->setScale(1);
        frame();
        QCOMPARE(director->presentRegionCount(), 0);
        director->setPartialFrames(true);
    }

    // The GL is given only the quads that reach the redrawn region: the background, the moved
    // picture and the one overlapping it (and the two custom draws, which draw with GL themselves),
    // not the layer, the label or the batched sprite elsewhere. A whole frame draws them all.
    void aRegionDrawsOnlyTheQuadsThatReachIt() {
        CCDirector* director = CCDirector::sharedDirector();
        ccMarkFrameDirty();
        frame();
        QCOMPARE(director->getDrawCallsOfLastDrawnFrame(), 8u);
        m_t.clear->setPosition(ccp(21, 20));
        frame();
        QCOMPARE(director->presentRegionCount(), 1);
        QCOMPARE(director->getDrawCallsOfLastDrawnFrame(), 5u);
        // A node shown where nothing changed before: the pass that finds where it draws draws no
        // quad, the pass over its box the background and the node in one call (and the custom
        // draws in each pass).
        m_t.layer->setIsVisible(false);
        frame();
        m_t.layer->setIsVisible(true);
        frame();
        QCOMPARE(director->presentRegionCount(), 1);
        QCOMPARE(director->getDrawCallsOfLastDrawnFrame(), 5u);
    }

    // Drawing into a render texture is not cut to the region a frame is drawing.
    void aRenderTextureDrawsOutsideTheRegion() {
        CCQuadBatch& batch = CCQuadBatch::shared();
        CCRenderTexture* target = CCRenderTexture::renderTextureWithWidthAndHeight(32, 32);
        QVERIFY(target);
        CCSprite* sprite = CCSprite::spriteWithTexture(m_t.opaqueTexture);
        sprite->setAnchorPoint(ccp(0, 0));
        batch.setClipBox(CCFrameDamage::Box()); // as in a pass that draws nowhere
        target->beginWithClear(0, 0, 0, 1);
        sprite->visit();
        target->end();
        const bool clipKept = batch.clipBox().isEmpty();
        batch.setClipBox(CCFrameDamage::Box::everything());
        QVERIFY(clipKept);
        unsigned char* pixels = target->getBuffer(nullptr, 4, 4, 1, 1);
        QVERIFY(pixels);
        const QColor shown(pixels[0], pixels[1], pixels[2]);
        delete[] pixels;
        QVERIFY2(shown != QColor(0, 0, 0), qPrintable(shown.name()));
    }
};

QTEST_MAIN(tst_KitDamage)
#include "tst_kitdamage.moc"
