// The kit's text field and input-method dispatcher: editing (insert, delete, cursor, selection, maximum
// length), the line feed that ends the input, one field attached at a time, the delegate's call-backs,
// the kit window's text and editing keys, and what the field draws.

#include "kitgltestview.h"

#include <QtTest>

#include <memory>

#include <cocos2d.h>

using namespace cocos2d;
using kittest::at;

namespace {

// Records the call-backs in order; may refuse what a test asks it to.
class RecordingDelegate : public CCTextFieldDelegate {
public:
    // Each entry is the call-back's name, a space and the text where there is one. An empty field
    // is therefore logged as "detach " with the space at the end, and expected lists must keep it.
    QStringList calls;
    // Returned from the insert call-back: true makes the field discard the offered text, a line
    // feed included.
    bool dropInsert = false;
    bool detachAgainInCallback = false;
    // Starts as true, so a test expecting false also fails if the nested detach was never made.
    bool secondDetachResult = true;

    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override {
        calls << QStringLiteral("attach");
        return false;
    }
    bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) override {
        calls << QStringLiteral("detach ") + QString::fromUtf8(sender->getString());
        // Calls back into the field while it is still detaching, to show that the nested call is
        // refused and does not come back here for ever.
        if (detachAgainInCallback)
            secondDetachResult = sender->detachWithIME();
        return false;
    }
    // The text is read by its byte length, not up to a terminator. A line feed is logged as a
    // backslash and an n, so it shows in a failure message.
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int length) override {
        calls << QStringLiteral("insert ") + QString::fromUtf8(text, length).replace('\n', "\\n");
        return dropInsert;
    }
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int length) override {
        calls << QStringLiteral("delete ") + QString::fromUtf8(text, length);
        return false;
    }
    bool onDraw(CCTextFieldTTF*) override {
        calls << QStringLiteral("draw");
        return false;
    }
    void onTextFieldTextChanged(CCTextFieldTTF* sender) override {
        calls << QStringLiteral("changed ") + QString::fromUtf8(sender->getString());
    }
};

// Held by the test alone, destroyed (and so detached) when the test leaves, also after a failed check;
// declare delegates before it.
struct ReleaseField {
    // The delegate is cleared first, so a detach caused by the release reports to nobody. The
    // release gives back the test's own reference only; a scene holding the field keeps it alive.
    void operator()(CCTextFieldTTF* field) const {
        field->setDelegate(nullptr);
        field->release();
    }
};
using Field = std::unique_ptr<CCTextFieldTTF, ReleaseField>;

Field makeField(const char* placeholder = "") {
    // The reference from new is the one ReleaseField gives back, so the field must not be
    // autoreleased as well.
    Field field(new CCTextFieldTTF());
    field->initWithPlaceHolder(placeholder, "DejaVu Sans", 20);
    return field;
}

