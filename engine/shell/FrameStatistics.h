#pragma once

#include <QElapsedTimer>

// What a scripted run (`lumo run --stats --frames N`) prints about its frames, for benchmarks: the
// cost per frame in wall time and in CPU time of the whole process (all threads), the CPU share of
// one core, how many of the frames were drawn (and how many of those redrew regions only), and the
// kit's draw calls per drawn frame. The first
// quarter of the frames is a warm-up and not measured, so that loading and the first texture
// uploads do not count. Frame indices start at 0; the renderer reports each frame it drew before
// the frame's end is reported.
class FrameStatistics {
public:
    explicit FrameStatistics(unsigned frames);
    void frameEnded(unsigned index); // call after every frame
    // The renderer drew (and presented) one frame; partial: it redrew regions of it only.
    void frameDrawn(unsigned drawCalls, bool partial = false);
    void print(const char* renderer) const; // one line on stdout, "key value" pairs

private:
    unsigned m_frames;
    unsigned m_firstMeasured;
    bool m_measuring = false; // from the end of the warm-up
    unsigned m_measuredFrames = 0;
    unsigned m_drawnFrames = 0;
    unsigned m_partialFrames = 0;
    unsigned long long m_drawCalls = 0;
    QElapsedTimer m_clock;
    double m_cpuStart = 0;
    double m_wallMs = 0;
    double m_cpuMs = 0;
};
