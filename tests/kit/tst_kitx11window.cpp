// The kit's window on an X11 display (run under xvfb-run): the context comes from GLX unless the
// LUMO_KIT_NO_GLX hint asks for SDL's own, and either way a drawn frame reaches the window, and
// render textures (screenshots) work through the context's extension entry points.
#include "kitgltestview.h"

#include <cocos2d.h>

#include <QtTest/QtTest>

// After Qt's headers: Xlib defines Bool and Status as macros.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace cocos2d;

namespace {
const int kW = 96, kH = 64;

// The window's pixel at (x, y) from the top-left corner, as the X server shows it.
QColor windowPixel(int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(CCEGLView::sharedOpenGLView().getSDLWindow(), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return QColor();
    Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return QColor();
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const QColor colour(int((pixel & image->red_mask) >> 16), int((pixel & image->green_mask) >> 8),
                        int(pixel & image->blue_mask));
    XDestroyImage(image);
    return colour;
}
} // namespace

class tst_KitX11Window : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        if (!driver || std::strcmp(driver, "x11") != 0)
            QSKIP("needs SDL_VIDEODRIVER=x11 and an X display (CTest runs it under xvfb-run)");
    }

    void drawnFramesReachTheWindow_data() {
        QTest::addColumn<bool>("glxOff");
        QTest::newRow("GLX context") << false;
        QTest::newRow("SDL context (LUMO_KIT_NO_GLX)") << true;
    }
    void drawnFramesReachTheWindow() {
        QFETCH(bool, glxOff);
        SDL_SetHint("LUMO_KIT_NO_GLX", glxOff ? "1" : "0");
        QVERIFY(kittest::openView(kW, kH));
        CCEGLView& view = CCEGLView::sharedOpenGLView();
        QCOMPARE(view.usesGLX(), !glxOff);
        view.show();
        CCDirector* director = CCDirector::sharedDirector();
        director->setDeltaTimeSource([] { return 1.0 / 60; });
        CCScene* scene = CCScene::node();
        CCLayerColor* left = CCLayerColor::layerWithColorWidthHeight(ccc4(255, 0, 0, 255), kW / 2, kH);
        CCLayerColor* right = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 0, 255, 255), kW / 2, kH);
        right->setPosition(ccp(kW / 2, 0));
        scene->addChild(left);
        scene->addChild(right);
        director->runWithScene(scene);
        director->mainLoop();
        director->presentDrawnFrame();
        QVERIFY(kittest::near(windowPixel(10, 10), QColor(255, 0, 0), 2));
        QVERIFY(kittest::near(windowPixel(kW - 10, kH - 10), QColor(0, 0, 255), 2));

        // A changed picture replaces the old one.
        left->setColor(ccc3(0, 255, 0));
        director->mainLoop();
        director->presentDrawnFrame();
        QVERIFY(kittest::near(windowPixel(10, 10), QColor(0, 255, 0), 2));

        // Render textures (the engine's screenshots) find their extension functions.
        CCRenderTexture* target = CCRenderTexture::renderTextureWithWidthAndHeight(kW, kH);
        QVERIFY(target);
        target->begin();
        scene->visit();
        target->end(true);
        unsigned char* pixels = target->getBuffer(nullptr, 0, 0, kW, kH);
        QVERIFY(pixels);
        const QImage shot = QImage(pixels, kW, kH, QImage::Format_RGBA8888).copy();
        delete[] pixels;
        QVERIFY(kittest::near(shot.pixelColor(10, 10), QColor(0, 255, 0), 2));
        QVERIFY(kittest::near(shot.pixelColor(kW - 10, kH - 10), QColor(0, 0, 255), 2));
    }
    // Between frames the loop sleeps on the X connection: an event Xlib has read already (while
    // waiting for a reply, say) or one that arrives ends the wait at once.
    void waitingEndsWithTheFirstEvent_data() {
        QTest::addColumn<bool>("readAlready");
        QTest::newRow("read by Xlib already") << true;
        QTest::newRow("arriving from the server") << false;
    }
    void waitingEndsWithTheFirstEvent() {
        QFETCH(bool, readAlready);
        SDL_SetHint("LUMO_KIT_NO_GLX", "0");
        QVERIFY(kittest::openView(kW, kH));
        CCEGLView& view = CCEGLView::sharedOpenGLView();
        view.show();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        QVERIFY(SDL_GetWindowWMInfo(view.getSDLWindow(), &info) && info.subsystem == SDL_SYSWM_X11);
        Display* display = info.info.x11.display;
        XSync(display, False);
        view.pollEvents();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.send_event = True;
        event.xclient.window = info.info.x11.window;
        event.xclient.message_type = XInternAtom(display, "LUMO_TEST_WAKE", False);
        event.xclient.format = 32;
        if (readAlready) {
            XPutBackEvent(display, &event);
        } else {
            // Sent to the window through the server: it arrives on the connection.
            XSendEvent(display, info.info.x11.window, False, NoEventMask, &event);
            XFlush(display);
        }
        QVERIFY(view.waitForEvents(5)); // at once: a wait that misses the event sleeps 5 s and fails
        QCOMPARE(XEventsQueued(display, QueuedAlready), 0);
    }
    void cleanup() { kittest::closeView(); }
};

QTEST_MAIN(tst_KitX11Window)
#include "tst_kitx11window.moc"
