/*
 * Takes device events from the back ends and keeps them in order until InputRouter pops them. Push
 * completes each event with the time, the held keys and buttons and, for keys, whether the key was
 * already down, then wakes the interface thread. The pointer position and the event list share one
 * lock, and KeyStates is updated under it as well.
 */
#include "platform/window/InputQueue.h"

#include "platform/base/Clock.h"
#include "platform/window/KeyStates.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/UserInput.h"
#include "platform/window/WindowSystem.h"

namespace user {

namespace {

using Kind = platform::InputEvent::Kind;

// Wheel amounts can pass through unscaled only while both units are equal; a difference stops the
// build.
static_assert(platform::kWheelNotch == WHEEL_DELTA);

void Receive(const platform::InputEvent& event) {
    InputQueue::Instance().Push(event);
}

// The back ends' events come here from the time the library loads.
[[maybe_unused]] const bool receiving = (platform::SetInputReceiver(&Receive), true);

bool IsMouse(Kind kind) {
    return kind == Kind::MouseMove || kind == Kind::ButtonDown || kind == Kind::ButtonUp ||
           kind == Kind::Wheel;
}

} // namespace

InputQueue& InputQueue::Instance() {
    static InputQueue queue;
    return queue;
}

void InputQueue::Push(const platform::InputEvent& event) {
    KeyStates& keys = KeyStates::Instance();
    QueuedInput queued{event, GetTickCount()};
    {
        // One lock spans the key update, the snapshot and the append, so events from several
        // threads are queued in the order in which their states were taken.
        std::lock_guard lock(m_mutex);
        if (IsMouse(event.kind))
            m_cursor = event.point;
        if (event.kind == Kind::ButtonDown || event.kind == Kind::ButtonUp)
            keys.ApplyAsync(KeyStates::VirtualKeyOf(event.button), event.kind == Kind::ButtonDown);
        if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
            const int key = static_cast<int>(event.virtualKey);
            // Read before the key is applied, or every key press would look like a repeat. A
            // second KeyDown without a KeyUp gets true.
            queued.wasDown = keys.IsDownNow(key);
            keys.ApplyAsync(key, event.kind == Kind::KeyDown);
        }
        // Read after the event is applied, so pressing Alt itself already counts as Alt held.
        queued.altDown = keys.IsDownNow(VK_MENU);
        queued.controlDown = keys.IsDownNow(VK_CONTROL);
        queued.mouseKeys = keys.MouseKeysNow();
        m_events.push_back(queued);
    }
    // Woken after the lock is released, so the thread does not run straight into it. Without a
    // queue for that thread, the event simply waits in the list.
    if (const auto queue = QueueRegistry::Instance().Find(InterfaceThreadId()))
        queue->Wake();
}

std::optional<QueuedInput> InputQueue::Pop() {
    std::lock_guard lock(m_mutex);
    if (m_events.empty())
        return std::nullopt;
    QueuedInput event = m_events.front();
    m_events.pop_front();
    return event;
}

bool InputQueue::IsEmpty() const {
    std::lock_guard lock(m_mutex);
    return m_events.empty();
}

// Key states are not touched: keys held before the call still count as held.
void InputQueue::Clear(POINT cursor) {
    std::lock_guard lock(m_mutex);
    m_events.clear();
    m_cursor = cursor;
}

POINT InputQueue::Cursor() const {
    std::lock_guard lock(m_mutex);
    return m_cursor;
}

} // namespace user
