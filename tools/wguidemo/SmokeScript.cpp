/*
 * Drives a DemoDialog with injected mouse and keyboard input, one step at a time, from a 50 ms
 * timer. Tick finds the script through g_running and calls Advance, which runs the current entry
 * of m_steps and moves on when it answers true. A step that sends input leaves any check of its
 * effect to a later tick, so the dialog's message loop can handle the input in between. Failures
 * go through Fail, which stops the steps and cancels the dialog.
 */
#include "tools/wguidemo/SmokeScript.h"

#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/User.h"
#include "tools/wguidemo/DemoDialog.h"
#include "tools/wguidemo/DemoTemplate.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/controls/WGTextFieldControl.h"
#include "wgui/window/WGWindowHook.h"

#include <cstdio>

namespace {

using platform::test::InputInjector;
using namespace std::chrono_literals;

constexpr UINT kTickTime = 50;
constexpr auto kToolTipWait = 800ms;
constexpr auto kStepLimit = 5s;
constexpr auto kScriptLimit = 40s;
constexpr int kTabStep = 10;
constexpr const char* kTyped = " (3rd)";
constexpr const char* kExpectedName = "Red Column (3rd)";

// The one script a program runs, for the timer's callback.
SmokeScript* g_running = nullptr;

POINT ScreenPoint(WGControl* control, int x, int y) {
    const CPoint point = control->GetPositionInScreen() + CPoint(x, y);
    return POINT{point.x, point.y};
}

POINT Centre(WGControl* control) {
    const CSize size = control->GetControlSize();
    return ScreenPoint(control, size.cx / 2, size.cy / 2);
}

} // namespace

SmokeScript::SmokeScript(DemoDialog& dialog, std::filesystem::path screenshots)
    : m_dialog(dialog), m_screenshots(std::move(screenshots)) {
    // The order matters, as each step builds on the state the one before it left. The lambdas hold
    // this, so a copied script would run its steps on the original.
    m_steps = {
        [this] { return WaitForFirstPaint(); },
        [this] { return PointAtOk(); },
        [this] { return WaitForToolTip(); },
        [this] { return FindSecondTab(); },
        [this] { return StartEditing(); },
        [this] { return TypeAtTheEnd(); },
        [this] { return CheckTypedText(); },
        [this] {
            Click(Centre(m_dialog.GetControl(IDOK)));
            // Recorded as soon as the click is sent: once the dialog handles it, its loop may end
            // and no further tick can be counted on.
            m_finished = true;
            return true;
        },
    };
}

SmokeScript::~SmokeScript() {
    if (m_timer)
        KillTimer(nullptr, m_timer);
    // A tick that still arrives after this finds no script and does nothing.
    g_running = nullptr;
}

void SmokeScript::Start() {
    g_running = this;
    m_started = m_stepBegan = Clock::now();
    // Without a window, SetTimer ignores the id passed in and returns a new one, which KillTimer
    // needs later. The ticks are delivered by the thread's message loop.
    m_timer = SetTimer(nullptr, 0, kTickTime, &SmokeScript::Tick);
}

void SmokeScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_running)
        g_running->Advance();
}

void SmokeScript::Advance() {
    if (m_failed || m_step >= m_steps.size())
        return;
    if (Clock::now() - m_started > kScriptLimit)
        return Fail("the script ran out of time");
    if (SinceStepBegan() > kStepLimit)
        return Fail("step " + std::to_string(m_step + 1) + " did not come about");
    // Retries share one allowance of 5 seconds, since m_stepBegan restarts only when a step is
    // done.
    if (!m_steps[m_step]())
        return;
    ++m_step;
    m_stepBegan = Clock::now();
}

void SmokeScript::Fail(const std::string& why) {
    std::fprintf(stderr, "wgui_demo: %s\n", why.c_str());
    // Set before the dialog is cancelled, so ticks that arrive while it closes run no more steps.
    m_failed = true;
    m_dialog.CloseCancel();
}

std::chrono::milliseconds SmokeScript::SinceStepBegan() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_stepBegan);
}

void SmokeScript::Screenshot(const char* name) const {
    if (m_screenshots.empty())
        return;
    std::filesystem::create_directories(m_screenshots);
    if (!platform::test::ScreenCapture::SaveScreen((m_screenshots / name).string()))
        std::fprintf(stderr, "wgui_demo: cannot save %s\n", name);
}

// As a user's hand would: the pointer goes there first.
void SmokeScript::Click(POINT point) const {
    InputInjector::MoveMouse(point);
    InputInjector::Click(point);
}

// The zoom-in plays in the first non-client paint; the client paint follows it.
bool SmokeScript::WaitForFirstPaint() {
    const WGWindowHook* hook = m_dialog.GetWindowHook();
    // With a null rectangle GetUpdateRect just tells whether anything still waits to be painted;
    // FALSE keeps it from erasing the background.
    if (hook->IsZoomPending() || GetUpdateRect(m_dialog.GetWindow()->GetSafeHwnd(), nullptr, FALSE))
        return false;
    Screenshot("1-zoomed-in.png");
    return true;
}

bool SmokeScript::PointAtOk() {
    InputInjector::MoveMouse(Centre(m_dialog.GetControl(IDOK)));
    return true;
}

bool SmokeScript::WaitForToolTip() {
    // The time runs from the end of PointAtOk, that is from the pointer's move, so the picture is
    // taken at least 800 ms after it even if the tooltip shows sooner.
    if (SinceStepBegan() < kToolTipWait || !m_dialog.GetWindowHook()->GetToolTip().IsWindowVisible())
        return false;
    Screenshot("2-tooltip.png");
    return true;
}

// The tabs' widths follow their names in the dialog's font: the strip is clicked from left to right
// until the second page shows.
bool SmokeScript::FindSecondTab() {
    auto* pages = m_dialog.Find<WGTabControl>(DemoTemplate::kPages);
    // Looked at before the next click, so each click has had a tick to take effect. The clicks
    // fall at x 10, 20, 30 and so on; on a strip 172 pixels wide the last is at 170, and the tick
    // that reaches 180 fails.
    if (pages->GetActiveTab() == 1) {
        Screenshot("3-second-tab.png");
        return true;
    }
    m_tabX += kTabStep;
    if (m_tabX >= pages->GetControlSize().cx) {
        Fail("no second tab along the strip");
        return false;
    }
    Click(ScreenPoint(pages, m_tabX, 6));
    return false;
}

bool SmokeScript::StartEditing() {
    Click(ScreenPoint(m_dialog.GetControl(DemoTemplate::kNameField), 10, 5));
    return true;
}

bool SmokeScript::TypeAtTheEnd() {
    if (!m_dialog.Find<WGTextFieldControl>(DemoTemplate::kNameField)->IsEditing())
        return false;
    // The click that began the editing landed near the field's left end, so End takes the caret
    // behind "Red Column" before the text is typed.
    InputInjector::PressKey(VK_END);
    InputInjector::TypeText(kTyped);
    return true;
}

bool SmokeScript::CheckTypedText() {
    if (std::string(m_dialog.GetControl(DemoTemplate::kNameField)->GetControlText()) != kExpectedName)
        return false;
    Screenshot("4-typed.png");
    return true;
}
