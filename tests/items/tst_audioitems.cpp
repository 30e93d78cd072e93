// Sound and BackgroundMusic (and their native SoundEffect and Audio) playing through the real audio
// engine on SDL's "disk" driver: what reaches the mixed output stream, where in the stream, and what the
// player's settings, muting, pausing and bad files keep out of it. The settings come from a stand-in
// game window (its settings object and pause signals), published as rootGameWindow like the real one.
#include "DiskAudioCapture.h"
#include "LumoTypeRegistry.h"
#include "TestSoundFiles.h"

#include <CCFileUtils.h>
#include <SimpleAudioEngine.h>

#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <SDL.h>

#include <memory>

using cocos2d::SimpleAudioEngine;

namespace {
constexpr long long kRate = DiskAudioCapture::kRateHz;
// How far after the call a sound may start in the stream: the buffers the mixer has already handed
// to the driver (the engine's buffers are 1024 frames).
constexpr long long kLatency = 4096;

long long seconds(double s) {
    return (long long)(s * kRate);
}
} // namespace

class tst_AudioItems : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void effectReachesTheStreamWhenPlayed_data();
    void effectReachesTheStreamWhenPlayed();
    void gatedOrMutedEffectStaysSilent_data();
    void gatedOrMutedEffectStaysSilent();
    void reenablingSoundRestartsOnlyEndlessEffects_data();
    void reenablingSoundRestartsOnlyEndlessEffects();
    void loopsValues_data();
    void loopsValues();
    void musicStartsWithTheSettingsAndLoops();
    void musicFollowsSettingsAndApplicationPause();
    void oneMusicAtATime();
    void unplayableSources_data();
    void unplayableSources();
    void settingTheSameSourceChangesNothing();

private:
    QObject* load(const QByteArray& body);
    QObject* settings() const { return m_window->property("settings").value<QObject*>(); }
    void setSettings(bool sound, bool music, bool completed);
    static void call(QObject* object, const char* method) { QMetaObject::invokeMethod(object, method); }
    // Waits for the stream to reach frame and returns it.
    long long streamAt(long long frame);

    QTemporaryDir m_dir;
    std::unique_ptr<DiskAudioCapture> m_capture;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;
    std::vector<std::unique_ptr<QObject>> m_loaded;
};

