// Batched drawing: consecutive quads of one texture and blend share a draw call, order is kept
// exactly (a custom GL draw and a texture change end a batch), and retained quads follow every change
// of their own or an ancestor's transform. Real GLES 1.1 context, pixels read back.
#include "kitgltestview.h"

#include <cocos2d.h>

#include <QtTest/QtTest>

using namespace cocos2d;
using kittest::at;
using kittest::near;

namespace {
const int kW = 200, kH = 150;
const int kPairs = 24; // pictures and rectangles of the alternating test

// Draws its quad with the blend function as it stands, blending on, as sprites did before opaque
// pictures were drawn without it.
class BlendedSprite : public CCSprite {
public:
    void draw() override {
        ccV3F_C4B_T2F_Quad quad;
        CCQuadBatch::transformQuad(getQuad(), getWorldTransformOfVisit(), getWorldZOfVisit(), quad);
        CCQuadBatch::shared().add(quad, m_sampledName, m_blend);
    }
};

// Sprites and rectangles that end the batch after their quad: each draws with its own call and
// blend state, as nothing batched.
class UnbatchedSprite : public CCSprite {
public:
    void draw() override {
        CCSprite::draw();
        CCQuadBatch::shared().flush();
    }
};
class UnbatchedLayer : public CCLayerColor {
public:
    void draw() override {
        CCLayerColor::draw();
        CCQuadBatch::shared().flush();
    }
};

CCLayerColor* square(const ccColor4B& color, float x, float y, float size = 20) {
    CCLayerColor* layer = CCLayerColor::layerWithColorWidthHeight(color, size, size);
    layer->setPosition(ccp(x, y));
    return layer;
}
} // namespace

class tst_KitQuadBatch : public QObject {
    Q_OBJECT
    CCScene* m_scene = nullptr;
    CCTexture2D* m_red = nullptr;
    CCTexture2D* m_blue = nullptr;

    CCTexture2D* solidTexture(const QColor& color) {
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(color);
        CCImage image;
        image.initWithQImage(picture);
        auto* texture = new CCTexture2D();
        texture->initWithImage(image);
        return texture;
    }
    CCSprite* sprite(CCTexture2D* texture, float x, float y) {
        CCSprite* s = CCSprite::spriteWithTexture(texture);
        s->setAnchorPoint(ccp(0, 0));
        s->setPosition(ccp(x, y));
        return s;
    }
    unsigned drawCalls(const char* name = nullptr) {
        CCQuadBatch::resetDrawCalls();
        m_last = kittest::renderNode(m_scene, name);
        return CCQuadBatch::drawCalls();
    }
    QImage m_last;

private slots:
    void initTestCase() {
        QVERIFY(kittest::openView(kW, kH));
        m_red = solidTexture(Qt::red);
        m_blue = solidTexture(Qt::blue);
    }
    void cleanupTestCase() {
        CC_SAFE_RELEASE_NULL(m_red);
        CC_SAFE_RELEASE_NULL(m_blue);
        kittest::closeView();
    }
    void init() {
        m_scene = CCScene::node();
        m_scene->retain();
    }
    void cleanup() {
        CC_SAFE_RELEASE_NULL(m_scene);
        CCPoolManager::sharedPoolManager()->pop();
    }

    // Runs of one texture and blend are one call each, whatever nodes the quads come from; the
    // picture keeps tree order where the runs overlap.
    void drawCallsFollowRunsOfTextureAndBlend() {
        for (int i = 0; i < 50; ++i) {
            CCNode* holder = CCNode::node(); // each sprite under its own node, as the bridge makes them
            holder->setPosition(ccp(float(i % 10) * 4, float(i / 10) * 4));
            holder->addChild(sprite(m_red, 0, 0));
            m_scene->addChild(holder);
        }
        QCOMPARE(drawCalls(), 1u);
        for (int i = 0; i < 30; ++i)
            m_scene->addChild(square(ccc4(255, 255, 0, 255), float(100 + i), 10, 10));
        QCOMPARE(drawCalls(), 2u); // the rectangles share the white texture
        m_scene->addChild(sprite(m_blue, 4, 4));
        m_scene->addChild(sprite(m_red, 8, 8));
        QCOMPARE(drawCalls("quadbatch-runs"), 4u);
        QVERIFY(near(at(m_last, 2, 2), Qt::red));
        QVERIFY(near(at(m_last, 6, 6), Qt::blue));  // drawn after the first red run
        QVERIFY(near(at(m_last, 14, 14), Qt::red)); // and under the last red sprite
        QVERIFY(near(at(m_last, 135, 15), Qt::yellow));
        // Another blend function ends a run as well.
        CCSprite* additive = sprite(m_red, 60, 60);
        additive->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
        m_scene->addChild(additive);
        QCOMPARE(drawCalls(), 5u);
    }

