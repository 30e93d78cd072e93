/*
 * Points SDL at a file and measures the sound written there. The working order is useDiskDriver()
 * before the device opens, waitForFrames() until a range is complete, then a measurement of that
 * range. The measurements go through read(), which opens the file anew and so sees later data; a
 * range beyond the end gives fewer samples, not an error.
 */
#include "DiskAudioCapture.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QtTest>

#include <algorithm>
#include <cstdlib>

void DiskAudioCapture::useDiskDriver(const QString& path) {
    // A file left from an earlier run would count in frames().
    QFile::remove(path);
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(path));
    qputenv("SDL_DISKAUDIODELAY", "5"); // ms per 1024-frame buffer (23 ms of sound)
}

long long DiskAudioCapture::frames() const {
    // 4 bytes a frame, two channels of 2 bytes; the division drops a frame written in part.
    return QFileInfo(m_path).size() / 4;
}

bool DiskAudioCapture::waitForFrames(long long count) const {
    return QTest::qWaitFor([&] { return frames() >= count; }, 20000);
}

std::vector<short> DiskAudioCapture::read(long long begin, long long end) const {
    std::vector<short> samples;
    QFile file(m_path);
    if (end <= begin || !file.open(QIODevice::ReadOnly) || !file.seek(begin * 4))
        return samples;
    const QByteArray bytes = file.read((end - begin) * 4);
    samples.resize(size_t(bytes.size() / 2));
    std::copy_n(bytes.constData(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

int DiskAudioCapture::peak(long long begin, long long end) const {
    int result = 0;
    for (short s : read(begin, end))
        result = std::max(result, std::abs(int(s)));
    return result;
}

long long DiskAudioCapture::firstLoud(long long begin, long long end, int threshold) const {
    const std::vector<short> samples = read(begin, end);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Sample 7 is the right half of frame 3, so halving the index gives the frame.
        if (std::abs(int(samples[i])) > threshold)
            return begin + (long long)(i / 2);
    }
    return -1;
}

long long DiskAudioCapture::firstQuiet(long long begin, long long end, long long silenceFrames,
                                       int threshold) const {
    const std::vector<short> samples = read(begin, end);
    long long quietSince = -1;
    for (size_t frame = 0; frame < samples.size() / 2; ++frame) {
        const bool quiet = std::abs(int(samples[2 * frame])) <= threshold &&
                           std::abs(int(samples[2 * frame + 1])) <= threshold;
        if (!quiet) {
            quietSince = -1;
            continue;
        }
        if (quietSince < 0)
            quietSince = (long long)frame;
        // The 1 counts both ends: quiet since frame 100, 2048 frames are full at 2147.
        if ((long long)frame - quietSince + 1 >= silenceFrames)
            return begin + quietSince;
    }
    return -1;
}

double DiskAudioCapture::frequency(long long begin, long long end) const {
    const std::vector<short> samples = read(begin, end);
    int crossings = 0;
    for (size_t i = 2; i < samples.size(); i += 2) {
        if ((samples[i - 2] < 0) != (samples[i] < 0))
            ++crossings;
    }
    // A tone crosses zero twice a period: 880 crossings in 44100 frames give 440 Hz.
    const double seconds = double(samples.size() / 2) / kRateHz;
    return seconds > 0 ? crossings / 2.0 / seconds : 0;
}
