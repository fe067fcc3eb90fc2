#include "platform/backend/InputSink.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<InputReceiver> receiver{nullptr};

} // namespace

void SetInputReceiver(InputReceiver newReceiver) {
    receiver.store(newReceiver);
}

void PushInput(const InputEvent& event) {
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

} // namespace platform