void tst_AudioItems::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString out = m_dir.filePath(QStringLiteral("out.raw"));
    DiskAudioCapture::useDiskDriver(out);
    m_capture = std::make_unique<DiskAudioCapture>(out);
    cocos2d::CCFileUtils::setResourceRoot(m_dir.path().toStdString());

    auto path = [this](const char* name) { return m_dir.filePath(QLatin1String(name)); };
    QVERIFY(TestSoundFiles::writeSineWav(path("effect.wav"), 0.2, 880.0));
    QVERIFY(TestSoundFiles::writeSineWav(path("long.wav"), 3.0, 550.0));
    QVERIFY(TestSoundFiles::writeSineThenSilenceWav(path("music.wav"), 0.25, 0.25, 330.0));
    QVERIFY(TestSoundFiles::writeSineWav(path("other.wav"), 3.0, 660.0));
    if (TestSoundFiles::canWriteOgg())
        QVERIFY(TestSoundFiles::writeSineOgg(path("effect.ogg"), 0.2, 880.0, 44100));
    QVERIFY(TestSoundFiles::writeBytes(path("empty.wav"), QByteArray()));
    QFile whole(path("long.wav"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QVERIFY(TestSoundFiles::writeBytes(path("truncated.wav"), whole.read(30)));
    QVERIFY(TestSoundFiles::writeBytes(path("text.wav"), "this is not a sound file at all\n"));
    // A WAV whose samples are MPEG layer 3 (format tag 0x55), an encoding the engine does not decode.
    QByteArray mpegWav = whole.readAll().left(0);
    whole.seek(0);
    mpegWav = whole.read(44);
    mpegWav[20] = 0x55;
    mpegWav.append(QByteArray(4096, '\x11'));
    QVERIFY(TestSoundFiles::writeBytes(path("mpeg.wav"), mpegWav));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.wav")));

    Q_INIT_RESOURCE(lumo_qml);
    LumoTypeRegistry::registerAll(true);
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qml"));
    QQmlComponent window(m_engine.get());
    window.setData("import QtQuick 2.15\n"
                   "Item {\n"
                   "    property QtObject settings: QtObject {\n"
                   "        property bool soundEnabled: true\n"
                   "        property bool musicEnabled: true\n"
                   "        property bool fullyCompleted: true\n"
                   "    }\n"
                   "    signal applicationPaused()\n"
                   "    signal applicationResumed()\n"
                   "}\n",
                   QUrl());
    m_window.reset(window.create());
    QVERIFY2(m_window, qPrintable(window.errorString()));
    m_engine->rootContext()->setContextProperty(QStringLiteral("rootGameWindow"), m_window.get());

    SimpleAudioEngine::sharedEngine();
    QCOMPARE(QString::fromUtf8(SDL_GetCurrentAudioDriver()), QStringLiteral("disk"));
    QVERIFY(m_capture->waitForFrames(seconds(0.1)));
}

void tst_AudioItems::init() {
    // QML's own debug lines of the components are expected; every warning is not.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    setSettings(true, true, true);
}

void tst_AudioItems::cleanup() {
    m_loaded.clear();
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    engine->stopAllEffects();
    engine->resumeAllEffects();
    engine->stopBackgroundMusic(true);
    engine->setEffectsVolume(1.0f);
    engine->setBackgroundMusicVolume(1.0f);
}

void tst_AudioItems::cleanupTestCase() {
    m_loaded.clear();
    m_window.reset();
    m_engine.reset();
    SimpleAudioEngine::end();
}

QObject* tst_AudioItems::load(const QByteArray& body) {
    QQmlComponent component(m_engine.get());
    // The document lies beside the sound files, so its relative sources name them.
    component.setData(
        "import QtQuick 2.15\nimport Lumo 1.0\n" + body,
        QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Scene%1.qml").arg(m_loaded.size()))));
    QObject* object = component.create();
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_loaded.emplace_back(object);
    return object;
}

void tst_AudioItems::setSettings(bool sound, bool music, bool completed) {
    settings()->setProperty("soundEnabled", sound);
    settings()->setProperty("musicEnabled", music);
    settings()->setProperty("fullyCompleted", completed);
}

long long tst_AudioItems::streamAt(long long frame) {
    if (!m_capture->waitForFrames(frame))
        qWarning("the audio stream stopped growing");
    return frame;
}

void tst_AudioItems::effectReachesTheStreamWhenPlayed_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("wav") << QStringLiteral("effect.wav");
    QTest::newRow("ogg") << QStringLiteral("effect.ogg");
}

// The effect starts in the stream right where it was when play() ran, lasts its 0.2 s, at its pitch;
// a sound that ended by itself still reports playing.
void tst_AudioItems::effectReachesTheStreamWhenPlayed() {
    QFETCH(QString, file);
    if (file.endsWith(QLatin1String(".ogg")) && !TestSoundFiles::canWriteOgg())
        QSKIP("no Ogg Vorbis encoder to write the test file");
    QObject* sound = load("Sound { source: \"" + file.toUtf8() + "\" }");
    QVERIFY(sound);
    QCOMPARE(sound->property("status").toInt(), 2); // Ready

    const long long before = m_capture->frames();
    QCOMPARE(m_capture->peak(before - seconds(0.2), before), 0);
    call(sound, "play");
    QVERIFY(sound->property("userPlayState").toBool());
    const long long end = streamAt(before + seconds(0.7));
    const long long start = m_capture->firstLoud(before - 1024, end);
    QVERIFY2(start >= before - 1024 && start < before + kLatency,
             qPrintable(QStringLiteral("%1 %2").arg(start).arg(before)));
    const long long quiet = m_capture->firstQuiet(start, end);
    QVERIFY(quiet > 0);
    QVERIFY2(qAbs(quiet - start - seconds(0.2)) < 1024, qPrintable(QString::number(quiet - start)));
    QVERIFY(qAbs(m_capture->frequency(start + 256, quiet - 256) - 880.0) < 30.0);
    QVERIFY(m_capture->peak(quiet, end) < 200);
    QVERIFY(sound->property("playing").toBool());
}

void tst_AudioItems::gatedOrMutedEffectStaysSilent_data() {
    QTest::addColumn<bool>("soundEnabled");
    QTest::addColumn<bool>("fullyCompleted");
    QTest::addColumn<QByteArray>("extra");
    QTest::newRow("sound disabled") << false << true << QByteArray();
    QTest::newRow("settings not loaded yet") << true << false << QByteArray();
    QTest::newRow("muted") << true << true << QByteArray("muted: true");
    QTest::newRow("volume 0") << true << true << QByteArray("volume: 0");
}

void tst_AudioItems::gatedOrMutedEffectStaysSilent() {
    QFETCH(bool, soundEnabled);
    QFETCH(bool, fullyCompleted);
    QFETCH(QByteArray, extra);
    setSettings(soundEnabled, true, fullyCompleted);
    QObject* sound = load("Sound { source: \"long.wav\"; " + extra + " }");
    QVERIFY(sound);
    const long long before = m_capture->frames();
    call(sound, "play");
    QVERIFY(sound->property("userPlayState").toBool());
    const long long end = streamAt(before + seconds(0.4));
    QCOMPARE(m_capture->peak(before + kLatency, end), 0);
}

void tst_AudioItems::reenablingSoundRestartsOnlyEndlessEffects_data() {
    QTest::addColumn<int>("loops");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("Infinite") << -2 << true;
    QTest::newRow("once") << 1 << false;
    QTest::newRow("three times") << 3 << false;
}

// Switching sound off stops a playing effect at once; switching it on again restarts the effect only
// when it loops forever and the user had started it.
void tst_AudioItems::reenablingSoundRestartsOnlyEndlessEffects() {
    QFETCH(int, loops);
    QFETCH(bool, restarts);
    QObject* sound = load("Sound { source: \"long.wav\"; loops: " + QByteArray::number(loops) + " }");
    QVERIFY(sound);
    call(sound, "play");
    long long mark = m_capture->frames();
    QVERIFY(m_capture->peak(mark + kLatency, streamAt(mark + seconds(0.3))) > 8000);

    settings()->setProperty("soundEnabled", false);
    mark = m_capture->frames();
    QCOMPARE(m_capture->peak(mark + kLatency, streamAt(mark + seconds(0.3))), 0);
    QVERIFY(sound->property("userPlayState").toBool()); // kept, so re-enabling knows the wish

    settings()->setProperty("soundEnabled", true);
    mark = m_capture->frames();
    const int peak = m_capture->peak(mark + kLatency, streamAt(mark + seconds(0.3)));
    QCOMPARE(peak > 8000, restarts);
}

void tst_AudioItems::loopsValues_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Infinite") << -2 << -2 << false;
    QTest::newRow("0 reads 1") << 0 << 1 << false;
    QTest::newRow("3") << 3 << 3 << false;
    QTest::newRow("-5 refused") << -5 << 7 << true;
    QTest::newRow("-1 refused") << -1 << 7 << true;
}

