/*
 * Turns queued device events into messages, one event at a time as the message loop asks for them.
 * Take first looks among the messages already converted; if none fits the filter, it pops one
 * event, converts it and asks to be called again. Keyboard and mouse events become entries in
 * m_ready, while activation and close requests act at once. m_ready has no lock, unlike
 * InputQueue, so all calls belong on one thread.
 */
#include "platform/window/InputRouter.h"

#include "platform/window/Activation.h"
#include "platform/window/InputQueue.h"
#include "platform/window/KeyboardInput.h"
#include "platform/window/MouseInput.h"
#include "platform/window/User.h"
#include "platform/window/WindowTable.h"

#include <algorithm>

namespace user {

namespace {

using Kind = platform::InputEvent::Kind;

// A filter for other messages, such as WM_PAINT alone, must not use up events, so they stay in
// InputQueue.
bool TakesInput(const MessageFilter& filter) {
    return filter.TakesAnyOf(WM_KEYFIRST, WM_KEYLAST) || filter.TakesAnyOf(WM_MOUSEFIRST, WM_MOUSELAST) ||
           filter.TakesAnyOf(WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK);
}

// The desktop's close button asks the active top-level window (else the top one without an owner:
// the program's main window) to close, as its own close button would.
void RequestClose() {
    Window* target = Activation::Instance().Active();
    if (!target) {
        const auto& topLevels = WindowTable::Instance().Desktop().children;
        const auto found = std::find_if(topLevels.begin(), topLevels.end(), [](const Window* window) {
            return window->HasStyle(WS_VISIBLE) && !window->owner;
        });
        target = found != topLevels.end() ? *found : nullptr;
    }
    // Posted and not sent, so the window handles it from its message loop and not in the middle of
    // converting input.
    if (target)
        PostMessage(target->TopLevel().handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// May add no entry to ready: activation and close requests add none. Take therefore searches again
// instead of expecting a message.
void Convert(const QueuedInput& input, std::deque<PendingInput>& ready) {
    switch (input.event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::Text:
        KeyboardInput::Instance().Convert(input, ready);
        break;
    case Kind::Activated:
    case Kind::Deactivated:
        Activation::Instance().SetApplicationActive(input.event.kind == Kind::Activated);
        break;
    case Kind::CloseRequested:
        RequestClose();
        break;
    default:
        MouseInput::Instance().Convert(input, ready);
        break;
    }
}

} // namespace

InputRouter& InputRouter::Instance() {
    static InputRouter router;
    return router;
}

// Looks only at converted messages; events still waiting in InputQueue do not count.
bool InputRouter::HasReady(const MessageFilter& filter) const {
    return std::any_of(m_ready.begin(), m_ready.end(),
                       [&](const PendingInput& input) { return filter.Takes(input.message); });
}

InputRouter::Outcome InputRouter::Take(MSG& message, const MessageFilter& filter, bool remove) {
    const auto found = std::find_if(m_ready.begin(), m_ready.end(),
                                    [&](const PendingInput& input) { return filter.Takes(input.message); });
    if (found != m_ready.end()) {
        PendingInput input = *found;
        // A look without removal leaves the entry in place and skips Deliver, so delivery happens
        // once, when the message is really taken.
        if (!remove) {
            message = input.message;
            return Outcome::Found;
        }
        // Removed before Deliver, so a nested Take during delivery cannot return the same input
        // twice. The copy above is what remains to work with.
        m_ready.erase(found);
        const bool delivered =
            input.mouse ? MouseInput::Instance().Deliver(input) : KeyboardInput::Instance().Deliver(input);
        // The input was used up without a message for the caller, but more may be waiting, so this
        // is not None.
        if (!delivered)
            return Outcome::Retry;
        message = input.message;
        return Outcome::Found;
    }
    if (!TakesInput(filter))
        return Outcome::None;
    const std::optional<QueuedInput> input = InputQueue::Instance().Pop();
    if (!input)
        return Outcome::None;
    Convert(*input, m_ready);
    // The new entries may not fit the filter, so the caller goes round again until an entry fits
    // or the queue is empty.
    return Outcome::Retry;
}

// Drops only converted messages; raw events are cleared through InputQueue::Clear.
void InputRouter::Reset() {
    m_ready.clear();
}

} // namespace user
