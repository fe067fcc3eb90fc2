#pragma once

// Where a back end hands what its devices report. The window system installs its receiver when the
// library loads (InputQueue.cpp), so a back end needs nothing above it; events pushed while no
// receiver is installed are dropped. Any thread may push.

#include "platform/backend/InputEvent.h"

#include <string_view>

namespace platform {

using InputReceiver = void (*)(const InputEvent& event);

void SetInputReceiver(InputReceiver receiver);
void PushInput(const InputEvent& event);
// Typed text in the program's character set: a Text event per character.
void PushText(std::string_view text);
// A mouse event at a screen point.
void PushMouse(InputEvent::Kind kind, POINT screen, MouseButton button = MouseButton::Left,
               int wheelDelta = 0);
// A key as a device without text input reports it, marked extended where the keyboard's key is.
void PushKey(InputEvent::Kind kind, UINT virtualKey, char character = 0);

} // namespace platform
