/*
 * Generates mono sound files for tests, so that none need to be stored. Each generator computes
 * float samples between -1 and 1, encodes them in memory as 16-bit WAV or Ogg Vorbis, and hands
 * the finished bytes to writeBytes() in one piece. Their bool result is therefore that of the
 * final write, or false if encoding could not start. Ogg output depends on the encoder library
 * being present at build time, so callers ask canWriteOgg() first.
 */
#include "TestSoundFiles.h"
#include "TextFiles.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef LUMO_TEST_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

namespace {
// Starts at phase 0. The length is cut to whole frames: 0.5 s at 22050 Hz gives 11025 samples, and
// a duration shorter than one frame gives none.
std::vector<float> sine(double seconds, double frequencyHz, int sampleRateHz, double amplitude) {
    const int frames = static_cast<int>(seconds * sampleRateHz);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequencyHz * i / sampleRateHz));
    }
    return samples;
}

// WAV fields are little-endian whatever the host's byte order, so the value is converted before
// its bytes are appended.
void appendLe32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendLe16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
} // namespace

bool TestSoundFiles::writeBytes(const QString& path, const QByteArray& bytes) {
    return writeFile(path, bytes);
}

bool TestSoundFiles::writeSineWav(const QString& path, double seconds, double frequencyHz, int sampleRateHz,
                                  double amplitude) {
    return writeWav(path, sine(seconds, frequencyHz, sampleRateHz, amplitude), sampleRateHz);
}

bool TestSoundFiles::writeSineThenSilenceWav(const QString& path, double toneSeconds, double silenceSeconds,
                                             double frequencyHz, int sampleRateHz) {
    std::vector<float> samples = sine(toneSeconds, frequencyHz, sampleRateHz, 0.5);
    // Resizing fills the new frames with 0: at 8000 Hz, a 0.5 s tone and 0.25 s of silence give
    // 4000 + 2000 samples. Both lengths are cut to whole frames separately.
    samples.resize(samples.size() + static_cast<size_t>(silenceSeconds * sampleRateHz), 0.0f);
    return writeWav(path, samples, sampleRateHz);
}

// Samples must lie within -1 to 1, since nothing is clamped here. An empty list gives a valid
// header with a data chunk of 0 bytes.
bool TestSoundFiles::writeWav(const QString& path, const std::vector<float>& samples, int sampleRateHz) {
    const quint32 dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    out.append("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the fmt chunk with
    // its header, 8 for the data header, then the samples. For 4000 samples that is 36 + 8000 =
    // 8036, in a file of 8044 bytes.
    appendLe32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    appendLe32(out, 16);                                     // fmt chunk size
    appendLe16(out, 1);                                      // PCM
    appendLe16(out, 1);                                      // mono
    appendLe32(out, static_cast<quint32>(sampleRateHz));     // frames per second
    appendLe32(out, static_cast<quint32>(sampleRateHz) * 2); // bytes per second
    appendLe16(out, 2);                                      // bytes per frame
    appendLe16(out, 16);                                     // bits per sample
    out.append("data");
    appendLe32(out, dataBytes);
    for (float s : samples) {
        // 0.5 becomes 16383.5 and rounds to 16384; -1 becomes -32767, so the scale is symmetric.
        // The cast to unsigned keeps the two's complement bits.
        appendLe16(out, static_cast<quint16>(static_cast<qint16>(std::lround(s * 32767.0f))));
    }
    return writeBytes(path, out);
}

bool TestSoundFiles::canWriteOgg() {
#ifdef LUMO_TEST_HAVE_VORBISENC
    return true;
#else
    return false;
#endif
}

bool TestSoundFiles::writeSineOgg(const QString& path, double seconds, double frequencyHz, int sampleRateHz,
                                  double amplitude) {
#ifdef LUMO_TEST_HAVE_VORBISENC
    const std::vector<float> samples = sine(seconds, frequencyHz, sampleRateHz, amplitude);
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel, variable bitrate at quality 0.4. The encoder refuses some sample rates; then
    // only info needs clearing and no file is written.
    if (vorbis_encode_init_vbr(&info, 1, sampleRateHz, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    QByteArray out;
    ogg_page page;
    // The page points into the stream's own memory, which later calls on the stream reuse, so
    // header and body are copied out at once.
    auto appendPage = [&out, &page] {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream begins with these three packets in this order; a decoder cannot start
    // without them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers out although they do not fill a page, so the audio data begins
    // on a fresh page, as the format requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage();
    }

    const int chunkFrames = 1024;
    size_t written = 0;
    bool endOfStream = false;
    while (!endOfStream) {
        // 2500 samples are fed as 1024, 1024 and 452, and the next round gives 0, which closes the
        // input. With no samples at all, the first round is already that one.
        const int frames = static_cast<int>(std::min<size_t>(chunkFrames, samples.size() - written));
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, frames);
            std::copy(samples.begin() + static_cast<long>(written),
                      samples.begin() + static_cast<long>(written) + frames, buffer[0]);
            written += static_cast<size_t>(frames);
        }
        vorbis_analysis_wrote(&dsp, frames); // 0 marks the end of the input
        // A chunk does not match a block: one call may yield no block or several, so each stage is
        // drained before more input is given.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Gives a page only once enough has gathered, or when the last packet has gone in;
                // that final page carries the end mark that stops the outer loop.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage();
                    endOfStream = ogg_page_eos(&page) != 0;
                }
            }
        }
        // The input is closed and no end page came out: write whatever is left and stop, or the
        // loop would go on feeding 0 frames.
        if (frames == 0 && !endOfStream) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                appendPage();
            }
            endOfStream = true;
        }
    }
    // The block and the encoder state refer to what was set up before them, so they are cleared in
    // reverse order, with info last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return writeBytes(path, out);
#else
    // Without the encoder the path is not touched: no file appears and the caller gets false.
    Q_UNUSED(path);
    Q_UNUSED(seconds);
    Q_UNUSED(frequencyHz);
    Q_UNUSED(sampleRateHz);
    Q_UNUSED(amplitude);
    return false;
#endif
}