// loops: stored and refused values; any count of 2 or more loops until stopped (the engine knows only
// once and forever), so a 0.2 s effect with loops 3 still sounds after a second.
void tst_AudioItems::loopsValues() {
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(bool, refused);
    QObject* sound = load("Sound { source: \"effect.wav\"; loops: 7 }");
    QVERIFY(sound);
    if (refused)
        QTest::ignoreMessage(QtWarningMsg,
                             "SoundEffect: loops should be SoundEffect.Infinite, 0 or positive integer");
    sound->setProperty("loops", value);
    QCOMPARE(sound->property("loops").toInt(), stored);
    if (value != 3)
        return;
    call(sound, "play");
    const long long mark = m_capture->frames();
    const long long end = streamAt(mark + seconds(1.2));
    QVERIFY(m_capture->peak(mark + seconds(1.0), end) > 8000);
    call(sound, "stop");
    QVERIFY(!sound->property("playing").toBool());
    const long long after = m_capture->frames();
    QCOMPARE(m_capture->peak(after + kLatency, streamAt(after + seconds(0.3))), 0);
}

// Nothing plays before the settings are loaded; their completion starts an autoPlay track, which then
// repeats: 0.25 s of tone and 0.25 s of silence, again and again.
void tst_AudioItems::musicStartsWithTheSettingsAndLoops() {
    settings()->setProperty("fullyCompleted", false);
    QObject* music = load("BackgroundMusic { source: \"music.wav\" }");
    QVERIFY(music);
    QCOMPARE(music->property("status").toInt(), 2);
    call(music, "play");
    long long mark = m_capture->frames();
    QCOMPARE(m_capture->peak(mark + kLatency, streamAt(mark + seconds(0.3))), 0);
    QVERIFY(!music->property("playing").toBool());

    QSignalSpy started(music, SIGNAL(started()));
    mark = m_capture->frames();
    settings()->setProperty("fullyCompleted", true);
    QCOMPARE(started.count(), 1);
    QVERIFY(music->property("playing").toBool());
    const long long end = streamAt(mark + seconds(1.9));
    long long burst = m_capture->firstLoud(mark, end);
    QVERIFY(burst >= mark && burst < mark + kLatency);
    QVERIFY(qAbs(m_capture->frequency(burst + 256, burst + seconds(0.2)) - 330.0) < 20.0);
    for (int repeat = 1; repeat <= 3; ++repeat) {
        const long long quiet = m_capture->firstQuiet(burst, end);
        QVERIFY2(qAbs(quiet - burst - seconds(0.25)) < 1024, qPrintable(QString::number(quiet - burst)));
        const long long next = m_capture->firstLoud(quiet, end);
        QVERIFY2(qAbs(next - burst - seconds(0.5)) < 1024,
                 qPrintable(QStringLiteral("repeat %1: %2").arg(repeat).arg(next - burst)));
        burst = next;
    }
}

