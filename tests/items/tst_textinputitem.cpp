// TextInputItem under the cocos renderer: its size from its text, placeholder and given size, in a
// scaled tree; opening, Return, closing and reopening through the kit window's text and keys; change
// signals; the opacity rule; the maximum length.
#include "BridgeHarness.h"
#include "TextInputItem.h"
#include "TextTypes.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include <cocos2d.h>

#include <memory>

using namespace cocos2d;

namespace {

// Hands a text event straight to the kit view instead of the SDL queue, so a test can check the
// result on the next line. The event has a fixed buffer: qstrncpy cuts a longer text to fit and
// always ends it with a null, so keep test texts short.
void sendText(const char* text) {
    SDL_Event ev;
    SDL_zero(ev);
    ev.type = SDL_TEXTINPUT;
    qstrncpy(ev.text.text, text, sizeof ev.text.text);
    CCEGLView::sharedOpenGLView().handleEvent(ev);
}

// Sends a full press and release. The release reuses the event, with only its type changed, so it
// carries the same key.
void sendKey(SDL_Keycode key) {
    SDL_Event ev;
    SDL_zero(ev);
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    CCEGLView::sharedOpenGLView().handleEvent(ev);
    ev.type = SDL_KEYUP;
    CCEGLView::sharedOpenGLView().handleEvent(ev);
}

} // namespace

