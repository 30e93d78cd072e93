// The sprite library drawn through the kit: textures of sheets and resolution variants in the cache, the
// parallax node's ratio and its children's single parent.
#include "BridgeHarness.h"
#include "CCAnimatedSpriteManager.h"
#include "Cocos2DWrapper.h"
#include "FilledPolygonNode.h"
#include "LumoTypeRegistry.h"
#include "PolygonItem.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QtTest>

#include <cocos2d.h>

using namespace cocos2d;

namespace {

// Small QML documents are loaded into a harness, drawn for a few frames, and then judged by
// reading pixels back or by inspecting the cocos2d nodes behind the items. Texture coordinates are
// the exception, taken straight from a node built in C++. The tests that use the Lumo module get
// their harness from libraryHarness(), which depends on initTestCase() having registered the types
// and resources first. Each test builds its own harness, but the texture cache and the director
// are process-wide singletons. Numbers in the checks are mostly positions worked out from the
// document text above them, so changing a document means recomputing its probe points.
const int W = 320, H = 240;
// The trailing slash matters: file names are appended directly, both for URLs and for the plain
// paths that serve as cache keys.
const QString kAssets = QStringLiteral(LUMO_SOURCE_DIR "/tests/conformance/documents/sprites/");

// A harness whose documents can use the engine's QML library, at content scale 2 ("-hd").
std::unique_ptr<BridgeHarness> libraryHarness() {
    auto h = std::make_unique<BridgeHarness>(W, H);
    // A harness that failed is still returned, so that the caller's own QVERIFY(h->ok()) reports
    // it. Nothing below may touch the view in that case.
    if (!h->ok())
        return h;
    // This is where "import Lumo 1.0" is found. The path lies in the Qt resources, so they must be
    // initialised before a document is loaded.
    h->view()->engine()->addImportPath(QStringLiteral("qrc:/qml"));
    QQmlContext* context = h->view()->rootContext();
    QQmlComponent component(h->view()->engine());
    // The object carries the suffix settings that documents look up under the name rootGameWindow.
    // The map gives the factor of each suffix: 1 for -sd, 2 for -hd and 4 for -hd2.
    component.setData(R"(import QtQml 2.15
QtObject {
    property var __scaleImageSuffixList: ["-hd", "-sd"]
    property var contentScalingFileSuffixes: ({ "-sd": { "internalContentScaleFactor": 1 },
        "-hd": { "internalContentScaleFactor": 2 }, "-hd2": { "internalContentScaleFactor": 4 } }) })",
                      QUrl());
    QObject* window = component.create();
    // create() hands ownership to the caller and a context property does not take it, so the view
    // becomes the parent and deletes the object.
    window->setParent(h->view());
    // Both properties are set before the caller loads a document, so its bindings find them at
    // their first evaluation.
    context->setContextProperty(QStringLiteral("rootGameWindow"), window);
    context->setContextProperty(QStringLiteral("contentScaleFactorValid"), true);
    return h;
}

QByteArray asset(const char* name) {
    // Gives a file URL as UTF-8, ready to be pasted into QML source. The texture cache is asked
    // with the plain path instead, kAssets plus the name.
    return QUrl::fromLocalFile(kAssets + QLatin1String(name)).toString().toUtf8();
}

QRgb pixel(const QImage& image, int x, int y) {
    // The alpha byte is masked off, so results compare with plain 0xrrggbb constants.
    return image.pixel(x, y) & 0xffffff;
}

} // namespace

// Qt Test runs initTestCase() first and then the test slots in the order declared. A slot whose
// name ends in _data is no test: it fills the table of rows, and its partner runs once per row.
class tst_SpritesBridge : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sheetsLoadOnceAndUnchosenVariantsNever();
    void parallaxChildrenMoveAtTheRatio();
    void textureCoordinates_data();
    void textureCoordinates();
    void lineOutline_data();
    void lineOutline();
    void polygonsThatCannotBeDrawn_data();
    void polygonsThatCannotBeDrawn();
    void polygonOpacity();
    void polygonChangesRedrawARegion_data();
    void polygonChangesRedrawARegion();
    void batchContainerPlacement_data();
    void batchContainerPlacement();
    void batchContainerListedSheets_data();
    void batchContainerListedSheets();
};

