#pragma once

#include <QImage>

class QVideoFrame;

// Turns decoded video frames into opaque RGBX8888 pictures (4 bytes a pixel: R, G, B, 255; rows top
// first, tightly packed), the layout both renderers upload. The picture is written in place: storage
// is made again only when the frame size changes, so that a playing video allocates nothing per
// frame. Planar and semi-planar YUV 4:2:0 (BT.601 or BT.709, limited or full range) and the 32-bit RGB
// orders are converted here; any other pixel format goes through Qt's own (allocating) conversion.
// Main thread (or any one thread at a time).
class VideoFrameConverter {
public:
    // Converts frame into *picture. False (picture unchanged) for an invalid or unmappable frame.
    bool convert(const QVideoFrame& frame, QImage* picture);
    // Frames converted by Qt's fallback so far (for tests; each is a heap allocation).
    int fallbackCount() const { return m_fallbacks; }

private:
    int m_fallbacks = 0;
};
