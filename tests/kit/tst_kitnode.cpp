// Node tree, transforms, reference counting, scheduler and file paths (no drawing).
#include <cocos2d.h>

#include <QtTest/QtTest>

using namespace cocos2d;

namespace {
// Counts its own destruction and its updates; optionally runs a call-back from update.
struct Probe : CCNode {
    // Shared by all probes and raised in the destructor, so a test can see a death without
    // touching the dead object. Other tests destroy probes too, so a test that compares this count
    // sets it to zero first.
    static int destroyed;
    int updates = 0;
    std::function<void()> onUpdate;
    ~Probe() override { ++destroyed; }
    void update(ccTime) override {
        ++updates;
        // Calling an empty std::function throws, and probes in several tests have no call-back.
        if (onUpdate) {
            onUpdate();
        }
    }
};
int Probe::destroyed = 0;

// Compares each axis with an absolute tolerance, because rotations go through sines and cosines in
// float. Near the x of 1000 used below, neighbouring floats are about 0.00006 apart, well inside
// 0.001.
bool fuzzy(const CCPoint& a, const CCPoint& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}
} // namespace

// QtTest runs each private slot as a test, apart from the _data slots, which supply the rows of
// the test they are named after, and cleanup().
class tst_KitNode : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and after each data row, so a row starts with a new director. The pool
    // is emptied first, so that nodes whose destructor unschedules them die while the director
    // that hands out the scheduler is still there.
    void cleanup() {
        CCPoolManager::sharedPoolManager()->pop();
        CCDirector::purgeSharedDirector();
    }

    // Follows the counts step by step: node() gives a reference owned by the pool, new gives one
    // owned by the test, and addChild takes one for the parent.
    void referenceCountingAndPool() {
        Probe::destroyed = 0;
        CCNode* parent = CCNode::node();
        QCOMPARE(parent->retainCount(), 1u);
        Probe* child = new Probe();
        parent->addChild(child);
        QCOMPARE(child->retainCount(), 2u);
        child->release();
        // Raises the count to 2, so that the pool's release below leaves the parent alive with the
        // test's own reference.
        parent->retain();
        CCPoolManager::sharedPoolManager()->pop(); // the autoreleased reference goes
        QCOMPARE(parent->retainCount(), 1u);
        QCOMPARE(Probe::destroyed, 0);
        // The parent held the child's last reference, so the child is destroyed within this call.
        parent->removeChild(child, true);
        QCOMPARE(Probe::destroyed, 1);
        // A dying parent clears its children's parent pointers.
        Probe* survivor = new Probe();
        // The survivor now has two references, the test's and the parent's. The parent's death
        // gives back one, which leaves the node valid for the checks that follow.
        parent->addChild(survivor);
        parent->release();
        QVERIFY(!survivor->getParent());
        QCOMPARE(survivor->retainCount(), 1u);
        survivor->release();
        QCOMPARE(Probe::destroyed, 2);
    }

    // Children are kept sorted by z, and those of equal z in the order they were added. The added
    // order a(1), b(0), c(1), d(-2) therefore becomes d, b, a, c.
    void childOrderTagsAndReorder() {
        CCNode* root = CCNode::node();
        QCOMPARE(root->getTag(), -1);
        CCNode* a = CCNode::node();
        CCNode* b = CCNode::node();
        CCNode* c = CCNode::node();
        CCNode* d = CCNode::node();
        root->addChild(a, 1);
        root->addChild(b, 0, 7);
        root->addChild(c, 1);
        root->addChild(d, -2);
        QCOMPARE(root->getChildren(), (std::vector<CCNode*>{d, b, a, c}));
        QCOMPARE(root->getChildByTag(7), b);
        QVERIFY(!root->getChildByTag(99));
        root->reorderChild(a, 1); // to the end of its z group
        QCOMPARE(root->getChildren(), (std::vector<CCNode*>{d, b, c, a}));
        // Moving from z -2 to 1 puts d behind c and a, which were in that group before it.
        root->reorderChild(d, 1);
        QCOMPARE(root->getChildren(), (std::vector<CCNode*>{b, c, a, d}));
        QCOMPARE(d->getZOrder(), 1);
        // Has to be registered before the call that warns. QtTest fails the test if the expected
        // message never comes, so this also checks that the warning is given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already has a parent"));
        CCNode::node()->addChild(a);
        // The refused addChild left the node where it was: root still has all four children.
        QCOMPARE(root->getChildrenCount(), 4u);
        root->removeAllChildrenWithCleanup(true);
        QCOMPARE(root->getChildrenCount(), 0u);
        QVERIFY(!a->getParent());
    }

    // Each row gives a node's settings, a point in its own space and where that point lands in its
    // parent's space. transforms() adds the parent's offset to the last column.
    void transforms_data() {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<float>("rotation");
        QTest::addColumn<QPointF>("scale");
        QTest::addColumn<QPointF>("local");
        QTest::addColumn<QPointF>("world");
        QTest::newRow("translate") << QPointF(10, 20) << QSizeF() << QPointF() << true << 0.f << QPointF(1, 1)
                                   << QPointF(1, 2) << QPointF(11, 22);
        // Positive angles turn clockwise with y pointing up, so the point (1, 0) on the x axis
        // goes to (0, -1).
        QTest::newRow("clockwise 90 about origin") << QPointF(0, 0) << QSizeF() << QPointF() << true << 90.f
                                                   << QPointF(1, 1) << QPointF(1, 0) << QPointF(0, -1);
        QTest::newRow("scale x and y") << QPointF(5, 5) << QSizeF() << QPointF() << true << 0.f
                                       << QPointF(2, 3) << QPointF(1, 1) << QPointF(7, 8);
        // The anchor is a fraction of the size: half of 40 by 20 is (20, 10). That point sits at
        // the position, so the node's origin lands at 100 - 20 and 100 - 10.
        QTest::newRow("anchor centre") << QPointF(100, 100) << QSizeF(40, 20) << QPointF(0.5, 0.5) << true
                                       << 0.f << QPointF(1, 1) << QPointF(0, 0) << QPointF(80, 90);
        // The anchor is (0, 20) in the node, so the origin lies at (0, -20) from it. A clockwise
        // quarter turn makes that (-20, 0), which gives (80, 100).
        QTest::newRow("anchor top-left rotated")
            << QPointF(100, 100) << QSizeF(40, 20) << QPointF(0, 1) << true << 90.f << QPointF(1, 1)
            << QPointF(0, 0) << QPointF(80, 100);
        // With the relative anchor off, the position places the unscaled bottom-left corner, but
        // scaling still works about the anchor. The origin is (-20, -10) from the anchor, doubled
        // to (-40, -20); adding the anchor (20, 10) and the position (10, 10) gives (-10, 0).
        QTest::newRow("layer style bottom-left")
            << QPointF(10, 10) << QSizeF(40, 20) << QPointF(0.5, 0.5) << false << 0.f << QPointF(2, 2)
            << QPointF(0, 0) << QPointF(-10, 0);
    }
    void transforms() {
        QFETCH(QPointF, position);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, anchor);
        QFETCH(bool, relative);
        QFETCH(float, rotation);
        QFETCH(QPointF, scale);
        QFETCH(QPointF, local);
        QFETCH(QPointF, world);
        CCNode* parent = CCNode::node();
        // An offset parent tells world space from parent space: a conversion that stopped at the
        // node's own transform would be 1000 short in x.
        parent->setPosition(ccp(1000, 0));
        CCNode* n = CCNode::node();
        parent->addChild(n);
        n->setPosition(ccp(position.x(), position.y()));
        n->setContentSize(CCSizeMake(size.width(), size.height()));
        n->setAnchorPoint(ccp(anchor.x(), anchor.y()));
        n->setIsRelativeAnchorPoint(relative);
        n->setRotation(rotation);
        n->setScaleX(scale.x());
        n->setScaleY(scale.y());
        const CCPoint expected(world.x() + 1000, world.y());
        const CCPoint got = n->convertToWorldSpace(ccp(local.x(), local.y()));
        QVERIFY2(fuzzy(got, expected), qPrintable(QStringLiteral("%1,%2").arg(got.x).arg(got.y)));
        // The way back must undo the same transform. This needs an invertible one, so no row may
        // use a scale of zero.
        QVERIFY(fuzzy(n->convertToNodeSpace(expected), ccp(local.x(), local.y())));
    }

    // The inversion node's rotation is taken off the child's own, so the child's angle on screen
    // does not depend on how that node is turned.
    void rotationInversion() {
        CCNode* parent = CCNode::node();
        CCNode* child = CCNode::node();
        parent->addChild(child);
        parent->setRotation(90);
        child->setPosition(ccp(10, 0));
        child->setRotation(30);
        child->setRotationInversionNode(parent);
        // The child's 30 degrees less the parent's 90. Added to the parent's rotation again while
        // drawing, this leaves 30 in world space.
        QCOMPARE(child->effectiveRotation(), -60.f);
        // The child's own axes end up unrotated in world space; its position still follows the parent.
        QVERIFY(fuzzy(child->convertToWorldSpace(ccp(0, 0)), ccp(0, -10)));
        // The effective rotation is now -90 and cancels the parent's 90. The position (10, 0) is
        // still turned to (0, -10), so the point (1, 0) lands at (1, -10).
        child->setRotation(0);
        QVERIFY(fuzzy(child->convertToWorldSpace(ccp(1, 0)), ccp(1, -10)));
        // Nothing is set on the child after this, so its angle must come from the parent's current
        // rotation. Subtracting two converted points removes the position and leaves only the
        // direction of the x axis.
        parent->setRotation(45); // re-read every time
        QVERIFY(
            fuzzy(child->convertToWorldSpace(ccp(1, 0)) - child->convertToWorldSpace(ccp(0, 0)), ccp(1, 0)));
    }

    // A node's updates follow its running state: onEnter lets them through, onExit holds them back
    // without dropping the schedule, and removal with clean-up ends it.
    void enterExitAndScheduling() {
        CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
        CCScene* scene = CCScene::node();
        Probe* probe = new Probe();
        probe->scheduleUpdate(); // not running yet: paused
        scheduler->tick(0.1f);
        QCOMPARE(probe->updates, 0);
        scene->addChild(probe);
        probe->release();
        // Entering the scene reaches its children, which resumes the update scheduled before the
        // probe had a parent.
        scene->onEnter();
        QVERIFY(probe->getIsRunning());
        scheduler->tick(0.1f);
        QCOMPARE(probe->updates, 1);
        scene->onExit();
        scheduler->tick(0.1f);
        QCOMPARE(probe->updates, 1);
        scene->onEnter();
        scene->removeChild(probe, true); // clean-up unschedules
        QVERIFY(!scheduler->isScheduled(probe));
    }

    void schedulerMutationDuringTick() {
        CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
        Probe::destroyed = 0;
        Probe* a = new Probe();
        Probe* b = new Probe();
        Probe* late = new Probe();
        // Scheduled before a but with the higher priority number, so the test shows that the
        // number decides the order and not the order of scheduling.
        scheduler->scheduleUpdateForTarget(b, 1, false);
        scheduler->scheduleUpdateForTarget(a, 0, false);
        // a runs first (lower priority), unschedules b, destroys... nothing yet, schedules late.
        a->onUpdate = [&] {
            scheduler->unscheduleUpdateForTarget(b);
            // Priority -5 sorts ahead of the target now running. The new entry must neither be run
            // in this tick nor upset the walk through the list.
            scheduler->scheduleUpdateForTarget(late, -5, false);
        };
        scheduler->tick(0.016f);
        QCOMPARE(a->updates, 1);
        QCOMPARE(b->updates, 0);
        QCOMPARE(late->updates, 0);          // starts with the next tick
        // The reference from new is the only one left, so this destroys a while the scheduler is
        // still calling it. In this tick late runs first, because of its lower priority, and
        // reaches 1.
        a->onUpdate = [&] { a->release(); }; // a target that dies inside its own update
        scheduler->tick(0.016f);
        QCOMPARE(late->updates, 1);
        QCOMPARE(Probe::destroyed, 1);
        QVERIFY(!scheduler->isScheduled(a)); // its destructor unscheduled it
        scheduler->tick(0.016f);
        QCOMPARE(late->updates, 2);
        b->release();
        late->release();
        // b was unscheduled by a's call-back, and a and late by their destructors, so no entry may
        // be left behind.
        QCOMPARE(scheduler->targetCount(), 0u);
    }

    void childrenChangedDuringVisit() {
        // A draw call-back that removes a sibling and adds a node must not crash or draw the removed one.
        struct Mutator : CCNode {
            CCNode* victim = nullptr;
            void draw() override {
                // The parent pointer is cleared by the removal, so the change to the tree is made
                // only once even if the node is drawn again.
                if (victim && victim->getParent()) {
                    CCNode* p = victim->getParent();
                    p->removeChild(victim, true);
                    p->addChild(CCNode::node());
                }
            }
        };
        struct Counter : CCNode {
            int draws = 0;
            void draw() override { ++draws; }
        };
        CCNode* root = CCNode::node();
        Mutator* m = new Mutator();
        Counter* victim = new Counter();
        // Keeps the node readable after the tree has let go of it, since its draw count is checked
        // after the visit.
        victim->retain();
        m->victim = victim;
        root->addChild(m);
        root->addChild(victim);
        m->release();
        victim->release();
        root->visit(); // GL calls without a current context do nothing
        QCOMPARE(victim->draws, 0);
        // Two children, less the victim, plus the node added during the draw.
        QCOMPARE(root->getChildrenCount(), 2u);
        victim->release();
    }

    void visitingTakesNoReferences() {
        // A node that takes itself out of the tree in its draw, whose parent held its last reference,
        // lives until the visit is over and is freed then; a visit takes no reference of its own.
        struct SelfRemover : CCNode {
            // Points to a flag outside the node, because the destructor has to report to something
            // that outlives it.
            bool* freed = nullptr;
            unsigned countInDraw = 0;
            bool aliveAfterRemoval = false;
            ~SelfRemover() override { *freed = true; }
            void draw() override {
                // Read before the removal, while the parent's reference still counts. A visit that
                // retained its nodes would show 2 here.
                countInDraw = retainCount();
                removeFromParentAndCleanup(true);
                // Writing a member after the removal works only because the node is kept until the
                // visit ends.
                aliveAfterRemoval = !*freed;
            }
        };
        bool freed = false;
        CCNode* root = CCNode::node();
        auto* remover = new SelfRemover();
        remover->freed = &freed;
        root->addChild(remover);
        remover->release(); // the parent's reference only
        unsigned countInDraw = 0;
        bool aliveAfterRemoval = false;
        // Copies the remover's findings to variables of the test during the visit, as the remover
        // is gone once the visit returns.
        struct Reader : CCNode {
            SelfRemover* remover = nullptr;
            unsigned* countInDraw = nullptr;
            bool* aliveAfterRemoval = nullptr;
            void draw() override {
                // Drawn after the remover, in the same visit.
                *countInDraw = remover->countInDraw;
                *aliveAfterRemoval = remover->aliveAfterRemoval;
            }
        };
        auto* reader = new Reader();
        reader->remover = remover;
        reader->countInDraw = &countInDraw;
        reader->aliveAfterRemoval = &aliveAfterRemoval;
        // The higher z puts the reader after the remover, so the values it copies have been
        // written.
        root->addChild(reader, 1);
        reader->release();
        root->visit();
        QCOMPARE(countInDraw, 1u);
        QVERIFY(aliveAfterRemoval);
        QVERIFY(freed);
        QCOMPARE(root->getChildrenCount(), 1u);
    }

    // No view is opened in this program, so there is no GL to ask and the fixed fallback is
    // returned.
    void maxTextureSizeWithoutContext() {
        QCOMPARE(CCConfiguration::sharedConfiguration()->getMaxTextureSize(), 2048);
    }

    // The frames of the last two rows add up to about 0.67 s and 0.6 s. In the first row no time
    // passes in 100 frames, so the rate must stay at 0 and not become infinite or NaN.
    void frameRateAccounting_data() {
        QTest::addColumn<double>("dt");
        QTest::addColumn<int>("frames");
        QTest::addColumn<float>("rate");
        QTest::newRow("zero dt never divides") << 0.0 << 100 << 0.f;
        QTest::newRow("60 Hz") << 1.0 / 60 << 40 << 60.f;
        QTest::newRow("20 Hz") << 0.05 << 12 << 20.f;
    }
    void frameRateAccounting() {
        QFETCH(double, dt);
        QFETCH(int, frames);
        QFETCH(float, rate);
        CCDirector* director = CCDirector::sharedDirector(); // no view: nothing is drawn
        // Replaces the real clock, so the rate depends only on the row and not on the machine's
        // speed.
        director->setDeltaTimeSource([dt] { return dt; });
        for (int i = 0; i < frames; ++i) {
            director->mainLoop();
        }
        QVERIFY(qAbs(director->getFrameRate() - rate) < 0.01f);
        // Matches the row's own frames only because cleanup() purges the director after the row
        // before.
        QCOMPARE(director->getTotalFrames(), static_cast<unsigned>(frames));
        QVERIFY(std::isfinite(director->getFrameRate()));
    }

    // Pausing and stopping are checked one at a time: the director is resumed before it is
    // stopped, so a missing update can be put down to one cause. The main loop itself may still be
    // called in both states.
    void pausedDirectorDoesNotTick() {
        CCDirector* director = CCDirector::sharedDirector();
        director->setDeltaTimeSource([] { return 0.02; });
        Probe* probe = new Probe();
        director->getScheduler()->scheduleUpdateForTarget(probe, 0, false);
        director->mainLoop();
        director->pause();
        director->mainLoop();
        QCOMPARE(probe->updates, 1);
        director->resume();
        director->stopAnimation();
        director->mainLoop();
        QCOMPARE(probe->updates, 1);
        director->startAnimation();
        director->mainLoop();
        QCOMPARE(probe->updates, 2);
        director->getScheduler()->unscheduleUpdateForTarget(probe);
        probe->release();
    }

    // File URLs lose their scheme and have percent escapes decoded. The resource forms also lose
    // their leading slashes, which makes them relative paths, while a plain absolute path keeps
    // its slash.
    void paths_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("path");
        QTest::newRow("absolute file url") << "file:///home/u/a.png"
                                           << "/home/u/a.png";
        QTest::newRow("escaped file url") << "file:///tmp/my%20file.png"
                                          << "/tmp/my file.png";
        QTest::newRow("relative file") << "file:img/a.png"
                                       << "img/a.png";
        QTest::newRow("qrc") << "qrc:/qml/img/x.png"
                             << "qml/img/x.png";
        QTest::newRow("qrc triple") << "qrc:///qml/img/x.png"
                                    << "qml/img/x.png";
        QTest::newRow("resource") << ":/qml/img/x.png"
                                  << "qml/img/x.png";
        QTest::newRow("plain") << "img/x.png"
                               << "img/x.png";
        QTest::newRow("absolute") << "/abs/x.png"
                                  << "/abs/x.png";
    }
    void paths() {
        QFETCH(QString, input);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(CCFileUtils::pathFromUrlOrPath(input.toStdString())), path);
    }

    void resourceRoot() {
        QVERIFY(!CCFileUtils::resourceRoot().empty());
        // The trailing slash is part of the test: joining must not give a double slash in the full
        // path.
        CCFileUtils::setResourceRoot("/data/game/");
        QCOMPARE(CCFileUtils::fullPathFromRelativePath("img/a.png"), std::string("/data/game/img/a.png"));
        // An absolute path is returned as it is, without the root in front.
        QCOMPARE(CCFileUtils::fullPathFromRelativePath("/etc/x"), std::string("/etc/x"));
        CCFileUtils::setResourceRoot("");
        QCOMPARE(CCFileUtils::resourceRoot(),
                 QCoreApplication::applicationDirPath().toStdString()); // the executable's directory
    }
};

// Creates the application object before the tests run; applicationDirPath() in resourceRoot()
// needs one.
QTEST_MAIN(tst_KitNode)
#include "tst_kitnode.moc"
