// The application loop, the director frame and the window's event translation, driven headless with
// a fixed dt and injected SDL events.
#include <cocos2d.h>

#include <QtTest/QtTest>
#include <functional>

using namespace cocos2d;

namespace {
// Runs the real application loop with a small game and checks what reaches its layer and its
// window listener. A test configures an App, queues SDL events from an observer called before a
// frame, and lets run() drive the frames with a fixed dt. Input arrives as touches in the layer's
// log or as key records in the listener, while minimising and restoring go through the App's pause
// and resume handlers. The loop purges the director before run() returns, so anything owned by the
// scene has to be copied out while frames are still running; the listener belongs to the App and
// can be read afterwards.
struct KeyRecord {
    bool pressed;
    int key;
    int mods;
    bool repeat;
};

// Stores the view's callbacks in order of arrival so that tests can compare whole sequences,
// including how many calls came.
struct Listener : CCEGLViewListener {
    std::vector<KeyRecord> keys;
    std::vector<float> ticks;
    std::vector<QSize> reshapes;
    void eglViewFrameTick(float dt) override { ticks.push_back(dt); }
    bool eglViewReshape(int w, int h) override {
        reshapes.push_back(QSize(w, h));
        return true;
    }
    void eglViewKeyPressed(int k, int m, bool r) override { keys.push_back({true, k, m, r}); }
    void eglViewKeyReleased(int k, int m, bool r) override { keys.push_back({false, k, m, r}); }
};

// Writes touches and the back key into one text log, which fixes their order as well as their
// values. It lives and dies with the scene.
struct TouchLayer : CCLayer {
    QStringList log;
    int updates = 0;
    std::vector<float> dts;
    // Adds one line per touch in the set, such as "moved 0 35,45 from 30,40": phase, touch id,
    // present position and the position before it.
    void record(const char* phase, CCSet* touches) {
        for (CCObject* o : *touches) {
            CCTouch* t = static_cast<CCTouch*>(o);
            log << QStringLiteral("%1 %2 %3,%4 from %5,%6")
                       .arg(QLatin1String(phase))
                       .arg(t->id())
                       .arg(t->locationInView().x)
                       .arg(t->locationInView().y)
                       .arg(t->previousLocationInView().x)
                       .arg(t->previousLocationInView().y);
        }
    }
    void ccTouchesBegan(CCSet* t, CCEvent*) override { record("began", t); }
    void ccTouchesMoved(CCSet* t, CCEvent*) override { record("moved", t); }
    void ccTouchesEnded(CCSet* t, CCEvent*) override { record("ended", t); }
    void keyBackClicked() override { log << QStringLiteral("back"); }
    void update(ccTime dt) override {
        ++updates;
        dts.push_back(dt);
    }
};

// A minimal game: one scene with one touch- and keypad-enabled layer; pauses like the engine's delegate.
struct App : CCApplication {
    // Set to false before run() to make the launch fail.
    bool launchOk = true;
    int background = 0, foreground = 0;
    // True between a successful launch or a restore and the next minimise. It makes repeated
    // window events harmless.
    bool active = false;
    // Not owned: the scene keeps the layer alive, so this pointer dangles once run() has purged
    // the director.
    TouchLayer* layer = nullptr;
    Listener listener;
    bool initInstance() override {
        CCEGLView& view = CCEGLView::sharedOpenGLView();
        // A view that is already open is used as it is; only a missing one is created. The size
        // 160x120 is relied on by the finger and fullscreen tests.
        if (!view.isOpenGLReady() && !view.Create("kit app", 160, 120)) {
            return false;
        }
        view.setListener(&listener);
        return true;
    }
    bool applicationDidFinishLaunching() override {
        // Leaves before the director is touched, so a failed launch has no scene and no layer.
        if (!launchOk) {
            return false;
        }
        CCDirector* d = CCDirector::sharedDirector();
        d->setOpenGLView(&CCEGLView::sharedOpenGLView());
        d->setAnimationInterval(1.0 / 60);
        CCScene* scene = CCScene::node();
        layer = new TouchLayer();
        layer->init();
        layer->setIsTouchEnabled(true);
        layer->setIsKeypadEnabled(true);
        // Without this the layer's update() would not be called and the dt and update counts would
        // stay empty.
        layer->scheduleUpdate();
        scene->addChild(layer, 0, 0);
        // Gives up the reference from new; addChild() has taken its own, so the scene is now the
        // only owner.
        layer->release();
        d->runWithScene(scene);
        active = true;
        return true;
    }
    // Acts only when active, so a second minimise in a row neither pauses again nor counts.
    void applicationDidEnterBackground() override {
        if (active) {
            CCDirector::sharedDirector()->stopAnimation();
            CCDirector::sharedDirector()->pause();
            ++background;
            active = false;
        }
    }
    // Undoes the pause in reverse order: the director resumes before its animation starts. A
    // restore while active does nothing.
    void applicationWillEnterForeground() override {
        if (!active) {
            CCDirector::sharedDirector()->resume();
            CCDirector::sharedDirector()->startAnimation();
            ++foreground;
            active = true;
        }
    }
    // The listener is a member of this object while the view is shared and may outlive it, so the
    // view must not keep the pointer.
    ~App() override { CCEGLView::sharedOpenGLView().setListener(nullptr); }

