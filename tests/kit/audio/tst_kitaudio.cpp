// The audio engine on SDL's dummy driver: effects and music reach the real mixer (its state is read back
// through SDL_mixer, its output through a post-mix hook), ids, volumes, bad files and shutdown.
#include "TestSoundFiles.h"

#include <CCFileUtils.h>
#include <SimpleAudioEngine.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdlib>

using namespace cocos2d;

namespace {
// Filled on the audio thread by the post-mix hook: the number of mixed buffers and the loudest sample.
std::atomic<int> g_mixedBuffers{0};
std::atomic<int> g_peak{0};

// len counts bytes, so the buffer holds len / 2 signed 16-bit samples. Each is widened to int
// before std::abs because 32768, the magnitude of the lowest sample, does not fit in Sint16. The
// peak is stored before the count goes up, so a reader that sees the new count also sees that
// buffer's peak.
void recordPeak(void*, Uint8* stream, int len) {
    const Sint16* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = g_peak.load();
    for (int i = 0; i < len / 2; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    g_peak.store(peak);
    g_mixedBuffers.fetch_add(1);
}

// Peak of the mixer output over a few buffers mixed from now on.
int peakOfNextBuffers() {
    // Two more buffers must pass first, since one already being mixed at the time of the call may
    // still carry the old volume. Starting at a count of 10, the reset comes at 12 or later and
    // the result four buffers after that. A timeout gives -1, which no real peak can be, so the
    // callers' checks fail on it.
    const int start = g_mixedBuffers.load();
    if (!QTest::qWaitFor([start] { return g_mixedBuffers.load() >= start + 2; }, 10000)) {
        return -1;
    }
    g_peak.store(0);
    const int counted = g_mixedBuffers.load();
    if (!QTest::qWaitFor([counted] { return g_mixedBuffers.load() >= counted + 4; }, 10000)) {
        return -1;
    }
    return g_peak.load();
}

// The text must match to the last character, because QTest::ignoreMessage compares a plain string
// as a whole. For an empty path it ends in the space after "file".
QByteArray openFailed(const QString& fullPath) {
    return "WARNING: opening audio failed for file " + fullPath.toUtf8();
}
} // namespace

// Calls the engine through its public methods and checks the effect in SDL's own state. The slots
// share one engine and run in declaration order, with init() and cleanup() around each of them and
// around each data row.
class TestKitAudio : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    // Fetched anew for each call and not kept in a member, because end() in endTwice would leave a
    // stored pointer stale.
    SimpleAudioEngine* engine() const { return SimpleAudioEngine::sharedEngine(); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // With the root set here, a bare name such as "tone.wav" in the tests means the file in
        // m_dir.
        CCFileUtils::setResourceRoot(m_dir.path().toStdString());
        QVERIFY(TestSoundFiles::writeSineWav(file("tone.wav"), 2.0));
        QVERIFY(TestSoundFiles::writeSineWav(file("other.wav"), 2.0, 660.0));
        QVERIFY(TestSoundFiles::writeBytes(file("fake.wav"), "RIFF\x10\0\0\0WAVEnot really"));
        QVERIFY(TestSoundFiles::writeBytes(file("empty.ogg"), QByteArray()));
        // Twelve tones from 300 to 520 Hz, enough to exceed SDL_mixer's eight default channels.
        for (int i = 0; i < 12; ++i) {
            QVERIFY(TestSoundFiles::writeSineWav(file(qPrintable(QStringLiteral("many%1.wav").arg(i))), 1.0,
                                                 300.0 + 20 * i));
        }
    }

    void init() {
        // Every warning a test does not expect is a failure: bad input logs exactly its one line.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The engine outlives a test function, so without this a volume such as the 0.5 set in
        // everyFileHasItsOwnPlayer would carry over into the next one.
        engine()->setEffectsVolume(1.0f);
        engine()->setBackgroundMusicVolume(1.0f);
    }

    // Runs even when a failed check has left the test early. The resume is there for a test that
    // stops between pauseAllEffects and resumeAllEffects, so the next one does not begin paused.
    void cleanup() {
        engine()->stopAllEffects();
        engine()->resumeAllEffects();
        engine()->stopBackgroundMusic(true);
    }

