#pragma once

// What the tests of drawn windows, dialogs and template conversion share: a headless session with
// the library's pictures at hand, dialog templates registered for the test, a control that logs
// what the window hands it, and the screen points of drawn controls.

#include "WGTestSupport.h"

#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/window/ResourceTable.h"
#include "wgui/window/WGDialog.h"

#include <string>
#include <vector>

// Logs each event as "name event x,y".
class LoggingControl : public WGControl {
public:
    LoggingControl(std::vector<std::string>* log, std::string name, const char* tip = nullptr)
        : m_log(log), m_name(std::move(name)), m_tip(tip) {}

    void Draw(CDC*) override {}
    void OnLButtonDown(CPoint local) override { Add("down", local); }
    void OnLButtonDblClick(CPoint local) override { Add("double", local); }
    void OnLButtonUp(CPoint local) override { Add("up", local); }
    void OnLButtonMove(CPoint local) override { Add("drag", local); }
    void OnLButtonCaptureLost() override { Add("lost"); }
    void OnRButtonDown(CPoint local) override { Add("right", local); }
    void OnRButtonUp(CPoint local) override { Add("right up", local); }
    void OnRButtonCaptureLost() override { Add("right lost"); }
    void OnMouseMove(CPoint local) override { Add("move", local); }
    void OnMouseLeave() override { Add("leave"); }
    void OnMouseWheel(CPoint local, MouseWheelDirectionType direction) override {
        Add(direction == MouseWheelAwayFromUser ? "wheel away" : "wheel towards", local);
    }
    void OnKey(int code) override { Add("key " + std::to_string(code)); }
    void OnLoseFocus() override { Add("lose focus"); }
    const char* GetToolTipText() override { return m_tip; }

private:
    void Add(const std::string& event) { m_log->push_back(m_name + " " + event); }
    void Add(const std::string& event, CPoint local) {
        Add(event + " " + std::to_string(local.x) + "," + std::to_string(local.y));
    }

    std::vector<std::string>* m_log;
    std::string m_name;
    const char* m_tip;
};

class WindowTest : public WGTest {
protected:
    WindowTest();
    ~WindowTest() override;

    platform::test::HeadlessSession& Session() { return m_session; }
    // Registered until the test ends.
    void AddTemplate(UINT id, platform::DialogTemplate dialog);
    // A popup with caption and modal frame, shown at once, in the system font.
    static platform::DialogTemplate FramedTemplate(std::vector<platform::DialogItemTemplate> items = {});
    static platform::test::PumpResult Pump() { return platform::test::MessagePump::UntilIdle(); }
    void Advance(std::uint64_t milliseconds) {
        platform::test::MessagePump::AdvanceClock(m_session.Clock(), milliseconds);
    }
    // The screen point of a point local to the control.
    static POINT ScreenPoint(WGControl* control, CPoint local);
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;

private:
    platform::test::HeadlessSession m_session;
    HINSTANCE m_module;
};

// Records the notifications that reach it as "code id".
class RecordingDialog : public WGDialog {
public:
    using WGDialog::WGDialog;

    void ReceiveNotification(int code, WGControl* sender) override {
        notifications.push_back(std::to_string(code) + " " +
                                std::to_string(sender ? sender->GetControlID() : 0));
        WGDialog::ReceiveNotification(code, sender);
    }

    std::vector<std::string> notifications;
};

// A modeless drawn dialog, shown, to which a test adds logging controls.
class ModelessDialogTest : public WindowTest {
protected:
    static constexpr UINT kTemplate = 700;

    ModelessDialogTest();
    LoggingControl* Add(const char* name, CRect rect, const char* tip = nullptr);
    HWND Window() { return dialog.GetWindow()->GetSafeHwnd(); }
    static POINT At(WGControl* control, int x, int y) { return ScreenPoint(control, CPoint(x, y)); }

    RecordingDialog dialog;
};