    // Runs `frames` frames of 0.02 s; pushEvents() queues window-system events before the first one,
    // afterFrame (optional) runs after every frame.
    void runWithEventsBeforeFirstFrame(unsigned frames, const std::function<void()>& pushEvents,
                                       std::function<void(unsigned)> afterFrame = nullptr) {
        setFrameLimit(frames);
        setFixedDeltaTime(0.02);
        setFrameObserver(
            [pushEvents](unsigned i) {
                // The observer is called before every frame, but the events must be queued once.
                // They are picked up after this frame's turn, which is why callers ask for at
                // least two frames.
                if (i == 0)
                    pushEvents();
            },
            std::move(afterFrame));
        run();
    }
};

// Asked for at the time of each push, since the window exists only once initInstance() has run.
Uint32 windowId() {
    return SDL_GetWindowID(CCEGLView::sharedOpenGLView().getSDLWindow());
}

// Builds the event as SDL would: the state follows from the type, and repeat is non-zero for a key
// that is held down. SDL copies the event into its queue, so a local variable is enough.
void pushKey(Uint32 type, SDL_Keycode key, Uint16 mods, Uint8 repeat = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.windowID = windowId();
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repeat;
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ev.key.keysym.mod = mods;
    SDL_PushEvent(&ev);
}

void pushWindowEvent(Uint8 event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = windowId();
    ev.window.event = event;
    SDL_PushEvent(&ev);
}

// Motion and button events use different members of the SDL union, so only the matching one is
// filled. The state argument, a mask of held buttons, matters for motion alone; button events are
// for the left button.
void pushMouse(Uint32 type, int x, int y, Uint32 state) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.windowID = windowId();
        ev.motion.x = x;
        ev.motion.y = y;
        ev.motion.state = state;
    } else {
        ev.button.windowID = windowId();
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
    }
    SDL_PushEvent(&ev);
}
} // namespace

// Each test builds its own App, so counters, logs and listener records start empty.
class tst_KitApp : public QObject {
    Q_OBJECT
private slots:
    void frameLimitWithFixedDt() {
        App app;
        app.setFrameLimit(12);
        app.setFixedDeltaTime(0.05);
        unsigned before = 0, after = 0;
        float rate = 0;
        // The indices must run 0, 1, 2 and so on without a gap. A failed QCOMPARE in here leaves
        // only the lambda, but still marks the test as failed.
        app.setFrameObserver([&](unsigned i) { QCOMPARE(i, before++); },
                             [&](unsigned) {
                                 ++after;
                                 // Read during the run, because the director is gone when run()
                                 // returns.
                                 rate = CCDirector::sharedDirector()->getFrameRate();
                             });
        QCOMPARE(app.run(), 0);
        QCOMPARE(app.framesRun(), 12u);
        QCOMPARE(after, 12u);
        // A fixed dt of 0.05 s means 1 / 0.05 = 20 frames per second, however fast the loop really
        // runs.
        QVERIFY(qAbs(rate - 20.f) < 0.01f);
        QVERIFY(!CCDirector::hasSharedDirector()); // the loop purged the director
    }

