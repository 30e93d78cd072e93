// NativeUtils: scripted dialog answers (pushed and from LUMO_DIALOG_ANSWERS), the headless fallback,
// links and mail through the desktop services, and cache purging through the bridge.

#include "DialogAnswers.h"
#include "NativeUtils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

// Stands in for the system's browser and mail program.
class Receiver : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must stay a slot with this name and a QUrl parameter, because QDesktopServices finds it by
    // the text "open" through the meta-object.
    void open(const QUrl& url) { urls.append(url); }
};

// The order of the slots matters: environmentAnswersComeFirst() uses the answers from the
// environment, and the functions after it call DialogAnswers::clear(), after which those answers
// are gone.
class NativeUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void environmentAnswersComeFirst();
    void messageBox_data();
    void messageBox();
    void textInput_data();
    void textInput();
    void unscriptedDialogsWithoutDisplayAreCancelled();
    void openUrlAndSendEmail();
    void mainWindowTakesNoInputWhileADialogIsOpen();

private:
    // Has neither a window nor a second object to work with; the test that needs a window builds
    // its own NativeUtils.
    NativeUtils m_utils{nullptr, nullptr};
};

void NativeUtilsTest::environmentAnswersComeFirst() {
    // main() set LUMO_DIALOG_ANSWERS to ["ok=From the environment", "cancel"].
    QVERIFY(DialogAnswers::scripted());
    QSignalSpy text(&m_utils, &NativeUtils::textInputFinished);
    QSignalSpy box(&m_utils, &NativeUtils::messageBoxFinished);
    // Answers are used up in the order of the dialogs: the text input takes "ok=From the
    // environment" and the message box takes "cancel". The text in the answer replaces the
    // placeholder "Hen". Both signals have arrived when the calls return, so the spies are read
    // without running an event loop.
    m_utils.displayTextInput(QStringLiteral("Name"), QStringLiteral("Your name"), QStringLiteral("Hen"));
    m_utils.displayMessageBox(QStringLiteral("Quit?"), QString(), 3);
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.at(0), (QVariantList{true, QStringLiteral("From the environment")}));
    QCOMPARE(box.count(), 1);
    QCOMPARE(box.at(0).at(0).toBool(), false);
}

void NativeUtilsTest::messageBox_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK only, accepted") << "ok" << 1 << true;
    // A box with just an OK button has no way to cancel, so even the answer "cancel" is reported
    // as accepted.
    QTest::newRow("OK only cannot be cancelled") << "cancel" << 1 << true;
    QTest::newRow("OK and Cancel, OK") << "ok" << 3 << true;
    QTest::newRow("OK and Cancel, Cancel") << "cancel" << 3 << false;
    QTest::newRow("unknown answer is Cancel") << "maybe" << 2 << false;
}

void NativeUtilsTest::messageBox() {
    QFETCH(QString, answer);
    QFETCH(int, buttons);
    QFETCH(bool, accepted);
    // Starts from an empty queue, so that an answer left over from an earlier row or function is
    // not used in place of this one.
    DialogAnswers::clear();
    DialogAnswers::push(answer);
    if (answer == QLatin1String("maybe"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown answer")));
    QSignalSpy finished(&m_utils, &NativeUtils::messageBoxFinished);
    // The one-button rows leave out the optional arguments, which also tests the default: "cancel"
    // comes back as accepted, as it should with OK alone.
    if (buttons == 1)
        m_utils.displayMessageBox(QStringLiteral("x"));
    else
        m_utils.displayMessageBox(QStringLiteral("x"), QStringLiteral("details"), buttons);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), accepted);
}

// The prefilled text is "text" if there is one, else the placeholder. A plain "ok" returns it,
// "ok=..." returns what follows the equals sign, and a cancelled dialog returns the prefilled text
// whatever was typed.
void NativeUtilsTest::textInput_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("entered");
    QTest::newRow("accept the placeholder") << "ok"
                                            << "Hen"
                                            << "" << true << "Hen";
    QTest::newRow("cancel keeps the prefilled text") << "cancel"
                                                     << "Hen"
                                                     << "" << false << "Hen";
    QTest::newRow("text wins over placeholder") << "ok"
                                                << "Hen"
                                                << "Rooster" << true << "Rooster";
    QTest::newRow("entered text") << "ok=Chick"
                                  << "Hen"
                                  << "" << true << "Chick";
    QTest::newRow("cancel after typing keeps the prefilled text") << "cancel=Chick"
                                                                  << "Hen"
                                                                  << "" << false << "Hen";
    // "ok=" is not the same as "ok": the user emptied the field, so the result is an empty text
    // and not the placeholder "Hen".
    QTest::newRow("entered empty text") << "ok="
                                        << "Hen"
                                        << "" << true << "";
}

void NativeUtilsTest::textInput() {
    QFETCH(QString, answer);
    QFETCH(QString, placeholder);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, entered);
    DialogAnswers::clear();
    DialogAnswers::push(answer);
    QSignalSpy finished(&m_utils, &NativeUtils::textInputFinished);
    m_utils.displayTextInput(QStringLiteral("Name"), QStringLiteral("Your name"), placeholder, text);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0), (QVariantList{accepted, entered}));
}