void tst_SpritesBridge::initTestCase() {
    // Resources linked in from a static library are not registered by themselves. Without this
    // call the qrc:/qml import path could be empty.
    Q_INIT_RESOURCE(lumo_qml);
    LumoTypeRegistry::registerAll(false);
}

void tst_SpritesBridge::sheetsLoadOnceAndUnchosenVariantsNever() {
    auto h = libraryHarness();
    QVERIFY(h->ok());
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // The cache outlives a single harness, so the test measures its growth and not its total.
    const unsigned before = cache->textureCount();
    QByteArray document = "import QtQuick 2.15\nimport Lumo 1.0\nItem { width: 320; height: 240\n";
    // The sequences start at x 22 and are 12 points apart, the last at 22 + 19 * 12 = 250. Frames
    // 10 wide therefore do not overlap and stay inside the 320 point view.
    for (int i = 0; i < 20; ++i)
        document += "  SpriteSequence { x: " + QByteArray::number(22 + i * 12) +
                    "; y: 22; spriteSheetSource: \"" + asset("strip.png") +
                    "\"\n    Sprite { frameWidth: 10; frameHeight: 10; frameCount: 4; frameRate: 10 } }\n";
    // Two pictures come from one packed sheet, and the last item names pic.png without a suffix.
    // With the strip, that makes the three textures expected below: strip, packed sheet and one
    // variant of the picture.
    document += "  SingleSpriteFromFile { x: 20; y: 60; filename: \"" + asset("pack.json") +
                "\"; source: \"plain.png\" }\n  SingleSpriteFromFile { x: 60; y: 60; filename: \"" +
                asset("pack.json") +
                "\"; source: \"turned.png\" }\n  MultiResolutionImage { x: 100; y: 60; source: \"" +
                asset("pic.png") + "\" } }";
    QVERIFY(h->load(document));
    h->frames(3);
    const QImage image = h->grab("sprites-cache");
    // One texture per sheet, however many sprites use it, and only the chosen variant of the picture.
    QCOMPARE(cache->textureCount() - before, 3u);
    // The key is the path of the file really loaded, with the suffix inserted before the
    // extension. Asking for all three variants by key shows which one was chosen, which the count
    // alone cannot.
    QVERIFY(cache->textureForKey((kAssets + "pic-hd.png").toUtf8().constData()));
    QVERIFY(!cache->textureForKey((kAssets + "pic-sd.png").toUtf8().constData()));
    QVERIFY(!cache->textureForKey((kAssets + "pic-hd2.png").toUtf8().constData()));
    // The strip's 20 sprites share one batch node; the packed sheet has its own.
    CCAnimatedSpriteManager* manager = nullptr;
    // Keeps the first manager that has the wanted type; once one is found, later ones are passed
    // over.
    for (AbstractCCNodeManager* m : h->wrapper()->managers())
        manager = manager ? manager : dynamic_cast<CCAnimatedSpriteManager*>(m);
    QVERIFY(manager);
    QCOMPARE(manager->batchNodes().size(), size_t(2));
    size_t sprites = 0;
    // The largest batch is taken so that the check does not depend on the order of the batches.
    // The other one serves just the two pictures of the packed sheet.
    for (CCSpriteBatchNode* batch : manager->batchNodes())
        sprites = qMax(sprites, batch->getDescendants().size());
    QCOMPARE(sprites, size_t(20));
    QCOMPARE(pixel(image, 22, 22), 0xff0000u); // the first strip sprite, first frame (red)
}

