// The Video item (VideoViewItem) on its Qt Multimedia back end, and the cocos renderer's drawing of it.
//
// Decoding runs on the decoder's threads at the wall clock. Nothing here depends on how fast: every
// wait is on a condition (a signal counted, a picture of some colour arrived) with a generous bound,
// and pictures are checked by their colour. clips/segments.mp4 is red, then green, then blue, 0.4 s
// each (clips/make-clips.sh made it), so a picture's colour tells which part of the clip it shows.

#include "BridgeHarness.h"
#include "CCVideoManager.h"
#include "Cocos2DWrapper.h"
#include "MessageCapture.h"
#include "TextFiles.h"
#include "VideoFrameLayout.h"
#include "VideoViewItem.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cocos2d.h>

#include <memory>

namespace {

constexpr int kWaitMs = 30000; // decoding a 1.2 s clip on a loaded machine, with room to spare

QString clip(const char* name) {
    return QStringLiteral(VIDEO_CLIPS "/") + QLatin1String(name);
}

enum Colour { Other, Red, Green, Blue };

Colour colourOf(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r > 200 && g < 50 && b < 50)
        return Red;
    if (g > 200 && r < 50 && b < 50)
        return Green;
    if (b > 200 && r < 50 && g < 50)
        return Blue;
    return Other;
}

// The colour of segments.mp4 at a time in milliseconds.
Colour colourAt(qint64 milliseconds) {
    return milliseconds < 400 ? Red : milliseconds < 800 ? Green : Blue;
}

// A paused video sought to target shows the first picture that starts there or after (25 a second),
// and its position may follow to that picture's start.
bool showsPictureAt(qint64 position, qint64 target) {
    return position >= target && position < target + 40;
}

Colour pictureColour(const VideoViewItem* video) {
    const QImage& picture = video->playback()->picture();
    return picture.isNull() ? Other : colourOf(picture.pixel(picture.width() / 2, picture.height() / 2));
}

} // namespace

class tst_VideoViewItem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void settingChangesOnce_data();
    void settingChangesOnce();
    void layout_data();
    void layout();
    void playsThroughTheClip();
    void autoPlayPauseResumeStop();
    void loopingStartsAgain();
    void badSourceFailsOnce_data();
    void badSourceFailsOnce();
    void cocosRendererShowsEachPicture();
    void seekShowsThePictureThere_data();
    void seekShowsThePictureThere();

private:
    // A Video made from QML written in the clips folder (relative sources name clips there).
    std::unique_ptr<VideoViewItem> make(const QByteArray& properties);

    QQmlEngine m_engine;
};

void tst_VideoViewItem::initTestCase() {
    qmlRegisterType<VideoViewItem>("Lumo", 1, 0, "Video");
    MessageCapture::install();
    QVERIFY(QFile::exists(clip("segments.mp4")));
}

std::unique_ptr<VideoViewItem> tst_VideoViewItem::make(const QByteArray& properties) {
    QQmlComponent component(&m_engine);
    component.setData("import Lumo 1.0\nVideo { width: 64; height: 48; " + properties + " }",
                      QUrl::fromLocalFile(clip("document.qml")));
    auto* video = qobject_cast<VideoViewItem*>(component.create());
    if (!video)
        qWarning() << component.errors();
    return std::unique_ptr<VideoViewItem>(video);
}

void tst_VideoViewItem::settingChangesOnce_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("source") << QByteArray("source") << QVariant(QUrl(QStringLiteral("other.mp4")));
    QTest::newRow("autoPlay") << QByteArray("autoPlay") << QVariant(true);
    QTest::newRow("looping") << QByteArray("looping") << QVariant(true);
    QTest::newRow("fullscreen") << QByteArray("fullscreen") << QVariant(true);
    QTest::newRow("controlsEnabled") << QByteArray("controlsEnabled") << QVariant(true);
    QTest::newRow("fillMode Stretch") << QByteArray("fillMode") << QVariant(int(VideoViewItem::Stretch));
    QTest::newRow("fillMode None") << QByteArray("fillMode") << QVariant(int(VideoViewItem::None));
}

