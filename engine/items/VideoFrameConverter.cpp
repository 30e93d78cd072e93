/*
 * A frame is sorted by pixel format into one of three paths: YUV 4:2:0, 32-bit RGB, or a copy of
 * what Qt converts. On the first two the frame is mapped, the picture is given its size, the rows
 * are written one by one and the frame is unmapped. The YUV path picks one matrix per frame and
 * hands row pointers to a row routine that knows nothing of planes. The caller's picture is
 * touched only after the last step that can fail, so a failed call leaves the old picture showing.
 */
#include "VideoFrameConverter.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <cstring>

namespace {

// Y, Cb, Cr to R, G, B in 8.8 fixed point.
struct YuvMatrix {
    // With the 16 and 298 of limited range, y = 235 gives 219 * 298 = 65262; rounded and shifted
    // by 8 bits that is 255, and y = 16 gives 0.
    int yOffset, yScale; // y' = (y - yOffset) * yScale
    int rv, gu, gv, bu;  // r = y' + rv * v; g = y' - gu * u - gv * v; b = y' + bu * u
};

constexpr YuvMatrix kBt601Limited{16, 298, 409, 100, 208, 516};
constexpr YuvMatrix kBt709Limited{16, 298, 459, 55, 136, 541};
constexpr YuvMatrix kBt601Full{0, 256, 359, 88, 183, 454};
constexpr YuvMatrix kBt709Full{0, 256, 403, 48, 120, 475};

// A frame that does not state full range is taken as limited, and any colour space but BT.709 is
// taken as BT.601.
YuvMatrix matrixFor(const QVideoFrameFormat& format) {
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const bool bt709 = format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709;
    if (bt709)
        return full ? kBt709Full : kBt709Limited;
    return full ? kBt601Full : kBt601Limited;
}

// Needed because sums can leave the byte range: limited-range y = 255 with neutral chroma comes to
// 278, which a plain cast would wrap to 22.
inline uchar clamp8(int v) {
    return uchar(std::clamp(v, 0, 255));
}

// One row of 4:2:0 YUV: y every pixel, u and v every second pixel at a stride of uvStep bytes.
void yuvRow(const uchar* y, const uchar* u, const uchar* v, int uvStep, int width, const YuvMatrix& m,
            uchar* out) {
    for (int x = 0; x < width; ++x) {
        const int c = (int(y[x]) - m.yOffset) * m.yScale;
        // Pixels 0 and 1 share sample 0, pixels 2 and 3 sample 1, which lies at byte 2 when uvStep
        // is 2. An odd width reads one sample for its last pixel alone. Chroma is stored around
        // 128, so grey gives 0.
        const int d = int(u[(x >> 1) * uvStep]) - 128;
        const int e = int(v[(x >> 1) * uvStep]) - 128;
        // Adding 128, half of 256, rounds to the nearest value before the fraction is shifted out.
        out[0] = clamp8((c + m.rv * e + 128) >> 8);
        out[1] = clamp8((c - m.gu * d - m.gv * e + 128) >> 8);
        out[2] = clamp8((c + m.bu * d + 128) >> 8);
        out[3] = 255;
        out += 4;
    }
}

// Byte positions of R, G and B in a 32-bit pixel, or false for a format that is not one.
bool rgbOrder(QVideoFrameFormat::PixelFormat format, int* r, int* g, int* b) {
    // The alpha byte is skipped, and colour bytes are taken as stored, premultiplied or not.
    switch (format) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        *r = 1, *g = 2, *b = 3;
        return true;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        *r = 2, *g = 1, *b = 0;
        return true;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        *r = 3, *g = 2, *b = 1;
        return true;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        *r = 0, *g = 1, *b = 2;
        return true;
    default:
        return false;
    }
}

} // namespace

bool VideoFrameConverter::convert(const QVideoFrame& source, QImage* picture) {
    if (!source.isValid() || source.width() <= 0 || source.height() <= 0)
        return false;
    const int width = source.width(), height = source.height();
    const QVideoFrameFormat::PixelFormat format = source.pixelFormat();
    int r = 0, g = 0, b = 0;
    const bool yuv = format == QVideoFrameFormat::Format_YUV420P ||
                     format == QVideoFrameFormat::Format_YV12 || format == QVideoFrameFormat::Format_NV12 ||
                     format == QVideoFrameFormat::Format_NV21;
    // rgbOrder() runs only for a format that is not YUV, and its success sets r, g and b for the
    // RGB loop below.
    if (!yuv && !rgbOrder(format, &r, &g, &b)) {
        // Not a layout converted here: Qt's conversion makes a new picture per frame.
        const QImage converted = source.toImage().convertToFormat(QImage::Format_RGBX8888);
        if (converted.isNull())
            return false;
        ++m_fallbacks;
        if (picture->size() != converted.size() || picture->format() != QImage::Format_RGBX8888)
            *picture = QImage(converted.size(), QImage::Format_RGBX8888);
        // Copying into the existing rows keeps the picture's own storage in use from frame to
        // frame.
        for (int row = 0; row < converted.height(); ++row)
            std::memcpy(picture->scanLine(row), converted.constScanLine(row), size_t(converted.width()) * 4);
        return true;
    }
    QVideoFrame frame = source; // shares the buffer; mapping needs a non-const frame
    // The plane pointers and strides used below hold only while the frame is mapped, and no path
    // returns between here and unmap().
    if (!frame.map(QVideoFrame::ReadOnly))
        return false;
    if (picture->width() != width || picture->height() != height ||
        picture->format() != QImage::Format_RGBX8888)
        *picture = QImage(width, height, QImage::Format_RGBX8888);
    if (yuv) {
        const YuvMatrix m = matrixFor(frame.surfaceFormat());
        const bool semiPlanar =
            format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
        // These two formats store Cr ahead of Cb, as a whole plane or within each byte pair.
        const bool vFirst =
            format == QVideoFrameFormat::Format_YV12 || format == QVideoFrameFormat::Format_NV21;
        for (int row = 0; row < height; ++row) {
            // Rows are found by the plane's stride, which may be wider than the pixels in it.
            const uchar* y = frame.bits(0) + row * frame.bytesPerLine(0);
            const uchar *u, *v;
            if (semiPlanar) {
                // Two picture rows share one chroma row: rows 4 and 5 both read row 2.
                const uchar* uv = frame.bits(1) + (row >> 1) * frame.bytesPerLine(1);
                u = vFirst ? uv + 1 : uv;
                v = vFirst ? uv : uv + 1;
            } else {
                const uchar* first = frame.bits(1) + (row >> 1) * frame.bytesPerLine(1);
                const uchar* second = frame.bits(2) + (row >> 1) * frame.bytesPerLine(2);
                u = vFirst ? second : first;
                v = vFirst ? first : second;
            }
            yuvRow(y, u, v, semiPlanar ? 2 : 1, width, m, picture->scanLine(row));
        }
    } else {
        for (int row = 0; row < height; ++row) {
            const uchar* in = frame.bits(0) + row * frame.bytesPerLine(0);
            uchar* out = picture->scanLine(row);
            for (int x = 0; x < width; ++x, in += 4, out += 4) {
                out[0] = in[r];
                out[1] = in[g];
                out[2] = in[b];
                out[3] = 255;
            }
        }
    }
    frame.unmap();
    return true;
}
