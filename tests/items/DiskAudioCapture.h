// Reads what SDL's "disk" audio driver writes: the mixed output stream as raw signed 16-bit stereo
// frames at 44100 Hz (the format the audio engine asks for). Positions are frame indices of that
// stream, so checks are tied to the stream, not to the wall clock.
#pragma once

#include <QtCore/QString>

#include <vector>

class DiskAudioCapture {
public:
    static constexpr int kRateHz = 44100;

    // Points SDL's disk driver at path (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE) with a short delay
    // between buffers, so that the stream runs faster than real time. Call before the audio engine
    // opens the device.
    static void useDiskDriver(const QString& path);

    explicit DiskAudioCapture(const QString& path) : m_path(path) {}

    // Frames written so far.
    long long frames() const;
    // Waits (processing events) until at least count frames are written; false after 20 s.
    bool waitForFrames(long long count) const;
    // Peak absolute sample value of frames [begin, end) (both channels).
    int peak(long long begin, long long end) const;
    // First frame at or after begin whose sample exceeds threshold, or -1 before end.
    long long firstLoud(long long begin, long long end, int threshold = 1000) const;
    // First frame at or after begin from which silenceFrames frames stay below threshold, or -1.
    long long firstQuiet(long long begin, long long end, long long silenceFrames = 2048,
                         int threshold = 200) const;
    // Estimated frequency (Hz) of the left channel over [begin, end) from its zero crossings.
    double frequency(long long begin, long long end) const;

private:
    std::vector<short> read(long long begin, long long end) const; // interleaved left, right

    QString m_path;
};
