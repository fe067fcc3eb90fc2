#include "interface/KVGameWindow.h"

#include "platform/window/User.h"

namespace {

constexpr const char* kGameWindowClass = "CorvaneGameWindow";

} // namespace

bool KVGameWindow::Create(CWnd* parent) {
    static const bool registered =
        (RegisterChildClass(kGameWindowClass, LoadCursor(nullptr, IDC_ARROW)), true);
    return registered && CreateChild(kGameWindowClass, parent);
}
