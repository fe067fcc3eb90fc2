#pragma once

// The fixture battle started as a single-player game in its in-game window over the headless
// screen, so that the side bar's controls find the document, the map view and the pictures beside
// the program. A test places the control it tries in the side bar, presses at screen points and
// draws controls into memory canvases for its pictures.

#include "game/Win32GameDocument.h"
#include "interface/KVGameWindow.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/Win32ToolFactory.h"
#include "interface/sidebar/KVSideBar.h"
#include "mapview/Win32GameView.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/testing/InputInjector.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/fixtures/SinglePlayerGame.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/GameWindowHost.h"
#include "wgui/controls/WGContainerControl.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A container in the side bar that keeps every notification its children send up, code and
// sender's id, and passes it on.
class NotificationRecorder : public WGContainerControl {
public:
    void ReceiveNotification(int code, WGControl* sender) override {
        heard.emplace_back(code, sender ? int(sender->GetControlID()) : 0);
        WGContainerControl::ReceiveNotification(code, sender);
    }
    bool Heard(int code) const {
        for (const auto& [each, id] : heard)
            if (each == code)
                return true;
        return false;
    }

    std::vector<std::pair<int, int>> heard;
};

class SideBarControlFixture : public FrontEndFixture {
protected:
    // The side bar's own background, under the pictures with transparent parts.
    static constexpr COLORREF kPanel = RGB(70, 74, 58);

    explicit SideBarControlFixture(const GameDataFolder::Edit& edit = {}) : m_game(edit) {
        m_game.Start();
        Document().CreateMapDrawConfig();
        window = OpenGameWindow(m_main);
        m_handle = window->m_hWnd;
    }
    ~SideBarControlFixture() override {
        CloseGameWindow(m_main, window, m_handle);
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    Win32GameView& View() const { return *window->GetGameView(); }

    // The control made and placed in the side bar at (x, y), as the side bar places it.
    template <class Control>
    Control* Place(int x, int y) {
        auto* control = new Control;
        control->Create(x, y, window->GetSideBar());
        Pump();
        return control;
    }
    // The same, inside a recorder that covers the side bar's top.
    template <class Control>
    Control* PlaceRecorded(int x, int y) {
        recorder = new NotificationRecorder;
        recorder->Create(CRect(0, 0, 210, 300), window->GetSideBar(), "", UINT(-1));
        auto* control = new Control;
        control->Create(x, y, recorder);
        Pump();
        return control;
    }
    static POINT ScreenPoint(WGControl& control, int x, int y) {
        const CPoint corner = control.GetPositionInScreen();
        return POINT{corner.x + x, corner.y + y};
    }
    void Click(WGControl& control, int x, int y) {
        platform::test::InputInjector::Click(ScreenPoint(control, x, y));
        Pump();
    }
    // The control drawn into a canvas of its size over the panel colour.
    static void DrawInto(WGControl& control, MemoryCanvas& canvas, int x = 0, int y = 0) {
        const CPoint before = canvas.dc.SetViewportOrg(x, y);
        control.Draw(&canvas.dc);
        canvas.dc.SetViewportOrg(before);
    }
    // Small pictures saved four times their size, for a person to look at.
    static bool SaveEnlarged(MemoryCanvas& canvas, const std::string& name) {
        MemoryCanvas large(canvas.Width() * 4, canvas.Height() * 4);
        large.dc.StretchBlt(0, 0, large.Width(), large.Height(), &canvas.dc, 0, 0, canvas.Width(),
                            canvas.Height(), SRCCOPY);
        return large.SavePng(PicturePath(name));
    }
    static std::string PicturePath(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "sidebar";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    SinglePlayerGame m_game;
    Win32ToolFactory m_factory;
    CWnd m_main;
    KVGameWindow* window = nullptr;
    NotificationRecorder* recorder = nullptr;
    HWND m_handle = nullptr;
};
