#pragma once
// SIGINT and SIGTERM end the program at once and cleanly. SDL would turn them into a quit event,
// which the lesson answers with its exit dialog, as it does the window's close button: its own
// handlers are switched off and these only note the signal for the loop to stop at its next turn.

namespace jt::sdl {

class EndSignals {
public:
    /// Installs the handlers; call before SDL_Init (it also sets SDL's hint to leave signals alone).
    EndSignals();
    /// Puts back the handlers that were there before.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    /// Whether SIGINT or SIGTERM has arrived since the handlers were installed.
    static bool raised();
};

}  // namespace jt::sdl
