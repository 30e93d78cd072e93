// Conformance of the two renderers: small Qt Quick documents, each run headless through `lumo run`
// with the cocos renderer and with the QML renderer (fixed step, optionally scripted input and a
// window size), whose screenshots must agree pixel by pixel and show known colours at known places.
//
// Tolerance: a pixel agrees when no channel differs by more than 40 of 255. The two renderers
// rasterise the same geometry through different pipelines (GLES 1.1 on Mesa with the kit, Qt Quick's
// software rasteriser), so edges that fall between pixels, anti-aliased outlines and glyphs may differ
// by a few pixels along every edge; colours inside shapes may not. Each row names the share of pixels
// that may disagree (a row with text allows more, for glyph edges). Probes are checked in both
// screenshots with a per-channel tolerance of 8, so a shape in the wrong place or colour fails even
// where both renderers agree.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
    QImage screenshot;
};

// A name is beside the conformance documents, or, starting with "/", a game of the source tree.
QString documentPath(const QString& name) {
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral(LUMO_SOURCE_DIR) + name;
    return QStringLiteral(CONFORMANCE_DOCUMENTS "/") + name;
}

QStringList arguments(const QString& renderer, const QString& document, int frames, const QString& input,
                      const QString& size, const QString& screenshot) {
    QStringList args{QStringLiteral("run"),          QStringLiteral("--headless"),
                     QStringLiteral("--renderer"),   renderer,
                     QStringLiteral("--frames"),     QString::number(frames),
                     QStringLiteral("--dt"),         QStringLiteral("0.0166666667"),
                     QStringLiteral("--screenshot"), screenshot};
    if (!input.isEmpty())
        args << QStringLiteral("--input") << documentPath(input);
    if (!size.isEmpty())
        args << QStringLiteral("--size") << size;
    args << documentPath(document);
    return args;
}

// Both renderers run at the same time: each is one process.
void runBoth(const QStringList& cocosArgs, const QStringList& qmlArgs, Run* cocos, Run* qml) {
    QProcess processes[2];
    const QStringList* args[2] = {&cocosArgs, &qmlArgs};
    Run* runs[2] = {cocos, qml};
    // Stored data of each run (settings, levels) starts empty and stays in the test.
    QTemporaryDir data;
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.filePath(QString::number(i)));
        processes[i].setProcessEnvironment(env);
        processes[i].setProcessChannelMode(QProcess::MergedChannels);
        processes[i].start(QStringLiteral(LUMO_EXECUTABLE), *args[i]);
    }
    for (int i = 0; i < 2; ++i) {
        if (!processes[i].waitForFinished(120000)) {
            processes[i].kill();
            processes[i].waitForFinished();
            runs[i]->output = QStringLiteral("timed out");
            continue;
        }
        runs[i]->exitCode = processes[i].exitStatus() == QProcess::NormalExit ? processes[i].exitCode() : -2;
        runs[i]->output = QString::fromUtf8(processes[i].readAll());
    }
}

bool near(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Pixels that differ, and an image that shows them in red over a dimmed copy of the first.
int compare(const QImage& a, const QImage& b, QImage* difference) {
    int off = 0;
    *difference = QImage(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            const bool same = near(pa, pb, 40);
            off += same ? 0 : 1;
            difference->setPixel(x, y,
                                 same ? qRgb(qGray(pa) / 3, qGray(pa) / 3, qGray(pa) / 3) : qRgb(255, 0, 0));
        }
    }
    return off;
}

} // namespace

class tst_Conformance : public QObject {
    Q_OBJECT
private slots:
    void bothRenderersAgree_data();
    void bothRenderersAgree();
    void qmlRendererPaintsEveryFrame();
};