// Each test function, and each data row, gets its own harness from init() and loses it in
// cleanup(), so no open field or text carries over. Tests load their document through loadField()
// and then act on the item or through sendText() and sendKey().
class tst_TextInputItem : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests; the documents import Lumo, so its types must be registered
    // before the first load.
    void initTestCase() { registerTextTypes("Lumo"); }
    void init() {
        // The same 240 x 120 as the root item that loadField() writes.
        m_harness = std::make_unique<BridgeHarness>(240, 120);
        QVERIFY(m_harness->ok());
    }
    void cleanup() { m_harness.reset(); }

    void sizeFollowsTextAndGivenSize_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("declared");
        QTest::addColumn<bool>("givenSize"); // true: the declared size stays; false: the field's
        QTest::newRow("narrow text keeps the given size")
            << 1.0 << "width: 100; height: 30; text: 'ab'" << true;
        // The given width of 100 is too small for this text, so the whole given size gives way,
        // height included.
        QTest::newRow("wide text sizes the item to it")
            << 1.0 << "width: 100; height: 30; text: 'a text much wider than a hundred'" << false;
        QTest::newRow("no given size: the text's") << 1.0 << "text: 'ab'" << false;
        QTest::newRow("empty: the placeholder's") << 1.0 << "placeholderText: 'Your name, please'" << false;
        QTest::newRow("scaled by 2: narrow text keeps the given size")
            << 2.0 << "width: 100; height: 30; text: 'ab'" << true;
        // The field measures itself in scene pixels, so its size must be halved to be right in the
        // item's units.
        QTest::newRow("scaled by 2: the text's size in the item's units")
            << 2.0 << "text: 'a text much wider than a hundred'" << false;
    }
    void sizeFollowsTextAndGivenSize() {
        QFETCH(double, scale);
        QFETCH(QString, declared);
        QFETCH(bool, givenSize);
        // The pixel size is fixed at 12 for every row, so the font check below has a known base.
        TextInputItem* item =
            loadField(QStringLiteral("font.pixelSize: 12; ") + declared,
                      QStringLiteral("scale: %1; transformOrigin: Item.TopLeft").arg(scale));
        QVERIFY(item);
        // At scale 2 the font is 24 and the node's own scale 0.5: the glyphs are rendered at their
        // final pixel size, and the item's scale of 2 does not enlarge them a second time.
        CCTextFieldTTF* field = item->textField();
        // The field renders at the scene's pixel size and is drawn at the item's.
        QCOMPARE(field->getFontSize(), float(12 * scale));
        QCOMPARE(field->getScale(), float(1 / scale));
        // The field must hang under the item's own node, or it would not follow the item's place
        // and scale.
        QCOMPARE(field->getParent(), m_harness->nodeOf(item));
        const CCSize size = field->getContentSize();
        if (givenSize) {
            QCOMPARE(item->size(), QSizeF(100, 30));
        } else {
            // Content size is in scene pixels: a field 300 wide at scale 2 makes the item 150
            // wide.
            QCOMPARE(item->width(), size.width / scale);
            QCOMPARE(item->height(), size.height / scale);
            // Makes sure the long text really is wider than the given 100; otherwise the wide row
            // would prove nothing. The rows with 'ab' or a placeholder are exempt.
            QVERIFY(item->width() > 100 || declared.contains(QLatin1String("'ab'")) ||
                    declared.contains(QLatin1String("placeholder")));
        }
    }

    void givenWidthWithoutHeightTakesTheTextsHeight() {
        // Width and height are decided separately here: the width was given and stays, the height
        // is missing and comes from the field. At scale 1 the two heights compare without a
        // division.
        TextInputItem* item = loadField(QStringLiteral("width: 100; text: 'ab'"));
        QVERIFY(item);
        QCOMPARE(item->width(), 100.0);
        QVERIFY(item->height() > 0);
        QCOMPARE(item->height(), double(item->textField()->getContentSize().height));
    }

    void openAcceptCloseAndReopen() {
        TextInputItem* item = loadField(QStringLiteral("placeholderText: 'x'"));
        QVERIFY(item);
        QSignalSpy accepted(item, &TextInputItem::accepted);
        QSignalSpy textChanged(item, &TextInputItem::textChanged);

        sendText("ignored"); // closed: the window's text goes nowhere
        QCOMPARE(item->text(), QString());
        item->openSoftwareInputPanel();
        QVERIFY(item->inputOpen());
        sendText("hi");
        QCOMPARE(item->text(), QStringLiteral("hi")); // follows typing at once, before any draw
        // Return does three things at once: it emits accepted, closes the input and detaches the
        // field from the keyboard, while the text stays.
        sendKey(SDLK_RETURN);
        QCOMPARE(accepted.count(), 1);
        QVERIFY(!item->inputOpen());
        QVERIFY(!item->textField()->isAttachedWithIME());
        QCOMPARE(item->text(), QStringLiteral("hi"));

        // Closed by the game: the text stays, nothing is accepted.
        item->openSoftwareInputPanel();
        // The cursor stands at the end after reopening, so Backspace turns "hi" into "h".
        sendKey(SDLK_BACKSPACE);
        item->closeSoftwareInputPanel();
        QVERIFY(!item->inputOpen());
        QCOMPARE(item->text(), QStringLiteral("h"));
        // Still the one from Return: closing from code is not an acceptance.
        QCOMPARE(accepted.count(), 1);

        // Opening an open field closes and reopens it, without accepting.
        item->openSoftwareInputPanel();
        // The second call must leave the field attached; closing without reopening would lose the
        // "o" typed below.
        item->openSoftwareInputPanel();
        QVERIFY(item->inputOpen());
        QVERIFY(item->textField()->isAttachedWithIME());
        QCOMPARE(accepted.count(), 1);
        sendText("o");
        QCOMPARE(item->text(), QStringLiteral("ho"));
        item->closeSoftwareInputPanel();

        // The same text again changes nothing; a new placeholder shows in an empty field.
        const int changes = int(textChanged.count());
        item->setText(QStringLiteral("ho"));
        QCOMPARE(textChanged.count(), changes);
        item->setText(QString());
        // With the text empty the item is sized by its placeholder, still 'x' here, so a longer
        // one must widen it at once, without a frame in between.
        const double narrow = item->width();
        item->setPlaceholderText(QStringLiteral("a much longer placeholder"));
        QCOMPARE(QString::fromUtf8(item->textField()->getPlaceHolder()), item->placeholderText());
        QVERIFY(item->width() > narrow);
    }

    void maximumLengthCuts_data() {
        QTest::addColumn<QStringList>("steps"); // text:<typed>, key:Home, set:<text>, max:<length>
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maximumLength");
        QTest::newRow("typing stops at the limit") << QStringList{"text:abcdef"} << "abcd" << 4;
        // The limit counts characters as a reader sees them: the thumb takes four UTF-8 bytes and
        // two UTF-16 units, and e with its combining accent is two code points, yet each counts as
        // one. With x that makes four, and y is dropped.
        QTest::newRow("characters, not bytes or code units")
            << QStringList{"text:é👍e\u0301xy"} << "é👍e\u0301x" << 4;
        // Inserting first and cutting afterwards would give "xabc"; the expected "abcd" shows that
        // the new character is refused instead.
        QTest::newRow("a full field takes nothing at the cursor")
            << QStringList{"text:abcd", "key:Home", "text:x"} << "abcd" << 4;
        QTest::newRow("a text set from outside is cut") << QStringList{"set:abcdefgh"} << "abcd" << 4;
        // Lowering to 2 cuts "abc" to "ab" at once, and z then finds no room.
        QTest::newRow("lowering the limit cuts the text")
            << QStringList{"text:abc", "max:2", "text:z"} << "ab" << 2;
        // The first typing is cut to "abcd" and the lost "ef" does not come back; the new limit of
        // 6 leaves room for x and y only.
        QTest::newRow("raising it leaves room again")
            << QStringList{"text:abcdef", "max:6", "text:xyz"} << "abcdxy" << 6;
        QTest::newRow("a limit below 1 is refused") << QStringList{"max:0", "text:abcdef"} << "abcd" << 4;
    }
    void maximumLengthCuts() {
        QFETCH(QStringList, steps);
        TextInputItem* item = loadField(QStringLiteral("maximumLength: 4"));
        QVERIFY(item);
        // Connected after loading, so the declared limit of 4 is not counted as a change.
        QSignalSpy limitChanged(item, &TextInputItem::maximumLengthChanged);
        // Typed steps need an open field, since a closed one ignores the window's text.
        item->openSoftwareInputPanel();
        for (const QString& step : std::as_const(steps)) {
            // Everything after the first colon, so a value may itself contain colons.
            const QString value = step.section(QLatin1Char(':'), 1);
            if (step.startsWith(QLatin1String("text:"))) {
                sendText(value.toUtf8().constData());
            } else if (step == QLatin1String("key:Home")) {
                sendKey(SDLK_HOME);
            } else if (step.startsWith(QLatin1String("set:"))) {
                item->setText(value);
            } else {
                // The expected warning must be announced before the call that logs it, and the
                // test fails if it never comes.
                if (value == QLatin1String("0"))
                    QTest::ignoreMessage(QtWarningMsg,
                                         "TextInputItem: maximumLength must be at least 1, 0 was ignored.");
                item->setMaximumLength(value.toInt());
            }
        }
        QTEST(item->text(), "text");
        // The kit field holds its own string; a cut must reach both, or what is drawn would differ
        // from what the item reports.
        QCOMPARE(QString::fromUtf8(item->textField()->getString()), item->text());
        QTEST(item->maximumLength(), "maximumLength");
        // One signal for a limit changed to 2 or 6; none where it stays 4, which includes the
        // refused 0.
        QCOMPARE(limitChanged.count(), item->maximumLength() == 4 ? 0 : 1);
        item->closeSoftwareInputPanel();
    }

    void opacityRule() {
        TextInputItem* item = loadField(QStringLiteral("text: 'ab'"), QStringLiteral("opacity: 0.5"));
        QVERIFY(item);
        // The item inherits the holder's opacity: 0.5 * 255 is 127.5, cut to 127.
        QCOMPARE(int(item->textField()->getOpacity()), 127);
        // At 0.01 the node is hidden outright rather than drawn almost transparent, and it must
        // come back when the opacity rises. The checks follow without a frame, so the change has
        // to apply immediately.
        m_harness->find("holder")->setOpacity(0.01);
        QVERIFY(!m_harness->nodeOf(item)->getIsVisible());
        m_harness->find("holder")->setOpacity(1);
        QVERIFY(m_harness->nodeOf(item)->getIsVisible());
        QCOMPARE(int(item->textField()->getOpacity()), 255);
    }

