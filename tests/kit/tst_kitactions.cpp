// Sprite frames, animations, the action set and the batch node (state and pixel read-back).
#include "kitgltestview.h"

#include <cocos2d.h>

#include <QtGui/QPainter>
#include <QtTest/QtTest>

using namespace cocos2d;
using kittest::at;
using kittest::near;
using kittest::quadrants;

namespace {
// Checks how sprite frames, timed actions and a sprite batch behave, first through object state
// and then through pixels read back from a rendered scene. The three strip frames are made once
// and shared, while each test gets a new scene that is entered by hand, because no director loop
// runs here. Time moves only when a test steps the action manager, so each displayed frame follows
// from the sum of the steps. The drawing tests render the scene into an image and sample single
// points, with y counted upwards.
const int kW = 200, kH = 150;

CCActionManager* actions() {
    return CCDirector::sharedDirector()->getActionManager();
}
} // namespace

class tst_KitActions : public QObject {
    Q_OBJECT
    CCTexture2D* m_strip = nullptr; // three 10x10 frames side by side
    // Retained for the whole run. A frame's index here is the number that shownFrame() reports.
    std::vector<CCSpriteFrame*> m_frames;
    CCScene* m_scene = nullptr;
    QByteArray m_quadrantsPath;

    // Looks for the displayed frame among the shared ones and gives its index, or -1 if the sprite
    // shows none of them.
    int shownFrame(CCSprite* sprite) {
        for (size_t i = 0; i < m_frames.size(); ++i) {
            if (sprite->isFrameDisplayed(m_frames[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The scene has already been entered by init(), so actions given to this sprite advance at
    // once. The scene holds the lasting reference; callers do not release the sprite.
    CCSprite* runningSprite() {
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(m_frames[0]);
        m_scene->addChild(sprite);
        return sprite;
    }
    // Three frames of 0.1 s make a 0.3 s animation. With restore set, the frame shown before the
    // start comes back at the end.
    CCAnimate* animate(bool restore) {
        return CCAnimate::actionWithAnimation(CCAnimation::animationWithFrames(m_frames, 0.1f), restore);
    }
    // Feeds the action manager directly, so dt is exact and nothing is drawn between steps.
    void step(int times, float dt) {
        for (int i = 0; i < times; ++i) {
            actions()->update(dt);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(kittest::openView(kW, kH));
        // The strip is plain black: the frames differ only in their rectangles, which is why these
        // tests ask for the displayed frame instead of comparing pixels.
        QImage strip(30, 10, QImage::Format_RGB32);
        strip.fill(Qt::black);
        CCImage image;
        image.initWithQImage(strip);
        m_strip = new CCTexture2D();
        QVERIFY(m_strip->initWithImage(image));
        for (int i = 0; i < 3; ++i) {
            CCSpriteFrame* f = CCSpriteFrame::frameWithTexture(m_strip, CCRectMake(10.f * i, 0, 10, 10));
            // The factory returns an autoreleased object, and cleanup() drains the pool after each
            // test, so without this the later tests would use freed frames.
            f->retain();
            m_frames.push_back(f);
        }
        m_quadrantsPath = kittest::writePng(quadrants(), QStringLiteral("quadrants.png")).toUtf8();
    }
    void cleanupTestCase() {
        for (CCSpriteFrame* f : m_frames) {
            f->release();
        }
        m_strip->release();
        kittest::closeView();
    }
    void init() {
        m_scene = CCScene::node();
        m_scene->retain();
        // Nobody runs the scene, so it is entered by hand. Children added afterwards then count as
        // running.
        m_scene->onEnter();
    }
    void cleanup() {
        m_scene->onExit();
        m_scene->cleanup();
        CC_SAFE_RELEASE_NULL(m_scene);
        // Comes last: it frees the autoreleased sprites and actions of the test once the scene has
        // let go of them.
        CCPoolManager::sharedPoolManager()->pop();
    }

    void animateShowsFramesByTime_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("finalFrame");
        QTest::newRow("last frame stays") << false << 2;
        QTest::newRow("original frame restored") << true << 0;
    }
    void animateShowsFramesByTime() {
        QFETCH(bool, restore);
        QFETCH(int, finalFrame);
        CCSprite* sprite = runningSprite();
        sprite->runAction(animate(restore));
        step(1, 0.05f); // the first step counts as time 0
        QCOMPARE(shownFrame(sprite), 0);
        // The elapsed time goes to 0.15 s and 0.25 s, the middles of the second and third frames,
        // and then to 0.35 s, past the 0.3 s end.
        step(1, 0.15f);
        QCOMPARE(shownFrame(sprite), 1);
        step(1, 0.1f);
        QCOMPARE(shownFrame(sprite), 2);
        step(1, 0.1f);
        QCOMPARE(sprite->numberOfRunningActions(), 0u); // finished actions are removed
        QCOMPARE(shownFrame(sprite), finalFrame);
    }

    void repeatTwiceThenCallBackOnce() {
        CCSprite* sprite = runningSprite();
        int ends = 0;
        QList<int> seen;
        sprite->runAction(CCSequence::actionOneTwo(CCRepeat::actionWithAction(animate(false), 2),
                                                   CCCallFunc::actionWithFunction([&] { ++ends; })));
        step(1, 0); // time 0
        // Sample half-way through each frame: 0.05 s, 0.15 s, ...
        for (int i = 0; i < 10; ++i) {
            step(1, i == 0 ? 0.05f : 0.1f);
            seen << shownFrame(sprite);
        }
        // Two rounds last 0.6 s. The samples at 0.05 to 0.55 s give 0, 1, 2 twice; those from 0.65
        // s on find the action over and the last frame still shown.
        QCOMPARE(seen, (QList<int>{0, 1, 2, 0, 1, 2, 2, 2, 2, 2}));
        QCOMPARE(ends, 1);
        QCOMPARE(sprite->numberOfRunningActions(), 0u);
    }

    void repeatForeverCarriesTimeOver() {
        CCSprite* sprite = runningSprite();
        sprite->runAction(CCRepeatForever::actionWithAction(animate(false)));
        QList<int> seen;
        step(1, 0);
        for (int i = 0; i < 7; ++i) {
            step(1, i == 0 ? 0.05f : 0.1f);
            seen << shownFrame(sprite);
        }
        // The seventh sample is at 0.65 s, which is 0.05 s into the third round, so the first
        // frame shows again.
        QCOMPARE(seen, (QList<int>{0, 1, 2, 0, 1, 2, 0}));
        QCOMPARE(sprite->numberOfRunningActions(), 1u);
    }

    void callBackDestroysItsOwnSprite() {
        CCSprite* sprite = runningSprite();
        CCSprite* other = runningSprite();
        sprite->runAction(CCSequence::actionOneTwo(
            animate(false), CCCallFunc::actionWithFunction([&] {
                sprite->removeFromParentAndCleanup(true); // last reference: the sprite dies after the pass
                other->stopAllActions();
            })));
        other->runAction(CCRepeatForever::actionWithAction(animate(false)));
        // The first step is time 0 and the other five reach 0.5 s, enough for the 0.3 s animation
        // to end and the callback to run inside an action pass. The sprite pointer must not be
        // used after this.
        step(6, 0.1f);
        QCOMPARE(m_scene->getChildrenCount(), 1u);
        QCOMPARE(other->numberOfRunningActions(), 0u);
    }

    void storedActionRunsAgainFromScratch() {
        CCSprite* sprite = runningSprite();
        CCAnimate* stored = animate(false);
        stored->setTag(10);
        // The manager drops its reference when the action finishes; this one keeps the object
        // alive for the second run and is given back at the end.
        stored->retain();
        sprite->runAction(stored);
        step(5, 0.1f);
        QVERIFY(!sprite->getActionByTag(10));
        QCOMPARE(shownFrame(sprite), 2);
        sprite->runAction(stored);
        // As the first step of a new run this counts as time 0, so the first frame must be back
        // although the previous run ended on the last.
        step(1, 0.01f);
        QCOMPARE(sprite->getActionByTag(10), static_cast<CCAction*>(stored));
        QCOMPARE(shownFrame(sprite), 0);
        stored->release();
    }

    void actionsWaitUntilTheNodeRuns() {
        // Only the autorelease pool holds the sprite until it joins the scene; the pool is not
        // drained before cleanup().
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(m_frames[0]); // not in a running tree
        sprite->runAction(animate(false));
        step(3, 0.1f);
        QCOMPARE(shownFrame(sprite), 0);
        m_scene->addChild(sprite); // entering resumes its actions
        // The steps taken while waiting did not count, so this is the action's time 0 and the next
        // step puts it at 0.25 s, in the third frame.
        step(1, 0);
        step(1, 0.25f);
        QCOMPARE(shownFrame(sprite), 2);
    }

    void trimmedFrameOffsetsTheQuad() {
        CCSpriteFrame* frame = CCSpriteFrame::frameWithTexture(m_strip, CCRectMake(0, 0, 10, 10), false,
                                                               ccp(3, -2), CCSizeMake(20, 20));
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
        QCOMPARE(sprite->getContentSize(), CCSizeMake(20, 20));
        // A 10x10 picture centred in 20x20 leaves a margin of 5. The offset (3, -2) moves its
        // corner to 5 + 3 = 8 and 5 - 2 = 3; flipped, x becomes 5 - 3 = 2.
        QCOMPARE(sprite->getQuad().bl.x, 8.f);
        QCOMPARE(sprite->getQuad().bl.y, 3.f);
        sprite->setFlipX(true); // the offset is mirrored
        QCOMPARE(sprite->getQuad().bl.x, 2.f);
    }

    void rotatedFrameIsDrawnUpright() {
        // The sheet holds the quadrant picture turned 90 degrees clockwise.
        QImage sheet = quadrants().transformed(QTransform().rotate(90));
        QCOMPARE(sheet.size(), QSize(20, 40));
        const QByteArray path = kittest::writePng(sheet, QStringLiteral("rotated-sheet.png")).toUtf8();
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.constData());
        QVERIFY(texture);
        // The rectangle gives the upright size, 40x20, although the picture takes up 20x40 in the
        // sheet; the true argument marks it as rotated.
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(CCSpriteFrame::frameWithTexture(
            texture, CCRectMake(0, 0, 40, 20), true, CCPointZero, CCSizeMake(40, 20)));
        sprite->setPosition(ccp(100, 75));
        m_scene->addChild(sprite);
        const QImage image = kittest::renderNode(m_scene, "rotatedframe");
        // The sprite covers x 80 to 120 and y 65 to 85, so the four points are the centres of its
        // quadrants.
        QVERIFY(near(at(image, 90, 80), Qt::red));
        QVERIFY(near(at(image, 110, 80), Qt::green));
        QVERIFY(near(at(image, 90, 70), Qt::blue));
        QVERIFY(near(at(image, 110, 70), Qt::white));
    }

    void batchDrawsForeignSpritesAtItsPlace() {
        CCSpriteBatchNode* batch = CCSpriteBatchNode::batchNodeWithFile(m_quadrantsPath.constData());
        QVERIFY(batch);
        // Opaque and between the parents and the batch in z order, so a sprite can be seen only if
        // the batch draws it.
        CCLayerColor* cover = CCLayerColor::layerWithColorWidthHeight(ccc4(90, 90, 90, 255), kW, kH);
        CCNode* baseA = CCNode::node(); // the sprites' own parents, below the cover
        CCNode* baseB = CCNode::node();
        m_scene->addChild(baseA, 0);
        m_scene->addChild(baseB, 0);
        m_scene->addChild(cover, 1);
        m_scene->addChild(batch, 2);
        baseA->setPosition(ccp(50, 50));
        baseB->setPosition(ccp(100, 70));
        baseB->setScale(2);
        CCSprite* a = CCSprite::spriteWithFile(m_quadrantsPath.constData());
        CCSprite* b = CCSprite::spriteWithFile(m_quadrantsPath.constData());
        b->setColor(ccc3(255, 0, 0)); // tints white to red, green to black
        baseA->addChild(a);
        baseB->addChild(b);
        // The sprites stay children of their own parents, which still supply position, scale and
        // visibility; the batch only takes over drawing. Inserting a at index 0 puts it ahead of
        // b, which was added first.
        batch->appendChild(b);
        batch->insertChild(a, 0);
        QCOMPARE(batch->getDescendants(), (std::vector<CCSprite*>{a, b}));
        QImage image = kittest::renderNode(m_scene, "batch");
        QVERIFY(near(at(image, 40, 45), Qt::blue)); // a's bottom-left quadrant at its world place
        QVERIFY(near(at(image, 120, 60), Qt::red)); // b (scaled 2, tinted red): white quadrant
        QVERIFY(near(at(image, 180, 130), QColor(90, 90, 90)));
        // Atlas order decides the overlap: a is drawn first, so b covers it.
        QVERIFY(near(at(image, 65, 55), Qt::black)); // b's blue quadrant tinted red = black
        // b is already in the batch, so this moves it to the front instead of adding it twice, and
        // a is now drawn last.
        batch->insertChild(b, 0);
        image = kittest::renderNode(m_scene);
        QVERIFY(near(at(image, 65, 55), Qt::green)); // a's green quadrant on top now
        // A hidden ancestor hides its batch-drawn sprite; removal from the atlas gives the sprite back.
        baseB->setIsVisible(false);
        image = kittest::renderNode(m_scene);
        QVERIFY(near(at(image, 120, 60), QColor(90, 90, 90)));
        batch->removeSpriteFromAtlas(a);
        QVERIFY(!a->getBatchNode());
        image = kittest::renderNode(m_scene);
        QVERIFY(near(at(image, 40, 45), QColor(90, 90, 90))); // drawn by its parent again, under the cover
        QCOMPARE(batch->getDescendants().size(), size_t(1));
    }
};

QTEST_MAIN(tst_KitActions)
#include "tst_kitactions.moc"