void tst_SpritesBridge::parallaxChildrenMoveAtTheRatio() {
    auto h = libraryHarness();
    QVERIFY(h->ok());
    QQuickItem* root = h->load(R"(import QtQuick 2.15
import Lumo 1.0
Rectangle { width: 320; height: 240; color: "black"
    Item { objectName: "mover"
        ParallaxItem { objectName: "slow"; ratio: Qt.point(0.5, 1)
            Rectangle { objectName: "half"; x: 100; y: 20; width: 20; height: 20; color: "#ff0000" } }
        ParallaxItem { y: 100
            Rectangle { objectName: "full"; x: 100; width: 20; height: 20; color: "#00ff00" } } } })");
    QVERIFY(root);
    h->frames(2);
    QImage image = h->grab("parallax-start");
    QCOMPARE(pixel(image, 110, 30), 0xff0000u);
    QCOMPARE(pixel(image, 110, 110), 0x00ff00u);
    // Its node now hangs in the parallax node only, so it is drawn once.
    CCNode* half = h->nodeOf(h->find("half"));
    CCNode* slow = h->nodeOf(h->find("slow"));
    QVERIFY(dynamic_cast<CCParallaxNode*>(half->getParent()));
    // The chain is slow, then the parallax node, then half. If half were also still attached to
    // slow directly, the count would be 2 and the rectangle would be drawn twice.
    QCOMPARE(slow->getChildrenCount(), 1u);
    QCOMPARE(slow->getChildren().front(), half->getParent());
    // Only the common ancestor moves. The red rectangle shifts by 80 * 0.5 = 40, from 100..120 to
    // 60..80, and the green one by the full 80, to 20..40. The probes at 65, 85 and 30 follow from
    // these ranges.
    h->find("mover")->setX(-80);
    h->frames(2);
    image = h->grab("parallax-moved");
    QCOMPARE(pixel(image, 65, 30), 0xff0000u); // half of the ancestors' 80 points
    QCOMPARE(pixel(image, 85, 30), 0x000000u);
    QCOMPARE(pixel(image, 30, 110), 0x00ff00u); // ratio 1: all of it
}

void tst_SpritesBridge::textureCoordinates_data() {
    QTest::addColumn<QPointF>("vertex"); // renderer points (y up)
    QTest::addColumn<QPointF>("texCoord");
    // tiles.png is 16 x 8 pixels: u runs along its width, v along its height.
    QTest::newRow("origin") << QPointF(0, 0) << QPointF(0, 1);
    // All rows follow u = x / 16 and v = 1 - y / 8, so here 16 / 16 gives u = 1 while v stays 1.
    QTest::newRow("one width right") << QPointF(16, 0) << QPointF(1, 1);
    // Moving down makes y negative and v larger: 1 + 8 / 8 = 2. Values above 1 are kept as they
    // are, not wrapped back into 0..1.
    QTest::newRow("one height down") << QPointF(0, -8) << QPointF(0, 2);
    QTest::newRow("half of each") << QPointF(8, -4) << QPointF(0.5, 1.5);
}

void tst_SpritesBridge::textureCoordinates() {
    QFETCH(QPointF, vertex);
    QFETCH(QPointF, texCoord);
    BridgeHarness h(W, H); // a GL context for the texture
    QVERIFY(h.ok());
    CCTexture2D* texture =
        CCTextureCache::sharedTextureCache()->addImage((kAssets + "tiles.png").toUtf8().constData());
    QVERIFY(texture);
    const CCPoint v = ccp(float(vertex.x()), float(vertex.y()));
    // A triangle with the vertex as its first corner.
    FilledPolygonNode* node = FilledPolygonNode::create({v, ccp(v.x + 1, v.y), ccp(v.x, v.y + 1)}, texture,
                                                        ccc4F(1, 1, 1, 1), true, true);
    // Cutting the polygon into triangles may change the order of the corners, so the vertex is
    // searched by position. The flag makes the test fail when no vertex matches, where the loop
    // alone would check nothing and pass.
    bool found = false;
    for (size_t i = 0; i < node->vertices().size(); ++i) {
        if (node->vertices()[i].equals(v)) {
            // Texture coordinates run parallel to the vertices: the same index i belongs to the
            // same corner.
            QCOMPARE(double(node->texCoords()[i].x), texCoord.x());
            QCOMPARE(double(node->texCoords()[i].y), texCoord.y());
            found = true;
        }
    }
    QVERIFY(found);
}