    void updatesSeeEveryDt() {
        App app;
        app.setFrameLimit(3);
        app.setFixedDeltaTime(0.025);
        std::vector<float> dts;
        // Copied after each frame, so the last copy holds all three values when the layer is
        // destroyed.
        app.setFrameObserver(nullptr, [&](unsigned) { dts = app.layer->dts; });
        app.run();
        QCOMPARE(dts, (std::vector<float>{0.025f, 0.025f, 0.025f}));
    }

    // A refused launch ends run() with 0 as well, so the exit code alone does not tell it from a
    // normal end; the frame count does.
    void failedLaunchReturnsZeroWithoutFrames() {
        App app;
        app.launchOk = false;
        int frames = 0;
        app.setFrameObserver([&](unsigned) { ++frames; }, nullptr);
        QCOMPARE(app.run(), 0);
        QCOMPARE(frames, 0);
    }

    // Each row pairs an SDL key and modifier mask with the Qt values the listener must receive.
    // Alt on its own is not reported as a modifier.
    void keyTranslation_data() {
        QTest::addColumn<int>("sdlKey");
        QTest::addColumn<int>("sdlMods");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("qtMods");
        QTest::newRow("letter") << int(SDLK_a) << 0 << int(Qt::Key_A) << 0;
        QTest::newRow("shifted letter")
            << int(SDLK_q) << int(KMOD_LSHIFT) << int(Qt::Key_Q) << int(Qt::ShiftModifier);
        QTest::newRow("digit with control")
            << int(SDLK_1) << int(KMOD_LCTRL) << int(Qt::Key_1) << int(Qt::ControlModifier);
        // Control held together with Alt must not count as Control, so no modifier is left.
        QTest::newRow("control+alt is no control")
            << int(SDLK_x) << int(KMOD_LCTRL | KMOD_RALT) << int(Qt::Key_X) << 0;
        // Keypad digits arrive as ordinary digit keys and can be told apart only by the keypad
        // modifier. Keypad enter, further down, becomes a plain Return without it.
        QTest::newRow("keypad digit") << int(SDLK_KP_3) << 0 << int(Qt::Key_3) << int(Qt::KeypadModifier);
        QTest::newRow("keypad zero") << int(SDLK_KP_0) << 0 << int(Qt::Key_0) << int(Qt::KeypadModifier);
        // The modifiers reported for a modifier key include the key itself.
        QTest::newRow("left shift") << int(SDLK_LSHIFT) << int(KMOD_LSHIFT) << int(Qt::Key_Shift)
                                    << int(Qt::ShiftModifier);
        QTest::newRow("right control")
            << int(SDLK_RCTRL) << int(KMOD_RCTRL) << int(Qt::Key_Control) << int(Qt::ControlModifier);
        QTest::newRow("alt") << int(SDLK_LALT) << int(KMOD_LALT) << int(Qt::Key_Alt) << 0;
        QTest::newRow("delete") << int(SDLK_DELETE) << 0 << int(Qt::Key_Delete) << 0;
        QTest::newRow("insert") << int(SDLK_INSERT) << 0 << int(Qt::Key_Insert) << 0;
        QTest::newRow("home") << int(SDLK_HOME) << 0 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << int(SDLK_END) << 0 << int(Qt::Key_End) << 0;
        QTest::newRow("page up") << int(SDLK_PAGEUP) << 0 << int(Qt::Key_PageUp) << 0;
        QTest::newRow("page down") << int(SDLK_PAGEDOWN) << 0 << int(Qt::Key_PageDown) << 0;
        QTest::newRow("tab") << int(SDLK_TAB) << 0 << int(Qt::Key_Tab) << 0;
        QTest::newRow("F5") << int(SDLK_F5) << 0 << int(Qt::Key_F5) << 0;
        QTest::newRow("return") << int(SDLK_RETURN) << 0 << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad enter") << int(SDLK_KP_ENTER) << 0 << int(Qt::Key_Return) << 0;
        QTest::newRow("backspace") << int(SDLK_BACKSPACE) << 0 << int(Qt::Key_Backspace) << 0;
        QTest::newRow("space") << int(SDLK_SPACE) << 0 << int(Qt::Key_Space) << 0;
        QTest::newRow("left") << int(SDLK_LEFT) << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("up") << int(SDLK_UP) << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("right") << int(SDLK_RIGHT) << 0 << int(Qt::Key_Right) << 0;
        QTest::newRow("down") << int(SDLK_DOWN) << 0 << int(Qt::Key_Down) << 0;
        QTest::newRow("comma") << int(SDLK_COMMA) << 0 << int(Qt::Key_Comma) << 0;
    }
    void keyTranslation() {
        QFETCH(int, sdlKey);
        QFETCH(int, sdlMods);
        QFETCH(int, qtKey);
        QFETCH(int, qtMods);
        App app;
        app.runWithEventsBeforeFirstFrame(2, [&] {
            pushKey(SDL_KEYDOWN, sdlKey, static_cast<Uint16>(sdlMods));
            pushKey(SDL_KEYUP, sdlKey, static_cast<Uint16>(sdlMods));
        });
        // Exactly one press and one release, in this order. Modifiers are compared for the press
        // only.
        QCOMPARE(app.listener.keys.size(), size_t(2));
        const KeyRecord& press = app.listener.keys[0];
        QVERIFY(press.pressed);
        QCOMPARE(press.key, qtKey);
        QCOMPARE(press.mods, qtMods);
        QVERIFY(!press.repeat);
        QVERIFY(!app.listener.keys[1].pressed);
        QCOMPARE(app.listener.keys[1].key, qtKey);
    }

