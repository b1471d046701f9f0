/*
 * Turns SIGINT and SIGTERM into a flag that the loop polls, keeping the earlier handlers to put
 * back.
 */
#include "engine/sdl/end_signals.h"

#include <SDL.h>

#include <csignal>

namespace jt::sdl {
namespace {

volatile std::sig_atomic_t gRaised = 0;
using HandlerFn = void (*)(int);
HandlerFn gPreviousInt = SIG_DFL;
HandlerFn gPreviousTerm = SIG_DFL;

void noteEndSignal(int) { gRaised = 1; }

}  // namespace

EndSignals::EndSignals() {
    // Cleared before the handlers go in, so a signal arriving straight after is kept.
    gRaised = 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    gPreviousInt = std::signal(SIGINT, noteEndSignal);
    gPreviousTerm = std::signal(SIGTERM, noteEndSignal);
}

EndSignals::~EndSignals() {
    // SIG_ERR marks a failed install and is no handler to restore.
    std::signal(SIGINT, gPreviousInt == SIG_ERR ? SIG_DFL : gPreviousInt);
    std::signal(SIGTERM, gPreviousTerm == SIG_ERR ? SIG_DFL : gPreviousTerm);
}

bool EndSignals::raised() { return gRaised != 0; }

}  // namespace jt::sdl
