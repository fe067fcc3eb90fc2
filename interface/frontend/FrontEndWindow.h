#pragma once

// What the game controller's full-window children share: each is a heap object that tells its
// subject 13002 (data: the window as a CWnd) when it is destroyed and deletes itself after its last
// window message.

#include "foundation/KSSubject.h"
#include "platform/framework/CWnd.h"

class FrontEndWindow : public CWnd, public KSSubject {
public:
    static constexpr std::int32_t kWindowClosed = 13002;

    // Notifies 13002, then destroys the window.
    BOOL DestroyWindow() override;

protected:
    // A window class of the name with the cursor and no background, icon or class style; registered
    // once.
    static void RegisterChildClass(const char* className, HCURSOR cursor);
    // A visible child covering the parent's client area.
    bool CreateChild(const char* className, CWnd* parent);

    // WM_CLOSE destroys the window through DestroyWindow, so the subject hears of it.
    void OnClose() override;
    void PostNcDestroy() override;
};