    void cleanupTestCase() {
        // The hook is still installed if effectIsMixedAtItsVolume failed midway, so it is taken
        // out before the device closes.
        Mix_SetPostMix(nullptr, nullptr);
        SimpleAudioEngine::end();
        CCFileUtils::setResourceRoot(std::string());
    }

    void deviceOpensOnTheDummyDriver() {
        engine();
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // Mix_QuerySpec returns how many times the device has been opened, so 1 also rules out a
        // second open.
        QCOMPARE(Mix_QuerySpec(&frequency, &format, &channels), 1);
        QCOMPARE(QString::fromUtf8(SDL_GetCurrentAudioDriver()), QStringLiteral("dummy"));
    }

    // The tone reaches the mixer's output at the effects volume, and nothing is heard at volume 0.
    void effectIsMixedAtItsVolume() {
        Mix_SetPostMix(recordPeak, nullptr);
        // A baseline before anything plays. Getting 0 and not -1 also proves that the hook is
        // being called.
        QCOMPARE(peakOfNextBuffers(), 0);

        // Looped, so the two-second tone cannot run out while the buffers are being measured.
        const unsigned id = engine()->playEffect("tone.wav", true);
        QVERIFY(id != 0);
        QCOMPARE(Mix_Playing(-1), 1);
        const int loud = peakOfNextBuffers();
        QVERIFY2(loud > 8000, qPrintable(QString::number(loud))); // amplitude 0.5 of 32767

        engine()->setEffectsVolume(0.25f);
        const int quiet = peakOfNextBuffers();
        // A quarter of the volume should give about a quarter of the peak, with room on both
        // sides: for a loud peak of 16000 the expected value is near 4000 and anything between
        // 2000 and 8000 passes.
        QVERIFY2(quiet > loud / 8 && quiet < loud / 2,
                 qPrintable(QStringLiteral("%1 %2").arg(quiet).arg(loud)));

        engine()->setEffectsVolume(0.0f);
        QCOMPARE(peakOfNextBuffers(), 0);
        Mix_SetPostMix(nullptr, nullptr);
    }

    void oggEffectAndMusicPlay() {
        if (!TestSoundFiles::canWriteOgg()) {
            QSKIP("no Ogg Vorbis encoder to write the test file");
        }
        QVERIFY(TestSoundFiles::writeSineOgg(file("tone.ogg"), 1.0));
        QVERIFY(engine()->playEffect("tone.ogg", true) != 0);
        QCOMPARE(Mix_Playing(-1), 1);
        // Mix_Playing counts only effect channels, so the music is checked separately, while the
        // same file is still looping as an effect.
        engine()->playBackgroundMusic("tone.ogg");
        QVERIFY(engine()->isBackgroundMusicPlaying());
    }

