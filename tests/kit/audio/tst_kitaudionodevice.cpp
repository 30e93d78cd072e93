// The audio engine when the system's audio driver cannot be opened. The process starts with a driver
// name SDL does not know, which fails like a machine without a sound device. The engine then retries
// on the fallback driver; to see it run silent the fallback is switched off through the engine's own
// setting (an empty fallback driver), so no process-wide state of SDL has to be faked.
#include "TestSoundFiles.h"

#include <CCFileUtils.h>
#include <SimpleAudioEngine.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <SDL.h>
#include <SDL_mixer.h>

using namespace cocos2d;

class TestKitAudioNoDevice : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    static void expectNoDeviceWarning() {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^WARNING: SimpleAudioEngine: no audio device, sound is off: .+")));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qputenv("SDL_AUDIODRIVER", "lumo-no-such-driver");
        CCFileUtils::setResourceRoot(m_dir.path().toStdString());
        QVERIFY(TestSoundFiles::writeSineWav(m_dir.filePath(QStringLiteral("tone.wav")), 1.0));
    }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void cleanup() {
        SimpleAudioEngine::end();
        SimpleAudioEngine::setFallbackDriver("dummy");
    }

    // One warning, then the engine opens on the dummy driver and plays.
    void fallsBackToTheDummyDriver() {
        expectNoDeviceWarning();
        SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
        QCOMPARE(Mix_QuerySpec(nullptr, nullptr, nullptr), 1);
        QCOMPARE(QString::fromUtf8(SDL_GetCurrentAudioDriver()), QStringLiteral("dummy"));
        QVERIFY(engine->playEffect("tone.wav", true) != 0);
        QCOMPARE(Mix_Playing(-1), 1);
        // The override was for that one attempt: SDL reads the system's choice again.
        QCOMPARE(QString::fromUtf8(SDL_GetHint(SDL_HINT_AUDIODRIVER)), QStringLiteral("lumo-no-such-driver"));
    }

    // Without a fallback the engine runs silent: one warning, then every call succeeds and does nothing.
    void runsSilentWithoutAnyDevice() {
        SimpleAudioEngine::setFallbackDriver(std::string());
        expectNoDeviceWarning();
        SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
        QCOMPARE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
        QCOMPARE(SDL_WasInit(SDL_INIT_AUDIO), 0u);

        // Ids are still the file's id, so stop calls find their sound; nothing is opened, nothing logged.
        const unsigned id = engine->playEffect("tone.wav", true);
        QVERIFY(id != 0);
        QCOMPARE(engine->playEffect("TONE.WAV"), id);
        QVERIFY(engine->playEffect("missing.wav") != 0);
        // Preloading still tells a file that is not there from one that is.
        QVERIFY(engine->preloadEffect("tone.wav"));
        QVERIFY(engine->preloadBackgroundMusic("tone.wav"));
        const QByteArray missing = "WARNING: opening audio failed for file " +
                                   m_dir.filePath(QStringLiteral("missing.wav")).toUtf8();
        QTest::ignoreMessage(QtWarningMsg, missing.constData());
        QVERIFY(!engine->preloadEffect("missing.wav"));
        QTest::ignoreMessage(QtWarningMsg, missing.constData());
        QVERIFY(!engine->preloadBackgroundMusic("missing.wav"));
        engine->pauseAllEffects();
        engine->resumeAllEffects();
        engine->stopEffect(id);
        engine->stopAllEffects();
        engine->unloadEffect("tone.wav");

        engine->setEffectsVolume(0.4f);
        engine->setBackgroundMusicVolume(2.0f);
        QCOMPARE(engine->getEffectsVolume(), 0.4f);
        QCOMPARE(engine->getBackgroundMusicVolume(), 1.0f);

        // The music state is recorded, so a second music item sees the first one "playing".
        QVERIFY(!engine->isBackgroundMusicPlaying());
        engine->playBackgroundMusic("tone.wav");
        QVERIFY(engine->isBackgroundMusicPlaying());
        engine->pauseBackgroundMusic();
        QVERIFY(engine->isBackgroundMusicPlaying());
        engine->resumeBackgroundMusic();
        engine->stopBackgroundMusic(true);
        QVERIFY(!engine->isBackgroundMusicPlaying());

        SimpleAudioEngine::end();
        SimpleAudioEngine::end();
    }
};

QTEST_GUILESS_MAIN(TestKitAudioNoDevice)
#include "tst_kitaudionodevice.moc"