void tst_Conformance::bothRenderersAgree_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("input");      // script of timed events beside the document, or none
    QTest::addColumn<QString>("size");       // --size WxH, or none
    QTest::addColumn<double>("mayDiffer");   // share of pixels that may disagree
    QTest::addColumn<QStringList>("probes"); // "X,Y=#rrggbb" in both screenshots
    QTest::addColumn<QStringList>("logged"); // lines both runs must print

    QTest::newRow("rectangles, images, column, row, opacity")
        << "items.qml" << 3 << ""
        << "" << 0.01 << QStringList{"12,12=#e04040",  "58,38=#e04040",  "81,21=#40e040",  "87,22=#ffffff",
                                     "145,30=#4040e0", "205,25=#e0e040", "14,70=#ff8000",  "26,70=#008080",
                                     "45,70=#ff8000",  "75,75=#008080",  "110,65=#ff8000", "110,79=#00ff80",
                                     "155,80=#ff0080", "185,80=#08508f", "30,125=#888890", "100,120=#102030"}
        << QStringList{};
    // Items that lay out their children when the window is polished, before and in the frame of a
    // change at 100 ms: a Column child grows, a Row child is hidden, a Grid's model and a ListView's
    // model grow, a Flow narrows; layouts resized, a layout child's preferred width changed, one hidden.
    QTest::newRow("positioners and a list view before their change")
        << "positioners.qml" << 3 << ""
        << "" << 0.005 << QStringList{"25,43=#8000ff", "93,25=#0080ff",  "116,16=#ff0000", "116,30=#102030",
                                      "68,87=#0000ff", "116,87=#ff00ff", "190,42=#00ff00", "190,64=#102030"}
        << QStringList{};
    QTest::newRow("positioners and a list view laid out again in the frame of their change")
        << "positioners.qml" << 6 << ""
        << "" << 0.005 << QStringList{"25,45=#00ff80",  "25,63=#8000ff",  "79,25=#0080ff",  "93,25=#102030",
                                      "130,30=#ff00ff", "116,44=#ffffff", "20,106=#0000ff", "20,125=#ff00ff",
                                      "116,87=#102030", "190,64=#ffff00", "190,86=#00ffff"}
        << QStringList{};
    QTest::newRow("row and column layouts before their change")
        << "layouts.qml" << 3 << ""
        << "" << 0.005 << QStringList{"30,20=#ff8000",  "70,20=#0080ff",  "45,50=#ff8000",   "70,50=#0080ff",
                                      "150,25=#ff0080", "150,60=#80ff00", "150,100=#00ffff", "200,70=#80ff00"}
        << QStringList{};
    QTest::newRow("row and column layouts laid out again in the frame of their change")
        << "layouts.qml" << 6 << ""
        << "" << 0.005 << QStringList{"15,20=#ff8000",  "30,20=#0080ff",  "30,50=#ff8000",  "45,50=#0080ff",
                                      "75,50=#102030",  "150,44=#80ff00", "150,70=#00ffff", "150,90=#102030",
                                      "200,55=#ff0080", "200,70=#00ffff"}
        << QStringList{};
    QTest::newRow("Timer of 100 ms fires 20 times in 120 frames")
        << "timer.qml" << 120 << ""
        << "" << 0.01 << QStringList{"205,20=#00ff00", "195,20=#000000"}
        << QStringList{"conformance: timer fired 20 times"};
    QTest::newRow("NumberAnimation half way after half its duration")
        << "animation.qml" << 30 << ""
        << "" << 0.01 << QStringList{"105,20=#ff00ff", "99,20=#000000"} << QStringList{};
    QTest::newRow("relative image of a component in a sub-folder, direct and loaded")
        << "relative.qml" << 3 << ""
        << "" << 0.01 << QStringList{"15,15=#ff00ff",  "15,25=#ffff00",  "65,15=#ff00ff", "65,25=#ffff00",
                                     "115,20=#ff8000", "125,20=#008080", "5,5=#000000"}
        << QStringList{};
    QTest::newRow("delegates of Repeater, ListView, GridView, PathView and ObjectModel")
        << "views.qml" << 3 << ""
        << "" << 0.01 << QStringList{"18,18=#ff0000",  "98,18=#00ffff",  "20,45=#8000ff",  "20,55=#ff8000",
                                     "20,135=#ff8000", "69,49=#00ff80",  "109,89=#ff0080", "185,50=#ff00ff",
                                     "70,130=#c0c0c0", "90,130=#404040", "55,45=#000000"}
        << QStringList{};
    QTest::newRow("tree before its changes")
        << "dynamic.qml" << 20 << ""
        << "" << 0.01 << QStringList{"20,20=#ff0000",  "50,20=#ff0000",  "110,20=#ffff00", "140,20=#ff00ff",
                                     "170,50=#008080", "170,80=#00ffff", "200,20=#ffffff", "80,20=#000000"}
        << QStringList{};
    QTest::newRow("loaders switched, objects made, moved, destroyed, unparented, swapped")
        << "dynamic.qml" << 60 << ""
        << "" << 0.01 << QStringList{"20,20=#00ff00",   "50,20=#0000ff",  "80,20=#0000ff",  "80,50=#000000",
                                     "110,20=#000000",  "110,60=#ffff00", "140,20=#000000", "10,70=#00ffff",
                                     "170,110=#008080", "170,50=#000000", "170,80=#000000", "200,20=#000000"}
        << QStringList{"conformance: tree changed"};
    // Delegates that views without clipping hold in their cache buffer are not drawn; scrolled into
    // sight, they are.
    QTest::newRow("views keep their cache buffers out of sight")
        << "cachebuffer.qml" << 3 << ""
        << "" << 0.005 << QStringList{"50,30=#202020",  "50,55=#ff2600",  "50,125=#ff4d00", "50,145=#202020",
                                      "140,30=#202020", "140,55=#0040ff", "140,155=#202020"}
        << QStringList{};
    QTest::newRow("views show their cached delegates when scrolled back")
        << "cachebuffer.qml" << 20 << ""
        << "" << 0.005
        << QStringList{"50,55=#202020", "50,65=#ff0000", "50,145=#202020", "140,65=#000dff",
                       "140,155=#202020"}
        << QStringList{};
    // Moved under a half-transparent holder, a rectangle, a sprite of a shared sheet and text fields
    // (one moved with its holder) take its opacity (the sprite drawn on top of the holder's own), a polygon
    // and a text under a holder scaled by 2 its scale; then the holder's opacity change reaches them.
    QTest::newRow("reparented rectangle, sprite, texts, text fields and polygon")
        << "reparent.qml" << 30 << ""
        << "" << 0.005
        << QStringList{"140,15=#8f1010",  "146,46=#08c748", "136,54=#108f8f",  "155,40=#108f10",
                       "200,90=#00ff80",  "190,95=#00ff80", "15,115=#202020",  "20,45=#202020",
                       "140,135=#8f108f", "60,135=#202020", "180,135=#8f8f10", "100,135=#202020"}
        << QStringList{};
    QTest::newRow("reparented items follow their new holder's opacity")
        << "reparent.qml" << 60 << ""
        << "" << 0.005 << QStringList{"140,15=#d20606", "146,46=#01f62a",  "136,54=#06d2d2",
                                      "155,40=#06d206", "140,135=#d206d2", "180,135=#d2d206"}
        << QStringList{};
    // Input reaches what lies inside flickables, scrolls and flicks them the same in both, frame for frame.
    QTest::newRow("click, press-and-hold, drag and flick inside flickables")
        << "flickable.qml" << 125 << "flickable.input"
        << "" << 0.01 << QStringList{"20,130=#00ff00", "50,130=#ffff00"}
        << QStringList{"conformance: clicked", "conformance: pressAndHold",
                       "conformance: list contentY 42, flickable contentY 254"};
    QTest::newRow("--size resizes a plain root")
        << "plainroot.qml" << 3 << ""
        << "200x100" << 0.01 << QStringList{"150,50=#c04040", "190,90=#4040c0", "90,70=#c04040"}
        << QStringList{};
    QTest::newRow("a root without a size gets the default size")
        << "nosize.qml" << 3 << ""
        << "" << 0.01 << QStringList{"500,300=#40c040", "950,630=#4040c0"}
        << QStringList{"has no size (width and height); the window uses the default size 960 x 640"};
    // The document of the "done when": everything together, and a drag scrolls the list alike.
    QTest::newRow(
        "list in a flickable, repeater, loader, sub-folder image, texts, rounded rectangle, gradient")
        << "donewhen.qml" << 80 << "donewhen.input"
        << "" << 0.0 << QStringList{"60,20=#2680d9",  "128,18=#ff0000",  "188,18=#ff9900", "135,55=#ff00ff",
                                    "135,65=#ffff00", "185,55=#ff00ff",  "185,65=#ffff00", "50,200=#3060c0",
                                    "11,176=#202020", "200,190=#fc0003", "200,229=#0300fc"}
        << QStringList{"conformance: list contentY 56, page contentY 0"};
    // Texts are laid out by Qt's text layout in both renderers, and their glyphs drawn by Qt's raster
    // engine: no pixel may differ.
    QTest::newRow("texts: alignments, wrapping, elision, fonts, style, styled and rich text")
        << "texts.qml" << 3 << ""
        << "" << 0.0 << QStringList{"12,40=#203040", "108,8=#203040", "150,180=#102030"} << QStringList{};
    // What Qt Quick computes for a text is drawn as it computed it: the size fontSizeMode picks, line
    // heights and line counts of styled and rich text, decorations, links, paddings, inline images.
    // Both renderers draw these glyphs with Qt's raster engine at whole pixels, and every box is whole
    // pixels too, so no pixel may differ: a decoration bar one pixel short fails.
    QTest::newRow("texts: font size fitted, line heights, decorations, Markdown, paddings, images")
        << "textsizes.qml" << 3 << ""
        << "" << 0.0
        << QStringList{"113,228=#ff8000", "125,228=#008080", "185,222=#ff00ff", "185,232=#ffff00"}
        << QStringList{};
    // Decorations are drawn in the text's colour alone: underlines at one height along a line,
    // strike-outs and overlines at their own glyphs' heights; a bar one pixel off along one word fails.
    QTest::newRow("texts: justified, hinted, aliased, elided styled texts, styles and decorations")
        << "textstyles.qml" << 3 << ""
        << "" << 0.0 << QStringList{"230,150=#102030", "150,150=#102030"} << QStringList{};
    // The copies of an outlined, raised or sunken text in its style's colour are cut to the box of the
    // glyphs of one font and colour that lie next to each other on a line, as Qt Quick cuts them, and
    // are all in the style's colour, coloured words and links too. Left to differ: the copy's row above
    // the tallest glyph of a second line whose baseline lies a fraction below a whole pixel (4 pixels).
    QTest::newRow("texts: outlined, raised and sunken plain, styled and rich texts")
        << "textoutlines.qml" << 3 << ""
        << "" << 0.00015 << QStringList{"230,110=#102030", "149,48=#f402f5", "92,36=#ff0000"}
        << QStringList{};
    // Inline images drawn at other sizes than their own, sampled as Qt Quick samples them; a rich
    // text's images are placed at fractional positions and cover whole pixels, as Qt Quick's image
    // nodes do.
    QTest::newRow("texts: inline images shrunk and stretched in rich and styled text")
        << "textimages.qml" << 3 << ""
        << "" << 0.0 << QStringList{"5,5=#102030", "36,16=#ffff00", "34,5=#d50029"} << QStringList{};
    QTest::newRow("texts: narrower fitted texts, smaller minimum size, new line height and texts")
        << "textsizes.qml" << 20 << ""
        << "" << 0.0 << QStringList{"113,228=#ff8000", "185,232=#ffff00", "78,20=#102030"} << QStringList{};
    // After 60 steps of 1/60 s the square has moved 60 pixels; the dragged square ends at x 95.
    QTest::newRow("movement animation, touch drag of a target, joystick, button")
        << "input.qml" << 60 << "input.input"
        << "" << 0.01
        << QStringList{"12,12=#00008b", "65,70=#ff0000", "55,70=#000000", "100,125=#00ff00", "15,125=#000000"}
        << QStringList{"conformance: joystick x 1.00"};
    QTest::newRow("rectangles: alpha, transparent, border, radius, gradients")
        << "shapes.qml" << 3 << ""
        << "" << 0.0 << QStringList{"40,30=#881020",  "100,30=#00ff00", "90,15=#102030",   "152,12=#ffffff",
                                    "190,30=#0000ff", "60,80=#ffff00",  "11,80=#ff00ff",   "11,61=#102030",
                                    "140,80=#00ffff", "200,62=#fe0001", "200,148=#0100fe", "12,130=#fcfdfc"}
        << QStringList{};
    // A width of 24.25 fills 25 pixels; an edge on a pixel's centre takes it on the right, not the left.
    QTest::newRow("rectangles at fractional places and sizes, nested, bordered, gradient")
        << "fractional.qml" << 3 << ""
        << "" << 0.0 << QStringList{"68,10=#ffffff", "84,10=#102030", "85,10=#ffffff", "69,10=#102030"}
        << QStringList{};
    // Bars sized by the pictures of a screen never shown (60 x 20 and 60 x 16, green when ready); a
    // screen shown after 100 ms: the quadrants at (80, 5) and the halves at (120, 5).
    QTest::newRow("hidden images: ready and sized before they show, drawn once shown")
        << "hidden.qml" << 12 << ""
        << "" << 0.01 << QStringList{"64,6=#00ff00",   "64,24=#00ff00", "66,15=#202020", "10,26=#202020",
                                     "64,31=#00ff00",  "64,45=#00ff00", "10,47=#202020", "82,7=#ff0000",
                                     "107,22=#ffffff", "122,7=#ff8000", "137,22=#008080"}
        << QStringList{"conformance: screen shown"};
    // Rounded corners are antialiased whatever the rectangle's antialiasing; a radius is cut to whole
    // units, a border is as wide as it is set, a gradient runs across the inside of the border.
    QTest::newRow("rounded rectangles at fractional and whole places, bordered, gradient, antialiased")
        << "rounded.qml" << 3 << ""
        << "" << 0.0 << QStringList{"86,5=#828b93",  "87,4=#4b5763",   "60,20=#ffffff",
                                    "4,332=#102030", "16,344=#ffff00", "219,335=#06f906"}
        << QStringList{};
    // Qt Quick draws rectangles alike with and without antialiasing; turned ones (by themselves or a
    // holder) it draws with antialiased edges either way, and upright ones set upright again crisp.
    QTest::newRow("antialiased rectangles upright and turned: plain, bordered, gradient, rounded")
        << "antialiased.qml" << 8 << ""
        << "" << 0.0 << QStringList{"24,236=#8d949c",  "55,86=#088c19",   "93,207=#7f7fff",
                                    "60,20=#ffffff",   "36,259=#878f18",  "273,262=#097e88",
                                    "292,262=#ffffff", "315,285=#ffffff", "316,285=#102030"}
        << QStringList{};
    QTest::newRow("images: every fill mode, alignment, mirror, sourceSize; border images")
        << "images.qml" << 3 << ""
        << "" << 0.002 << QStringList{"15,12=#ff0000",  "45,30=#ffffff",  "70,15=#ff0000",  "61,6=#102030",
                                      "120,35=#ffffff", "150,40=#0000ff", "180,15=#ff0000", "215,20=#ff0000",
                                      "200,70=#102030", "31,101=#ff0000", "105,105=#0000ff"}
        << QStringList{};
    // Turned shapes: antialiased edges alike; the edges of the clips still differ along each clipped side.
    QTest::newRow("clip: turned and scaled items, a text, a turned flickable, restacked at frame 10")
        << "clipping.qml" << 20 << ""
        << "" << 0.006
        << QStringList{"50,50=#404080",  "20,60=#00ffff",   "35,92=#102030",   "125,100=#102030",
                       "60,110=#ffffff", "180,120=#0000ff", "225,120=#ff0000", "230,40=#102030"}
        << QStringList{};
    // The engine's scheduler steps the physics world in both renderers, frame for frame.
    QTest::newRow("physics box half way")
        << "physics.qml" << 20 << ""
        << "" << 0.01 << QStringList{"80,58=#ff0000", "80,15=#000000", "80,110=#0000ff"} << QStringList{};
    QTest::newRow("physics box at rest on the ground")
        << "physics.qml" << 120 << ""
        << "" << 0.01 << QStringList{"80,90=#ff0000", "80,50=#000000"} << QStringList{};
    // The engine's sprite library (documents in sprites/). A multi-resolution image at three window
    // scales: each variant of its picture has its own colour (-sd red, -hd green, -hd2 blue); one
    // unsized (20 x 10 logical), one sized 40 x 30.
    QTest::newRow("multi-resolution image, scale 1 (-sd)")
        << "sprites/multires-x1.qml" << 3 << ""
        << "" << 0.005 << QStringList{"15,15=#ff0000", "45,65=#ff0000", "35,15=#202020"} << QStringList{};
    QTest::newRow("multi-resolution image, scale 2 (-hd)")
        << "sprites/multires-x2.qml" << 3 << ""
        << "" << 0.005 << QStringList{"30,30=#00ff00", "85,135=#00ff00", "65,25=#202020"} << QStringList{};
    QTest::newRow("multi-resolution image, scale 3 (-hd2)")
        << "sprites/multires-x3.qml" << 3 << ""
        << "" << 0.005 << QStringList{"40,40=#0000ff", "140,200=#0000ff", "95,40=#202020"} << QStringList{};
    // A sequence of grid animations: walk at 10 fps (frames 0, 2 and 3 at 0.05, 0.25 and 0.35 s);
    // jumpTo("jump") at 0.5 s, 100 ms a frame, back to walk at 0.9 s; a second sprite runs once at 5 fps
    // and keeps its last frame; a third shows one grid frame.
    QTest::newRow("sprite animation, frame 0")
        << "sprites/animation.qml" << 3 << ""
        << "" << 0.005 << QStringList{"80,80=#ff0000", "80,180=#00ffff"} << QStringList{};
    QTest::newRow("sprite animation, frame n/2")
        << "sprites/animation.qml" << 15 << ""
        << "" << 0.005 << QStringList{"80,80=#0000ff", "80,180=#ff00ff", "200,80=#ffffff"} << QStringList{};
    QTest::newRow("sprite animation, frame n-1")
        << "sprites/animation.qml" << 21 << ""
        << "" << 0.005 << QStringList{"80,80=#ffff00"} << QStringList{};
    QTest::newRow("sprite sequence after jumpTo")
        << "sprites/animation.qml" << 39 << ""
        << "" << 0.005 << QStringList{"80,80=#ff00ff", "80,180=#ff8000"}
        << QStringList{"SpriteSequence: jumpTo() called for jump"};
    QTest::newRow("sprite sequence back from the jump, last frame kept")
        << "sprites/animation.qml" << 57 << ""
        << "" << 0.005 << QStringList{"80,80=#ff0000", "80,180=#ff8000"}
        << QStringList{"SpriteSequence: jumpTo() called for walk"};
    // Frames of a JSON sheet: plain (red over blue), stored rotated (green over magenta), trimmed (yellow
    // 10 x 12 at (4, 2) of 20 x 20), and an animation through the three.
    QTest::newRow("sprite sheet frames: plain, rotated, trimmed")
        << "sprites/sheet.qml" << 5 << ""
        << "" << 0.005 << QStringList{"50,45=#ff0000",  "50,55=#0000ff",  "110,42=#00ff00", "110,47=#ff00ff",
                                      "168,48=#ffff00", "162,48=#202020", "168,56=#202020", "80,165=#0000ff"}
        << QStringList{};
    QTest::newRow("sprite sheet animation, rotated frame")
        << "sprites/sheet.qml" << 18 << ""
        << "" << 0.005 << QStringList{"80,152=#00ff00", "80,157=#ff00ff"} << QStringList{};
    // Two parallax layers over a magenta floor, after 1 s and after 5 s (every copy jumped): the same
    // copies at the same places.
    QTest::newRow("parallax after 1 s")
        << "sprites/parallax.qml" << 60 << ""
        << "" << 0.005 << QStringList{"2,2=#800000", "2,50=#008000", "100,50=#008080", "2,100=#800000"}
        << QStringList{};
    QTest::newRow("parallax after 5 s")
        << "sprites/parallax.qml" << 300 << ""
        << "" << 0.005 << QStringList{"2,2=#800000", "2,50=#008080", "100,50=#606060", "2,100=#808000"}
        << QStringList{};
    // Ratios other than 1: a band layer at (0.5, 1) whose copies still meet edge to edge, before and
    // after its copies jumped; a ParallaxItem at (0.5, 1) in a row moving right at 60 px/s (green, at
    // half the row's distance from the left) and one at (1, 0.5) (yellow, half its distance from the
    // window's bottom higher up).
    QTest::newRow("parallax ratio 0.5 after 1 s")
        << "sprites/parallax-ratio.qml" << 60 << ""
        << "" << 0.005 << QStringList{"2,30=#000080",   "100,30=#008000",  "121,30=#ffffff",
                                      "125,30=#008080", "45,75=#00ff00",   "65,75=#ff0000",
                                      "85,75=#202020",  "135,115=#ffff00", "135,105=#202020"}
        << QStringList{};
    QTest::newRow("parallax ratio 0.5 after 7 s")
        << "sprites/parallax-ratio.qml" << 420 << ""
        << "" << 0.005 << QStringList{"2,30=#606060", "39,30=#606060", "42,30=#ffffff", "100,30=#000080"}
        << QStringList{};
    // Sprites whose frames run backwards: a grid strip (yellow, blue, green, red) and a JSON sheet's
    // trimmed, rotated and plain frames.
    QTest::newRow("reversed sprites, first frame")
        << "sprites/reverse.qml" << 3 << ""
        << "" << 0.005 << QStringList{"80,80=#ffff00", "200,76=#ffff00", "200,70=#202020"} << QStringList{};
    QTest::newRow("reversed sprites, second frame")
        << "sprites/reverse.qml" << 15 << ""
        << "" << 0.005 << QStringList{"80,80=#00ff00", "200,72=#00ff00", "200,78=#ff00ff"} << QStringList{};
    QTest::newRow("reversed sprites, last frame")
        << "sprites/reverse.qml" << 21 << ""
        << "" << 0.005 << QStringList{"80,80=#ff0000"} << QStringList{};
    QTest::newRow("reversed sheet sprite, last frame")
        << "sprites/reverse.qml" << 27 << ""
        << "" << 0.005 << QStringList{"200,72=#ff0000", "200,82=#0000ff"} << QStringList{};
    // An ancestor scaled from 1 to 4 after the polygons were first drawn: the outline stays one pixel
    // wide and the triangle's diagonal sharp (the outlines of the two renderers lie a pixel apart).
    QTest::newRow("polygons repainted when an ancestor is scaled")
        << "sprites/polygon-rescaled.qml" << 10 << ""
        << "" << 0.02 << QStringList{"12,60=#202020",  "60,12=#202020",  "127,60=#202020",  "70,70=#202020",
                                     "160,40=#ff0000", "200,45=#ff0000", "154,100=#ff0000", "220,60=#202020"}
        << QStringList{};
    // Particle effects drawn by the kit's system in both renderers, born from the same seed: a textured
    // gravity fountain and a radius spiral of plain squares.
    QTest::newRow("particles: a textured fountain and a radius spiral")
        << "sprites/particles.qml" << 60 << ""
        << "" << 0.002 << QStringList{"52,30=#ff4900",  "47,87=#ff7700",  "48,90=#ff7800", "115,49=#00b8d1",
                                      "130,61=#00b9cf", "50,115=#000000", "120,60=#000000"}
        << QStringList{};
    // A filled triangle, an outline, a checker texture repeated from the item's origin (its 4 x 4
    // squares stay square), a thick line with a corner, a half-transparent square.
    QTest::newRow("polygons and lines")
        << "sprites/polygon.qml" << 3 << ""
        << "" << 0.005 << QStringList{"30,30=#ff0000",   "130,20=#00ff00", "130,40=#202020", "184,24=#ff8000",
                                      "192,24=#00ffff",  "184,32=#00ffff", "184,40=#ff8000", "60,120=#0000ff",
                                      "140,160=#0000ff", "220,140=#909010"}
        << QStringList{};
    // The "done when": a parallax background, a sequence of two animations after its switch, a
    // multi-resolution image, a clipped polygon, and a stopped sprite shown at the frame set for it.
    QTest::newRow("sprites together: parallax, sequence, multi-resolution image, clipped polygon")
        << "sprites/donewhen.qml" << 39 << ""
        << "" << 0.005
        << QStringList{"50,50=#000080",   "200,50=#008000",  "60,180=#ff00ff", "140,170=#00ff00",
                       "210,170=#ff8000", "262,170=#202020", "290,180=#0000ff"}
        << QStringList{"SpriteSequence: jumpTo() called for jump"};
    // Text fields drawn by the kit's text field in both renderers: a placeholder replaced by typed,
    // edited and accepted text in a field that keeps its given width, a preset text, a placeholder; and
    // the text a typewriter typed.
    QTest::newRow("text input typed into, typewriter")
        << "textinput.qml" << 50 << "textinput.input"
        << "" << 0.005 << QStringList{"150,15=#303050", "200,100=#202020", "100,80=#202020", "175,80=#202020"}
        << QStringList{"conformance: accepted Anni", "conformance: typewriter finished"};
    // The item editor's panel, its controls made after the start; dragging its slider widens both crates.
    QTest::newRow("item editor: slider, switch and colour picker tune two crates")
        << "editor.qml" << 40 << "editor.input"
        << "" << 0.02
        << QStringList{"55,45=#c03030",  "55,115=#c03030",  "65,45=#101418",   "185,14=#3a5f8f",
                       "200,86=#6f9bd1", "182,132=#3fae5a", "300,175=#c03030", "100,200=#101418"}
        << QStringList{"conformance: crate width 50"};
    QTest::newRow("item editor: a control that grows moves the ones below it")
        << "editor-list.qml" << 30 << ""
        << "" << 0.02 << QStringList{"55,15=#c03030",   "183,172=#3a5f8f", "200,216=#6f9bd1",
                                     "100,200=#101418", "183,161=#171e26", "183,165=#3a5f8f"}
        << QStringList{"conformance: loaded true"};
    // The frame the values arrive in (12 frames make 0.2 s): the list's rows are made again and only
    // the new ones take room, the old ones going later.
    QTest::newRow("item editor: a list's rows made again, in the frame they are made")
        << "editor-list.qml" << 12 << ""
        << "" << 0.02 << QStringList{"183,161=#171e26", "183,165=#3a5f8f", "200,216=#6f9bd1"}
        << QStringList{"conformance: loaded true"};
    // An object made at run time beside the panel; controls made hidden, laid out when their type shows.
    QTest::newRow("item editor: a second type made at run time, shown later")
        << "editor-types.qml" << 30 << ""
        << "" << 0.02 << QStringList{"185,14=#3a5f8f", "200,86=#6f9bd1", "200,131=#6f9bd1", "70,10=#e0e040"}
        << QStringList{"conformance: showing Lamp"};
    QTest::newRow("item editor: picture, its name and a thumbnail per picture of its folder")
        << "editor-pictures.qml" << 20 << ""
        << "" << 0.02 << QStringList{"245,106=#ffd22e", "245,190=#fffdf6", "230,200=#fcf3ed", "15,15=#c03030"}
        << QStringList{};
    // Clipped sub-trees: a rectangle and a polygon cut to a Clipping's box; a turned Clipping.
    // The GUI widgets after a click on the button, a drag of the slider and a tap on the switch: the
    // default and a game's skin, the slider's value track, the switch's track, the picker's colour.
    QTest::newRow("GUI widgets: buttons, slider, switch, colour picker, point selector, text dialog")
        << "/tests/gui/games/widgets/main.qml" << 60 << "/tests/gui/games/widgets/drag.input"
        << "" << 0.01 << QStringList{"14,14=#3a5f8f", "64,14=#c03030", "40,50=#6f9bd1", "92,84=#e67814"}
        << QStringList{"GUI button clicked", "GUI slider value 54", "GUI switch checked true"};
    // Level building: a crate built from the toolbar, a second one held red over the taken cell, and
    // after the refused drops and a move.
    QTest::newRow("level building: a drop held on a taken cell")
        << "/examples/levelbuilder/main.qml" << 40 << "/examples/levelbuilder/refused.input"
        << "" << 0.01 << QStringList{"110,110=#df4020", "290,190=#203020", "440,40=#c08040"}
        << QStringList{"LEVEL built crate 120 120"};
    QTest::newRow("level building: refused drops and a move")
        << "/examples/levelbuilder/main.qml" << 100 << "/examples/levelbuilder/refused.input"
        << "" << 0.01 << QStringList{"200,120=#c08040", "120,120=#203020", "440,100=#4080e0"}
        << QStringList{"LEVEL refused ball outOfBounds true taken false", "LEVEL dropped crate 200 120"};
    QTest::newRow("clipping") << "sprites/clipping.qml" << 3 << ""
                              << "" << 0.005
                              << QStringList{"60,60=#ff0000",  "100,60=#00ff00",  "60,90=#202020",
                                             "130,60=#202020", "220,120=#0000ff", "182,82=#202020"}
                              << QStringList{};
    // Videos in every fill mode, showing their first decoded picture (the screenshot waits for it).
    QTest::newRow("video: stretched, fitted, cropped and unscaled pictures")
        << "video/video.qml" << 3 << ""
        << "" << 0.01 << QStringList{"40,20=#00ff00",  "40,50=#ff0000",  "40,80=#0000ff",  "115,14=#00ff00",
                                     "115,25=#ff0000", "115,36=#0000ff", "85,25=#202020",  "145,25=#202020",
                                     "115,60=#ff0000", "200,30=#00ff00", "200,50=#ff0000", "200,70=#0000ff",
                                     "164,50=#202020", "200,20=#202020"}
        << QStringList{};
    // A video's controls, pressed: paused by the button (its triangle shows), sought to 90 % on the bar
    // (the blue part, the bar white up to x 106).
    QTest::newRow("video controls: pause and seek")
        << "video/controls.qml" << 10 << "video/controls.input"
        << "" << 0.01 << QStringList{"60,50=#0000ff",  "60,80=#202020", "100,85=#ffffff",
                                     "110,85=#606060", "23,85=#ffffff", "10,10=#203020"}
        << QStringList{"conformance: paused"};
    // Paused, sought forward to 90 % (blue), then back to 10 % on the bar: the red picture at 0.12 s,
    // the bar white up to x 42, still paused (the triangle shows).
    QTest::newRow("video controls: pause, seek forward, then back")
        << "video/controls.qml" << 12 << "video/backward.input"
        << "" << 0.01 << QStringList{"60,50=#ff0000", "60,20=#ff0000", "38,85=#ffffff",
                                     "46,85=#606060", "25,85=#ffffff", "10,10=#203020"}
        << QStringList{"conformance: paused"};
    // The same video fullscreen: fitted on black over the whole window, above the blue button (which a
    // press then does not reach), the controls along the window's bottom; the item's geometry unchanged.
    QTest::newRow("video fullscreen: fitted over the window, with its controls")
        << "video/controls.qml" << 14 << "video/fullscreen.input"
        << "" << 0.01
        << QStringList{"5,80=#000000",    "235,80=#000000",  "120,60=#0000ff",  "190,30=#0000ff",
                       "120,140=#202020", "100,148=#ffffff", "225,148=#606060", "6,148=#ffffff"}
        << QStringList{"conformance: fullscreen true, the item at 20 20 96 72", "conformance: paused"};
    // Fullscreen and back (by a key): the scene shows again, the controls on the item.
    QTest::newRow("video fullscreen and back")
        << "video/controls.qml" << 8 << "video/windowed.input"
        << "" << 0.01 << QStringList{"190,30=#4080e0", "5,80=#203020", "60,80=#202020", "130,120=#203020"}
        << QStringList{"conformance: fullscreen true, the item at 20 20 96 72",
                       "conformance: fullscreen false, the item at 20 20 96 72"};
}

