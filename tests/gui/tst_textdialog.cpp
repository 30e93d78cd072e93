// TextDialog types its pages with a TypeWriterItem on fixed frames of 1/60 s: the next button after a
// page, the next page, and the end that hides the dialog or, repeating, starts again.
#include "LumoTypeRegistry.h"
#include "itemstestscene.h"

#include <QtTest>

// Steps a two-page dialog through its whole run and checks, page by page, the text typed so far
// and whether the next button shows. The scene's fixed frames replace the clock, so each check
// falls on a known frame. Both rows share the path up to the last page; the repeat flag then
// decides whether the dialog hides or starts over at the first letter.
class tst_TextDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LumoTypeRegistry::registerAll(true); }

    void typesPageAfterPage_data() {
        QTest::addColumn<bool>("repeat");
        QTest::newRow("hides after the last page") << false;
        QTest::newRow("repeats") << true;
    }
    void typesPageAfterPage() {
        QFETCH(bool, repeat);
        ItemsTestScene scene;
        QVERIFY(
            scene.load(QStringLiteral("import QtQuick 2.15\nimport Lumo 1.0\n"
                                      "Item { TextDialog { objectName: 'dialog'; dialogText: ['ab', 'c'];\n"
                                      "                    dialogTextDelay: 100; dialogTextRepeat: %1 } }")
                           .arg(repeat ? "true" : "false")
                           .toUtf8()));
        QObject* dialog = scene.find("dialog");
        QObject* next = scene.find("textDialogNextButton");
        QVERIFY(dialog && next);
        // 100 ms is 6 frames.
        scene.frames(7);
        // The seventh frame is a margin that the later steps of 6 carry along: the checks fall on
        // frames 7, 13 and 19, each one frame past a multiple of the delay.
        QCOMPARE(dialog->property("dialogTextVisible").toString(), QStringLiteral("a"));
        QVERIFY(!next->property("visible").toBool());
        scene.frames(6);
        QCOMPARE(dialog->property("dialogTextVisible").toString(), QStringLiteral("ab"));
        QVERIFY(!next->property("visible").toBool());
        scene.frames(6); // the typewriter's end
        QCOMPARE(dialog->property("dialogTextVisible").toString(), QStringLiteral("ab"));
        QVERIFY(next->property("visible").toBool());

        QMetaObject::invokeMethod(dialog, "next");
        QVERIFY(!next->property("visible").toBool());
        // The old page's text is cleared at once, before another frame has run.
        QCOMPARE(dialog->property("dialogTextVisible").toString(), QString());
        scene.frames(7);
        QCOMPARE(dialog->property("dialogTextVisible").toString(), QStringLiteral("c"));
        scene.frames(6);
        QVERIFY(next->property("visible").toBool());

        QMetaObject::invokeMethod(dialog, "next");
        QCOMPARE(dialog->property("visible").toBool(), repeat);
        scene.frames(7);
        // The hidden dialog must not go on typing, so its text stays empty.
        QCOMPARE(dialog->property("dialogTextVisible").toString(), repeat ? QStringLiteral("a") : QString());
        QCOMPARE(scene.logged(QStringLiteral("TypeWriterItem:")), 0);
    }
};

QTEST_MAIN(tst_TextDialog)
#include "tst_textdialog.moc"
