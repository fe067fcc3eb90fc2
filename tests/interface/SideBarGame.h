#pragma once

// The fixture battle started as a single-player game whose player commands his own forces, with
// the in-game window and its side bar filling a 1024 x 768 main window over the headless screen,
// placed at the screen's top-left corner so that a side bar point is a screen point.

#include "interface/KVGameWindow.h"
#include "interface/sidebar/KVSideBar.h"
#include "interface/sidebar/KVToolPalette.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/GameWindowHost.h"
#include "tests/interface/OwnForcesGame.h"
#include "wgui/controls/WGTabControl.h"

#include <filesystem>
#include <string>
#include <vector>

class SideBarGame : public FrontEndFixture {
protected:
    // The in-game window's codes to its controller.
    class CodeLog : public KSObserver {
    public:
        void ReceiveNotification(int32_t code, void*) override { codes.push_back(code); }
        std::vector<int32_t> codes;
    };

    SideBarGame() {
        game.Document().CreateMapDrawConfig();
        window = OpenGameWindow(m_main, &controller);
        m_handle = window->m_hWnd;
    }
    ~SideBarGame() override { CloseGameWindow(m_main, window, m_handle); }

    KVSideBar& SideBar() const { return *window->GetSideBar(); }
    KVToolPalette& Palette() const { return *SideBar().GetToolPalette(); }
    void ShowTab(int index) {
        Palette().GetTabControl()->SetActiveTab(index);
        Palette().GetTabControl()->Invalidate();
        Pump();
    }
    static CPoint CentreOf(WGControl* control) {
        return control->GetPositionInWindow() +
               CPoint(control->GetControlSize().cx / 2, control->GetControlSize().cy / 2);
    }
    void ClickAt(CPoint at, platform::MouseButton button = platform::MouseButton::Left) {
        platform::test::InputInjector::Click(POINT{at.x, at.y}, button);
        Pump();
    }
    // A left click at the middle of a visible control.
    void ClickOn(WGControl* control) { ClickAt(CentreOf(control)); }
    static std::filesystem::path Screenshots() {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "sidebar";
        std::filesystem::create_directories(folder);
        return folder;
    }
    bool SaveSideBar(const std::string& name) {
        Pump();
        return platform::test::ScreenCapture::SaveWindow(SideBar().GetWindow()->m_hWnd,
                                                         (Screenshots() / name).string());
    }

    OwnForcesGame game;
    CWnd m_main;
    CodeLog controller;
    KVGameWindow* window = nullptr;
    HWND m_handle = nullptr;
};
