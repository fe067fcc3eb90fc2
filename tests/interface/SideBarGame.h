#pragma once

// The fixture battle started as a single-player game whose player commands his own forces, with
// the in-game window and its side bar filling a 1024 x 768 main window over the headless screen,
// placed at the screen's top-left corner so that a side bar point is a screen point.

#include "interface/KVGameWindow.h"
#include "interface/sidebar/KVSideBar.h"
#include "interface/sidebar/KVToolPalette.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/interface/FrontEndFixture.h"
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
        EXPECT_TRUE(m_main.CreateEx(0, AfxRegisterWndClass(0), "Corvane Ridge", WS_POPUP | WS_VISIBLE, 0, 0,
                                    1024, 768, nullptr, nullptr));
        SetMainWindow(&m_main);
        window = new KVGameWindow;
        window->KSSubject::Attach(&controller);
        EXPECT_TRUE(window->Create(&m_main));
        m_handle = window->m_hWnd;
        Pump();
    }
    ~SideBarGame() override {
        if (IsWindow(m_handle)) {
            window->ShowWindow(SW_HIDE);
            window->SendMessage(WM_CLOSE);
        }
        Pump();
        SetMainWindow(nullptr);
        m_main.DestroyWindow();
    }

    KVSideBar& SideBar() const { return *window->GetSideBar(); }
    KVToolPalette& Palette() const { return *SideBar().GetToolPalette(); }
    void ShowTab(int index) {
        Palette().GetTabControl()->SetActiveTab(index);
        Palette().GetTabControl()->Invalidate();
        Pump();
    }
    // A left click at the middle of a visible control.
    void ClickOn(WGControl* control) {
        const CPoint at = control->GetPositionInWindow() +
                          CPoint(control->GetControlSize().cx / 2, control->GetControlSize().cy / 2);
        platform::test::InputInjector::Click(POINT{at.x, at.y});
        Pump();
    }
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