// A new value is stored and signalled once; the same value again signals nothing.
void tst_VideoViewItem::settingChangesOnce() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    auto video = make("");
    QVERIFY(video);
    const QMetaProperty meta = video->metaObject()->property(video->metaObject()->indexOfProperty(property));
    QSignalSpy changed(video.get(), meta.notifySignal());
    QVERIFY(video->setProperty(property, value));
    QVariant got = video->property(property);
    QVERIFY(got.convert(value.metaType()));
    QCOMPARE(got, value);
    QCOMPARE(changed.count(), 1);
    QVERIFY(video->setProperty(property, value));
    QCOMPARE(changed.count(), 1);
}

void tst_VideoViewItem::layout_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSizeF>("item");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRectF>("source");
    const QSizeF picture(64, 48);
    QTest::newRow("fit, wide item: bars beside")
        << int(VideoFrameLayout::PreserveAspectFit) << QSizeF(200, 60) << picture << QRectF(60, 0, 80, 60)
        << QRectF(0, 0, 64, 48);
    QTest::newRow("fit, tall item: bars above and below")
        << int(VideoFrameLayout::PreserveAspectFit) << QSizeF(32, 100) << picture << QRectF(0, 38, 32, 24)
        << QRectF(0, 0, 64, 48);
    QTest::newRow("crop, wide item: top and bottom cut")
        << int(VideoFrameLayout::PreserveAspectCrop) << QSizeF(128, 48) << picture << QRectF(0, 0, 128, 48)
        << QRectF(0, 12, 64, 24);
    QTest::newRow("crop, tall item: sides cut") << int(VideoFrameLayout::PreserveAspectCrop) << QSizeF(24, 48)
                                                << picture << QRectF(0, 0, 24, 48) << QRectF(20, 0, 24, 48);
    QTest::newRow("stretch") << int(VideoFrameLayout::Stretch) << QSizeF(100, 10) << picture
                             << QRectF(0, 0, 100, 10) << QRectF(0, 0, 64, 48);
    QTest::newRow("none, larger item: centred at its own size")
        << int(VideoFrameLayout::None) << QSizeF(100, 100) << picture << QRectF(18, 26, 64, 48)
        << QRectF(0, 0, 64, 48);
    QTest::newRow("none, smaller item: the middle, cut")
        << int(VideoFrameLayout::None) << QSizeF(32, 24) << picture << QRectF(0, 0, 32, 24)
        << QRectF(16, 12, 32, 24);
    QTest::newRow("unknown mode is fit")
        << 7 << QSizeF(200, 60) << picture << QRectF(60, 0, 80, 60) << QRectF(0, 0, 64, 48);
    QTest::newRow("no picture yet") << int(VideoFrameLayout::Stretch) << QSizeF(100, 10) << QSizeF()
                                    << QRectF() << QRectF();
    QTest::newRow("empty item") << int(VideoFrameLayout::PreserveAspectFit) << QSizeF(0, 10) << picture
                                << QRectF() << QRectF();
}

void tst_VideoViewItem::layout() {
    QFETCH(int, mode);
    QFETCH(QSizeF, item);
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, target);
    QFETCH(QRectF, source);
    const VideoFrameLayout placed = VideoFrameLayout::place(mode, item, picture);
    QCOMPARE(placed.target, target);
    QCOMPARE(placed.source, source);
}

