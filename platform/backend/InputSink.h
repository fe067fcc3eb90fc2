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

} // namespace platform