void tst_SpritesBridge::lineOutline_data() {
    QTest::addColumn<QByteArray>("points");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QList<QPointF>>("vertices");
    QTest::newRow("one segment") << QByteArray("[{x: 0, y: 0}, {x: 10, y: 0}]") << 2
                                 << QList<QPointF>{{0, 1}, {10, 1}, {10, -1}, {0, -1}};
    // A side is offset by half the width along (-dy, dx) of the direction. Here the direction is
    // (0, 1) and the width 2, so the first side lies at x = -1 and the way back at x = 1. The
    // expected list has a pair of vertices at y 10 but none at y 20.
    QTest::newRow("straight run: inner points make no corners")
        << QByteArray("[{x: 0, y: 0}, {x: 0, y: 10}, {x: 0, y: 20}, {x: 0, y: 30}]") << 2
        << QList<QPointF>{{-1, 0}, {-1, 10}, {-1, 30}, {1, 30}, {1, 10}, {1, 0}};
    // Two equal points give a segment without length and so without a direction to offset from.
    // The result is that of the single segment from 0 to 4, with half the width, 2, on either
    // side.
    QTest::newRow("a repeated point is skipped") << QByteArray("[{x: 0, y: 0}, {x: 0, y: 0}, {x: 4, y: 0}]")
                                                 << 4 << QList<QPointF>{{0, 2}, {4, 2}, {4, -2}, {0, -2}};
    // A single point forms no segment, so the outline is empty.
    QTest::newRow("one point: nothing") << QByteArray("[{x: 3, y: 3}]") << 2 << QList<QPointF>{};
}

void tst_SpritesBridge::lineOutline() {
    QFETCH(QByteArray, points);
    QFETCH(int, lineWidth);
    QFETCH(QList<QPointF>, vertices);
    auto h = libraryHarness();
    QVERIFY(h->ok());
    QQuickItem* root =
        h->load("import QtQuick 2.15\nimport Lumo 1.0\nItem { LineItem { objectName: \"line\"; "
                "lineWidth: " +
                QByteArray::number(lineWidth) + "; points: " + points + " } }");
    QVERIFY(root);
    QVariantList actual = h->find("line")->property("vertices").toList();
    // The sizes are compared first because QCOMPARE leaves the function on failure, so the loop
    // cannot index past the end of actual. The loop then also pins the order: one side forward,
    // the other side back.
    QCOMPARE(actual.size(), vertices.size());
    for (int i = 0; i < vertices.size(); ++i)
        QCOMPARE(actual[i].toPointF(), vertices[i]);
}

void tst_SpritesBridge::polygonsThatCannotBeDrawn_data() {
    QTest::addColumn<QByteArray>("vertices");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("triangles");
    QTest::newRow("two corners") << QByteArray("[Qt.point(0, 0), Qt.point(10, 0)]") << "at least 3 vertices"
                                 << 0;
    // The edges from (0, 0) to (40, 40) and from (40, 0) to (0, 40) cross at (20, 20). Four
    // corners would normally give 4 - 2 = 2 triangles; the one found before cutting stops is kept.
    QTest::newRow("edges that cross")
        << QByteArray("[Qt.point(0, 0), Qt.point(40, 40), Qt.point(40, 0), Qt.point(0, 40)]")
        << "cannot be cut into triangles completely" << 1;
}

void tst_SpritesBridge::polygonsThatCannotBeDrawn() {
    QFETCH(QByteArray, vertices);
    QFETCH(QString, message);
    QFETCH(int, triangles);
    auto h = libraryHarness();
    QVERIFY(h->ok());
    // Must come before the load, since the warning may be printed at any point after it. Qt Test
    // also fails the test if the announced message never arrives, so this is a check and not just
    // a filter.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("PolygonItem: WARNING: .*" + message));
    QQuickItem* root =
        h->load("import QtQuick 2.15\nimport Lumo 1.0\nRectangle { width: 320; height: 240; "
                "color: \"black\"\n  PolygonItem { objectName: \"p\"; x: 10; y: 10; fill: true; "
                "color: \"red\"; vertices: " +
                vertices + " } }");
    QVERIFY(root);
    h->frames(2);
    auto* item = qobject_cast<PolygonItem*>(h->find("p"));
    QVERIFY(item && item->polygonNode());
    // The node stores three vertices for each triangle, without sharing corners.
    QCOMPARE(int(item->polygonNode()->vertices().size()) / 3, triangles);
    // The picture is not compared; the call makes the incomplete polygon go through a real draw.
    h->grab();
}