private:
    // Loads a 240 x 120 document with one TextInputItem 'field' of the given properties, inside an Item
    // 'holder' of holderProperties when they are given, and runs two frames; the field once it has
    // its kit field, else null.
    TextInputItem* loadField(const QString& properties, const QString& holderProperties = QString()) {
        const QString field = QStringLiteral("TextInputItem { objectName: 'field'; %1 }").arg(properties);
        const QString document =
            holderProperties.isEmpty()
                ? field
                : QStringLiteral("Item { objectName: 'holder'; %1\n %2 }").arg(holderProperties, field);
        // A failed load gives null, which the callers' QVERIFY turns into a test failure before
        // the item is used.
        if (!m_harness->load(
                QStringLiteral("import QtQuick 2.15\nimport Lumo 1.0\nItem { width: 240; height: 120\n %1 }")
                    .arg(document)))
            return nullptr;
        m_harness->frames(2);
        auto* item = qobject_cast<TextInputItem*>(m_harness->find("field"));
        return item && item->textField() ? item : nullptr;
    }

    // Owns the loaded scene, so an item from loadField() must not be used after cleanup().
    std::unique_ptr<BridgeHarness> m_harness;
};

QTEST_MAIN(tst_TextInputItem)
#include "tst_textinputitem.moc"