// From the first picture to the end: red, then green, then blue pictures, never back; started() once,
// ended() once at the end, never stopped().
void tst_VideoViewItem::playsThroughTheClip() {
    auto video = make("source: \"segments.mp4\"");
    QVERIFY(video);
    QSignalSpy started(video.get(), &VideoViewItem::started);
    QSignalSpy ended(video.get(), &VideoViewItem::ended);
    QSignalSpy stopped(video.get(), &VideoViewItem::stopped);
    QList<Colour> seen;
    connect(video.get(), &VideoViewItem::pictureChanged, this, [&] {
        const Colour c = pictureColour(video.get());
        if (c != Other && (seen.isEmpty() || seen.last() != c))
            seen << c;
    });
    QVERIFY(started.isEmpty()); // not before play(): autoPlay is off
    video->play();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kWaitMs);
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(video->status(), VideoViewItem::Ready);
    QCOMPARE(seen, (QList<Colour>{Red, Green, Blue}));
    QVERIFY2(video->playback()->slowConversions() == 0, "frames took Qt's allocating conversion");
}

void tst_VideoViewItem::autoPlayPauseResumeStop() {
    // Counted in QML: autoPlay may start the video while the component is being made.
    auto video = make("source: \"segments.mp4\"; autoPlay: true; property int starts: 0;"
                      " property int pauses: 0; property int stops: 0; property int ends: 0;"
                      " onStarted: ++starts; onPaused: ++pauses; onStopped: ++stops; onEnded: ++ends");
    QVERIFY(video);
    auto count = [&video](const char* name) { return video->property(name).toInt(); };
    QTRY_COMPARE_WITH_TIMEOUT(count("starts"), 1, kWaitMs); // started by autoPlay
    video->pause();
    QTRY_COMPARE_WITH_TIMEOUT(count("pauses"), 1, kWaitMs);
    video->play();
    QTRY_COMPARE_WITH_TIMEOUT(count("starts"), 2, kWaitMs);
    video->stop();
    QTRY_COMPARE_WITH_TIMEOUT(count("stops"), 1, kWaitMs);
    video->stop(); // already stopped: nothing more
    QCoreApplication::processEvents();
    QCOMPARE(count("stops"), 1);
    QCOMPARE(count("ends"), 0);
    QCOMPARE(count("pauses"), 1);
}

// A looping video shows its first part again after its last, and neither ends nor starts again.
void tst_VideoViewItem::loopingStartsAgain() {
    auto video = make("source: \"segments.mp4\"; looping: true; autoPlay: true; property int starts: 0;"
                      " property int ends: 0; onStarted: ++starts; onEnded: ++ends");
    QVERIFY(video);
    bool blueSeen = false, redAfterBlue = false;
    connect(video.get(), &VideoViewItem::pictureChanged, this, [&] {
        const Colour c = pictureColour(video.get());
        blueSeen = blueSeen || c == Blue;
        redAfterBlue = redAfterBlue || (blueSeen && c == Red);
    });
    QTRY_VERIFY_WITH_TIMEOUT(redAfterBlue, kWaitMs);
    QCOMPARE(video->property("ends").toInt(), 0);
    QCOMPARE(video->property("starts").toInt(), 1);
    video->stop();
}