// Runs one editing step on the attached field: "text:abc" inserts, the rest name keys ("Backspace",
// "Delete", "Left", "Right", "Home", "End", "SelectAll"); "Shift+" selects.
void edit(const QString& step) {
    // Steps go through the shared dispatcher, never to a field directly, so they reach whichever
    // field is attached and do nothing useful without one.
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    if (step.startsWith(QLatin1String("text:"))) {
        // Kept in a variable so the pointer stays valid during the call. The length passed is in
        // bytes: "é" counts as 2.
        const QByteArray utf8 = step.mid(5).toUtf8();
        ime->dispatchInsertText(utf8.constData(), int(utf8.size()));
        return;
    }
    const bool shift = step.startsWith(QLatin1String("Shift+"));
    const QString key = shift ? step.mid(6) : step;
    // Backspace has its own dispatcher call and ignores "Shift+". An unknown name ends in QFAIL,
    // which leaves only this function: the test is marked as failed, but the caller goes on with
    // its next step.
    if (key == QLatin1String("Backspace"))
        ime->dispatchDeleteBackward();
    else if (key == QLatin1String("Delete"))
        ime->dispatchEditingKey(kCCIMEKeyDeleteForward, shift);
    else if (key == QLatin1String("Left"))
        ime->dispatchEditingKey(kCCIMEKeyLeft, shift);
    else if (key == QLatin1String("Right"))
        ime->dispatchEditingKey(kCCIMEKeyRight, shift);
    else if (key == QLatin1String("Home"))
        ime->dispatchEditingKey(kCCIMEKeyHome, shift);
    else if (key == QLatin1String("End"))
        ime->dispatchEditingKey(kCCIMEKeyEnd, shift);
    else if (key == QLatin1String("SelectAll"))
        ime->dispatchEditingKey(kCCIMEKeySelectAll, shift);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

// Counts over the whole image, so callers need not know where glyphs land. Smoothed glyph edges
// blend with the background and may fall outside the tolerance, which is why callers ask for a
// minimum and not an exact number of text pixels.
int countNear(const QImage& image, const QColor& colour, int tolerance = 40) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += kittest::near(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

} // namespace

class tst_KitTextField : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with editing() by its name. A maxLength of 0 means no limit. Positions
    // count code points, neither bytes nor UTF-16 units, and without a selection its start and end
    // both equal the cursor, hence three equal numbers in most rows.
    void editing_data() {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionEnd");
        QTest::newRow("typing appends") << 0 << QStringList{"text:ab", "text:c"} << "abc" << 3 << 3 << 3;
        QTest::newRow("backspace removes the last character")
            << 0 << QStringList{"text:abc", "Backspace"} << "ab" << 2 << 2 << 2;
        QTest::newRow("backspace on an empty field") << 0 << QStringList{"Backspace"} << "" << 0 << 0 << 0;
        // The text is 1 + 2 + 4 = 7 bytes; one Backspace takes the last 4, and the cursor goes
        // from 3 to 2.
        QTest::newRow("backspace removes a whole character, not a byte")
            << 0 << QStringList{"text:aé👍", "Backspace"} << "aé" << 2 << 2 << 2;
        // The accent is a code point of its own, so the cursor goes from 3 to 1 in one step.
        QTest::newRow("a combining accent goes with its letter")
            << 0 << QStringList{"text:ae\u0301", "Backspace"} << "a" << 1 << 1 << 1;
        QTest::newRow("typing at the cursor")
            << 0 << QStringList{"text:ad", "Left", "text:bc"} << "abcd" << 3 << 3 << 3;
        QTest::newRow("home and end")
            << 0 << QStringList{"text:bc", "Home", "text:a", "End", "text:d"} << "abcd" << 4 << 4 << 4;
        QTest::newRow("delete removes the character after the cursor")
            << 0 << QStringList{"text:abc", "Home", "Delete"} << "bc" << 0 << 0 << 0;
        QTest::newRow("delete at the end") << 0 << QStringList{"text:abc", "Delete"} << "abc" << 3 << 3 << 3;
        QTest::newRow("delete and the cursor step over a whole character")
            << 0 << QStringList{"text:a👍b", "Home", "Right", "Delete"} << "ab" << 1 << 1 << 1;
        QTest::newRow("delete takes a letter with its combining accent")
            << 0 << QStringList{"text:e\u0301x", "Home", "Delete"} << "x" << 0 << 0 << 0;
        // The cursor moves from 4 to 2 and selects "cd"; X takes its place and the cursor ends
        // after it, at 3.
        QTest::newRow("shift selects, typing replaces the selection")
            << 0 << QStringList{"text:abcd", "Shift+Left", "Shift+Left", "text:X"} << "abX" << 3 << 3 << 3;
        // The cursor is the moving end of the selection: the fixed end stays at 0 while the cursor
        // goes to 2.
        QTest::newRow("selection from the start")
            << 0 << QStringList{"text:abcd", "Home", "Shift+Right", "Shift+Right"} << "abcd" << 2 << 0 << 2;
        // Shift+Home selects 0 to 4 with the fixed end at 4. Shift+Right then shrinks it from the
        // left to 1 to 4, so "bcd" goes.
        QTest::newRow("backspace removes the selection")
            << 0 << QStringList{"text:abcd", "Shift+Home", "Shift+Right", "Backspace"} << "a" << 1 << 1 << 1;
        // The cursor is already at the start, 2, so Left only drops the selection and does not
        // move on to 1.
        QTest::newRow("left collapses a selection to its start")
            << 0 << QStringList{"text:abcd", "Shift+Left", "Shift+Left", "Left"} << "abcd" << 2 << 2 << 2;
        QTest::newRow("select all and type")
            << 0 << QStringList{"text:abcd", "Home", "SelectAll", "text:z"} << "z" << 1 << 1 << 1;
        QTest::newRow("control characters are not inserted")
            << 0 << QStringList{"text:a\tb\x7f\x01"} << "ab" << 2 << 2 << 2;
        QTest::newRow("maximum length cuts typing")
            << 3 << QStringList{"text:abcdef"} << "abc" << 3 << 3 << 3;
        // Both characters fit although they take 6 bytes, and 3 units in UTF-16.
        QTest::newRow("maximum length counts characters")
            << 2 << QStringList{"text:é👍x"} << "é👍" << 2 << 2 << 2;
        // The selected "c" is taken out before room is counted: 3 - 2 leaves one place, so X goes
        // in and Y is cut.
        QTest::newRow("maximum length leaves room for a replaced selection")
            << 3 << QStringList{"text:abc", "Shift+Left", "text:XY"} << "abX" << 3 << 3 << 3;
        // The new character is refused; it does not push "b" out at the end, and the cursor stays
        // at 0.
        QTest::newRow("a full field takes nothing more")
            << 2 << QStringList{"text:ab", "Home", "text:c"} << "ab" << 0 << 0 << 0;
    }
    void editing() {
        QFETCH(int, maxLength);
        QFETCH(QStringList, steps);
        Field field = makeField();
        field->setMaxLength(maxLength);
        QVERIFY(field->attachWithIME());
        for (const QString& step : steps)
            edit(step);
        QTEST(QString::fromUtf8(field->getString()), "text");
        QTEST(field->getCursorPosition(), "cursor");
        QTEST(field->getSelectionStart(), "selectionStart");
        QTEST(field->getSelectionEnd(), "selectionEnd");
        QVERIFY(field->detachWithIME());
    }

    void lineFeedEndsTheInput() {
        RecordingDelegate delegate;
        Field field = makeField();
        delegate.detachAgainInCallback = true;
        field->setDelegate(&delegate);
        QVERIFY(field->attachWithIME());
        QVERIFY(field->isAttachedWithIME());
        // A length of -1 means the text ends at its zero byte. The insert stops at the line feed,
        // so "cd" is never offered to the delegate.
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("ab\ncd", -1);
        QVERIFY(!field->isAttachedWithIME());
        QVERIFY(!CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
        QVERIFY(!delegate.secondDetachResult); // a detach from the detach call-back has no effect
        // The part before the line feed is inserted and reported first, then the feed is offered
        // on its own, then the field detaches. The feed changes no text, so no "changed" follows
        // it, and the nested detach adds no second "detach".
        QCOMPARE(delegate.calls,
                 QStringList({"attach", "insert ab", "changed ab", "insert \\n", "detach ab"}));
        QCOMPARE(QString::fromUtf8(field->getString()), QStringLiteral("ab"));
        // Detached, the field takes nothing.
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("x", -1);
        QCOMPARE(QString::fromUtf8(field->getString()), QStringLiteral("ab"));
    }

    void delegateMayDropText() {
        RecordingDelegate delegate;
        Field field = makeField();
        field->setDelegate(&delegate);
        QVERIFY(field->attachWithIME());
        delegate.dropInsert = true;
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("a\n", -1);
        QCOMPARE(QString::fromUtf8(field->getString()), QString());
        QVERIFY(field->isAttachedWithIME()); // the line feed was dropped too
        delegate.dropInsert = false;
        // Setting the text from code keeps the field attached and puts the cursor at the end, so
        // the Backspace below removes "y".
        field->setString("xy");
        QVERIFY(field->isAttachedWithIME());
        QCOMPARE(field->getCursorPosition(), 2);
        CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
        // Only the last two entries are compared, which leaves open what setString itself reports.
        QCOMPARE(delegate.calls.mid(delegate.calls.size() - 2), QStringList({"delete y", "changed x"}));
        QVERIFY(field->detachWithIME());
    }

    void oneFieldIsAttachedAtATime() {
        RecordingDelegate firstDelegate;
        Field first = makeField();
        Field second = makeField();
        first->setDelegate(&firstDelegate);
        QVERIFY(first->attachWithIME());
        // Attaching the second field detaches the first through its normal path, so the first
        // one's delegate is told.
        QVERIFY(second->attachWithIME());
        QVERIFY(!first->isAttachedWithIME());
        QCOMPARE(firstDelegate.calls, QStringList({"attach", "detach "}));
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("b", -1);
        QCOMPARE(QString::fromUtf8(second->getString()), QStringLiteral("b"));
        QCOMPARE(QString::fromUtf8(first->getString()), QString());
        // A field destroyed while attached leaves the dispatcher without one.
        second.reset();
        QVERIFY(!CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("c", -1); // goes nowhere
    }

    void windowDeliversTextAndEditingKeys() {
        QVERIFY(kittest::openView(64, 32));
        CCEGLView& view = CCEGLView::sharedOpenGLView();
        Field field = makeField();
        // One key stroke: the same zeroed event is sent as a press and then as a release.
        // Modifiers travel inside the event, so the real keyboard's state plays no part.
        auto send = [&](SDL_Keycode key, Uint16 mod = KMOD_NONE) {
            SDL_Event ev;
            SDL_zero(ev);
            ev.type = SDL_KEYDOWN;
            ev.key.keysym.sym = key;
            ev.key.keysym.mod = mod;
            view.handleEvent(ev);
            ev.type = SDL_KEYUP;
            view.handleEvent(ev);
        };
        auto type = [&](const char* text) {
            SDL_Event ev;
            SDL_zero(ev);
            ev.type = SDL_TEXTINPUT;
            // The event holds the text in a fixed array; qstrncpy cuts what is too long and still
            // ends it with a zero.
            qstrncpy(ev.text.text, text, sizeof ev.text.text);
            view.handleEvent(ev);
        };
        type("x"); // no field attached: the window's text goes nowhere
        QVERIFY(field->attachWithIME());
        QVERIFY(view.isIMEKeyboardOpen());
        // Backspace leaves "héll", Shift+Left selects the last "l" and Delete removes it, giving
        // "hél". Home then puts the next character in front.
        type("héllo");
        send(SDLK_BACKSPACE);
        send(SDLK_LEFT, KMOD_LSHIFT);
        send(SDLK_DELETE);
        send(SDLK_HOME);
        type("¡");
        QCOMPARE(QString::fromUtf8(field->getString()), QStringLiteral("¡hél"));
        send(SDLK_a, KMOD_LCTRL);
        // Ctrl+A selects 4 characters, though the text is 6 bytes long.
        QCOMPARE(field->getSelectionEnd() - field->getSelectionStart(), 4);
        // Return comes as a key, not as text, yet ends the input as a line feed does and closes
        // the keyboard with it.
        send(SDLK_RETURN);
        QVERIFY(!field->isAttachedWithIME());
        QVERIFY(!view.isIMEKeyboardOpen());
        kittest::closeView();
    }

    void drawsPlaceholderOrTextInTheirColours() {
        QVERIFY(kittest::openView(160, 40));
        CCScene* scene = CCScene::node();
        // node() returns an autoreleased scene; the retain keeps it until the release at the end
        // of the test.
        scene->retain();
        Field field = makeField("Name");
        field->setColor(ccc3(255, 0, 0));
        field->setColorSpaceHolder(ccc3(0, 255, 0));
        // Anchored at its top left corner, the field keeps that corner at (4, 36) as its size
        // changes, and grows to the right and down.
        field->setAnchorPoint(ccp(0, 1));
        field->setPosition(ccp(4, 36));
        scene->addChild(field.get());
        const CCSize placeholderSize = field->getContentSize();
        QVERIFY(placeholderSize.width > 20 && placeholderSize.height >= 20);
        QImage image = kittest::renderNode(scene, "textfield-placeholder");
        QVERIFY(countNear(image, QColor(0, 255, 0)) > 20);
        // Exactly none: the placeholder must not use the text colour, and the reverse is checked
        // once there is text.
        QCOMPARE(countNear(image, QColor(255, 0, 0)), 0);

        field->setString("Wide text here");
        QVERIFY(field->getContentSize().width > placeholderSize.width); // sized to what it shows
        image = kittest::renderNode(scene, "textfield-text");
        QVERIFY(countNear(image, QColor(255, 0, 0)) > 20);
        QCOMPARE(countNear(image, QColor(0, 255, 0)), 0);

        // Attached, it shows a caret after the text: a full-height red column at the right edge.
        QVERIFY(field->attachWithIME());
        image = kittest::renderNode(scene, "textfield-caret");
        // The field starts at x = 4, so a width of 100 covers columns 4 to 103 and the caret is
        // looked for in 103.
        const int right = 4 + int(field->getContentSize().width) - 1;
        int caret = 0;
        // A height of 24 reads y from 13 to 36, which is 24 points; the check below lets one of
        // them miss.
        for (int y = 36 - int(field->getContentSize().height) + 1; y <= 36; ++y)
            caret += kittest::near(at(image, right, y), QColor(255, 0, 0), 40) ? 1 : 0;
        QVERIFY2(caret >= int(field->getContentSize().height) - 1, qPrintable(QString::number(caret)));
        QVERIFY(field->detachWithIME());
        scene->release();
        kittest::closeView();
    }
};

QTEST_MAIN(tst_KitTextField)
#include "tst_kittextfield.moc"
