#pragma once

// The side bar's data area in a window of its own, over the fixture battle bound to its player with
// the map's icons built (the game clock is not started), in a headless session. The pictures land in
// the build folder for a person to look at.

#include "game/DatabaseObjects.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/panes/KVDataSummaryControl.h"
#include "interface/sidebar/KVSideBar.h"
#include "mapview/GameAnimForce.h"
#include "mapview/icons/GameArtFiles.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CWnd.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/SinglePlayerGame.h"
#include "wgui/window/WGChildWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class SideBarDataAreaFixture : public ::testing::Test {
protected:
    static constexpr int kAreaWidth = 204;
    static constexpr int kAreaHeight = 310;
    // Longer than a double click's time.
    static constexpr std::uint64_t kClickPause = 600;

    SideBarDataAreaFixture() {
        std::filesystem::current_path(CORVANE_DATA_DIR);
        std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
        GameArtFiles::RegisterResources();
        Document().BindLocalPlayer(&m_game.Player());
        Document().BuildAnimations();
    }
    ~SideBarDataAreaFixture() override {
        ToolSelections::Destroy();
        std::filesystem::current_path(m_previousFolder);
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    ScenSide& LocalSide() const { return *Document().GetLocalSide(); }

    // The data area at (4, 4) of its panel, in the side bar's font as the player sees it.
    KVDataSummaryControl& MakeArea() {
        m_parent.CreateEx(0, "Static", "side bar", WS_POPUP | WS_VISIBLE,
                          CRect(0, 0, kAreaWidth, kAreaHeight), nullptr, 0);
        KVSideBar::CreateSideBarFont(m_font);
        m_parent.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), FALSE);
        m_panel.Create(&m_parent, CRect(0, 0, kAreaWidth, kAreaHeight));
        m_area = new KVDataSummaryControl;
        m_area->Create(4, 4, &m_panel);
        Pump();
        return *m_area;
    }

    // The side's forces on the map with an icon, in the database's order.
    std::vector<ScenRealForce*> OwnForces() const {
        std::vector<ScenRealForce*> forces;
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase()))
            if (force->GetSide() == &LocalSide() && force->GetAnimationObject() != nullptr)
                forces.push_back(force);
        return forces;
    }

    // The selection becomes the icons, of the kind, and is told as after a message. Selecting
    // refreshes an icon's data from its force: arrange then gives the data the test wants.
    static void SelectOnly(const std::vector<GameAnimForce*>& icons, int32_t kind = 4,
                           const std::function<void()>& arrange = {}) {
        ToolSelections::Instance().Clear(1);
        for (GameAnimForce* icon : icons)
            ToolSelections::Instance().Select(ToolSelectedForce(icon, kind));
        if (arrange)
            arrange();
        ToolSelections::NotifyChanged();
        Pump();
    }
    static void ClearSelection() {
        ToolSelections::Instance().Clear(1);
        ToolSelections::NotifyChanged();
        Pump();
    }

    static platform::test::PumpResult Pump() { return platform::test::MessagePump::UntilIdle(); }
    // A left click at a point of the control, as the player gives it, well after the last one.
    void ClickAt(WGControl* control, CPoint local, bool twice = false) {
        platform::test::MessagePump::AdvanceClock(m_session.Clock(), kClickPause);
        const CPoint corner = control->GetPositionInScreen();
        const POINT point{corner.x + local.x, corner.y + local.y};
        if (twice)
            platform::test::InputInjector::DoubleClick(point);
        else
            platform::test::InputInjector::Click(point);
        Pump();
        ToolSelections::NotifyChanged();
        Pump();
    }
    void Save(const std::string& name) {
        Pump();
        EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(
            m_parent.GetSafeHwnd(), std::string(CORVANE_SCREENSHOT_DIR) + "/" + name + ".png"));
    }
    static std::string TextOf(WGControl* control) {
        return control != nullptr ? std::string(control->GetControlText()) : "<none>";
    }

    std::filesystem::path m_previousFolder = std::filesystem::current_path();
    platform::test::HeadlessSession m_session{1024, 768, 32};
    SinglePlayerGame m_game;
    CFont m_font;
    CWnd m_parent;
    WGChildWindow m_panel;
    KVDataSummaryControl* m_area = nullptr;
};
