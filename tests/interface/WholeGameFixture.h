#pragma once

// The game program run whole inside a test as a person plays it: the application object started
// with a command line and its own message loop run to the end, on the headless back end with the
// fake clock, driven at screen points by an input script.
//
// The run is a list of steps. A step's script text is made when the step begins, so that it can aim
// at the windows as they stand then; the program plays it whenever it would wait, in its main loop
// or in a modal one, a `wait` moving the fake clock. Once the script is played and the step's
// condition holds (asked again and again while the game's own thread works on in real time), the
// step's check runs, a picture of the screen is taken, named by the step's number and name, and the
// next step begins. A step not over within its time fails the test and ends the program.
//
// The fixture records nothing else of its own; with no picture folder it takes no pictures either.

#include "game/Win32GameDocument.h"
#include "interface/frontend/CGameControl.h"
#include "interface/frontend/StartupWindow.h"
#include "network/game/GNNetwork.h"
#include "platform/window/InputScript.h"
#include "platform/window/ScreenPicture.h"
#include "tests/interface/FrontEndFixture.h"
#include "wgui/controls/WGControl.h"
#include "wgui/window/WGDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class WholeGameFixture : public FrontEndFixture {
protected:
    struct Step {
        std::string name;
        // The script's text, made as the step begins; empty plays nothing.
        std::function<std::string()> script;
        // Asked after the script is played until it holds; empty holds at once.
        std::function<bool()> until;
        // The test's look at the program once the step is over.
        std::function<void()> check;
        std::chrono::seconds timeout{120};
        // Over only when the program would wait, unless it may end while the program paints on
        // (the intro, which paints until it ends).
        bool endsWhilePainting = false;
    };

    // The code a run that a step left stuck ends with.
    static constexpr int kStuckExitCode = 99;

    WholeGameFixture() {
        script.MoveStoppedClock();
        script.WhenPlayed([this](platform::InputScript::Turn turn) { return NextStep(turn); });
        previousScript = platform::InputScript::Play(&script);
    }
    ~WholeGameFixture() override { platform::InputScript::Play(previousScript); }

    void Then(Step step) { steps.push_back(std::move(step)); }

    // The program's start with the command line and its loop to the end, the steps played on the
    // way; its exit code (when the start fails, that of its end).
    int RunProgram(const std::string& commandLine) {
        if (pictureFolder)
            std::filesystem::create_directories(*pictureFolder);
        this->commandLine = commandLine;
        application.m_lpCmdLine = this->commandLine.c_str();
        // The first step's input may come before the program ever waits (the intro paints on).
        NextStep(platform::InputScript::Turn::Paint);
        if (!application.InitInstance())
            return application.ExitInstance();
        return application.Run();
    }

    // Steps not yet begun when the program ended (the last step begun is not among them).
    std::size_t StepsLeft() const { return steps.size() - std::min(steps.size(), nextStep); }

    // Script lines.
    static std::string Click(POINT point) {
        return "click " + std::to_string(point.x) + " " + std::to_string(point.y) + "\nidle\n";
    }
    static std::string Key(const std::string& name) { return "key " + name + "\nidle\n"; }
    static std::string Wait(int milliseconds) { return "wait " + std::to_string(milliseconds) + "\nidle\n"; }
    // A picture taken by the script itself, in the picture folder; nothing without one.
    std::string Shot(const std::string& name) const {
        return pictureFolder ? "shot " + name + ".png\n" : std::string();
    }

    // Screen points.
    static POINT Centre(const RECT& rect) {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    static POINT CentreOf(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return Centre(rect);
    }
    static POINT CentreOf(CWnd* window) { return CentreOf(window->GetSafeHwnd()); }
    // A start window's button.
    static POINT StartButton(int button) {
        StartupWindow* start = Controller() ? Controller()->GetStartWindow() : nullptr;
        if (start == nullptr) {
            ADD_FAILURE() << "no start window";
            return {0, 0};
        }
        CRect area = start->GetHotArea(button);
        area.OffsetRect(start->GetOrigin());
        POINT centre = Centre(area);
        start->ClientToScreen(&centre);
        return centre;
    }
    // The drawn dialog in the active window, and a point of one of its controls.
    static WGDialog* ActiveDialog() {
        auto* host = dynamic_cast<WGDialogHost*>(CWnd::FromHandlePermanent(GetActiveWindow()));
        return host ? host->GetDelegate() : nullptr;
    }
    static POINT ControlPoint(UINT id, int x = 4, int y = 4) {
        WGDialog* dialog = ActiveDialog();
        WGControl* control = dialog ? dialog->GetControl(id) : nullptr;
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << id << " in the active dialog \"" << ActiveCaption() << "\"";
            return {0, 0};
        }
        const CPoint corner = control->GetPositionInScreen();
        return {corner.x + x, corner.y + y};
    }
    static std::string ActiveCaption() {
        char text[256] = "";
        GetWindowText(GetActiveWindow(), text, sizeof text);
        return text;
    }

    // Finding the program's parts.
    static CGameControl* Controller() { return CGameControl::GetInstance(); }
    static Win32GameDocument* GameDocument() {
        GNNetwork* network = Controller() ? Controller()->GetNetwork() : nullptr;
        return network ? network->GetDocument() : nullptr;
    }
    // The captions of the top-level windows there are.
    static std::vector<std::string> TopLevelWindows() {
        std::vector<std::string> captions;
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
            char caption[256] = "";
            char className[256] = "";
            GetWindowText(window, caption, sizeof caption);
            GetClassName(window, className, sizeof className);
            captions.push_back(std::string(className) + " \"" + caption + "\"");
        }
        return captions;
    }

    std::optional<std::filesystem::path> pictureFolder =
        std::filesystem::path(CORVANE_SCREENSHOT_DIR).parent_path() / "whole_game_inprocess";

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kTimeToEnd{30};

    using Turn = platform::InputScript::Turn;

    // Called whenever the program would wait or paint with its script played: true when it must look
    // at its queues again at once.
    bool NextStep(Turn turn) {
        if (current && !FinishCurrentStep(turn))
            return turn == Turn::Wait;
        if (nextStep >= steps.size())
            return turn == Turn::Wait && AwaitTheEnd();
        current = nextStep++;
        deadline = Clock::now() + steps[*current].timeout;
        const std::string text = steps[*current].script ? steps[*current].script() : std::string();
        std::string error;
        const auto commands = platform::InputScript::Parse(text, pictureFolder.value_or("."), error);
        if (!commands) {
            Stuck("its script: " + error);
            return true;
        }
        script.Append(*commands);
        return true;
    }

    // False while the step cannot end yet.
    bool FinishCurrentStep(Turn turn) {
        const Step& step = steps[*current];
        const bool mayEnd = turn == Turn::Wait || step.endsWhilePainting;
        if (!mayEnd || (step.until && !step.until())) {
            // A window that paints on and on is as stuck as a condition that never comes.
            if (Clock::now() > deadline)
                Stuck(mayEnd ? "its condition did not come" : "the program painted on and never waited");
            else if (turn == Turn::Wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }
        if (step.check)
            step.check();
        if (pictureFolder) {
            char number[8];
            std::snprintf(number, sizeof number, "%02zu_", *current + 1);
            EXPECT_TRUE(
                platform::SaveScreenPicture((*pictureFolder / (number + step.name + ".png")).string()));
        }
        current.reset();
        return true;
    }

    // Every step is over: the program is ending, which it must do within its time.
    bool AwaitTheEnd() {
        if (!endDeadline)
            endDeadline = Clock::now() + kTimeToEnd;
        if (Clock::now() <= *endDeadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        }
        if (!endOverdue) {
            endOverdue = true;
            ADD_FAILURE() << "the program did not end after its last step; active window \""
                          << ActiveCaption() << "\"";
            PostQuitMessage(kStuckExitCode);
        }
        return false;
    }

    void Stuck(const std::string& reason) {
        ADD_FAILURE() << "step \"" << steps[*current].name << "\" did not end: " << reason
                      << "; active window \"" << ActiveCaption() << "\"";
        current.reset();
        nextStep = steps.size();
        PostQuitMessage(kStuckExitCode);
    }

    platform::InputScript script{{}};
    platform::InputScript* previousScript = nullptr;
    std::vector<Step> steps;
    std::size_t nextStep = 0;
    std::optional<std::size_t> current;
    Clock::time_point deadline;
    std::optional<Clock::time_point> endDeadline;
    bool endOverdue = false;
    std::string commandLine;
};