void tst_VideoViewItem::badSourceFailsOnce_data() {
    QTest::addColumn<QByteArray>("content"); // written to the file; empty: no file at all
    QTest::addColumn<QString>("name");
    QFile good(clip("segments.mp4"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray clipBytes = good.readAll();
    // A WAV file of 0.1 s of silence: a medium Qt opens, without any video in it.
    QByteArray wav;
    {
        const quint32 rate = 8000, samples = 800;
        QDataStream out(&wav, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        out << quint32(36 + samples);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << rate << rate << quint16(1) << quint16(8);
        out.writeRawData("data", 4);
        out << samples;
        wav += QByteArray(int(samples), char(128));
    }
    QTest::newRow("missing file") << QByteArray() << "missing.mp4";
    QTest::newRow("cut short") << clipBytes.left(clipBytes.size() / 3) << "short.mp4";
    QTest::newRow("not a video") << QByteArray("this is a text, not a video\n") << "text.mp4";
    QTest::newRow("sound only, no video stream") << wav << "sound.wav";
}

// One log line, status Error with a reason, no playback signal and no picture, and play() does nothing;
// a good source set afterwards plays.
void tst_VideoViewItem::badSourceFailsOnce() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!content.isEmpty())
        QVERIFY(writeFile(path, content));
    MessageCapture::clear();
    auto video = make("autoPlay: true");
    QVERIFY(video);
    QSignalSpy started(video.get(), &VideoViewItem::started);
    QSignalSpy ended(video.get(), &VideoViewItem::ended);
    QSignalSpy status(video.get(), &VideoViewItem::statusChanged);
    video->setSource(QUrl::fromLocalFile(path));
    QTRY_COMPARE_WITH_TIMEOUT(video->status(), VideoViewItem::Error, kWaitMs);
    QVERIFY(!video->errorString().isEmpty());
    video->play();
    // Whatever the back end still reports is ignored (the statuses it would reach come within this wait).
    QTest::qWait(300);
    QCOMPARE(video->status(), VideoViewItem::Error);
    QCOMPARE(started.count(), 0);
    QCOMPARE(ended.count(), 0);
    QVERIFY(video->playback()->picture().isNull());
    const QString line = QStringLiteral("VideoViewItem: WARNING: cannot play \"%1\"")
                             .arg(QUrl::fromLocalFile(path).toString());
    QCOMPARE(MessageCapture::count(QStringLiteral("VideoViewItem: WARNING:")), 1);
    QCOMPARE(MessageCapture::count(line), 1);

    video->setSource(QUrl::fromLocalFile(clip("segments.mp4")));
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!video->playback()->picture().isNull(), kWaitMs);
    QCOMPARE(video->status(), VideoViewItem::Ready);
    video->stop();
}

// The cocos renderer shows each decoded picture where the QML renderer would, through one texture
// of the picture's size written in place frame after frame.
void tst_VideoViewItem::cocosRendererShowsEachPicture() {
    BridgeHarness harness(200, 100);
    QVERIFY(harness.ok());
    QQuickItem* root = harness.load(
        QStringLiteral(
            "import QtQuick 2.15\nimport Lumo 1.0\nRectangle { width: 200; height: 100; color: \"#202020\"\n"
            "  Video { objectName: \"stretched\"; x: 10; y: 10; width: 60; height: 80; fillMode: "
            "Video.Stretch;"
            " source: \"%1\"; autoPlay: true }\n"
            "  Video { objectName: \"fitted\"; x: 80; y: 10; width: 110; height: 60;"
            " source: \"%1\"; autoPlay: true }\n}\n")
            .arg(QUrl::fromLocalFile(clip("segments.mp4")).toString()));
    QVERIFY(root);
    auto* stretched = qobject_cast<VideoViewItem*>(harness.find("stretched"));
    auto* fitted = qobject_cast<VideoViewItem*>(harness.find("fitted"));
    QVERIFY(stretched && fitted);
    CCVideoManager* manager = nullptr;
    for (AbstractCCNodeManager* m : harness.wrapper()->managers())
        manager = manager ? manager : qobject_cast<CCVideoManager*>(m);
    QVERIFY(manager);

    // Frames run until the stretched video has shown a picture of colour c (or the bound passes).
    auto runUntil = [&](Colour c) {
        const QDeadlineTimer deadline(kWaitMs);
        while (pictureColour(stretched) != c && !deadline.hasExpired()) {
            harness.frames(1);
            QTest::qWait(5);
        }
        return pictureColour(stretched) == c;
    };
    QVERIFY(runUntil(Red));
    QImage shot = harness.grab("video-red");
    QCOMPARE(colourOf(shot.pixel(40, 50)), Red);
    QCOMPARE(colourOf(shot.pixel(12, 12)), Red);
    QCOMPARE(shot.pixel(5, 50), qRgb(0x20, 0x20, 0x20));
    cocos2d::CCTexture2D* texture = manager->textureForItem(stretched);
    QVERIFY(texture);

    QVERIFY(runUntil(Blue));
    shot = harness.grab("video-blue");
    QCOMPARE(colourOf(shot.pixel(40, 50)), Blue);
    QCOMPARE(colourOf(shot.pixel(67, 87)), Blue);
    QCOMPARE(shot.pixel(72, 50), qRgb(0x20, 0x20, 0x20));
    // The fitted one: 80 x 60 in the middle of its 110 x 60 box (x 95..175), bars beside it.
    QTRY_VERIFY_WITH_TIMEOUT(!fitted->playback()->picture().isNull(), kWaitMs);
    harness.frames(1);
    shot = harness.grab("video-fitted");
    QVERIFY(colourOf(shot.pixel(100, 40)) != Other);
    QVERIFY(colourOf(shot.pixel(170, 40)) != Other);
    QCOMPARE(shot.pixel(90, 40), qRgb(0x20, 0x20, 0x20));
    QCOMPARE(shot.pixel(180, 40), qRgb(0x20, 0x20, 0x20));

    QCOMPARE(manager->textureForItem(stretched), texture);
    QCOMPARE(manager->texturesMade(), 2); // one per item, kept for every later picture
    QVERIFY(manager->uploads() >= 2);
    harness.unload();
    QCOMPARE(manager->textureForItem(stretched), nullptr);
}

