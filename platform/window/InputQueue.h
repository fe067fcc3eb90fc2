#pragma once

// Device events on their way to becoming messages. Pushing (any thread) records the event's time and
// what the device looks like after it (pointer position, keys held), so that messages made later
// still carry the state of their moment, and wakes the interface thread.

#include "platform/backend/InputEvent.h"
#include "platform/window/UserTypes.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform {

// For back ends and tests: hands a device event to the window system.
void PushInput(const InputEvent& event);
// The same for typed text in the program's character set: a Text event per character.
void PushText(std::string_view text);

} // namespace platform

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