void tst_Conformance::bothRenderersAgree() {
    QFETCH(QString, document);
    QFETCH(int, frames);
    QFETCH(QString, input);
    QFETCH(QString, size);
    QFETCH(double, mayDiffer);
    QFETCH(QStringList, probes);
    QFETCH(QStringList, logged);

    QTemporaryDir dir;
    const QString cocosShot = dir.filePath(QStringLiteral("cocos.png"));
    const QString qmlShot = dir.filePath(QStringLiteral("qml.png"));
    Run cocos, qml;
    runBoth(arguments(QStringLiteral("cocos"), document, frames, input, size, cocosShot),
            arguments(QStringLiteral("qml"), document, frames, input, size, qmlShot), &cocos, &qml);
    QVERIFY2(cocos.exitCode == 0, qPrintable(cocos.output));
    QVERIFY2(qml.exitCode == 0, qPrintable(qml.output));
    const QImage a = QImage(cocosShot).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(qmlShot).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!a.isNull(), qPrintable(cocos.output));
    QVERIFY2(!b.isNull(), qPrintable(qml.output));

    // Kept for looking at: build/tests/conformance/<row>-{cocos,qml,difference}.png
    const QString outDir = QStringLiteral(LUMO_BINARY_DIR "/tests/conformance");
    QDir().mkpath(outDir);
    QString stem = QString::fromUtf8(QTest::currentDataTag());
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    a.save(QStringLiteral("%1/%2-cocos.png").arg(outDir, stem));
    b.save(QStringLiteral("%1/%2-qml.png").arg(outDir, stem));
    QCOMPARE(a.size(), b.size());

    for (const QString& line : logged) {
        QVERIFY2(cocos.output.contains(line),
                 qPrintable(QStringLiteral("cocos: no \"%1\" in\n%2").arg(line, cocos.output)));
        QVERIFY2(qml.output.contains(line),
                 qPrintable(QStringLiteral("qml: no \"%1\" in\n%2").arg(line, qml.output)));
    }
    for (const QString& probe : probes) {
        const QStringList parts = probe.split(QLatin1Char('='));
        const QStringList xy = parts.value(0).split(QLatin1Char(','));
        const QPoint at(xy.value(0).toInt(), xy.value(1).toInt());
        const QRgb expected = QColor(parts.value(1)).rgb();
        for (const auto& [name, image] : {std::pair{"cocos", &a}, std::pair{"qml", &b}}) {
            const QRgb got = image->pixel(at);
            QVERIFY2(near(got, expected, 8),
                     qPrintable(QStringLiteral("%1: pixel %2 is %3, expected %4")
                                    .arg(QLatin1String(name), probe, QColor(got).name(), parts.value(1))));
        }
    }
    QImage difference;
    const int off = compare(a, b, &difference);
    difference.save(QStringLiteral("%1/%2-difference.png").arg(outDir, stem));
    const int allowed = int(mayDiffer * a.width() * a.height());
    QVERIFY2(off <= allowed,
             qPrintable(QStringLiteral("%1 pixels differ, %2 allowed (see %3/%4-difference.png)")
                            .arg(off)
                            .arg(allowed)
                            .arg(outDir, stem)));
}

void tst_Conformance::qmlRendererPaintsEveryFrame() {
    QTemporaryDir dir;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(LUMO_EXECUTABLE),
                  arguments(QStringLiteral("qml"), QStringLiteral("painted.qml"), 30, QString(), QString(),
                            dir.filePath(QStringLiteral("painted.png"))));
    QVERIFY(process.waitForFinished(120000));
    const QString output = QString::fromUtf8(process.readAll());
    QCOMPARE(process.exitCode(), 0);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("conformance: painted (\\d+) frames")).match(output);
    QVERIFY2(match.hasMatch(), qPrintable(output));
    QVERIFY2(match.captured(1).toInt() >= 30, qPrintable(output));
}

QTEST_GUILESS_MAIN(tst_Conformance)
#include "tst_conformance.moc"
