/*
 * Puts an in-game view in a bare child frame and, once the base class has created the window, adds
 * that view to the game document; a failed base step ends creation first.
 */
#include "mapview/Win32GameViewFrame.h"

#include "game/Win32GameDocument.h"
#include "mapview/Win32GameView.h"

Win32MapView* Win32GameViewFrame::CreateView() {
    return new Win32GameView;
}

BOOL Win32GameViewFrame::PreCreateWindow(CREATESTRUCT& create) {
    if (!Win32ScenarioViewFrame::PreCreateWindow(create))
        return FALSE;
    create.style = WS_VISIBLE | WS_CHILD;
    create.dwExStyle = 0;
    return TRUE;
}

int Win32GameViewFrame::OnCreate(LPCREATESTRUCT create) {
    if (Win32ScenarioViewFrame::OnCreate(create) == -1)
        return -1;
    if (auto* view = dynamic_cast<Win32ScenarioView*>(GetView()))
        m_document.AddMapView(view);
    return 0;
}