    void heldKeyRepeatsAreFlagged() {
        App app;
        app.runWithEventsBeforeFirstFrame(2, [&] {
            pushKey(SDL_KEYDOWN, SDLK_RIGHT, 0);
            pushKey(SDL_KEYDOWN, SDLK_RIGHT, 0, 1);
            pushKey(SDL_KEYDOWN, SDLK_RIGHT, 0, 1);
            pushKey(SDL_KEYUP, SDLK_RIGHT, 0);
        });
        const auto& keys = app.listener.keys;
        QCOMPARE(keys.size(), size_t(4));
        // One of the four records is a fresh press; the two repeats are pressed as well and differ
        // only by their flag. The literal is a long because QCOMPARE needs the same type that
        // count_if returns here.
        QCOMPARE(std::count_if(keys.begin(), keys.end(),
                               [](const KeyRecord& k) { return k.pressed && !k.repeat; }),
                 1L);
        QVERIFY(keys[1].repeat && keys[2].repeat);
    }

    void escapeAndQuitEndTheLoop_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("escape key") << true;
        QTest::newRow("quit event") << false;
    }
    void escapeAndQuitEndTheLoop() {
        QFETCH(bool, escape);
        App app;
        // Only an upper bound, so that the test still ends if the event fails to stop the loop.
        app.setFrameLimit(100);
        app.setFixedDeltaTime(0.02);
        app.setFrameObserver(
            [&](unsigned i) {
                if (i == 2) {
                    if (escape) {
                        pushKey(SDL_KEYDOWN, SDLK_ESCAPE, 0);
                    } else {
                        SDL_Event ev{};
                        ev.type = SDL_QUIT;
                        SDL_PushEvent(&ev);
                    }
                }
            },
            nullptr);
        QCOMPARE(app.run(), 0);
        // The event is queued before frame 2, that frame is still run, and the loop then stops:
        // frames 0, 1 and 2 make three.
        QCOMPARE(app.framesRun(), 3u);
        // The quit event brings no key, so the record list may be read only for the escape row.
        if (escape) {
            QCOMPARE(app.listener.keys.front().key, int(Qt::Key_Escape)); // also forwarded
        }
    }

    void mouseAndFingersBecomeTouches() {
        App app;
        QStringList log;
        app.runWithEventsBeforeFirstFrame(
            3,
            [&] {
                pushMouse(SDL_MOUSEMOTION, 5, 5, 0); // no button: nothing
                pushMouse(SDL_MOUSEBUTTONDOWN, 30, 40, 0);
                pushMouse(SDL_MOUSEMOTION, 35, 45, SDL_BUTTON_LMASK);
                pushMouse(SDL_MOUSEBUTTONUP, 36, 46, 0);
                SDL_Event f{};
                f.type = SDL_FINGERDOWN;
                f.tfinger.fingerId = 77;
                // Finger positions are fractions of the window: 0.5 * 160 = 80 and 0.25 * 120 =
                // 30. The SDL finger id 77 does not reach the layer, which sees touch id 1.
                f.tfinger.x = 0.5f;
                f.tfinger.y = 0.25f;
                SDL_PushEvent(&f);
                f.type = SDL_FINGERUP;
                SDL_PushEvent(&f);
            },
            [&](unsigned) { log = app.layer->log; });
        // A touch that begins gives its own position as the previous one; later lines continue
        // from the last reported position, so the release at 36,46 comes from 35,45.
        QCOMPARE(log, (QStringList{"began 0 30,40 from 30,40", "moved 0 35,45 from 30,40",
                                   "ended 0 36,46 from 35,45", "began 1 80,30 from 80,30",
                                   "ended 1 80,30 from 80,30"}));
    }

    void keypadBackGoesToTheLayer() {
        App app;
        QStringList log;
        app.runWithEventsBeforeFirstFrame(
            2, [&] { pushKey(SDL_KEYDOWN, SDLK_AC_BACK, 0); }, [&](unsigned) { log = app.layer->log; });
        // The back key takes a different way from the other keys: the layer gets it once and the
        // listener nothing, whereas escape does reach the listener.
        QCOMPARE(log, QStringList{"back"});
        QVERIFY(app.listener.keys.empty());
    }

    void minimiseAndRestore() {
        App app;
        app.setFrameLimit(8);
        app.setFixedDeltaTime(0.02);
        // Starts at -1 so that the final comparison with 0 can hold only if the measurement at
        // frame 5 was made.
        int updatesWhileMinimised = -1;
        int updatesAtMinimise = 0;
        app.setFrameObserver(
            [&](unsigned i) {
                if (i == 2) {
                    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); // handled before the next frame
                }
                if (i == 3) {
                    // The minimise event has been handled by now, so this count is the base for
                    // the frames that follow.
                    updatesAtMinimise = app.layer->updates;
                }
                if (i == 5) {
                    // Covers frames 3 and 4, which the loop still runs while the director is
                    // paused; the layer must not have been updated in them.
                    updatesWhileMinimised = app.layer->updates - updatesAtMinimise;
                    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
                    pushWindowEvent(SDL_WINDOWEVENT_RESTORED); // harmless while active
                }
            },
            nullptr);
        app.run();
        QCOMPARE(app.background, 1);
        QCOMPARE(app.foreground, 1);
        QCOMPARE(updatesWhileMinimised, 0);
    }

    void resizeReshapesAndTellsTheListener() {
        App app;
        app.setFrameLimit(4);
        app.setFixedDeltaTime(0.02);
        CCSize winSize;
        app.setFrameObserver(
            [&](unsigned i) {
                if (i == 1) {
                    CCEGLView::sharedOpenGLView().resize(200, 100);
                    // Leaves one reshape in the record, not two.
                    CCEGLView::sharedOpenGLView().resize(200, 100); // same size: nothing more
                }
            },
            [&](unsigned) { winSize = CCDirector::sharedDirector()->getWinSize(); });
        app.run();
        QCOMPARE(winSize, CCSizeMake(200, 100));
        QCOMPARE(app.listener.reshapes, (std::vector<QSize>{QSize(200, 100)}));
        // Four frames have run, yet the listener has one tick: it comes from the resize and
        // carries 0.016 instead of the fixed 0.02.
        QCOMPARE(app.listener.ticks, (std::vector<float>{0.016f}));
    }

    void windowFlagsAndFullscreen() {
        App app;
        // Opens the window without running the loop, so only the view is involved.
        QVERIFY(app.initInstance());
        CCEGLView& view = CCEGLView::sharedOpenGLView();
        // As the checks below show, the second argument allows maximising and the third resizing.
        view.setWindowFlags(true, false, true);
        QVERIFY(view.isResizeable());
        view.setFullScreen(true);
        QVERIFY(view.isFullScreen());
        view.setWindowFlags(true, true, false); // ignored while fullscreen
        QVERIFY(view.isResizeable());
        view.setFullScreen(false);
        // Must match the size passed to Create() in initInstance().
        QCOMPARE(view.getSize(), CCSizeMake(160, 120)); // the saved rectangle is back
        // The same call that was ignored in fullscreen takes effect in a normal window.
        view.setWindowFlags(true, true, false);
        QVERIFY(!view.isResizeable());
        QVERIFY(view.isMaximizeable());
    }
};

QTEST_MAIN(tst_KitApp)
#include "tst_kitapp.moc"
