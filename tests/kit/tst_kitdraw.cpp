// Pixel tests of the kit's drawing: real GLES 1.1 context (SDL offscreen), read back with glReadPixels.
#include "TextFiles.h"
#include "kitgltestview.h"

#include <cocos2d.h>

#include <QtGui/QPainter>
#include <QtTest/QtTest>

using namespace cocos2d;
using kittest::at;
using kittest::near;
using kittest::quadrants;

namespace {
// The probes below are worked out for this window size; the spriteTransforms rows, for example,
// use (100, 75) as its centre, so a new size means new probe points.
const int kW = 200, kH = 150;
} // namespace

// Each test builds a small node tree under m_scene, renders it to a QImage and compares single
// pixels. Points passed to at() are kit points with y growing upwards from the bottom-left corner,
// unlike the rows of a QImage. Probes sit a little inside or outside an expected edge, so a wrong
// position, order or blend shows up as a wrong colour.
class tst_KitDraw : public QObject {
    Q_OBJECT
    QString m_quadrants;
    // Owned by the running test: init() retains it and cleanup() releases it, so a test only adds
    // children and does not release the scene itself.
    CCScene* m_scene = nullptr;

private slots:
    void initTestCase() {
        // The view must be open before the other tests run, because textures and drawing need a
        // current GL context.
        QVERIFY(kittest::openView(kW, kH));
        m_quadrants = kittest::writePng(quadrants(), QStringLiteral("quadrants.png"));
    }
    void cleanupTestCase() { kittest::closeView(); }
    // QtTest calls this before every test function and every data row, so no row sees the nodes of
    // an earlier one. node() hands out an autoreleased scene; the retain keeps it alive until
    // cleanup().
    void init() {
        m_scene = CCScene::node();
        m_scene->retain();
    }
    // Runs after a failed test too, since a failing QVERIFY just returns from the test function.
    // The pop drains the autorelease pool, so objects from the factory functions do not pile up
    // from test to test.
    void cleanup() {
        CC_SAFE_RELEASE_NULL(m_scene);
        CCPoolManager::sharedPoolManager()->pop();
    }

    void layerColorAtItsPlace() {
        CCLayerColor* layer = CCLayerColor::layerWithColorWidthHeight(ccc4(255, 0, 0, 255), 50, 40);
        layer->setPosition(ccp(10, 20)); // bottom-left corner (relative anchor point off)
        m_scene->addChild(layer);
        // The quad covers x 10 to 60 and y 20 to 60: (11, 21) is just inside its bottom-left
        // corner and (61, 40) just past its right edge.
        const QImage image = kittest::renderNode(m_scene, "layercolor");
        QVERIFY(near(at(image, 35, 40), Qt::red));
        QVERIFY(near(at(image, 11, 21), Qt::red));
        QVERIFY(near(at(image, 5, 5), Qt::black));
        QVERIFY(near(at(image, 61, 40), Qt::black));
        // Relative anchor point with anchor (0, 1): the top-left corner sits on the position.
        layer->setIsRelativeAnchorPoint(true);
        layer->setAnchorPoint(ccp(0, 1));
        layer->setPosition(ccp(100, 100));
        // With its top-left corner on (100, 100) the 50 x 40 quad covers x 100 to 150 and y 60 to
        // 100, so (149, 61) is just inside the bottom-right corner and (101, 101) just above the
        // top edge.
        const QImage moved = kittest::renderNode(m_scene);
        QVERIFY(near(at(moved, 101, 99), Qt::red));
        QVERIFY(near(at(moved, 149, 61), Qt::red));
        QVERIFY(near(at(moved, 101, 101), Qt::black));
    }

