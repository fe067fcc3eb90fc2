#include "interface/frontend/IntroWindow.h"

#include "platform/window/User.h"

namespace {

constexpr const char* kIntroWindowClass = "CorvaneIntroWindow";

} // namespace

bool IntroWindow::Create(CWnd* parent) {
    static const bool registered = (RegisterChildClass(kIntroWindowClass, nullptr), true);
    return registered && CreateChild(kIntroWindowClass, parent);
}

int IntroWindow::OnCreate(LPCREATESTRUCT create) {
    PostMessage(WM_CLOSE);
    return CWnd::OnCreate(create);
}

// The intro has no pictures of its own yet.
void PreloadIntroPictures() {}