// musicEnabled off pauses, on resumes; the application going to the background pauses and its return
// resumes; stop() ends the track.
void tst_AudioItems::musicFollowsSettingsAndApplicationPause() {
    QObject* music = load("BackgroundMusic { source: \"other.wav\" }");
    QVERIFY(music);
    QVERIFY(music->property("playing").toBool()); // autoPlay with the settings already loaded
    QSignalSpy paused(music, SIGNAL(paused()));
    QSignalSpy resumed(music, SIGNAL(resumed()));
    QSignalSpy stopped(music, SIGNAL(stopped()));
    auto loudness = [this] {
        const long long mark = m_capture->frames();
        return m_capture->peak(mark + kLatency, streamAt(mark + seconds(0.3)));
    };
    QVERIFY(loudness() > 8000);

    settings()->setProperty("musicEnabled", false);
    QCOMPARE(paused.count(), 1);
    QVERIFY(music->property("playing").toBool()); // paused still counts as playing
    QCOMPARE(loudness(), 0);
    settings()->setProperty("musicEnabled", true);
    QCOMPARE(resumed.count(), 1);
    QVERIFY(loudness() > 8000);

    QMetaObject::invokeMethod(m_window.get(), "applicationPaused");
    QCOMPARE(loudness(), 0);
    QMetaObject::invokeMethod(m_window.get(), "applicationResumed");
    QVERIFY(loudness() > 8000);
    QCOMPARE(paused.count(), 2);
    QCOMPARE(resumed.count(), 2);

    call(music, "stop");
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!music->property("playing").toBool());
    QCOMPARE(loudness(), 0);
}