    void spriteTransforms_data() {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<float>("rotation");
        QTest::addColumn<float>("scale");
        QTest::addColumn<bool>("flipX");
        // Probes: kit points and expected colours.
        QTest::addColumn<QList<QPoint>>("probes");
        QTest::addColumn<QList<QColor>>("colours");
        // Colours pair with the probes by index: the picture's top-left, top-right, bottom-left
        // and bottom-right quadrant, then a point outside it that shows the black background.
        // Every row needs five probes in this order.
        const QList<QColor> rgbw{Qt::red, Qt::green, Qt::blue, Qt::white, Qt::black};
        // The 40 x 20 picture covers x 80 to 120 and y 65 to 85, so the first four probes are the
        // middles of its quadrants.
        QTest::newRow("centred") << QPointF(100, 75) << QPointF(0.5, 0.5) << 0.f << 1.f << false
                                 << QList<QPoint>{{90, 80}, {110, 80}, {90, 70}, {110, 70}, {70, 75}} << rgbw;
        // Anchor (0, 1) hangs the picture below and to the right of (10, 140): x 10 to 50, y 120
        // to 140.
        QTest::newRow("anchor top-left")
            << QPointF(10, 140) << QPointF(0, 1) << 0.f << 1.f << false
            << QList<QPoint>{{20, 135}, {40, 135}, {20, 125}, {40, 125}, {60, 130}} << rgbw;
        // A clockwise quarter turn takes an offset (x, y) from the centre to (y, -x): the red
        // quadrant's middle goes from (-10, 5) to (5, 10), which is (105, 85). The last probe
        // (115, 75) would be inside the unrotated picture, so it also catches a missing rotation.
        QTest::newRow("rotated 90 clockwise")
            << QPointF(100, 75) << QPointF(0.5, 0.5) << 90.f << 1.f << false
            << QList<QPoint>{{105, 85}, {105, 65}, {95, 85}, {95, 65}, {115, 75}} << rgbw;
        // Doubled, the picture covers x 60 to 140 and y 55 to 95. The four coloured probes lie
        // outside the unscaled area, so they fail if the scale is ignored.
        QTest::newRow("scaled 2") << QPointF(100, 75) << QPointF(0.5, 0.5) << 0.f << 2.f << false
                                  << QList<QPoint>{{70, 90}, {130, 90}, {70, 60}, {130, 60}, {55, 75}}
                                  << rgbw;
        // The colours keep their order and the probes swap left and right instead: red is now
        // expected at (110, 80).
        QTest::newRow("flipped x") << QPointF(100, 75) << QPointF(0.5, 0.5) << 0.f << 1.f << true
                                   << QList<QPoint>{{110, 80}, {90, 80}, {110, 70}, {90, 70}, {70, 75}}
                                   << rgbw;
    }
    void spriteTransforms() {
        QFETCH(QPointF, position);
        QFETCH(QPointF, anchor);
        QFETCH(float, rotation);
        QFETCH(float, scale);
        QFETCH(bool, flipX);
        QFETCH(QList<QPoint>, probes);
        QFETCH(QList<QColor>, colours);
        CCSprite* sprite = CCSprite::spriteWithFile(m_quadrants.toUtf8().constData());
        QVERIFY(sprite);
        // The probe arithmetic rests on this size, so it is checked before anything is drawn.
        QCOMPARE(sprite->getContentSize(), CCSizeMake(40, 20));
        sprite->setPosition(ccp(position.x(), position.y()));
        sprite->setAnchorPoint(ccp(anchor.x(), anchor.y()));
        sprite->setRotation(rotation);
        sprite->setScale(scale);
        sprite->setFlipX(flipX);
        m_scene->addChild(sprite);
        const QImage image = kittest::renderNode(m_scene, QTest::currentDataTag());
        for (int i = 0; i < probes.size(); ++i) {
            const QColor c = at(image, probes[i].x(), probes[i].y());
            QVERIFY2(near(c, colours[i]), qPrintable(QStringLiteral("probe %1 (%2,%3) is %4")
                                                         .arg(i)
                                                         .arg(probes[i].x())
                                                         .arg(probes[i].y())
                                                         .arg(c.name())));
        }
    }

