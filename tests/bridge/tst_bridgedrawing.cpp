// Qt Quick documents drawn by the cocos renderer and by Qt Quick's own software renderer (the QML
// renderer), compared pixel by pixel: texts, rectangles, images and clipping.
#include "BridgeHarness.h"
#include "CCTextManager.h"

#include <cocos2d.h>

#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QtTest>

namespace {

// Draws small QML documents through the cocos bridge and compares the outcome with Qt Quick's
// picture or with known colours. For the table-driven test, the data function supplies document
// bodies with an allowance of differing pixels, and the test wraps a body in a W by H item, grabs
// both pictures and lets differingPixels count. The other tests use the cocos side alone: they
// load a document, change it, run frames so that the change reaches the nodes, then look at single
// pixels or texture pointers. Pictures that the documents need are first written to the build
// directory and loaded by URL.
const int W = 200, H = 120;

// Counts the pixels whose red, green or blue differ by more than tolerance. Saves the cocos picture, the
// Qt Quick one and their difference side by side, twice enlarged, as bridge-drawing-<name>.png: pixels
// that differ by more than tolerance white, those that differ less dark blue.
int differingPixels(const QImage& a, const QImage& b, int tolerance, const QString& name) {
    // The loops run over the size of a and read b at the same coordinates, so both pictures need
    // the same size.
    QImage diff(a.size(), QImage::Format_RGB32);
    diff.fill(Qt::black);
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest of the three channel differences decides, not their sum, and alpha is
            // left out. For example (255, 0, 0) against (240, 10, 30) gives 15, 10 and 30, so d is
            // 30: above a tolerance of 24 the pixel counts and turns white.
            const int d =
                std::max({qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
            if (d > tolerance) {
                ++count;
                diff.setPixel(x, y, qRgb(255, 255, 255));
            } else if (d > 0) {
                diff.setPixel(x, y, qRgb(0, 0, 128));
            }
        }
    // Three pictures and two gaps of 4 pixels: a 200 x 120 picture gives a sheet of 608 x 120,
    // saved as 1216 x 240. The grey fill shows in the gaps.
    QImage sheet(a.width() * 3 + 8, a.height(), QImage::Format_RGB32);
    sheet.fill(qRgb(128, 128, 128));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, a);
    painter.drawImage(a.width() + 4, 0, b);
    painter.drawImage(2 * a.width() + 8, 0, diff);
    // Painting has to be finished before the sheet is read for scaling.
    painter.end();
    sheet.scaled(sheet.size() * 2).save(QStringLiteral(LUMO_BINARY_DIR "/bridge-drawing-%1.png").arg(name));
    return count;
}

// A 30 x 20 picture in four quadrants (red, green / blue, white) with a one-pixel yellow frame, saved
// once beside the tests; its URL.
QString quadrantsPng() {
    const QString path = QStringLiteral(LUMO_BINARY_DIR "/bridge-drawing-quadrants.png");
    // A new QImage has undefined pixels. The four fills of 15 x 10 cover the whole 30 x 20 area,
    // so nothing undefined gets into the file.
    QImage image(30, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 15, 10, Qt::red);
    painter.fillRect(15, 0, 15, 10, Qt::green);
    painter.fillRect(0, 10, 15, 10, Qt::blue);
    painter.fillRect(15, 10, 15, 10, Qt::white);
    painter.setPen(Qt::yellow);
    // An outline drawn with a one-pixel pen reaches one pixel beyond the given width and height,
    // so 29 x 19 puts the frame on the outermost pixels of the 30 x 20 picture.
    painter.drawRect(0, 0, 29, 19);
    painter.end();
    image.save(path);
    return QUrl::fromLocalFile(path).toString();
}

// A picture without alpha channel of width x 20 (colour steps across, yellow frame), saved once
// beside the tests; its URL.
QString opaquePng(int width) {
    // The width is part of the file name because one document uses two widths at once; with a
    // common name the second picture would overwrite the first.
    const QString path = QStringLiteral(LUMO_BINARY_DIR "/bridge-drawing-opaque-%1.png").arg(width);
    QImage image(width, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    // Red rises and blue falls from step to step. With a width of 40 the steps at x = 0, 10, 20
    // and 30 have red 0, 63, 127 and 191 and blue 255, 192, 128 and 64. As x stays below width,
    // both remain within 0 to 255.
    for (int x = 0; x < width; x += 10)
        painter.fillRect(x, 0, 10, 20, QColor(x * 255 / width, 160, 255 - x * 255 / width));
    painter.setPen(Qt::yellow);
    painter.drawRect(0, 0, width - 1, 19);
    painter.end();
    image.save(path);
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

class tst_BridgeDrawing : public QObject {
    Q_OBJECT
private slots:
    void bothRenderersDrawAlike_data();
    void bothRenderersDrawAlike();
    void zChangeRestacksFlickableAndClippedItem();
    void changesRepaintOnlyWhatChanged();
    void richTextImageFollowsBaseUrl();
};

// Each row is the inside of the root item, not a whole document. An allowance of 0 still lets a
// pixel differ up to the tolerance of the comparison; a higher one is for pixels beyond it. Row
// names also become file names, so two rows must not differ by commas and spaces alone.
void tst_BridgeDrawing::bothRenderersDrawAlike_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("allowed"); // pixels that may differ by more than the tolerance
    // The properties shared by most text rows, put in where a row has %1. One arg() call replaces
    // every %1 of a row, so a document can show the same text several times.
    const char* text = "text: \"Hens lay eggs in the henhouse\"; color: \"white\"; font.pixelSize: 16";
    QTest::newRow("text, plain") << QStringLiteral("Text { x: 10; y: 10; %1 }").arg(text) << 0;
    // The outer scale doubles positions and sizes from the top-left corner: the first text, at 5
    // inside the item, lands at 5 + 2 * 5 = 15 in the scene with glyphs 32 pixels high in font
    // size. The right-aligned one has a box from 15 to 175.
    QTest::newRow("text, scaled twice")
        << QStringLiteral(
               "Item { x: 5; y: 5; scale: 2; transformOrigin: Item.TopLeft\n"
               "Text { x: 5; y: 5; text: \"Hens\"; color: \"white\"; font.pixelSize: 16; rotation: 0 }\n"
               "Text { x: 5; y: 25; width: 80; text: \"lay eggs\"; horizontalAlignment: Text.AlignRight;"
               " color: \"white\"; font.pixelSize: 11 } }")
        << 20; // glyphs rasterised under a scaled painter may differ at single edge pixels
    // Alignment shows only when the box is larger than the text, hence the explicit 180 x 100 here
    // and in the next two rows.
    QTest::newRow("text, right aligned")
        << QStringLiteral(
               "Text { x: 10; y: 10; width: 180; height: 100; horizontalAlignment: Text.AlignRight; %1 }")
               .arg(text)
        << 0;
    QTest::newRow("text, centred")
        << QStringLiteral(
               "Text { x: 10; y: 10; width: 180; height: 100; horizontalAlignment: Text.AlignHCenter; "
               "verticalAlignment: Text.AlignVCenter; %1 }")
               .arg(text)
        << 0;
    QTest::newRow("text, bottom")
        << QStringLiteral(
               "Text { x: 10; y: 10; width: 180; height: 100; verticalAlignment: Text.AlignBottom; %1 }")
               .arg(text)
        << 0;
    QTest::newRow("text, wrapped")
        << QStringLiteral("Text { x: 10; y: 10; width: 100; wrapMode: Text.WordWrap; %1 }").arg(text) << 0;
    QTest::newRow("text, wrapped, centred, line height")
        << QStringLiteral("Text { x: 10; y: 10; width: 100; wrapMode: Text.WordWrap; lineHeight: 1.5; "
                          "horizontalAlignment: Text.AlignHCenter; %1 }")
               .arg(text)
        << 0;
    QTest::newRow("text, elided")
        << QStringLiteral("Text { x: 10; y: 10; width: 120; elide: Text.ElideRight; %1 }").arg(text) << 0;
    QTest::newRow("text, elided middle")
        << QStringLiteral("Text { x: 10; y: 10; width: 120; elide: Text.ElideMiddle; %1 }").arg(text) << 0;
    // The height of 40 limits the number of wrapped lines, so the ellipsis has to come at the end
    // of the last line that fits and not at the end of the first.
    QTest::newRow("text, wrapped and elided")
        << QStringLiteral("Text { x: 10; y: 10; width: 100; height: 40; wrapMode: Text.WordWrap; "
                          "elide: Text.ElideRight; %1 }")
               .arg(text)
        << 0;
    // The shared properties already set a pixel size. When a point size is given as well, Qt Quick
    // keeps the pixel size, so the text is still 16 pixels.
    QTest::newRow("text, font")
        << QStringLiteral(
               "Text { x: 10; y: 10; %1; font.family: \"DejaVu Serif\"; font.bold: true; "
               "font.italic: true; font.pointSize: 13; font.underline: true; font.strikeout: true; "
               "font.letterSpacing: 1.5; font.wordSpacing: 4; font.capitalization: Font.AllUppercase }")
               .arg(text)
        << 0;
    QTest::newRow("text, underlined and struck out")
        << QStringLiteral("Text { x: 10; y: 10; %1; font.underline: true; font.strikeout: true }\n"
                          "Text { x: 10; y: 50; text: \"Hens\"; color: \"white\"; font.pixelSize: 23; "
                          "font.underline: true; "
                          "font.strikeout: true }")
               .arg(text)
        << 0;
    // The texts are children of the coloured rectangle, which closes at the very end of the body.
    // The backdrop differs from all three style colours, so a missing outline or shadow shows up.
    QTest::newRow("text, outline")
        << QStringLiteral("Rectangle { width: 200; height: 120; color: \"#305070\"\n"
                          "Text { x: 10; y: 10; %1; style: Text.Outline; styleColor: \"red\" }\n"
                          "Text { x: 10; y: 40; %1; style: Text.Raised; styleColor: \"black\" }\n"
                          "Text { x: 10; y: 70; %1; style: Text.Sunken; styleColor: \"yellow\" } }")
               .arg(text)
        << 45; // edge pixels of the outline
    QTest::newRow("text, styled") << QStringLiteral(
                                         "Text { x: 10; y: 10; color: \"white\"; font.pixelSize: 16; "
                                         "text: \"<b>Hens</b> lay <i>eggs</i> <font color='red'>in</font> "
                                         "<u>the</u> henhouse\" }")
                                  << 60; // the document's underline lies a pixel lower
    QTest::newRow("text, rich") << QStringLiteral(
                                       "Text { x: 10; y: 10; width: 150; wrapMode: Text.WordWrap; "
                                       "color: \"white\"; font.pixelSize: 16; textFormat: Text.RichText; "
                                       "text: \"<b>Hens</b> lay <i>eggs</i> <font color='red'>in</font> "
                                       "the henhouse\" }")
                                << 0;
    QTest::newRow("text, markdown")
        << QStringLiteral(
               "Text { x: 10; y: 10; color: \"white\"; font.pixelSize: 16; textFormat: Text.MarkdownText; "
               "text: \"**Hens** lay *eggs*\" }")
        << 0;
    // An opaque backdrop for the rectangle rows, complete in itself so that the shapes after it
    // are its siblings. Translucent colours need something beneath them to show how they are
    // blended.
    const char* back = "Rectangle { width: 200; height: 120; color: \"#204060\" }\n";
    // Two kinds of transparency. An alpha in the colour belongs to that rectangle alone: #80ff0000
    // over #204060 comes to about (144, 32, 48), while the yellow child is thinned by its own
    // opacity. A transparent rectangle draws nothing itself but must still show its white child.
    QTest::newRow("rectangle, alpha and transparent")
        << QStringLiteral(
               "%1Rectangle { x: 10; y: 10; width: 80; height: 60; color: \"#80ff0000\"\n"
               "Rectangle { x: 20; y: 20; width: 30; height: 30; color: \"#ffff00\"; opacity: 0.5 } }\n"
               "Rectangle { x: 100; y: 10; width: 80; height: 60; color: \"transparent\"\n"
               "Rectangle { x: 20; y: 20; width: 30; height: 30; color: \"white\" } }")
               .arg(back)
        << 0;
    QTest::newRow("rectangle, border")
        << QStringLiteral(
               "%1Rectangle { x: 10; y: 10; width: 80; height: 60; color: \"#ff0000\"; border.width: 4; "
               "border.color: \"white\" }\n"
               "Rectangle { x: 100; y: 10; width: 80; height: 60; color: \"transparent\"; "
               "border.width: 3; border.color: \"#8000ff00\" }")
               .arg(back)
        << 0;
    // The last rectangle has a radius of half its side, 15 of 30, and so becomes a full circle.
    QTest::newRow("rectangle, radius")
        << QStringLiteral(
               "%1Rectangle { x: 10; y: 10; width: 80; height: 60; color: \"#ff0000\"; radius: 12 }\n"
               "Rectangle { x: 100; y: 10; width: 80; height: 60; color: \"#ffff00\"; radius: 20; "
               "border.width: 5; border.color: \"#0000ff\" }\n"
               "Rectangle { x: 10; y: 80; width: 30; height: 30; radius: 15; color: \"white\" }")
               .arg(back)
        << 60; // the antialiased coverage of a few pixels on the inner curve of the border
    // The first gradient runs from top to bottom, the default. The second runs across a rounded
    // shape and passes through full transparency in the middle, where the backdrop has to show
    // through.
    QTest::newRow("rectangle, gradient")
        << QStringLiteral(
               "%1Rectangle { x: 10; y: 10; width: 80; height: 100; gradient: Gradient {\n"
               "GradientStop { position: 0; color: \"red\" } GradientStop { position: 1; color: \"blue\" } } "
               "}\n"
               "Rectangle { x: 100; y: 10; width: 90; height: 60; radius: 10; gradient: Gradient {\n"
               "orientation: Gradient.Horizontal\n"
               "GradientStop { position: 0; color: \"yellow\" } GradientStop { position: 0.5; color: "
               "\"#00000000\" }\n"
               "GradientStop { position: 1; color: \"green\" } } }")
               .arg(back)
        << 50; // Qt Quick leaves the corners of a rounded gradient unantialiased
    const QString png = quadrantsPng();
    // Shows the 30 x 20 picture in a wide box and in a tall one, each over a grey rectangle that
    // reveals what the picture leaves uncovered. Fitting scales by the smaller ratio: min(80/30,
    // 50/20) = 2.5 gives 75 x 50 in the wide box. Cropping takes the larger, 2.67, which gives 80
    // x 53.3 and cuts off the surplus height. The two-argument arg() fills both markers in one
    // pass, so a percent sign in the path is not taken for a marker.
    auto image = [&png](const char* properties) {
        return QStringLiteral("Rectangle { x: 10; y: 10; width: 80; height: 50; color: \"#404040\" }\n"
                              "Image { x: 10; y: 10; width: 80; height: 50; source: \"%1\"; %2 }\n"
                              "Rectangle { x: 110; y: 10; width: 20; height: 90; color: \"#404040\" }\n"
                              "Image { x: 110; y: 10; width: 20; height: 90; source: \"%1\"; %2 }")
            .arg(png, QLatin1String(properties));
    };
    // Without further properties Image uses its default fill mode, which stretches the picture to
    // the box and ignores its proportions.
    QTest::newRow("image, stretch") << image("") << 0;
    QTest::newRow("image, fit") << image("fillMode: Image.PreserveAspectFit") << 0;
    QTest::newRow("image, fit, aligned, mirrored")
        << image("fillMode: Image.PreserveAspectFit; horizontalAlignment: Image.AlignLeft; "
                 "verticalAlignment: Image.AlignBottom; mirror: true")
        << 0;
    // The edge rows of a cropped picture take a little of the neighbouring cut-off texels when filtered.
    QTest::newRow("image, crop") << image("fillMode: Image.PreserveAspectCrop") << 160;
    QTest::newRow("image, crop, aligned")
        << image("fillMode: Image.PreserveAspectCrop; horizontalAlignment: Image.AlignRight; "
                 "verticalAlignment: Image.AlignTop")
        << 0;
    QTest::newRow("image, tile") << image("fillMode: Image.Tile") << 0;
    QTest::newRow("image, tile vertically") << image("fillMode: Image.TileVertically") << 0;
    QTest::newRow("image, tile horizontally") << image("fillMode: Image.TileHorizontally") << 0;
    QTest::newRow("image, pad") << image("fillMode: Image.Pad") << 0;
    QTest::newRow("image, pad, aligned") << image("fillMode: Image.Pad; horizontalAlignment: "
                                                  "Image.AlignRight; verticalAlignment: Image.AlignTop")
                                         << 0;
    // With just the width given, Qt Quick derives the height from the picture's proportions, so it
    // is loaded at 15 x 10 and then enlarged to the box.
    QTest::newRow("image, source size") << image("sourceSize.width: 15") << 0;
    QTest::newRow("image, not smooth, mirrored vertically")
        << image("smooth: false; mirrorVertically: true")
        << 170; // a nearest texel exactly between two rows is taken from the other one
    // Small pictures share an atlas page, large ones have a texture of their own.
    QTest::newRow("image without alpha, translucent")
        << QStringLiteral("Rectangle { x: 5; y: 5; width: 190; height: 100; color: \"#c02020\" }\n"
                          "Image { x: 10; y: 10; source: \"%1\"; opacity: 0.5 }\n"
                          "Image { x: 10; y: 40; source: \"%2\"; opacity: 0.5 }\n"
                          "Item { x: 10; y: 70; opacity: 0.3; Image { source: \"%2\" } }")
               .arg(opaquePng(40), opaquePng(170))
        << 0;
    // The borders leave a middle of 20 x 12 in the source picture. In the second image the middle
    // area is 70 x 82: Repeat fills the width with three and a half copies, while Round shrinks
    // the copies until a whole number fits, here 7 instead of 6.83.
    QTest::newRow("border image")
        << QStringLiteral("BorderImage { x: 10; y: 10; width: 90; height: 60; source: \"%1\"\n"
                          "border { left: 5; right: 5; top: 4; bottom: 4 } }\n"
                          "BorderImage { x: 110; y: 10; width: 80; height: 90; source: \"%1\"\n"
                          "border { left: 5; right: 5; top: 4; bottom: 4 }\n"
                          "horizontalTileMode: BorderImage.Repeat; verticalTileMode: BorderImage.Round }")
               .arg(png)
        << 0;
    // Two bars that together stick out of the clipping items on all four sides: the orange one to
    // the left, top and right, the cyan one at the bottom. A clip that fails on one side therefore
    // leaves coloured pixels outside.
    const char* tall = "Rectangle { x: -20; y: -20; width: 200; height: 30; color: \"#ff8000\" }\n"
                       "Rectangle { x: 10; y: 10; width: 10; height: 200; color: \"#00ffff\" }";
    // Once turned, the clip area is no longer an upright rectangle on the screen. The first item
    // is turned by its rotation and scale properties, the second through its transform list, so
    // both ways have to reach the clip.
    QTest::newRow("clip, rectangle, rotated and scaled")
        << QStringLiteral(
               "Rectangle { x: 30; y: 20; width: 60; height: 50; color: \"#404080\"; clip: true\n"
               "rotation: 20; scale: 1.2\n%1 }\n"
               "Item { x: 130; y: 20; width: 50; height: 60; clip: true; transformOrigin: Item.TopLeft\n"
               "transform: Rotation { angle: -15 }\n%1 }")
               .arg(QLatin1String(tall))
        << 400; // edge pixels of turned shapes are chosen differently by the two rasterisers
    QTest::newRow("clip, text")
        << QStringLiteral("Text { x: 10; y: 10; width: 70; height: 12; clip: true; color: \"white\"; "
                          "font.pixelSize: 16; text: \"Hens lay eggs\" }")
        << 0;
    // The content is shifted by contentX and contentY: the white square at (20, 20) in the content
    // appears at (10, 5) in the viewport, before the viewport itself is turned and shrunk.
    QTest::newRow("clip, flickable, rotated and scaled")
        << QStringLiteral(
               "Flickable { x: 50; y: 20; width: 80; height: 60; clip: true; contentX: 10; contentY: 15\n"
               "contentWidth: 300; contentHeight: 300; rotation: 25; scale: 0.8\n"
               "Rectangle { width: 300; height: 300; color: \"#30a030\" }\n"
               "Rectangle { x: 20; y: 20; width: 20; height: 20; color: \"white\" } }")
        << 150; // edge pixels of turned shapes are chosen differently by the two rasterisers
}

// Runs once per row. Qt Quick's picture is the expectation; a null one means that this renderer
// could not draw, which is reported apart from a difference between the pictures.
void tst_BridgeDrawing::bothRenderersDrawAlike() {
    QFETCH(QString, body);
    QFETCH(int, allowed);
    // The body goes in last, so a percent marker inside it would not be replaced by the width or
    // height.
    const QString qml =
        QStringLiteral("import QtQuick\nItem { width: %1; height: %2\n%3 }").arg(W).arg(H).arg(body);
    // Makes the row name fit for a file name by turning runs of spaces and commas into one hyphen:
    // "text, scaled twice" becomes "text-scaled-twice".
    const QString name =
        QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[ ,]+"), "-");
    const QImage expected = BridgeHarness::grabQmlRenderer(qml, W, H);
    QVERIFY(!expected.isNull());
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(qml));
    h.frames(2);
    const QImage drawn = h.grab();
    // A channel may be off by up to 24 of 255 before the pixel counts. The row's allowance then
    // limits how many such pixels there may be, not how far off they are.
    const int off = differingPixels(drawn, expected, 24, name);
    QVERIFY2(off <= allowed, qPrintable(QStringLiteral("%1 pixels differ").arg(off)));
}

// The red rectangle covers x 40 to 190 and y 40 to 100, so it overlaps the flickable (10 to 70)
// and the clipped item (100 to 160). The probes at x = 50 and x = 120 lie in these overlaps. The
// one at 175 lies beyond the clip edge but within the blue content, which would reach to 200.
void tst_BridgeDrawing::zChangeRestacksFlickableAndClippedItem() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(QStringLiteral(R"(import QtQuick
Item { width: 200; height: 120
    Flickable { objectName: "flickable"; x: 10; y: 10; width: 60; height: 60; clip: true
        Rectangle { width: 100; height: 100; color: "#00ff00" } }
    Item { objectName: "clipped"; x: 100; y: 10; width: 60; height: 60; clip: true
        Rectangle { width: 100; height: 100; color: "#0000ff" } }
    Rectangle { x: 40; y: 40; width: 150; height: 60; color: "#ff0000" } })")));
    h.frames(1);
    QImage image = h.grab();
    // With equal z, siblings are drawn in the order of declaration, so red, declared last, hides
    // both.
    QCOMPARE(QColor(image.pixel(50, 50)), QColor(255, 0, 0));
    QCOMPARE(QColor(image.pixel(120, 50)), QColor(255, 0, 0));
    // Both items rise above the red rectangle, whose z is 0. Their clipped content has to move
    // along with them in the drawing order.
    h.find("flickable")->setZ(2);
    h.find("clipped")->setZ(3);
    h.frames(1);
    image = h.grab("drawing-restacked");
    QCOMPARE(QColor(image.pixel(50, 50)), QColor(0, 255, 0));
    QCOMPARE(QColor(image.pixel(120, 50)), QColor(0, 0, 255));
    QCOMPARE(QColor(image.pixel(175, 50)), QColor(255, 0, 0)); // the clip still cuts at 160
    // Turning clip off lets the content out; the item is drawn where it was.
    h.find("clipped")->setClip(false);
    h.frames(1);
    // Unclipped, the blue content covers x 100 to 200, and z 3 still holds it above the red.
    QCOMPARE(QColor(h.grab().pixel(175, 50)), QColor(0, 0, 255));
}

// Takes the identity of a texture as the sign of painting: the same pointer after a change means
// that the picture was kept, another one that it was painted anew.
void tst_BridgeDrawing::changesRepaintOnlyWhatChanged() {
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(QStringLiteral(R"(import QtQuick
Item { width: 200; height: 120
    Rectangle { objectName: "rounded"; width: 50; height: 50; radius: 10; color: "#ff0000" }
    Text { objectName: "text"; x: 60; text: "Hens"; color: "white" } })")));
    h.frames(1);
    h.grab();
    // The painted picture of a rounded rectangle is the child with tag 1 of the item's node. The
    // cast is not checked at run time, so a change of tags or node types has to be followed here.
    auto* rounded = static_cast<cocos2d::CCSprite*>(h.nodeOf(h.find("rounded"))->getChildByTag(1));
    cocos2d::CCLabelTTF* label = CCTextManager::labelOf(h.nodeOf(h.find("text")));
    QVERIFY(rounded && label);
    cocos2d::CCTexture2D* roundedTexture = rounded->getTexture();
    cocos2d::CCTexture2D* textTexture = label->getTexture();
    QVERIFY(roundedTexture && textTexture);
    // Keeps the old textures alive until the end. If they were freed, a new texture could get the
    // same address, and the pointer comparisons below would miss a repaint.
    roundedTexture->retain();
    textTexture->retain();
    h.frames(5);
    h.find("text")->setX(70); // a move changes no picture
    h.frames(1);
    h.grab();
    QCOMPARE(rounded->getTexture(), roundedTexture);
    QCOMPARE(label->getTexture(), textTexture);
    // The scene growing (as a Scene scales to a larger window) paints both again at the new scale.
    h.root()->setScale(2);
    h.frames(1);
    h.grab();
    QVERIFY(rounded->getTexture() != roundedTexture);
    QVERIFY(label->getTexture() != textTexture);
    // The 50 units of the rectangle now take 100 pixels. The label's texture is likewise twice as
    // large, so the label is scaled by 0.5 to keep its size within the doubled scene.
    QCOMPARE(rounded->getTexture()->getPixelsWide(), 100u);
    QCOMPARE(label->getScaleX(), 0.5f);
    h.root()->setScale(1);
    h.frames(1);
    // The textures held since the start show the old colour and text, so comparing against them
    // again still proves that new pictures were made.
    h.find("rounded")->setProperty("color", QColor(Qt::blue));
    h.find("text")->setProperty("text", QStringLiteral("Eggs"));
    h.frames(1);
    const QImage image = h.grab();
    QVERIFY(rounded->getTexture() != roundedTexture);
    QVERIFY(label->getTexture() != textTexture);
    // The centre of the 50 x 50 rectangle, well away from the rounded corners and their blended
    // edges.
    QCOMPARE(QColor(image.pixel(25, 25)), QColor(0, 0, 255));
    // Balances the two retain() calls above.
    roundedTexture->release();
    textTexture->release();
}

// A rich text's inline image is named relative to the text's baseUrl: a new baseUrl at run time shows
// the picture of that name in the new folder.
void tst_BridgeDrawing::richTextImageFollowsBaseUrl() {
    QUrl folders[2];
    const QColor colours[2] = {QColor(255, 0, 0), QColor(0, 0, 255)};
    // Both folders get a picture of the same name but of another colour, so the colour tells which
    // folder the text has used.
    for (int i = 0; i < 2; ++i) {
        const QString dir = QStringLiteral(LUMO_BINARY_DIR "/bridge-drawing-base%1").arg(i);
        QDir().mkpath(dir);
        QImage dot(12, 12, QImage::Format_RGB32);
        dot.fill(colours[i]);
        QVERIFY(dot.save(dir + QStringLiteral("/dot.png")));
        // The closing slash matters: a relative URL replaces whatever follows the last slash of
        // its base. Without it, dot.png would be looked up beside the folder instead of in it.
        folders[i] = QUrl::fromLocalFile(dir + QLatin1Char('/'));
    }
    BridgeHarness h(W, H);
    QVERIFY(h.ok());
    QVERIFY(h.load(QStringLiteral(R"(import QtQuick
Item { width: 200; height: 120
    Text { objectName: "text"; x: 10; y: 10; color: "white"; font.pixelSize: 16; textFormat: Text.RichText
        baseUrl: "%1"; text: "a <img src='dot.png'> b" } })")
                       .arg(folders[0].toString())));
    h.frames(2);
    QQuickItem* text = h.find("text");
    const QImage before = h.grab();
    // The image's middle: after "a " on the line's baseline.
    const QPoint middle(10 + int(text->property("contentWidth").toDouble() / 2),
                        10 + int(text->property("contentHeight").toDouble()) - 8);
    QCOMPARE(QColor(before.pixel(middle)), colours[0]);
    // The text string stays the same, so the new base alone has to cause the image to be looked up
    // again.
    text->setProperty("baseUrl", folders[1]);
    h.frames(2);
    QCOMPARE(QColor(h.grab().pixel(middle)), colours[1]);
}

// The moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(tst_BridgeDrawing)
#include "tst_bridgedrawing.moc"
