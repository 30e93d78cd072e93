// Writes the sound files the audio tests play: sine tones as 16-bit PCM WAV (and Ogg Vorbis when the
// encoder library is available), plus files that are not sound at all.
#pragma once

#include <QtCore/QString>

#include <vector>

class TestSoundFiles {
public:
    // Mono sine of frequencyHz, lasting seconds, at the given sample rate; amplitude 0..1 of full scale.
    // Returns false when the file cannot be written.
    static bool writeSineWav(const QString& path, double seconds, double frequencyHz = 440.0,
                             int sampleRateHz = 22050, double amplitude = 0.5);
    // A tone of toneSeconds (amplitude 0.5) followed by silenceSeconds of silence, 16-bit PCM WAV.
    static bool writeSineThenSilenceWav(const QString& path, double toneSeconds, double silenceSeconds,
                                        double frequencyHz = 440.0, int sampleRateHz = 22050);
    // The same tone as Ogg Vorbis; false when it cannot be written or no encoder was built in.
    static bool writeSineOgg(const QString& path, double seconds, double frequencyHz = 440.0,
                             int sampleRateHz = 22050, double amplitude = 0.5);
    static bool canWriteOgg();
    // A file with the given bytes (for example a truncated or fake "WAV").
    static bool writeBytes(const QString& path, const QByteArray& bytes);

private:
    // Mono 16-bit PCM of samples in -1..1.
    static bool writeWav(const QString& path, const std::vector<float>& samples, int sampleRateHz);
};
