#pragma once

// Plays the demo dialog as a user would, in real time, from a timer of the dialog's own modal loop:
// once the dialog has been painted (the zoom-in done) it points at the ok button until its tooltip
// shows, clicks its way along the tab strip to the second page, clicks into the name field and types
// at its end, and presses ok. A screenshot of the screen is saved after each of these when a folder
// is given. Any step that does not come about in time cancels the dialog.

#include "platform/window/UserTypes.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class DemoDialog;
class WGControl;

class SmokeScript {
public:
    SmokeScript(DemoDialog& dialog, std::filesystem::path screenshots);
    ~SmokeScript();
    SmokeScript(const SmokeScript&) = delete;
    SmokeScript& operator=(const SmokeScript&) = delete;

    // From the dialog's initialisation: the first step runs once the dialog has been painted.
    void Start();
    bool Succeeded() const { return m_finished && !m_failed; }

private:
    using Clock = std::chrono::steady_clock;
    // A step answers true when it is done; it is called again on each tick until then.
    using Step = std::function<bool()>;

    static void Tick(HWND window, UINT message, UINT_PTR id, DWORD time);
    void Advance();
    void Fail(const std::string& why);
    void Screenshot(const char* name) const;
    void Click(POINT point) const;
    std::chrono::milliseconds SinceStepBegan() const;

    bool WaitForFirstPaint();
    bool PointAtOk();
    bool WaitForToolTip();
    bool FindSecondTab();
    bool StartEditing();
    bool TypeAtTheEnd();
    bool CheckTypedText();

    DemoDialog& m_dialog;
    std::filesystem::path m_screenshots;
    std::vector<Step> m_steps;
    std::size_t m_step = 0;
    Clock::time_point m_stepBegan;
    Clock::time_point m_started;
    UINT_PTR m_timer = 0;
    int m_tabX = 0;
    bool m_failed = false;
    bool m_finished = false;
};