void tst_VideoViewItem::seekShowsThePictureThere_data() {
    QTest::addColumn<bool>("paused");      // paused on the first picture of colour `from`, else playing
    QTest::addColumn<int>("from");         // Colour shown when the seeks are made
    QTest::addColumn<QList<qint64>>("to"); // seeks, each at the picture of the one before; ms, -1 the end
    QTest::addColumn<int>("shows");        // Colour shown after the last; Other: the video ends there
    QTest::addColumn<qint64>("at");        // a paused video's position after the last seek
    using Seeks = QList<qint64>;
    QTest::newRow("paused, forward") << true << int(Red) << Seeks{1100} << int(Blue) << qint64(1100);
    // Paused on the first picture, then sought forward: the backward seek starts from the blue part.
    QTest::newRow("paused, backward") << true << int(Red) << Seeks{1100, 100} << int(Red) << qint64(100);
    QTest::newRow("paused, back to the start") << true << int(Red) << Seeks{1100, 0} << int(Red) << qint64(0);
    // The last picture (25 pictures a second) starts at 1.16 s: the video stands there and does not end.
    QTest::newRow("paused, to the end: the last picture")
        << true << int(Red) << Seeks{-1} << int(Blue) << qint64(1160);
    // Each seek right at the picture of the one before (a drag along the bar): every one shows its place.
    QTest::newRow("paused, forward and back again and again")
        << true << int(Red) << Seeks{1100, 100, 1100, 100, 1100, 100, 1100, 100, 1100, 100} << int(Red)
        << qint64(100);
    QTest::newRow("playing, forward") << false << int(Red) << Seeks{1100} << int(Blue) << qint64(-1);
    QTest::newRow("playing, backward") << false << int(Green) << Seeks{100} << int(Red) << qint64(-1);
    QTest::newRow("playing, back to the start") << false << int(Green) << Seeks{0} << int(Red) << qint64(-1);
    QTest::newRow("playing, to the end: it ends")
        << false << int(Red) << Seeks{-1} << int(Other) << qint64(-1);
}

