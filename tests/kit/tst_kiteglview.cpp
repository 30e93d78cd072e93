// The kit window's swap ends a frame for the GL: frames drawn back to back on the offscreen surface
// (headless runs with a fixed step draw them so) keep the process's memory flat. Real GLES 1.1 context
// (SDL offscreen), fixed dt, a window of the game's size.
#include "ProcessMemory.h"
#include "kitgltestview.h"

#include <cocos2d.h>

#include <QtTest/QtTest>

// gcc marks an AddressSanitizer build with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define LUMO_TEST_UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_TEST_UNDER_ASAN
#endif
#endif

using namespace cocos2d;

namespace {
const int kW = 640, kH = 960;
// Sprites of different pictures, each covering most of the window: one draw call each.
const int kSprites = 4;
} // namespace

class tst_KitEGLView : public QObject {
    Q_OBJECT
    std::vector<CCSprite*> m_sprites;
    std::vector<CCTexture2D*> m_textures;

    void moveAndDraw(int frame) {
        for (size_t i = 0; i < m_sprites.size(); ++i)
            m_sprites[i]->setPosition(ccp(kW / 2 + (frame + int(i)) % 16, kH / 2));
        const unsigned before = CCDirector::sharedDirector()->getDrawnFrames();
        CCDirector::sharedDirector()->mainLoop();
        QCOMPARE(CCDirector::sharedDirector()->getDrawnFrames(), before + 1);
    }

private slots:
    void initTestCase() {
        QVERIFY(kittest::openView(kW, kH));
        CCDirector* director = CCDirector::sharedDirector();
        director->setDeltaTimeSource([] { return 1.0 / 60; });
        CCScene* scene = CCScene::node();
        for (int i = 0; i < kSprites; ++i) {
            QImage picture(64, 64, QImage::Format_ARGB32);
            picture.fill(QColor::fromHsv(i * 40, 200, 200, 128));
            CCImage image;
            image.initWithQImage(picture);
            auto* texture = new CCTexture2D();
            texture->initWithImage(image);
            m_textures.push_back(texture);
            CCSprite* sprite = CCSprite::spriteWithTexture(texture);
            sprite->setScale(kW / 64.0f);
            scene->addChild(sprite);
            m_sprites.push_back(sprite);
        }
        director->runWithScene(scene);
    }
    void cleanupTestCase() {
        kittest::closeView();
        for (CCTexture2D* texture : m_textures)
            texture->release();
    }

    void framesDrawnBackToBackKeepMemoryFlat() {
#if defined(LUMO_TEST_UNDER_ASAN)
        QSKIP("AddressSanitizer holds freed memory back for a while, so the resident size grows anyway");
#endif
        for (int frame = 0; frame < 60; ++frame)
            moveAndDraw(frame);
        const long warmedUp = residentKb();
        QVERIFY(warmedUp > 0);
        for (int frame = 0; frame < 300; ++frame)
            moveAndDraw(frame);
        // Without the end of each frame reaching the GL, the driver keeps every frame's commands and
        // their vertex data: tens of megabytes here.
        const long grown = residentKb() - warmedUp;
        QVERIFY2(grown < 8 * 1024, qPrintable(QStringLiteral("%1 kB more after 300 frames").arg(grown)));
    }

    // Between frames the loop sleeps in waitForEvents: an event that is already there ends it at once
    // (and is handled); with none, the offscreen driver has nothing to wake it and it sleeps it out.
    void waitingEndsWithAPendingEvent() {
        CCEGLView& view = CCEGLView::sharedOpenGLView();
        view.pollEvents();
        QVERIFY(!view.waitForEvents(0.001));
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        QCOMPARE(SDL_PushEvent(&event), 1);
        QVERIFY(view.waitForEvents(5)); // at once: a wait that misses the event sleeps 5 s and fails
        QVERIFY(!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));
    }
};

QTEST_MAIN(tst_KitEGLView)
#include "tst_kiteglview.moc"
