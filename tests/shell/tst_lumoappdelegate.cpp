// The kit application of the cocos renderer: launching builds the scene with the bridge's root layer,
// and minimising and restoring the window pause and resume the whole frame once each.

#include "Cocos2DWrapper.h"
#include "EngineScene.h"
#include "LumoAppDelegate.h"
#include "System.h"

#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include <cocos2d.h>

using namespace cocos2d;

class TestLumoAppDelegate : public QObject {
    Q_OBJECT
private slots:
    void launchesAndPausesOnce();
};

void TestLumoAppDelegate::launchesAndPausesOnce() {
    System system;
    QQuickView view;
    Cocos2DWrapper wrapper(&view, nullptr);
    {
        LumoAppDelegate delegate(&system);
        delegate.setCocosWrapper(&wrapper);
        QSignalSpy launched(&wrapper, &Cocos2DWrapper::applicationDidFinishLaunchingSignal);
        QSignalSpy paused(&wrapper, &Cocos2DWrapper::applicationPaused);
        QSignalSpy resumed(&wrapper, &Cocos2DWrapper::applicationResumed);

        QVERIFY(delegate.initInstance());
        QCOMPARE(CCEGLView::sharedOpenGLView().getSize().width, 960.f);
        QCOMPARE(CCEGLView::sharedOpenGLView().getSize().height, 640.f);
        QVERIFY(delegate.applicationDidFinishLaunching());
        QCOMPARE(launched.count(), 1);
        QVERIFY(delegate.isActive() && delegate.launched());

        // The running scene holds the root layer at z 0 with tag 0, and the bridge adopted it at the
        // window's top-left corner.
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        QVERIFY(scene);
        QCOMPARE(static_cast<CCNode*>(wrapper.rootLayer()), scene->getChildByTag(0));
        QCOMPARE(wrapper.rootLayer()->getPosition().y, 640.f);
        QCOMPARE(CCDirector::sharedDirector()->getAnimationInterval(), 1.0 / 60);

        delegate.applicationDidEnterBackground();
        delegate.applicationDidEnterBackground();
        QCOMPARE(paused.count(), 1);
        QVERIFY(CCDirector::sharedDirector()->isPaused());
        QVERIFY(!CCDirector::sharedDirector()->isAnimating());

        delegate.applicationWillEnterForeground();
        delegate.applicationWillEnterForeground();
        QCOMPARE(resumed.count(), 1);
        QVERIFY(!CCDirector::sharedDirector()->isPaused());
        QVERIFY(CCDirector::sharedDirector()->isAnimating());
        CCDirector::purgeSharedDirector();
    }
}

QTEST_MAIN(TestLumoAppDelegate)
#include "tst_lumoappdelegate.moc"