void tst_SpritesBridge::polygonOpacity() {
    auto h = libraryHarness();
    QVERIFY(h->ok());
    QQuickItem* root = h->load(R"(import QtQuick 2.15
import Lumo 1.0
Rectangle { width: 320; height: 240; color: "black"
    PolygonItem { objectName: "p"; x: 10; y: 10; fill: true; color: "#80ff0000"; opacity: 0.01
        vertices: [Qt.point(0, 0), Qt.point(20, 0), Qt.point(20, 20), Qt.point(0, 20)] } })");
    QVERIFY(root);
    h->frames(2);
    // The probe lies inside the square, which covers 10..30 both ways. Drawn at 0.01, full red
    // would still leave about 255 * 0.01, roughly 3, so exact black means that it is not drawn at
    // all.
    QCOMPARE(pixel(h->grab(), 20, 20), 0x000000u); // hidden at 0.01
    // The expected red is 255 * 0.5, rounded to 128. If the colour's alpha of 0x80 were multiplied
    // in as well, it would come out near 64.
    h->find("p")->setOpacity(0.5);
    h->frames(1);
    // Half of the red, whatever the colour's own alpha says.
    QCOMPARE(qRed(h->grab().pixel(20, 20)), 128);
}

// Polygons (and the stencils of clipped items, polygons as well) say where they draw: a change of one
// redraws a region of the frame, and the picture is the one a full redraw gives.
void tst_SpritesBridge::polygonChangesRedrawARegion_data() {
    // Written as "object.property"; the test splits it at the dot to find the item and the
    // property to set.
    QTest::addColumn<QByteArray>("property"); // of the object named first
    QTest::addColumn<QVariant>("value");
    QTest::newRow("colour") << QByteArray("p.color") << QVariant(QColor(0, 0, 255));
    QTest::newRow("corners") << QByteArray("p.vertices")
                             << QVariant(QVariantList{QPointF(0, 0), QPointF(50, 10), QPointF(10, 40)});
    QTest::newRow("place") << QByteArray("p.x") << QVariant(60);
    QTest::newRow("outline colour") << QByteArray("o.color") << QVariant(QColor(255, 255, 0));
    // The child covered x 140..190 and now covers 125..175, of which the clip shows 150 and up.
    // The part from 175 to 190 must therefore be cleared back to the background.
    QTest::newRow("clipped item's child") << QByteArray("inner.x") << QVariant(-25);
    QTest::newRow("clipped item") << QByteArray("clip.y") << QVariant(60);
    // The child reaches 10 points beyond the left and top edges of its clip. Those strips appear
    // only now, outside the area where the item drew before.
    QTest::newRow("clipping turned off") << QByteArray("clip.clip") << QVariant(false);
}

void tst_SpritesBridge::polygonChangesRedrawARegion() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    auto h = libraryHarness();
    QVERIFY(h->ok());
    QVERIFY(h->load(R"(import QtQuick 2.15
import Lumo 1.0
Rectangle { width: 320; height: 240; color: "#203040"
    PolygonItem { objectName: "p"; x: 10; y: 10; fill: true; color: "red"
        vertices: [Qt.point(0, 0), Qt.point(30, 0), Qt.point(30, 20), Qt.point(0, 30)] }
    PolygonItem { objectName: "o"; x: 10; y: 100; color: "white"
        vertices: [Qt.point(0, 0), Qt.point(40, 5), Qt.point(20, 30)] }
    Item { objectName: "clip"; x: 150; y: 20; width: 60; height: 50; clip: true
        Rectangle { objectName: "inner"; x: -10; y: -10; width: 50; height: 40; color: "#40ff80" } } })"));
    // Lets the first drawing finish, so that the single frame after the change has just that
    // change to draw.
    h->frames(3);
    const QList<QByteArray> parts = property.split('.');
    h->find(parts[0].constData())->setProperty(parts[1].constData(), value);
    h->frames(1);
    CCDirector* director = CCDirector::sharedDirector();
    // Without this check a full redraw would pass too, as the two pictures would then be equal
    // trivially.
    QVERIFY(director->presentRegionCount() > 0);
    QImage shown(W, H, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Reads the framebuffer as the partial redraw left it. This has to happen before grab(), which
    // draws the picture used as the reference.
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, shown.bits());
    // OpenGL delivers the bottom row first, so the image is flipped vertically. Images are equal
    // only if their formats match, and RGB32 also leaves alpha out of the comparison.
    shown = shown.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
    const QImage full = h->grab("polygon-region");
    QCOMPARE(shown, full);
}

