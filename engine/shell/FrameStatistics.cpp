/*
 * Measures the wall time and process CPU time of a run after its warm-up and prints averages.
 * frameEnded starts both clocks when the last warm-up frame ends and reads them when the last
 * frame of the run ends, while frameDrawn adds to the drawing counters in between.
 */
#include "FrameStatistics.h"

#include <sys/resource.h>

#include <cstdio>

namespace {
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}
} // namespace

// The warm-up has at least one frame. With 100 frames it is 25: the end of index 24 starts the
// clocks and indices 25 to 99 are measured, 75 in all.
FrameStatistics::FrameStatistics(unsigned frames)
    : m_frames(frames), m_firstMeasured(frames / 4 > 0 ? frames / 4 : 1) {}

void FrameStatistics::frameEnded(unsigned index) {
    if (index + 1 == m_firstMeasured) {
        m_measuring = true;
        m_clock.start();
        m_cpuStart = processCpuMs();
        return;
    }
    if (!m_measuring)
        return;
    ++m_measuredFrames;
    if (index + 1 == m_frames) {
        m_wallMs = double(m_clock.nsecsElapsed()) / 1e6;
        m_cpuMs = processCpuMs() - m_cpuStart;
    }
}

void FrameStatistics::frameDrawn(unsigned drawCalls, bool partial) {
    if (!m_measuring)
        return;
    ++m_drawnFrames;
    m_partialFrames += partial ? 1 : 0;
    m_drawCalls += drawCalls;
}

void FrameStatistics::print(const char* renderer) const {
    // Without measured frames the divisor is 1, so the line shows zeros.
    const double frames = m_measuredFrames ? double(m_measuredFrames) : 1.0;
    std::printf("lumo-stats renderer %s frames %u drawn %u ms_per_frame %.3f cpu_ms_per_frame %.3f "
                "cpu_share %.4f draw_calls_per_drawn_frame %.2f partial %u\n",
                renderer, m_measuredFrames, m_drawnFrames, m_wallMs / frames, m_cpuMs / frames,
                m_wallMs > 0 ? m_cpuMs / m_wallMs : 0.0,
                m_drawnFrames ? double(m_drawCalls) / m_drawnFrames : 0.0, m_partialFrames);
    std::fflush(stdout);
}
