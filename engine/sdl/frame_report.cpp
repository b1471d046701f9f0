/*
 * Turns one loop turn's time marks into durations and adds the renderer's counters, which are
 * running totals, not per turn.
 */
#include "engine/sdl/frame_report.h"

#include "engine/sdl/sdl_renderer.h"

namespace jt::sdl {

FrameReport makeFrameReport(const FrameTimes& times, double now, bool drew, bool ticked, const SdlRenderer& renderer,
                            const Letterbox& letterbox, int windowPointsWide) {
    FrameReport r;
    r.workMs = now - times.start;
    r.eventsMs = times.eventsEnd - times.start;
    // Lies within eventsMs, so summing both would count it twice.
    r.audioMs = times.audioMs;
    r.turnMs = times.turnEnd - times.eventsEnd;
    r.drawMs = times.drawEnd - times.turnEnd;
    r.drew = drew;
    r.complete = renderer.complete();
    r.ticked = ticked;
    r.held = renderer.held();
    r.presentedPixels = times.presentedPixels;
    r.textureBytes = renderer.textureBytes();
    r.artRasterised = renderer.stats().artRasterised;
    r.aheadQueued = renderer.stats().aheadQueued;
    r.wantedQueued = renderer.stats().wantedQueued;
    r.letterbox = letterbox;
    // 1600 pixels across 800 points give 2; a width of zero gives 1 rather than a division by it.
    r.pixelsPerPoint = windowPointsWide > 0 ? double(letterbox.windowWidth) / windowPointsWide : 1;
    return r;
}

}  // namespace jt::sdl
