#pragma once

// Device events on their way to becoming messages, handed over by back ends and tests with
// platform::PushInput (InputSink.h). Pushing (any thread) records the event's time and what the
// device looks like after it (pointer position, keys held), so that messages made later still carry
// the state of their moment, and wakes the interface thread.

#include "platform/backend/InputSink.h"
#include "platform/window/UserTypes.h"

#include <deque>
#include <mutex>
#include <optional>

namespace user {

struct QueuedInput {
    platform::InputEvent event;
    DWORD time = 0;
    // MK_* flags after the event.
    WPARAM mouseKeys = 0;
    // Keys: the key was down before the event; Alt and Control held with it.
    bool wasDown = false;
    bool altDown = false;
    bool controlDown = false;
};

class InputQueue {
public:
    static InputQueue& Instance();

    void Push(const platform::InputEvent& event);
    std::optional<QueuedInput> Pop();
    bool IsEmpty() const;
    // Forgets the events and puts the pointer at the point.
    void Clear(POINT cursor);
    // Where the pointer is now, in screen coordinates.
    POINT Cursor() const;

private:
    mutable std::mutex m_mutex;
    std::deque<QueuedInput> m_events;
    POINT m_cursor{0, 0};
};

} // namespace user
