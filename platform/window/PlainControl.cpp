/*
 * A window procedure for controls without behaviour of their own: HandleSharedMessage sees a
 * message first, and what it leaves unanswered goes to DefWindowProc.
 */
#include "platform/window/ControlSupport.h"
#include "platform/window/StandardClasses.h"

namespace user {

namespace {

struct PlainState : ControlBase {};

} // namespace

LRESULT PlainControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> shared =
            HandleSharedMessage<PlainState>(window, message, wParam, lParam))
        return *shared;
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace user