void tst_SpritesBridge::batchContainerPlacement_data() {
    QTest::addColumn<QByteArray>("holder"); // the container's ancestor: placed, scaled, turned
    // Even here the batches have something to cancel, because the container itself sits at (13, 7)
    // in the holder.
    QTest::newRow("at the origin") << QByteArray("x: 0; y: 0");
    QTest::newRow("moved") << QByteArray("x: 37; y: 21");
    QTest::newRow("moved and scaled")
        << QByteArray("x: 37; y: 21; scale: 0.5; transformOrigin: Item.TopLeft");
    // The size matters, since an item scales about its centre by default, here (60, 45). The
    // container's origin at (23, 12) lands at (60 - 2 * 37, 45 - 2 * 33) = (-14, -21), so an
    // ancestor transform that is not cancelled would throw the sprites far off.
    QTest::newRow("scaled about its centre") << QByteArray("x: 10; y: 5; width: 100; height: 80; scale: 2");
}

// The batches hang below the container's node, which cancels its ancestors: the sprites are drawn where
// their sequences are, however the container is placed, and in the container's place of the drawing
// order (under a rectangle stacked above the container, though the sequence is stacked above both).
// Moving the container's ancestor later keeps them there.
void tst_SpritesBridge::batchContainerPlacement() {
    QFETCH(QByteArray, holder);
    auto h = libraryHarness();
    QVERIFY(h->ok());
    QQuickItem* root =
        h->load("import QtQuick 2.15\nimport Lumo 1.0\n"
                "Rectangle { width: 320; height: 240; color: \"black\"\n"
                "  Item { objectName: \"holder\"; " +
                holder +
                "\n    SpriteBatchContainer { objectName: \"container\"; x: 13; y: 7 } }\n"
                "  Rectangle { x: 150; y: 100; width: 40; height: 40; color: \"#0000ff\" }\n"
                "  SpriteSequence { x: 140; y: 90; width: 40; height: 40; translateToCenterAnchor: false\n"
                "    spriteSheetSource: \"" +
                asset("strip.png") +
                "\"\n"
                "    Sprite { frameWidth: 10; frameHeight: 10; frameCount: 4; frameRate: 10 } } }");
    QVERIFY(root);
    h->frames(2);
    CCAnimatedSpriteManager* manager = nullptr;
    for (AbstractCCNodeManager* m : h->wrapper()->managers())
        manager = manager ? manager : dynamic_cast<CCAnimatedSpriteManager*>(m);
    QVERIFY(manager);
    QCOMPARE(manager->batchNodes().size(), size_t(1));
    // The sequence is not a child of the container in the document, yet its batch hangs below the
    // container's node.
    QCOMPARE(manager->batchNodes().front()->getParent(), h->nodeOf(h->find("container")));
    // The first pass checks the placement given by the row, the second the same pixels after the
    // holder has moved.
    for (int pass = 0; pass < 2; ++pass) {
        const QImage image = h->grab(pass ? "batch-container-moved" : "batch-container");
        // The sprite covers x 140..180, y 90..130 and the blue rectangle x 150..190, y 100..140.
        // So (145, 95) is sprite alone, (175, 125) lies in both, and the two black probes are 5
        // points left and right of the sprite, above the rectangle.
        QCOMPARE(pixel(image, 145, 95), 0xff0000u);  // the sprite's first frame, red, at its place
        QCOMPARE(pixel(image, 175, 125), 0x0000ffu); // covered by the rectangle stacked over the container
        QCOMPARE(pixel(image, 135, 95), 0x000000u);
        QCOMPARE(pixel(image, 185, 95), 0x000000u);
        h->find("holder")->setX(h->find("holder")->x() + 31);
        h->find("holder")->setY(h->find("holder")->y() - 9);
        h->frames(1);
    }
}