void NativeUtilsTest::unscriptedDialogsWithoutDisplayAreCancelled() {
    // Drops what is left in the queue, since a scripted answer would be used before the check for
    // a display. The expectations below need a run without a display; main() does not choose a
    // platform for that.
    DialogAnswers::clear();
    QVERIFY(!DialogAnswers::scripted());
    QSignalSpy box(&m_utils, &NativeUtils::messageBoxFinished);
    QSignalSpy text(&m_utils, &NativeUtils::textInputFinished);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("NativeUtils: WARNING: the dialog \"Quit\\?\" "
                                                           "cannot be shown without a display")));
    m_utils.displayMessageBox(QStringLiteral("Quit?"), QString(), 3);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("cannot be shown without a display")));
    m_utils.displayTextInput(QStringLiteral("Name"), QString(), QStringLiteral("Hen"));
    // The signals still come, as a cancel, so code waiting for an answer is not left hanging. The
    // text input hands back its placeholder as it does for a scripted cancel.
    QCOMPARE(box.at(0).at(0).toBool(), false);
    QCOMPARE(text.at(0), (QVariantList{false, QStringLiteral("Hen")}));
}

void NativeUtilsTest::openUrlAndSendEmail() {
    Receiver receiver;
    // With these handlers the URLs go to the receiver, and no browser or mail program is started.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &receiver, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &receiver, "open");
    m_utils.openUrl(QStringLiteral("https://example.org/high scores?name=Jürgen"));
    // Each of these signs has a meaning in a URL: a bare "&" would start a new query item, "#"
    // would cut off the rest as a fragment, and "%" would begin a percent code. The body adds a
    // line break and a non-ASCII letter.
    const QString subject = QStringLiteral("Tom & Jerry = 100%+ #1");
    const QString body = QStringLiteral("line one\nline two ü");
    m_utils.sendEmail(QStringLiteral("hen@example.org"), subject, body);
    m_utils.sendEmail(QStringLiteral("hen@example.org"));
    // Removed before the checks, because a failing QCOMPARE returns at once and would leave the
    // handlers registered for a receiver that no longer exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));

    QCOMPARE(receiver.urls.size(), 3);
    QCOMPARE(receiver.urls.at(0).host(), QStringLiteral("example.org"));
    QCOMPARE(receiver.urls.at(0).path(), QStringLiteral("/high scores"));
    QCOMPARE(QUrlQuery(receiver.urls.at(0)).queryItemValue(QStringLiteral("name")), QStringLiteral("Jürgen"));

    const QUrl mail = receiver.urls.at(1);
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QStringLiteral("hen@example.org"));
    const QUrlQuery query(mail);
    // FullyDecoded is needed for the comparison: the default form leaves some codes, such as %25
    // for the percent sign, as they are.
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    // Without subject and body the address must stand alone, with no empty query behind it.
    QVERIFY(!receiver.urls.at(2).hasQuery());
}

void NativeUtilsTest::mainWindowTakesNoInputWhileADialogIsOpen() {
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nMouseArea { width: 100; height: 100; property int clicks: 0;"
                      " focus: true; property int keys: 0; onClicked: clicks++;"
                      " Keys.onPressed: keys++ }",
                      QUrl());
    // The caller owns the created object. setParentItem() sets just the visual parent, hence the
    // delete at the end.
    auto* area = qobject_cast<QQuickItem*>(component.create());
    QVERIFY2(area, qPrintable(component.errorString()));
    area->setParentItem(view.contentItem());
    // Keys.onPressed fires only for the item with active focus, so without this the key count
    // would stay at 0.
    area->forceActiveFocus();
    view.resize(100, 100);
    // Input as the render bridge sends it: straight to the window.
    auto click = [&view] {
        // MouseArea reports a click after a press and a release at the same place, here the middle
        // of the 100 by 100 area. On release the button is named as the cause but is no longer
        // among those held down. sendEvent() delivers at once, so the counters can be read right
        // after.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &event);
        }
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &key);
    };
    // First without a dialog, to prove that the input arrives at all. Otherwise unchanged counters
    // later on would say nothing.
    click();
    QCOMPARE(area->property("clicks").toInt(), 1);
    QCOMPARE(area->property("keys").toInt(), 1);

    // This one is given the view, so it has a main window to keep input from.
    NativeUtils utils(&view, nullptr);
    DialogAnswers::clear();
    DialogAnswers::push(QStringLiteral("ok"));
    DialogAnswers::push(QStringLiteral("cancel"));
    // The click runs whenever a scripted answer is given, which is while the dialog counts as
    // open. Two dialogs follow, so both counters would go from 1 to 3 if the window still took
    // input.
    DialogAnswers::setOnAnswer(click);
    utils.displayMessageBox(QStringLiteral("Quit?"), QString(), 3);
    utils.displayTextInput(QStringLiteral("Name"));
    // The callback holds a reference to the local view and would outlive it in DialogAnswers.
    DialogAnswers::setOnAnswer({});
    QCOMPARE(area->property("clicks").toInt(), 1);
    QCOMPARE(area->property("keys").toInt(), 1);
    click(); // closed again: the window takes input
    QCOMPARE(area->property("clicks").toInt(), 2);
    QCOMPARE(area->property("keys").toInt(), 2);
    delete area;
}

int main(int argc, char** argv) {
    // A JSON array, set before anything asks DialogAnswers for an answer.
    // environmentAnswersComeFirst() relies on these two entries and their order.
    qputenv("LUMO_DIALOG_ANSWERS", "[\"ok=From the environment\", \"cancel\"]");
    QApplication app(argc, argv);
    NativeUtilsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nativeutils.moc"