    // Every spelling of one file gives one id and one player.
    void idIsStablePerFile_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("relative") << QStringLiteral("tone.wav");
        QTest::newRow("other case") << QStringLiteral("TONE.Wav");
        // No folder named sub is created in m_dir, so this row also covers a ".." that follows a
        // missing folder.
        QTest::newRow("dot segment") << QStringLiteral("./sub/../tone.wav");
        QTest::newRow("absolute") << file("tone.wav");
        QTest::newRow("file url") << QUrl::fromLocalFile(file("tone.wav")).toString();
        QTest::newRow("qrc url") << QStringLiteral("qrc:/tone.wav");
        QTest::newRow("resource path") << QStringLiteral(":/tone.wav");
    }
    void idIsStablePerFile() {
        QFETCH(QString, path);
        engine()->preloadEffect("tone.wav");
        const unsigned id = engine()->playEffect("tone.wav", true);
        QVERIFY(id != 0);
        QCOMPARE(engine()->playEffect(path.toUtf8().constData(), true), id);
        QCOMPARE(Mix_Playing(-1), 1); // the second play restarted the same player
        // The first tone still loops, so a different file has to add a second playing channel.
        QVERIFY(engine()->playEffect("other.wav") != id);
        QCOMPARE(Mix_Playing(-1), 2);
    }

    void effectStates() {
        const unsigned tone = engine()->playEffect("tone.wav", true);
        const unsigned other = engine()->playEffect("other.wav", true);
        QCOMPARE(Mix_Playing(-1), 2);

        engine()->pauseAllEffects();
        // SDL_mixer counts paused channels as playing too, which is why the pause is checked with
        // Mix_Paused.
        QCOMPARE(Mix_Paused(-1), 2);
        QVERIFY(!engine()->isBackgroundMusicPlaying()); // effects and music are separate
        engine()->resumeAllEffects();
        QCOMPARE(Mix_Paused(-1), 0);

        engine()->stopEffect(tone);
        QCOMPARE(Mix_Playing(-1), 1);
        engine()->stopEffect(tone);    // already stopped
        engine()->stopEffect(0x1234u); // no such effect
        QCOMPARE(Mix_Playing(-1), 1);

        engine()->unloadEffect("other.wav"); // stops it and frees its player
        QCOMPARE(Mix_Playing(-1), 0);
        // The id outlives its player: stopping it after the unload must do nothing, and the next
        // line expects the same id when the file is opened again.
        engine()->stopEffect(other);
        QCOMPARE(engine()->playEffect("other.wav", true), other); // opened again
        engine()->playEffect("tone.wav", true);
        QCOMPARE(Mix_Playing(-1), 2);
        engine()->stopAllEffects();
        QCOMPARE(Mix_Playing(-1), 0);
    }

    // More files than the mixer's default channels all play at once, at the effects volume.
    void everyFileHasItsOwnPlayer() {
        engine()->setEffectsVolume(0.5f);
        for (int i = 0; i < 12; ++i) {
            QVERIFY(engine()->playEffect(qPrintable(QStringLiteral("many%1.wav").arg(i)), true) != 0);
        }
        QCOMPARE(Mix_Playing(-1), 12);
        // Passing -1 as the volume only queries. A single channel left at 128 would show: among 12
        // channels, (11 * 64 + 128) / 12 gives 69 and not 64.
        QCOMPARE(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2); // average over all channels, new ones included
        for (int i = 0; i < 12; ++i) {
            engine()->unloadEffect(qPrintable(QStringLiteral("many%1.wav").arg(i)));
        }
    }

    void musicStates() {
        QVERIFY(!engine()->isBackgroundMusicPlaying());
        QVERIFY(engine()->preloadBackgroundMusic("tone.wav"));
        QVERIFY(!engine()->isBackgroundMusicPlaying());
        engine()->playBackgroundMusic("tone.wav");
        QVERIFY(engine()->isBackgroundMusicPlaying());

        engine()->pauseBackgroundMusic();
        QCOMPARE(Mix_PausedMusic(), 1);
        QVERIFY(engine()->isBackgroundMusicPlaying()); // a paused track counts as playing
        engine()->resumeBackgroundMusic();
        QCOMPARE(Mix_PausedMusic(), 0);

        QVERIFY(engine()->preloadBackgroundMusic("other.wav")); // does not cut the running track
        QVERIFY(engine()->isBackgroundMusicPlaying());
        QCOMPARE(Mix_PlayingMusic(), 1);
        // The expected message has to be registered before the call that logs it. It exempts that
        // one warning from failOnWarning, and the test also fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, openFailed(file("fake.wav")).constData());
        QVERIFY(!engine()->preloadBackgroundMusic("fake.wav")); // checked, and the track plays on
        QCOMPARE(Mix_PlayingMusic(), 1);

        engine()->stopBackgroundMusic(false);
        QVERIFY(!engine()->isBackgroundMusicPlaying());
        engine()->playBackgroundMusic("tone.wav");
        QVERIFY(engine()->isBackgroundMusicPlaying());
        engine()->playBackgroundMusic("other.wav"); // the single player switches files
        QVERIFY(engine()->isBackgroundMusicPlaying());
        engine()->stopBackgroundMusic(true);
        QVERIFY(!engine()->isBackgroundMusicPlaying());
        engine()->resumeBackgroundMusic(); // nothing to resume
        QVERIFY(!engine()->isBackgroundMusicPlaying());
    }

    void volumesRoundTrip_data() {
        QTest::addColumn<float>("volume");
        QTest::addColumn<float>("effective");
        QTest::newRow("silent") << 0.0f << 0.0f;
        QTest::newRow("quarter") << 0.25f << 0.25f;
        QTest::newRow("odd value") << 0.3f << 0.3f;
        QTest::newRow("full") << 1.0f << 1.0f;
        QTest::newRow("above full") << 1.5f << 1.0f;
        QTest::newRow("negative") << -0.5f << 0.0f;
        // NaN compares false with every number, so a clamp built on comparisons alone could let it
        // through; silence is expected.
        QTest::newRow("nan") << std::nanf("") << 0.0f;
    }
    void volumesRoundTrip() {
        QFETCH(float, volume);
        QFETCH(float, effective);
        engine()->playBackgroundMusic("tone.wav");
        engine()->setBackgroundMusicVolume(volume);
        engine()->setEffectsVolume(volume);
        // The getter must return the value as set, not one read back from the mixer's whole steps:
        // 0.3 becomes step 38 of 128, which would read back as about 0.297.
        QCOMPARE(engine()->getBackgroundMusicVolume(), effective);
        QCOMPARE(engine()->getEffectsVolume(), effective);
        const int mixer = static_cast<int>(std::lround(effective * MIX_MAX_VOLUME));
        QCOMPARE(Mix_VolumeMusic(-1), mixer);
        QCOMPARE(Mix_Volume(-1, -1), mixer);
        // Music started later keeps the volume.
        engine()->playBackgroundMusic("other.wav");
        QCOMPARE(Mix_VolumeMusic(-1), mixer);
    }

    // path is what the engine is given, fullPath what its warning must name. The directory row
    // uses the same absolute path for both.
    void unopenableFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fullPath");
        QTest::newRow("missing") << QStringLiteral("missing.wav") << file("missing.wav");
        QTest::newRow("not a wav") << QStringLiteral("fake.wav") << file("fake.wav");
        QTest::newRow("empty ogg") << QStringLiteral("empty.ogg") << file("empty.ogg");
        QTest::newRow("directory") << m_dir.path() << m_dir.path();
        QTest::newRow("empty path") << QString() << QString();
    }
    void unopenableFile() {
        QFETCH(QString, path);
        QFETCH(QString, fullPath);
        // Held in a local so that the pointers passed below stay valid; each failed open needs its
        // own ignoreMessage, as each logs one line.
        const QByteArray p = path.toUtf8();
        QTest::ignoreMessage(QtWarningMsg, openFailed(fullPath).constData());
        QCOMPARE(engine()->playEffect(p.constData()), 0u);
        QCOMPARE(Mix_Playing(-1), 0);

        QTest::ignoreMessage(QtWarningMsg, openFailed(fullPath).constData());
        // A good track is started first to show that a failed play ends the old music, whereas a
        // failed preload in musicStates leaves it running.
        engine()->playBackgroundMusic("tone.wav");
        engine()->playBackgroundMusic(p.constData());
        QVERIFY(!engine()->isBackgroundMusicPlaying());

        QTest::ignoreMessage(QtWarningMsg, openFailed(fullPath).constData());
        QVERIFY(!engine()->preloadEffect(p.constData()));
        engine()->unloadEffect(p.constData()); // never opened: nothing
        engine()->stopBackgroundMusic(true);
        QTest::ignoreMessage(QtWarningMsg, openFailed(fullPath).constData());
        QVERIFY(!engine()->preloadBackgroundMusic(p.constData()));
    }

    void nullPathIsAnEmptyPath() {
        QTest::ignoreMessage(QtWarningMsg, openFailed(QString()).constData());
        // Id 0 stands for failure, so stopEffect must accept it without a warning.
        QCOMPARE(engine()->playEffect(nullptr), 0u);
        engine()->stopEffect(0);
    }

    // end() closes everything and the device; twice is harmless; the next use opens a fresh engine.
    void endTwice() {
        engine()->playEffect("tone.wav", true);
        engine()->playBackgroundMusic("tone.wav");
        engine()->setEffectsVolume(0.5f);
        SimpleAudioEngine::end();
        // A count of 0 means the device is closed, and the next check shows that SDL's audio
        // subsystem was shut down as well.
        QCOMPARE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
        QCOMPARE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        SimpleAudioEngine::end();

        // This engine() call is what reopens the device, so it must precede the Mix_QuerySpec
        // check. The volume is 1.0 again, not the 0.5 set before end().
        QCOMPARE(engine()->getEffectsVolume(), 1.0f);
        QCOMPARE(Mix_QuerySpec(nullptr, nullptr, nullptr), 1);
        QVERIFY(!engine()->isBackgroundMusicPlaying());
        QVERIFY(engine()->playEffect("tone.wav") != 0);
        QCOMPARE(Mix_Playing(-1), 1);
    }
};

QTEST_GUILESS_MAIN(TestKitAudio)
#include "tst_kitaudio.moc"