void tst_SpritesBridge::batchContainerListedSheets_data() {
    QTest::addColumn<QByteArray>("listed"); // the container's spriteSheetImages
    QTest::addColumn<bool>("stripOnTop");   // the strip's red over the tiles' orange where they overlap
    // Empty when the row expects no warning.
    QTest::addColumn<QString>("warning");
    // Unlisted sheets get their batch when their first sprite is made: the strip's sequence comes first.
    QTest::newRow("none listed") << QByteArray("[]") << false << QString();
    // A batch drawn later covers an earlier one. The tiles come last here, so they hide the strip
    // in the overlap.
    QTest::newRow("strip, then tiles") << QByteArray("[\"strip.png\", \"tiles.png\"]") << false << QString();
    QTest::newRow("tiles, then strip") << QByteArray("[\"tiles.png\", \"strip.png\"]") << true << QString();
    // A single string is accepted in place of a list. The strip is not listed, so its batch is
    // made after that of the tiles and draws over them.
    QTest::newRow("one image") << QByteArray("\"tiles.png\"") << true << QString();
    // The image that cannot be loaded is reported and skipped; the rest of the list still takes
    // effect, so the result is that of the tiles alone.
    QTest::newRow("a missing image")
        << QByteArray("[\"missing.png\", \"tiles.png\"]") << true
        << "WARNING: CCAnimatedSpriteManager: the sprite sheet image missing.png of "
           "the SpriteBatchContainer cannot be loaded";
}

// The listed sheets are loaded when the container is mirrored, before any sprite needs them, and their
// batches draw in the order listed.
void tst_SpritesBridge::batchContainerListedSheets() {
    QFETCH(QByteArray, listed);
    QFETCH(bool, stripOnTop);
    QFETCH(QString, warning);
    auto h = libraryHarness();
    QVERIFY(h->ok());
    if (!warning.isEmpty()) {
        // Two warnings are expected for the missing file: one about the failed load, matched
        // loosely by its wording, and the manager's own, matched in full. Both must arrive or the
        // test fails.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("cannot load|cannot open|could not")));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    }
    // The document lies beside the sheets, so that the listed names resolve against it.
    const QByteArray document =
        "import QtQuick 2.15\nimport Lumo 1.0\n"
        "Rectangle { width: 320; height: 240; color: \"black\"\n"
        "  SpriteBatchContainer { spriteSheetImages: " +
        listed +
        " }\n"
        "  SpriteSequence { x: 40; y: 40; width: 20; height: 20; translateToCenterAnchor: false\n"
        "    spriteSheetSource: \"strip.png\"\n"
        "    Sprite { frameWidth: 10; frameHeight: 10 } }\n"
        "  SpriteSequence { x: 50; y: 50; width: 20; height: 20; translateToCenterAnchor: false\n"
        "    spriteSheetSource: \"tiles.png\"\n"
        "    Sprite { frameWidth: 4; frameHeight: 4 } } }";
    QVERIFY(
        h->load(QString::fromUtf8(document), QUrl::fromLocalFile(kAssets + QStringLiteral("listed.qml"))));
    h->frames(2);
    const QImage image = h->grab("batch-container-listed");
    // The strip covers 40..60 and the tiles 50..70 in both directions. So (45, 45) is strip alone,
    // (65, 65) tiles alone, and (55, 55) lies in the overlap, where the order of the batches
    // decides.
    QCOMPARE(pixel(image, 45, 45), 0xff0000u);
    QCOMPARE(pixel(image, 65, 65) == 0xff0000u, false);
    QCOMPARE(pixel(image, 55, 55) == 0xff0000u, stripOnTop);
}

// Creates the application object that the views need, then runs the slots. The class is declared
// in this source file, so its generated moc code has to be included here as well.
QTEST_MAIN(tst_SpritesBridge)
#include "tst_spritesbridge.moc"