    // Red covers 20 to 80 and blue 50 to 110 on both axes; (65, 65) is the middle of the overlap.
    // Blue is added last but with the lower z, so insertion order alone would give the wrong
    // colour.
    void zOrderAndReorder() {
        CCLayerColor* red = CCLayerColor::layerWithColorWidthHeight(ccc4(255, 0, 0, 255), 60, 60);
        CCLayerColor* blue = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 0, 255, 255), 60, 60);
        red->setPosition(ccp(20, 20));
        blue->setPosition(ccp(50, 50));
        m_scene->addChild(red, 1);
        m_scene->addChild(blue, 0);
        QImage image = kittest::renderNode(m_scene, "zorder");
        QVERIFY(near(at(image, 65, 65), Qt::red)); // overlap: the higher z wins
        m_scene->reorderChild(blue, 1);            // joins z 1 after red: on top
        QCOMPARE(m_scene->getChildren().back(), static_cast<CCNode*>(blue));
        image = kittest::renderNode(m_scene);
        QVERIFY(near(at(image, 65, 65), Qt::blue));
        // A child with negative z is drawn before its parent's own quad.
        CCLayerColor* under = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 255, 0, 255), 10, 10);
        // The child's position is relative to red's corner at (20, 20), so it covers 25 to 35 and
        // (30, 30) is its middle. Green there would mean it was drawn after its parent.
        red->addChild(under, -1);
        under->setPosition(ccp(5, 5));
        image = kittest::renderNode(m_scene);
        QVERIFY(near(at(image, 30, 30), Qt::red));
    }

    // The drawable flag hides just the node's own quad, while visibility hides the whole subtree.
    // The child lies at x 60 to 70, y 10 to 20, clear of the parent's quad, so each can be probed
    // alone.
    void visibilityAndDrawableFlag() {
        CCLayerColor* parent = CCLayerColor::layerWithColorWidthHeight(ccc4(255, 0, 0, 255), 40, 40);
        CCLayerColor* child = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 255, 0, 255), 10, 10);
        child->setPosition(ccp(50, 0)); // beside the parent's quad
        parent->addChild(child);
        parent->setPosition(ccp(10, 10));
        m_scene->addChild(parent);
        parent->setIsDrawableNode(false);
        QImage image = kittest::renderNode(m_scene);
        QVERIFY(near(at(image, 20, 20), Qt::black));
        QVERIFY(near(at(image, 65, 15), Qt::green));
        parent->setIsDrawableNode(true);
        parent->setIsVisible(false);
        image = kittest::renderNode(m_scene);
        QVERIFY(near(at(image, 20, 20), Qt::black));
        QVERIFY(near(at(image, 65, 15), Qt::black));
    }

    // The layers overlap from 30 to 60. Painter's order would leave blue at (45, 45), so red there
    // proves that the depth test decides; (80, 80) is covered by the far layer alone and shows
    // that it was drawn at all.
    void vertexZDrawsNearer() {
        CCLayerColor* nearLayer = CCLayerColor::layerWithColorWidthHeight(ccc4(255, 0, 0, 255), 60, 60);
        CCLayerColor* farLayer = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 0, 255, 255), 60, 60);
        nearLayer->setVertexZ(10);
        farLayer->setPosition(ccp(30, 30));
        m_scene->addChild(nearLayer);
        m_scene->addChild(farLayer); // drawn later but further away
        const QImage image = kittest::renderNode(m_scene, "vertexz");
        QVERIFY(near(at(image, 45, 45), Qt::red));
        QVERIFY(near(at(image, 80, 80), Qt::blue));
    }

    void opacityAndForeignBlendState() {
        // Half-transparent white, stored premultiplied.
        QImage half(8, 8, QImage::Format_ARGB32);
        half.fill(QColor(255, 255, 255, 128));
        const QString path = kittest::writePng(half, QStringLiteral("half.png"));
        CCSprite* sprite = CCSprite::spriteWithFile(path.toUtf8().constData());
        QVERIFY(sprite);
        QCOMPARE(sprite->getTexture()->getPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
        QVERIFY(sprite->getTexture()->hasPremultipliedAlpha());
        sprite->setPosition(ccp(50, 50));
        sprite->setScale(4);
        m_scene->addChild(sprite);
        // Another node left a straight-alpha blend function behind; the sprite must not inherit it.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        QImage image = kittest::renderNode(m_scene);
        // Premultiplied, the texel is (128, 128, 128, 128) and adds 128 to the black background.
        // Under the inherited straight-alpha function it would be multiplied by alpha again, 128 *
        // 128 / 255, about 64, far outside the tolerance of 3.
        QVERIFY2(std::abs(at(image, 50, 50).red() - 128) <= 3, qPrintable(at(image, 50, 50).name()));
        // The expected red is 128 * 128 / 255, about 64. Scaling alpha alone would leave it at
        // 128, because premultiplied colour is not multiplied by alpha when blending.
        sprite->setOpacity(128); // scales r, g, b and a together
        image = kittest::renderNode(m_scene);
        QVERIFY2(std::abs(at(image, 50, 50).red() - 64) <= 3, qPrintable(at(image, 50, 50).name()));
    }

    void labelMeasuresAtOnceAndDraws() {
        CCLabelTTF* label = CCLabelTTF::labelWithString("Hello", "DejaVu Sans", 24);
        QVERIFY(label);
        const CCSize first = label->getContentSize();
        QVERIFY(first.width > 20 && first.height >= 24);
        label->setString("Hello, world");
        QVERIFY(label->getContentSize().width > first.width); // measured synchronously
        label->setAnchorPoint(ccp(0, 1));
        label->setPosition(ccp(10, 140));
        label->setColor(ccc3(255, 0, 0));
        m_scene->addChild(label);
        const QImage image = kittest::renderNode(m_scene, "label");
        // The text must stay inside the box the label reports: from (10, 140) to the right and
        // downwards. The size is read after setString(), so it belongs to the longer text.
        const CCSize size = label->getContentSize();
        int inside = 0, outside = 0, green = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const QColor c = at(image, x, y);
                // The threshold passes over faint antialiased edge pixels. Green is counted
                // separately with a lower one, so text that was not tinted pure red is noticed.
                const bool lit = c.red() > 64;
                const bool in = x >= 10 && x < 10 + size.width && y <= 140 && y > 140 - size.height;
                (in ? inside : outside) += lit ? 1 : 0;
                green += c.green() > 16 ? 1 : 0;
            }
        }
        QVERIFY(inside > 50);
        QCOMPARE(outside, 0);
        QCOMPARE(green, 0);
    }

    void labelWrapsOnlyWhenClearlyTooWide() {
        CCLabelTTF* single = CCLabelTTF::labelWithString("Score 12345", "DejaVu Sans", 20);
        const CCSize natural = single->getContentSize();
        // A box whose width was truncated to an integer below the fractional text width stays one line.
        CCLabelTTF* truncated =
            CCLabelTTF::labelWithString("Score 12345", CCSizeMake(std::floor(natural.width) - 1, 0),
                                        CCTextAlignmentLeft, "DejaVu Sans", 20);
        QCOMPARE(truncated->getContentSize().height, natural.height);
        // Half the natural width is far beyond any rounding, so the text must break, and more than
        // 1.5 line heights means at least two lines. The reported width is then that of the box,
        // not of the longest line.
        CCLabelTTF* narrow = CCLabelTTF::labelWithString("Score 12345", CCSizeMake(natural.width / 2, 0),
                                                         CCTextAlignmentLeft, "DejaVu Sans", 20);
        QVERIFY(narrow->getContentSize().height > natural.height * 1.5f);
        QCOMPARE(narrow->getContentSize().width, natural.width / 2);
    }

    void fontNames() {
        // The "-Bold" ending becomes the bold flag and is taken off the family name; left on, the
        // family would not be found.
        QVERIFY(CCLabelTTF::fontFor("DejaVu Sans-Bold", 10).bold());
        QCOMPARE(CCLabelTTF::fontFor("DejaVu Sans-Bold", 10).family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(!CCLabelTTF::fontFor("DejaVu Sans", 10).bold());
        QVERIFY(!CCLabelTTF::isBoldWeight(QFont::Normal)); // 400 under Qt 6, not 50
        QVERIFY(CCLabelTTF::isBoldWeight(QFont::Bold));
        QVERIFY(CCLabelTTF::isBoldWeight(QFont::Medium)); // Qt 4's "above 50" on Qt 6's scale
        // ignoreMessage() has to come before the call that logs. It also makes the test fail if
        // the warning does not appear, so it checks the log line as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load font file"));
        CCLabelTTF* missing = CCLabelTTF::labelWithString("x", "no/such/font.ttf", 12);
        QVERIFY(missing && missing->getContentSize().width > 0); // default font instead
    }

    void texturesReportTheirRealFormat() {
        QImage opaque(4, 4, QImage::Format_RGB32);
        opaque.fill(Qt::gray);
        QImage alpha(4, 4, QImage::Format_ARGB32);
        alpha.fill(QColor(10, 20, 30, 40));
        const QByteArray opaquePath = kittest::writePng(opaque, QStringLiteral("opaque.png")).toUtf8();
        const QByteArray alphaPath = kittest::writePng(alpha, QStringLiteral("alpha.png")).toUtf8();
        CCTextureCache* cache = CCTextureCache::sharedTextureCache();
        // A small picture without alpha shares an atlas page (fully opaque there); a large one keeps
        // its own texture without alpha.
        QImage largeOpaque(200, 4, QImage::Format_RGB32);
        largeOpaque.fill(Qt::gray);
        const QByteArray largePath =
            kittest::writePng(largeOpaque, QStringLiteral("opaque-large.png")).toUtf8();
        CCTexture2D* smallRgb = cache->addImage(opaquePath.constData());
        QVERIFY(smallRgb->isInAtlas() && smallRgb->isOpaque());
        QCOMPARE(smallRgb->getPixelFormat(), kCCTexture2DPixelFormat_RGBA8888);
        QCOMPARE(cache->addImage(largePath.constData())->getPixelFormat(), kCCTexture2DPixelFormat_RGB888);
        // The default format is global and applies to textures loaded while it is set. It is put
        // back straight after the load so that later loads and tests get RGBA8888.
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
        CCTexture2D* t4444 = cache->addImage(alphaPath.constData());
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
        QCOMPARE(t4444->getPixelFormat(), kCCTexture2DPixelFormat_RGBA4444);
        // The default is RGBA8888 again by now, but the cache finds the path and returns the
        // existing texture instead of converting the picture anew.
        QCOMPARE(cache->addImage(alphaPath.constData()), t4444); // first load wins
        QCOMPARE(t4444->getPixelsWide(), 4u);
        // Bad input: one log line and a null result.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load image"));
        QVERIFY(!cache->addImage("does/not/exist.png"));
        const QString corrupt = QStringLiteral(LUMO_BINARY_DIR "/kit-test-data/corrupt.png");
        // The first bytes look like a PNG header but no valid picture follows, so the failure
        // comes from decoding and not from a missing file as above.
        QVERIFY(writeFile(corrupt, "\x89PNG not really"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load image"));
        QVERIFY(!CCSprite::spriteWithFile(corrupt.toUtf8().constData()));
        // Only unused textures are dropped.
        CCSprite* user = CCSprite::spriteWithTexture(t4444);
        user->retain();
        cache->removeUnusedTextures();
        QCOMPARE(cache->textureForKey(alphaPath.constData()), t4444);
        QVERIFY(!cache->textureForKey(opaquePath.constData()));
        user->release();
        QVERIFY(CCConfiguration::sharedConfiguration()->getMaxTextureSize() >= 2048);
    }

    void renderTextureReadsBackTopRowFirst() {
        CCRenderTexture* rt = CCRenderTexture::renderTextureWithWidthAndHeight(64, 32);
        QVERIFY(rt);
        CCLayerColor* top = CCLayerColor::layerWithColorWidthHeight(ccc4(255, 0, 0, 255), 64, 16);
        top->setPosition(ccp(0, 16)); // upper half
        CCLayerColor* corner = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 255, 0, 255), 8, 8);
        m_scene->addChild(top);
        m_scene->addChild(corner); // bottom-left corner
        // The clear colour is opaque blue, which neither layer uses, so blue in the result marks
        // places where nothing was drawn. Whatever belongs in the target has to be visited between
        // this call and end().
        rt->beginWithClear(0, 0, 1, 1);
        m_scene->visit();
        rt->end(true);
        // The caller owns the returned array. QImage wraps it without copying, so the buffer must
        // outlive the image made from it.
        std::unique_ptr<unsigned char[]> all(rt->getBuffer(nullptr, 0, 0, 64, 32));
        QVERIFY(all);
        QImage image(all.get(), 64, 32, QImage::Format_RGBA8888);
        image.save(QStringLiteral(LUMO_BINARY_DIR "/kit-rendertexture.png"));
        // Row r of the image is kit y 31 - r: row 0 lies in the red upper half, and row 31 is y 0,
        // where the green corner ends at x 8.
        QVERIFY(near(image.pixelColor(10, 0), Qt::red));   // first row = top
        QVERIFY(near(image.pixelColor(2, 31), Qt::green)); // last row = bottom
        QVERIFY(near(image.pixelColor(30, 31), Qt::blue));
        QCOMPARE(image.pixelColor(30, 31).alpha(), 255);
        // A region: x, y from the bottom-left, still top row first.
        std::unique_ptr<unsigned char[]> part(rt->getBuffer(nullptr, 0, 0, 8, 20));
        // The region covers y 0 to 20, so its row 0 is y 19, inside the red half that starts at
        // 16, and row 19 is y 0 in the green corner. Bottom-up rows would swap the two colours.
        QImage region(part.get(), 8, 20, QImage::Format_RGBA8888);
        QVERIFY(near(region.pixelColor(2, 0), Qt::red));
        QVERIFY(near(region.pixelColor(2, 19), Qt::green));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("empty read-back"));
        // (100, 100) is outside the 64 x 32 target, and the next request has no width: both give
        // null and a warning rather than an empty buffer.
        QVERIFY(!rt->getBuffer(nullptr, 100, 100, 4, 4));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("empty read-back"));
        QVERIFY(!rt->getBuffer(nullptr, 0, 0, 0, 4));
        // The window framebuffer and viewport are back.
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        QCOMPARE(viewport[2], kW);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unusable size"));
        QVERIFY(!CCRenderTexture::renderTextureWithWidthAndHeight(0, 10));
    }

    // A target begun in the middle of a visit (a node drawing into it) leaves what the visit has
    // collected for the window to the window.
    void renderTextureBegunMidVisitKeepsTheWindowsQuads() {
        CCRenderTexture* rt = CCRenderTexture::renderTextureWithWidthAndHeight(64, 32);
        QVERIFY(rt);
        CCLayerColor* window = CCLayerColor::layerWithColorWidthHeight(ccc4(0, 255, 0, 255), 16, 16);
        m_scene->addChild(window);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // draw() is called directly, without a visit, so the quad stays in the shared batch when
        // the target begins.
        window->draw(); // collected, not drawn yet
        rt->beginWithClear(0, 0, 1, 1);
        rt->end(true);
        // Draws what is still pending, now that the window is the target again. The window was
        // cleared to black, so green on it can only come from this quad.
        CCQuadBatch::shared().flush();
        std::unique_ptr<unsigned char[]> target(rt->getBuffer(nullptr, 0, 0, 64, 32));
        QVERIFY(target);
        const QImage image(target.get(), 64, 32, QImage::Format_RGBA8888);
        // Row 28 is y 3 in the target, a point the 16 x 16 green quad would cover if it had been
        // drawn there by mistake.
        QVERIFY2(near(image.pixelColor(4, 28), Qt::blue), qPrintable(image.pixelColor(4, 28).name()));
        unsigned char shown[4] = {};
        // Reads from the framebuffer that is bound now, so it also relies on end() and getBuffer()
        // leaving the window bound. glReadPixels counts y from the bottom, which puts (4, 4)
        // inside the quad.
        glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
        QVERIFY2(near(QColor(shown[0], shown[1], shown[2]), Qt::green),
                 qPrintable(QColor(shown[0], shown[1], shown[2]).name()));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after it
// for the test slots to be found.
QTEST_MAIN(tst_KitDraw)
#include "tst_kitdraw.moc"