    // A node that draws with GL itself sees everything collected before it drawn first, and what
    // comes after it is drawn on top.
    void customDrawKeepsItsPlaceInTheOrder() {
        m_scene->addChild(sprite(m_red, 10, 10), 0);
        auto* green = new kittest::CustomSquareNode(20, Qt::green);
        green->setPosition(ccp(14, 14));
        m_scene->addChild(green, 1);
        green->release();
        m_scene->addChild(sprite(m_red, 18, 18), 2);
        QCOMPARE(drawCalls("quadbatch-custom"), 3u);
        QVERIFY(near(at(m_last, 12, 12), Qt::red));
        QVERIFY(near(at(m_last, 16, 16), Qt::green)); // over the first sprite
        QVERIFY(near(at(m_last, 24, 24), Qt::red));   // under the second
        QVERIFY(near(at(m_last, 31, 31), Qt::green)); // beside the second: the square reaches 34
    }

    // A retained quad is recomputed when its own transform, an ancestor's, or its place in the tree
    // changes, also when that happened while it was hidden.
    void retainedQuadsFollowEveryTransformChange() {
        CCNode* outer = CCNode::node();
        CCNode* inner = CCNode::node();
        CCLayerColor* red = square(ccc4(255, 0, 0, 255), 0, 0);
        outer->addChild(inner);
        inner->addChild(red);
        m_scene->addChild(outer);
        drawCalls();
        QVERIFY(near(at(m_last, 10, 10), Qt::red));

        outer->setPosition(ccp(50, 0)); // an ancestor moves
        drawCalls();
        QVERIFY(near(at(m_last, 60, 10), Qt::red));
        QVERIFY(near(at(m_last, 10, 10), Qt::black));

        inner->setIsVisible(false); // moved while its parent is hidden, shown again
        drawCalls();
        outer->setPosition(ccp(100, 0));
        drawCalls();
        QVERIFY(near(at(m_last, 110, 10), Qt::black));
        inner->setIsVisible(true);
        drawCalls();
        QVERIFY(near(at(m_last, 110, 10), Qt::red));

        red->setScale(2); // its own transform; colour and size as well
        red->setColor(ccc3(0, 0, 255));
        drawCalls();
        QVERIFY(near(at(m_last, 125, 25), Qt::blue)); // 100..120 doubled about its centre: 90..130
        red->setContentSize(CCSize(10, 10));
        drawCalls();
        QVERIFY(near(at(m_last, 125, 25), Qt::black)); // 95..115
        QVERIFY(near(at(m_last, 112, 12), Qt::blue));

        red->retain(); // moved under another parent
        red->removeFromParentAndCleanup(false);
        m_scene->addChild(red);
        red->release();
        drawCalls();
        QVERIFY(near(at(m_last, 10, 10), Qt::blue));
        QVERIFY(near(at(m_last, 110, 10), Qt::black));
    }

    // Small pictures from files share an atlas page: sprites of different pictures and the
    // rectangles between them are one draw call, and look as they would from textures of their own.
    // A picture whose sampling changes, or whose texture is drawn whole, gets a texture of its own.
    void smallPicturesShareOneDrawCall() {
        QImage redPicture(10, 10, QImage::Format_ARGB32);
        redPicture.fill(QColor(255, 0, 0, 255));
        redPicture.setPixelColor(9, 0, QColor(0, 0, 0, 0)); // blended, like the other picture
        QImage halves(10, 10, QImage::Format_ARGB32);
        halves.fill(QColor(0, 0, 255, 255));
        for (int y = 0; y < 10; ++y)
            for (int x = 5; x < 10; ++x)
                halves.setPixelColor(x, y, QColor(255, 255, 0, 128));
        const QByteArray redPath = kittest::writePng(redPicture, QStringLiteral("atlas-red.png")).toUtf8();
        const QByteArray halvesPath = kittest::writePng(halves, QStringLiteral("atlas-halves.png")).toUtf8();
        CCSprite* red = CCSprite::spriteWithFile(redPath.constData());
        CCSprite* split = CCSprite::spriteWithFile(halvesPath.constData());
        QVERIFY(red && split);
        QVERIFY(red->getTexture()->isInAtlas());
        red->setAnchorPoint(ccp(0, 0));
        red->setPosition(ccp(10, 10));
        m_scene->addChild(red);
        m_scene->addChild(square(ccc4(0, 255, 0, 255), 30, 10, 10));
        split->setAnchorPoint(ccp(0, 0));
        split->setPosition(ccp(50, 10));
        split->setScale(3); // scaled: linear filtering inside, edges as clamp-to-edge would give
        m_scene->addChild(split);
        QCOMPARE(drawCalls("quadbatch-atlas"), 1u);
        QVERIFY(near(at(m_last, 15, 15), Qt::red));
        QVERIFY(near(at(m_last, 35, 15), Qt::green));
        QVERIFY(near(at(m_last, 52, 12), Qt::blue));
        QVERIFY(near(at(m_last, 79, 39), QColor(128, 128, 0))); // half-transparent yellow, at its edge
        QVERIFY(near(at(m_last, 81, 41), Qt::black));           // nothing bleeds past the edge

        // Nearest filtering is not what the page samples with: the picture leaves it.
        split->getTexture()->setAliasTexParameters();
        QVERIFY(!split->getTexture()->isInAtlas());
        QCOMPARE(drawCalls(), 2u);
        QVERIFY(near(at(m_last, 52, 12), Qt::blue));
        QVERIFY(near(at(m_last, 79, 39), QColor(128, 128, 0)));
        // Drawing code that samples a whole texture gets one holding only the picture.
        CCTexture2D* texture = red->getTexture();
        const GLuint own = texture->getName();
        QVERIFY(own != 0 && own != texture->getSampleName());
    }

