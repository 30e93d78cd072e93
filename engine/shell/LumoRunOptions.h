#pragma once

#include <QSize>
#include <QString>

// How the engine's launcher asks a game to run: scripted, headless or with a fixed step. A game's own
// executable never sets these; the defaults are a normal interactive run.
struct LumoRunOptions {
    bool headless = false;  // offscreen drawing and dummy audio
    unsigned frames = 0;    // end after this many frames; 0 runs until the game quits
    double fixedDt = 0;     // seconds per frame; 0 follows the wall clock
    QString screenshotFile; // PNG written after the last frame
    QSize windowSize;       // window size applied once the main file is loaded; empty keeps the game's
    QString inputFile;      // timed input events, see InputScript
    bool stats = false;     // print FrameStatistics after the last of `frames` frames
};