// Two auto-playing tracks: the first one plays, the second one's play() does nothing while it does;
// destroying the second leaves the first one's music alone.
void tst_AudioItems::oneMusicAtATime() {
    QObject* first = load("BackgroundMusic { source: \"other.wav\" }");
    QObject* second = load("BackgroundMusic { source: \"long.wav\" }");
    QVERIFY(first && second);
    QVERIFY(first->property("playing").toBool());
    QVERIFY(!second->property("playing").toBool());
    call(second, "play");
    QVERIFY(!second->property("playing").toBool());
    m_loaded.pop_back();
    const long long mark = m_capture->frames();
    const long long end = streamAt(mark + seconds(0.4));
    QVERIFY(qAbs(m_capture->frequency(mark + kLatency, end) - 660.0) < 20.0);
}

void tst_AudioItems::unplayableSources_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("warning");
    const QString openFailed = QStringLiteral("WARNING: opening audio failed for file ") + m_dir.path();
    QTest::newRow("missing") << "missing.wav" << openFailed + "/missing.wav";
    QTest::newRow("empty") << "empty.wav" << openFailed + "/empty.wav";
    QTest::newRow("truncated") << "truncated.wav" << openFailed + "/truncated.wav";
    QTest::newRow("not audio") << "text.wav" << openFailed + "/text.wav";
    QTest::newRow("unsupported encoding") << "mpeg.wav" << openFailed + "/mpeg.wav";
    QTest::newRow("a folder") << "folder.wav" << openFailed + "/folder.wav";
    QTest::newRow("http")
        << "http://example.org/a.wav"
        << "WARNING: BackgroundMusic: the url for Audio object \"http://example.org/a.wav\" is "
           "not a file, no loading possible!";
}

// A source the engine cannot play gives status Error with one log line, and play() stays silent.
void tst_AudioItems::unplayableSources() {
    QFETCH(QString, source);
    QFETCH(QString, warning);
    const bool http = source.startsWith(QLatin1String("http"));
    if (!http)
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    QObject* sound = load("Sound { source: \"" + source.toUtf8() + "\" }");
    QVERIFY(sound);
    QCOMPARE(sound->property("status").toInt(), 3);
    QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    QObject* music = load("BackgroundMusic { source: \"" + source.toUtf8() + "\" }");
    QVERIFY(music);
    QCOMPARE(music->property("status").toInt(), 3);

    call(sound, "play");
    call(music, "play");
    QVERIFY(!sound->property("playing").toBool());
    QVERIFY(!music->property("playing").toBool());
    const long long mark = m_capture->frames();
    QCOMPARE(m_capture->peak(mark + kLatency, streamAt(mark + seconds(0.3))), 0);
}

// Setting the same source again neither reloads nor restarts anything.
void tst_AudioItems::settingTheSameSourceChangesNothing() {
    QObject* sound = load("Sound { source: \"long.wav\"; loops: SoundEffect.Infinite }");
    QObject* music = load("BackgroundMusic { source: \"other.wav\" }");
    QVERIFY(sound && music);
    call(sound, "play");
    for (QObject* item : {sound, music}) {
        QSignalSpy source(item, SIGNAL(sourceChanged()));
        QSignalSpy status(item, SIGNAL(statusChanged()));
        QSignalSpy stopped(item, SIGNAL(playingChanged()));
        item->setProperty("source",
                          QUrl::fromLocalFile(m_dir.filePath(item == sound ? "long.wav" : "other.wav")));
        QCOMPARE(source.count(), 0);
        QCOMPARE(status.count(), 0);
        QCOMPARE(stopped.count(), 0);
    }
    QVERIFY(music->property("playing").toBool());
}

QTEST_MAIN(tst_AudioItems)
#include "tst_audioitems.moc"
