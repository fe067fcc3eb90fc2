#pragma once

// Input on the interface thread: device events are turned into messages one at a time, only when the
// queue is looked at and nothing posted comes first, so that each event meets the windows as the
// messages before it left them. A message peeked without removing stays ready for the next look.

#include "platform/window/MessageFilter.h"
#include "platform/window/PendingInput.h"

#include <deque>

namespace user {

class InputRouter {
public:
    // Retry: something ran (an event was converted, or a message was eaten) and the queue must be
    // looked at again from the start.
    enum class Outcome { Found, None, Retry };

    static InputRouter& Instance();

    Outcome Take(MSG& message, const MessageFilter& filter, bool remove);
    bool HasReady(const MessageFilter& filter) const;
    void Reset();

private:
    std::deque<PendingInput> m_ready;
};

} // namespace user
