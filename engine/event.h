#pragma once
// Pointer and key events, and the identity of a listener.

#include <functional>

#include "engine/geometry.h"

namespace jt {

class DisplayObject;

enum class EventType { Press, Release, Move, Leave, KeyDown, Wheel };

enum class Key {
    Back,              ///< Android's back key; Escape and Backspace on desktops.
    ToggleFullscreen,  ///< F11 on desktops.
    CloseRequest,      ///< not a key: the window's close button, Alt+F4 or the desktop's quit.
    // The keyboard of a desktop: focus and scrolling (engine/focus.h).
    Tab,
    BackTab,  ///< Shift+Tab
    Enter,
    Space,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Other,
};

struct Event {
    EventType type = EventType::Press;
    DisplayObject* target = nullptr;         ///< where the event started (pointer events)
    DisplayObject* currentTarget = nullptr;  ///< whose listeners run now
    Point stagePoint{};                      ///< pointer position in stage pixels
    Key key = Key::Other;
    double wheelSteps = 0;  ///< Wheel: notches turned, positive away from the pupil
    bool defaultPrevented = false;

    /// Suppresses the system's own handling of a key (leaving the application on Back).
    void preventDefault() { defaultPrevented = true; }
};

using Handler = std::function<void(Event&)>;

/// A listener's identity: adding a listener whose identity is already on the list changes nothing.
struct ListenerId {
    const void* owner = nullptr;
    const void* fn = nullptr;
    bool operator==(const ListenerId&) const = default;
};

namespace detail {
template <auto Method, class T>
void methodTrampoline(T* self, Event& e) {
    if constexpr (std::is_invocable_v<decltype(Method), T*, Event&>) (self->*Method)(e);
    else (self->*Method)();
}
}  // namespace detail

/// The identity of member function Method bound to self.
template <auto Method, class T>
ListenerId listenerIdOf(T* self) {
    return {static_cast<const void*>(self), reinterpret_cast<const void*>(&detail::methodTrampoline<Method, T>)};
}

}  // namespace jt
