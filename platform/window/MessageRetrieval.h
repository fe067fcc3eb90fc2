#pragma once

// PeekMessage, GetMessage and WaitMessage for the calling thread, in the platform's order: messages
// sent from other threads run first; then posted messages, input, WM_QUIT, WM_PAINT and WM_TIMER.
// On the interface thread, looking at the queue also collects the back end's events and notices a
// changed screen format, and finding the queue empty composes the screen.

#include "platform/window/MessageFilter.h"

namespace user {

class MessageRetrieval {
public:
    static bool Peek(MSG& message, const MessageFilter& filter, bool remove);
    // Blocks until a message the filter takes is there; false for WM_QUIT.
    static bool Get(MSG& message, const MessageFilter& filter);
    static void WaitForMessage();
};

} // namespace user
