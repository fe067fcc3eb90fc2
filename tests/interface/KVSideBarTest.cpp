/*
 * Checks the side bar as a whole: where its controls lie, what its tabs look like, and which
 * clicks leave it as commands. The first tests use the side bar of the shared game fixture and
 * read the codes its controller got. The command test hides that fixture's window and puts a
 * second bar over a plain window that logs each WM_COMMAND, so that clicks the bar keeps to itself
 * can be told from those it passes on.
 */
#include "interface/sidebar/KVSideBar.h"

#include "interface/panes/KVDataSummaryControl.h"
#include "interface/sidebar/KVGameSpeedControl.h"
#include "interface/sidebar/KVGameTab.h"
#include "interface/sidebar/KVStratMapControl.h"
#include "interface/sidebar/KVToolPalette.h"
#include "interface/sidebar/KVVictoryMeterControl.h"
#include "interface/sidebar/KVWeatherControl.h"
#include "interface/sidebar/KVZoomLevelControl.h"
#include "tests/interface/SideBarGame.h"
#include "wgui/controls/WGButtonControl.h"

#include <gtest/gtest.h>

namespace {

class KVSideBarTest : public SideBarGame {};

TEST_F(KVSideBarTest, EachControlTakesItsPlaceAndThePictureShowsTheSideBar) {
    struct Case {
        const char* name;
        WGControl* control;
        CRect rect;
    };
    KVSideBar& bar = SideBar();
    for (const Case& test : {Case{"mini map", bar.GetMiniMap(), CRect(4, 4, 132, 133)},
                             Case{"zoom", bar.GetZoomControl(), CRect(4, 133, 132, 153)},
                             Case{"weather", bar.GetWeather(), CRect(136, 4, 200, 68)},
                             Case{"victory meter", bar.GetVictoryMeter(), CRect(136, 70, 200, 112)},
                             Case{"time", bar.GetGameTime(), CRect(132, 116, 204, 128)},
                             Case{"speed", bar.GetGameSpeed(), CRect(136, 132, 200, 150)},
                             Case{"palette", bar.GetToolPalette(), CRect(4, 157, 200, 283)}})
        EXPECT_EQ(test.control->GetControlRect(), test.rect) << test.name;
    // Only the corner is compared; the summary's size is left open here.
    EXPECT_EQ(bar.GetDataSummary()->GetControlRect().TopLeft(), CPoint(4, 287));
    EXPECT_EQ(Palette().GetTabControl()->GetActiveTab(), 0);
    EXPECT_EQ(Palette().GetTabControl()->GetTabCount(), 4);
    EXPECT_TRUE(SaveSideBar("side_bar.png"));
    // The file names follow the tab order, so moving a tab means moving its name too.
    const char* tabs[] = {"orders_tab.png", "view_tab.png", "options_tab.png", "game_tab.png"};
    for (int tab = 0; tab < 4; ++tab) {
        ShowTab(tab);
        EXPECT_TRUE(SaveSideBar(tabs[tab]));
    }
}

// The game tab's buttons steer the in-game window: "About" reaches it once as its command.
TEST_F(KVSideBarTest, ATabButtonReachesTheGameWindowOnce) {
    ShowTab(3);
    ClickOn(Palette().GetGameTab()->GetButton(KVGameTab::kAboutId));
    // Comparing the whole list catches a second delivery as well as a missing one.
    EXPECT_EQ(controller.codes, std::vector<int32_t>{KVGameWindow::kShowAbout});
}

// A parent that notes the commands it gets.
class CommandLog : public CWnd {
public:
    // Noted before the base class handles the message, so a command counts even if nobody handles
    // it. The low word is the command's id.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }

    std::vector<UINT> commands;
};

// A side bar of its own over a window that notes commands, at the screen's top-left corner.
class KVSideBarCommandsTest : public SideBarGame {
protected:
    KVSideBarCommandsTest() {
        window->ShowWindow(SW_HIDE);
        // A popup without a border at (0, 0) makes the bar's coordinates equal the screen's, which
        // the fixed click points below rely on.
        EXPECT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 210, 768,
                                    nullptr, nullptr));
        EXPECT_TRUE(bar.Create(&parent, CRect(0, 0, 210, 768)));
        Pump();
    }
    ~KVSideBarCommandsTest() override {
        // The bar goes while its parent window still exists.
        bar.Destroy();
        parent.DestroyWindow();
    }

    CommandLog parent;
    KVSideBar bar;
};

// Buttons with the dialog ids 1 and 2 and the zoom and speed buttons, which their controls keep,
// never become commands; a tab button's does once; a right click on the bar's empty part gives 3061.
TEST_F(KVSideBarCommandsTest, OnlyTabAndPaneButtonsBecomeCommandsOnce) {
    // Both buttons lie at x 202 to 208, right of the palette and the other controls beside them,
    // so clicks at x 205 hit nothing else.
    WGButtonControl::New(CRect(202, 20, 208, 26), &bar, "", IDOK);
    WGButtonControl::New(CRect(202, 30, 208, 36), &bar, "", IDCANCEL);
    Pump();
    ClickAt({205, 23});
    ClickAt({205, 33});
    for (UINT id : {KVZoomLevelControl::kZoomInButton, KVZoomLevelControl::kZoomOutButton})
        ClickOn(bar.GetZoomControl()->GetControl(id));
    for (int button = 0; button < KVGameSpeedControl::kButtonCount; ++button)
        ClickOn(bar.GetGameSpeed()->GetButton(button));
    EXPECT_TRUE(parent.commands.empty());
    // An empty command list would also result from clicks that missed; the document's speed shows
    // what the speed buttons did.
    EXPECT_EQ(game.Document().GetGameSpeed(), 3);

    bar.GetToolPalette()->GetTabControl()->SetActiveTab(3);
    Pump();
    ClickOn(bar.GetToolPalette()->GetGameTab()->GetButton(KVGameTab::kSaveGameId));
    EXPECT_EQ(parent.commands, std::vector<UINT>{KVGameTab::kSaveGameId});
    // At y 50 the point is below both added buttons, which end at 26 and 36. The log is not
    // cleared, so the save command still stands first.
    ClickAt({205, 50}, platform::MouseButton::Right);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{KVGameTab::kSaveGameId, KVSideBar::kRightClickCommand}));
}

} // namespace
