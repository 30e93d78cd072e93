// TypeWriterItem on the animation clock, driven by fixed frames of 1/60 s: one character per delay,
// the silent end, pause, start and stop, a new delay or text while typing, and calls before set-up.
#include "TextTypes.h"
#include "TypeWriterItem.h"
#include "itemstestscene.h"

#include <QtTest>

namespace {

// "FRAME:ACTION" steps: pause, start, stop, delay=MS, source=TEXT, applied before that frame runs.
struct Timeline {
    QString typed; // typeWriterText after each frame where it changed, joined by "|"
    int finished = 0;
};

// Runs the scene frame by frame and records what the item emits. A step's number is the count of
// frames already run when it applies: "8:pause" comes after 8 frames and before the ninth. Steps
// for the same frame apply in list order, and one numbered at or beyond the frame count is never
// reached.
Timeline play(TypeWriterItem* typer, ItemsTestScene& scene, const QStringList& steps, int frames) {
    Timeline timeline;
    QObject::connect(typer, &TypeWriterItem::typeWriterTextChanged, typer, [&] {
        timeline.typed +=
            (timeline.typed.isEmpty() ? QString() : QStringLiteral("|")) + typer->typeWriterText();
    });
    QObject::connect(typer, &TypeWriterItem::typeWriterFinished, typer, [&] { ++timeline.finished; });
    for (int frame = 0; frame < frames; ++frame) {
        for (const QString& step : steps) {
            // Only the first colon separates frame and action, so a new source text may contain
            // others.
            const int colon = step.indexOf(QLatin1Char(':'));
            if (step.left(colon).toInt() != frame)
                continue;
            const QString action = step.mid(colon + 1);
            if (action == QLatin1String("pause"))
                typer->pause();
            else if (action == QLatin1String("start"))
                typer->start();
            else if (action == QLatin1String("stop"))
                typer->stop();
            else if (action.startsWith(QLatin1String("delay=")))
                typer->setTypeDelay(action.mid(6).toInt());
            else if (action.startsWith(QLatin1String("source=")))
                typer->setTextSource(action.mid(7));
        }
        // One frame is about 16.7 ms, so a delay of 100 ms takes 6 frames and one of 50 ms takes
        // 3.
        scene.frames(1, 1.0 / 60);
    }
    // The lambdas hold references to the local timeline, while the item lives on in the caller's
    // scene, so they must be disconnected before returning.
    QObject::disconnect(typer, nullptr, typer, nullptr);
    return timeline;
}

} // namespace

class tst_TypeWriterItem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerTextTypes("Lumo"); }

    void typesAtItsDelay_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text"); // typeWriterText at the end
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("finished");
        // 100 ms is 6 frames: "a" after frame 6, "ab" after 12, "abc" after 18, the end after 24.
        QTest::newRow("types each character, then ends silently") << QStringList{} << 26 << "a|ab|abc"
                                                                  << "" << 0 << 1;
        // The second character comes after frame 12 and the third only after 18, so 13 frames show
        // "ab".
        QTest::newRow("half way") << QStringList{} << 13 << "a|ab"
                                  << "ab" << 2 << 0;
        // The run ends after frame 24. Started at 26, the first character comes after frame 32,
        // inside the 33 frames. The empty text between the runs does not show in the record
        // because it is set without a signal.
        QTest::newRow("start after the end types from the first character again")
            << QStringList{"26:start"} << 33 << "a|ab|abc|a"
            << "a" << 1 << 1;
        QTest::newRow("pause keeps position and text") << QStringList{"8:pause"} << 40 << "a"
                                                       << "a" << 1 << 0;
        // One full delay from the start at 20 ends with frame 26. The record goes on with "ab", so
        // start() after a pause does not clear the text.
        QTest::newRow("pause then start goes on with the next character")
            << QStringList{"8:pause", "20:start"} << 27 << "a|ab"
            << "ab" << 2 << 0;
        // Unlike stop() while typing, stop() on a paused item leaves text and position alone.
        QTest::newRow("pause then stop changes nothing") << QStringList{"8:pause", "9:stop"} << 30 << "a"
                                                         << "a" << 1 << 0;
        // The text ends empty but the record is just "a": a change signal for the reset would have
        // added a trailing "|".
        QTest::newRow("stop while typing resets without finishing") << QStringList{"8:stop"} << 30 << "a"
                                                                    << "" << 0 << 0;
        // Started at 10, the first character comes after frame 16; the second "a" in the record
        // shows that the position went back to 0.
        QTest::newRow("stop, then start types from the first character")
            << QStringList{"8:stop", "10:start"} << 17 << "a|a"
            << "a" << 1 << 0;
        // From frame 8 the new delay counts anew: 3 frames to "ab" after frame 11 and 3 more to
        // "abc" after 14. The silent end would follow after 17, beyond the 15 frames run.
        QTest::newRow("a new delay while typing restarts the timer with it")
            << QStringList{"8:delay=50"} << 15 << "a|ab|abc"
            << "abc" << 3 << 0;
        // If setting the delay had started the timer, characters would appear from frame 12 on.
        // Instead nothing comes until the start at 20, then "ab" after frame 23.
        QTest::newRow("a new delay while paused only sets the interval")
            << QStringList{"8:pause", "9:delay=50", "20:start"} << 24 << "a|ab"
            << "ab" << 2 << 0;
        // Position 1 is kept and so is the typed "a", so the next characters are y and z from the
        // new text, after frames 12 and 18; its x is skipped.
        QTest::newRow("a new text goes on at the position") << QStringList{"8:source=xyz"} << 19 << "a|ay|ayz"
                                                            << "ayz" << 3 << 0;
    }
    void typesAtItsDelay() {
        QFETCH(QStringList, steps);
        QFETCH(int, frames);
        ItemsTestScene scene;
        QVERIFY(
            scene.load("import QtQuick 2.15\nimport Lumo 1.0\n"
                       "Item { TypeWriterItem { objectName: 'typer'; textSource: 'abc'; typeDelay: 100 } }"));
        auto* typer = scene.find<TypeWriterItem>("typer");
        QVERIFY(typer);
        const Timeline timeline = play(typer, scene, steps, frames);
        QTEST(timeline.typed, "typed");
        QTEST(typer->typeWriterText(), "text");
        QTEST(typer->position(), "position");
        QTEST(timeline.finished, "finished");
        // A declared delay is no call before set-up.
        QCOMPARE(scene.logged(QStringLiteral("TypeWriterItem:")), 0);
    }

    void callsBeforeSetupAreLogged() {
        ItemsTestScene scene;
        // Component.onCompleted runs before the item has its timer, so this start() can only be
        // logged, and exactly once.
        QVERIFY(scene.load("import QtQuick 2.15\nimport Lumo 1.0\n"
                           "Item { TypeWriterItem { objectName: 'typer'; textSource: 'ab'; typeDelay: 100;\n"
                           "                        Component.onCompleted: start() } }"));
        QCOMPARE(scene.logged(QStringLiteral("TypeWriterItem: The timer of this item was not available. The "
                                             "function setup() may not be called before from the system.")),
                 1);
        // Set-up starts typing by itself all the same.
        auto* typer = scene.find<TypeWriterItem>("typer");
        // Seven frames cover one delay of 100 ms, so exactly one character is due; the early
        // start() neither stopped nor doubled the typing.
        scene.frames(7);
        QCOMPARE(typer->typeWriterText(), QStringLiteral("a"));
    }
};

QTEST_MAIN(tst_TypeWriterItem)
#include "tst_typewriteritem.moc"
