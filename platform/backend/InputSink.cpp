/*
 * Builds input events from simple arguments and passes them to a single installed receiver. The
 * text, mouse and key helpers all end in PushInput, which calls the receiver synchronously on the
 * pushing thread, so the receiver must cope with calls from several threads.
 */
#include "platform/backend/InputSink.h"

#include "platform/base/VirtualKeys.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<InputReceiver> receiver{nullptr};

bool IsExtendedKey(UINT key) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

} // namespace

void SetInputReceiver(InputReceiver newReceiver) {
    receiver.store(newReceiver);
}

void PushInput(const InputEvent& event) {
    // Loaded once, so the pointer tested is the one called even if another thread swaps the
    // receiver in between.
    if (const InputReceiver current = receiver.load())
        current(event);
}

void PushText(std::string_view text) {
    InputEvent event;
    event.kind = InputEvent::Kind::Text;
    for (const char character : text) {
        event.character = character;
        PushInput(event);
    }
}

void PushMouse(InputEvent::Kind kind, POINT screen, MouseButton button, int wheelDelta) {
    InputEvent event;
    event.kind = kind;
    event.point = screen;
    event.button = button;
    event.wheelDelta = wheelDelta;
    PushInput(event);
}

void PushKey(InputEvent::Kind kind, UINT virtualKey, char character) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = virtualKey;
    event.extended = IsExtendedKey(virtualKey);
    event.character = character;
    // The scan code stays 0 and printableAsText stays false, which leaves the key's characters to
    // TranslateMessage.
    PushInput(event);
}

} // namespace platform
