#pragma once
// What one loop turn cost, for benchmarks that drive the window.

#include <cstddef>
#include <cstdint>

#include "engine/sdl/letterbox.h"

namespace jt::sdl {

class SdlRenderer;

/// What one loop turn cost and showed.
struct FrameReport {
    double workMs = 0;            ///< from the start of the turn (the end of the event wait) to after presenting
    double eventsMs = 0;          ///< of which handling input and window events (a tap may build a screen)
    double audioMs = 0;           ///< of which starting sounds decoded meanwhile
    double turnMs = 0;            ///< of which the stage's turn
    double drawMs = 0;            ///< of which recording and drawing the frame (presenting excluded)
    bool drew = false;            ///< the frame differed and was drawn and presented
    bool complete = false;        ///< every picture and text of the frame was ready
    bool ticked = false;          ///< the stage was turned
    bool held = false;            ///< the frame was not whole yet and the one on screen stood
    int64_t presentedPixels = 0;  ///< window pixels the present sent to the screen (0: none)
    size_t textureBytes = 0;
    uint64_t artRasterised = 0;  ///< art textures made so far
    uint64_t aheadQueued = 0;    ///< pieces queued ahead so far
    uint64_t wantedQueued = 0;   ///< pieces queued for a pressed clip's other frames so far
    Letterbox letterbox;         ///< stage to window pixels
    double pixelsPerPoint = 1;   ///< window pixels per mouse point
};

/// The moments of one loop turn, marked as its steps run (milliseconds on one clock).
struct FrameTimes {
    double start = 0;             ///< the turn began
    double eventsEnd = 0;         ///< events handled
    double turnEnd = 0;           ///< the stage turned (eventsEnd when it did not)
    double drawEnd = 0;           ///< the frame recorded and drawn
    double audioMs = 0;           ///< spent starting decoded sounds among the events
    int64_t presentedPixels = 0;  ///< sent to the screen by this turn's present

    void begin(double now) { *this = FrameTimes{now, now, now, now, 0, 0}; }
};

/// The report of a turn that recorded a frame, at `now` (after presenting).
FrameReport makeFrameReport(const FrameTimes& times, double now, bool drew, bool ticked, const SdlRenderer& renderer,
                            const Letterbox& letterbox, int windowPointsWide);

}  // namespace jt::sdl