// A seek shows the picture at the new place. A paused video stays paused, forward or backward, and
// reports no play on the way; a playing one plays on from there, or ends at the end.
void tst_VideoViewItem::seekShowsThePictureThere() {
    QFETCH(bool, paused);
    QFETCH(int, from);
    QFETCH(QList<qint64>, to);
    QFETCH(int, shows);
    QFETCH(qint64, at);
    auto video = make("source: \"segments.mp4\"; autoPlay: true");
    QVERIFY(video);
    QSignalSpy playingChanged(video.get(), &VideoViewItem::playingChanged);
    QSignalSpy started(video.get(), &VideoViewItem::started);
    QSignalSpy pausedSignals(video.get(), &VideoViewItem::paused);
    QSignalSpy stopped(video.get(), &VideoViewItem::stopped);
    QSignalSpy ended(video.get(), &VideoViewItem::ended);
    // Each seek after the first is made at the picture the one before brought.
    qsizetype made = 0;
    auto seekNext = [&] {
        const qint64 target = to.at(made++);
        video->seek(target < 0 ? video->duration() : target);
    };
    // Acted on at the picture itself: the clip runs on at the wall clock.
    bool reached = false, shown = false, falseEnd = false;
    QString wrong; // an earlier seek whose picture was not the one at its place
    qint64 shownAt = -1;
    qsizetype changesBeforePause = -1;
    connect(video.get(), &VideoViewItem::pictureChanged, this, [&] {
        const Colour c = pictureColour(video.get());
        if (!reached && c == Colour(from)) {
            reached = true;
            if (paused) {
                changesBeforePause = playingChanged.count();
                video->pause();
            } else {
                seekNext();
            }
            return;
        }
        if (made == 0 || shown || falseEnd || !wrong.isEmpty())
            return;
        if (paused && video->playback()->awaitsFirstFrame())
            return; // not yet the sought picture
        if (made < to.size()) {
            const qint64 target = to.at(made - 1);
            if (c != colourAt(target) || !showsPictureAt(video->position(), target))
                wrong = QStringLiteral("seek %1 of %2 showed colour %3 at %4")
                            .arg(made)
                            .arg(to.size())
                            .arg(int(c))
                            .arg(video->position());
            else
                seekNext();
        } else if (c == Colour(shows)) {
            shown = true;
            shownAt = video->position();
        } else if (paused) {
            falseEnd = true; // the wait for the seek's picture ended on another
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(reached, kWaitMs);
    if (paused) {
        QTRY_VERIFY_WITH_TIMEOUT(!video->playing(), kWaitMs);
        QCOMPARE(pausedSignals.count(), 1);
        const qsizetype changes = playingChanged.count(), starts = started.count();
        QCOMPARE(changes, changesBeforePause + 1);
        QCoreApplication::processEvents(); // pictures decoded before the pause
        seekNext();
        QTRY_VERIFY_WITH_TIMEOUT(shown || falseEnd || !wrong.isEmpty(), kWaitMs);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(!falseEnd);
        QVERIFY(!video->playback()->awaitsFirstFrame());
        QVERIFY2(showsPictureAt(video->position(), at), qPrintable(QString::number(video->position())));
        QVERIFY2(showsPictureAt(shownAt, at), qPrintable(QString::number(shownAt)));
        QVERIFY(!video->playing());
        QCOMPARE(playingChanged.count(), changes);
        QCOMPARE(started.count(), starts);
        QCOMPARE(pausedSignals.count(), 1);
    } else if (shows == Other) {
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kWaitMs);
        QVERIFY(!video->playing());
        QCOMPARE(pausedSignals.count(), 0);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(shown, kWaitMs);
        // The picture's colour and the position at it agree: both moved there.
        const qint64 segment = 400 * (shows - Red);
        QVERIFY2(shownAt >= segment && shownAt < segment + 400, qPrintable(QString::number(shownAt)));
        QVERIFY(video->playing());
        QCOMPARE(pausedSignals.count(), 0);
        QCOMPARE(ended.count(), 0);
    }
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(video->status(), VideoViewItem::Ready);
    if (paused)
        QCOMPARE(ended.count(), 0);
    video->stop();
}

QTEST_MAIN(tst_VideoViewItem)
#include "tst_videoviewitem.moc"