    // A picture without a transparent texel, untinted at full opacity, is drawn without blending, and
    // the pixels are those blending gives; any other sprite blends.
    void opaquePicturesDrawWithoutBlending_data() {
        QTest::addColumn<int>("picture"); // 0 opaque with alpha channel, 1 RGB, 2 one clear texel
        QTest::addColumn<bool>("inAtlas");
        QTest::addColumn<int>("opacity");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<bool>("straight"); // the straight-alpha pair instead of the premultiplied one
        QTest::addColumn<bool>("unblended");
        const QColor white = Qt::white;
        QTest::newRow("opaque") << 0 << false << 255 << white << false << true;
        QTest::newRow("opaque, atlas page") << 0 << true << 255 << white << false << true;
        QTest::newRow("no alpha channel") << 1 << false << 255 << white << false << true;
        QTest::newRow("straight pair") << 0 << false << 255 << white << true << true;
        QTest::newRow("one clear texel") << 2 << false << 255 << white << false << false;
        QTest::newRow("one clear texel, atlas") << 2 << true << 255 << white << false << false;
        QTest::newRow("half opacity") << 0 << false << 128 << white << false << false;
        QTest::newRow("tinted red") << 0 << false << 255 << QColor(128, 255, 255) << false << false;
        QTest::newRow("tinted green") << 0 << false << 255 << QColor(255, 128, 255) << false << false;
        QTest::newRow("tinted blue") << 0 << false << 255 << QColor(255, 255, 128) << false << false;
    }
    void opaquePicturesDrawWithoutBlending() {
        QFETCH(int, picture);
        QFETCH(bool, inAtlas);
        QFETCH(int, opacity);
        QFETCH(QColor, tint);
        QFETCH(bool, straight);
        QFETCH(bool, unblended);
        QImage source(12, 12, picture == 1 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                source.setPixelColor(x, y, QColor(20 * x, 20 * y, 200, 255));
        if (picture == 2)
            source.setPixelColor(11, 0, QColor(0, 0, 0, 0)); // the top-right texel
        CCImage image;
        QVERIFY(image.initWithQImage(source));
        auto* texture = new CCTexture2D();
        QVERIFY(inAtlas ? texture->initWithImageInAtlas(image) : texture->initWithImage(image));
        QCOMPARE(texture->isInAtlas(), inAtlas);
        QCOMPARE(texture->isOpaque(), picture != 2);

        // Over a green background, scaled and turned, so that filtering and edges take part.
        auto scene = [&](CCSprite* s) {
            m_scene->removeAllChildrenWithCleanup(true);
            m_scene->addChild(square(ccc4(0, 255, 0, 255), 0, 0, 150));
            s->initWithTexture(texture);
            s->autorelease();
            s->setPosition(ccp(70, 70));
            s->setScale(5.5f);
            s->setRotation(17);
            s->setOpacity(GLubyte(opacity));
            s->setColor(ccc3(GLubyte(tint.red()), GLubyte(tint.green()), GLubyte(tint.blue())));
            if (straight)
                s->setBlendFunc(kCCBlendFuncStraight);
            m_scene->addChild(s);
            return s;
        };
        CCSprite* plain = scene(new CCSprite());
        QCOMPARE(plain->drawnBlendFunc() == kCCBlendFuncOpaque, unblended);
        drawCalls("quadbatch-opaque");
        const QImage drawn = m_last;
        scene(new BlendedSprite());
        drawCalls();
        QCOMPARE(drawn, m_last);
        texture->release();
    }

    // Pictures from files alternating with rectangles, each under a node of its own as the bridge
    // makes them, are one draw call when the pictures are opaque (with or without an alpha channel)
    // or blended and the rectangles opaque or blended: opaque quads join their neighbours' blend
    // state. The picture is exactly that of each picture on a texture of its own and every quad
    // drawn on its own.
    void alternatingPicturesAndRectangles_data() {
        QTest::addColumn<int>("picture"); // 0 without alpha channel, 1 opaque with one, 2 translucent texels
        QTest::addColumn<int>("pictureOpacity");
        QTest::addColumn<int>("rectangleAlpha");
        QTest::addColumn<bool>("additive"); // the pictures add to the target instead
        QTest::addColumn<unsigned>("drawCalls");
        const unsigned items = 2 * kPairs;
        QTest::newRow("RGB pictures, opaque rectangles") << 0 << 255 << 255 << false << 1u;
        QTest::newRow("RGB pictures, translucent rectangles") << 0 << 255 << 128 << false << 1u;
        QTest::newRow("RGB pictures at half opacity") << 0 << 128 << 255 << false << 1u;
        QTest::newRow("opaque pictures with alpha") << 1 << 255 << 255 << false << 1u;
        QTest::newRow("translucent pictures") << 2 << 255 << 255 << false << 1u;
        QTest::newRow("translucent pictures and rectangles") << 2 << 255 << 128 << false << 1u;
        QTest::newRow("additive RGB pictures") << 0 << 255 << 255 << true << items;
    }
    void alternatingPicturesAndRectangles() {
        QFETCH(int, picture);
        QFETCH(int, pictureOpacity);
        QFETCH(int, rectangleAlpha);
        QFETCH(bool, additive);
        QFETCH(unsigned, drawCalls);
        QImage source(30, 16, picture == 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixelColor(x, y, QColor(8 * x, 15 * y, 90, picture == 2 ? 40 + 7 * x : 255));
        const QString file = QStringLiteral("alternating-%1.png").arg(picture);
        const QByteArray path = kittest::writePng(source, file).toUtf8();
        CCTexture2D* shared = CCTextureCache::sharedTextureCache()->addImage(path.constData());
        QVERIFY(shared);
        CCImage image;
        QVERIFY(image.initWithQImage(source));
        auto* own = new CCTexture2D();
        QVERIFY(own->initWithImage(image));

        // Overlapping, so that the order of the quads shows.
        auto build = [&](bool batched) {
            m_scene->removeAllChildrenWithCleanup(true);
            for (int i = 0; i < kPairs; ++i) {
                CCNode* imageItem = CCNode::node();
                imageItem->setPosition(ccp(float(i % 6) * 31, float(i / 6) * 30));
                CCSprite* s = batched ? new CCSprite() : new UnbatchedSprite();
                s->initWithTexture(batched ? shared : own);
                s->autorelease();
                s->setAnchorPoint(ccp(0, 0));
                s->setOpacity(GLubyte(pictureOpacity));
                if (additive)
                    s->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
                imageItem->addChild(s);
                m_scene->addChild(imageItem);
                CCNode* rectangleItem = CCNode::node();
                rectangleItem->setPosition(ccp(float(i % 6) * 31 + 20, float(i / 6) * 30 + 8));
                const ccColor4B colour = ccc4(GLubyte(40 * i % 256), 200, GLubyte(255 - 9 * i), 255);
                CCLayerColor* r = batched ? new CCLayerColor() : new UnbatchedLayer();
                r->initWithColorWidthHeight(colour, 14, 14);
                r->autorelease();
                r->setOpacity(GLubyte(rectangleAlpha));
                rectangleItem->addChild(r);
                m_scene->addChild(rectangleItem);
            }
        };
        build(false);
        QCOMPARE(this->drawCalls(), 2u * kPairs);
        const QImage unbatched = m_last;
        build(true);
        QCOMPARE(this->drawCalls("quadbatch-alternating"), drawCalls);
        QCOMPARE(m_last, unbatched);
        own->release();
    }

    // The same node visited as the outermost node and as a child is placed right both times.
    void outermostAndChildVisitsAgree() {
        CCNode* holder = CCNode::node();
        holder->setPosition(ccp(40, 40));
        CCLayerColor* red = square(ccc4(255, 0, 0, 255), 10, 10);
        holder->addChild(red);
        m_scene->addChild(holder);
        drawCalls();
        QVERIFY(near(at(m_last, 55, 55), Qt::red));
        const QImage alone = kittest::renderNode(red);
        QVERIFY(near(at(alone, 15, 15), Qt::red));
        QVERIFY(near(at(alone, 55, 55), Qt::black));
        drawCalls();
        QVERIFY(near(at(m_last, 55, 55), Qt::red));
        QVERIFY(near(at(m_last, 15, 15), Qt::black));
    }
};

QTEST_MAIN(tst_KitQuadBatch)
#include "tst_kitquadbatch.moc"
