#pragma once
// Pointer and key events, and the identity of a listener.

#include <functional>

#include "engine/geometry.h"

namespace jt {

class DisplayObject;

enum class EventType { Press, Release, Move, Leave, KeyDown };

enum class Key {
    Back,              ///< Android's back key; Escape and Backspace on desktops.
    ToggleFullscreen,  ///< F11 on desktops.
    Other,
};

struct Event {
    EventType type = EventType::Press;
    DisplayObject* target = nullptr;         ///< where the event started (pointer events)
    DisplayObject* currentTarget = nullptr;  ///< whose listeners run now
    Point stagePoint{};                      ///< pointer position in stage pixels
    Key key = Key::Other;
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
    if constexpr (std::is_invocable_v<decltype(Method), T*, Event&>)
        (self->*Method)(e);
    else
        (self->*Method)();
}
}  // namespace detail

/// The identity of member function Method bound to self.
template <auto Method, class T>
ListenerId listenerIdOf(T* self) {
    return {static_cast<const void*>(self),
            reinterpret_cast<const void*>(&detail::methodTrampoline<Method, T>)};
}

}  // namespace jt
