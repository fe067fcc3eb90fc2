/*
 * Checks the game tab of the side bar: where its six buttons lie, which of them are enabled, and
 * how the text and state of the Surrender button follow the enemy's offer and the scenario's end.
 * The fixture reaches the tab through the palette of a running game, while the test for two
 * players makes a network first and then a tab of its own. The last test opens the dialogs
 * directly instead of through the buttons and saves their pictures.
 */
#include "interface/sidebar/KVGameTab.h"

#include "interface/KVEndGameConfirmationDialog.h"
#include "interface/KVSurrenderDialog.h"
#include "network/game/GNNetwork.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/interface/SideBarGame.h"
#include "wgui/controls/WGButtonControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KVGameTabTest : public SideBarGame {
protected:
    KVGameTab& Tab() const { return *Palette().GetGameTab(); }
    WGButtonControl& Surrender() const { return *Tab().GetButton(KVGameTab::kSurrenderId); }
    // Reached from the local side, so the tests need not know which side the player has.
    ScenSide& Enemy() const { return *game.Document().GetLocalSide()->GetEnemySide(); }
};

TEST_F(KVGameTabTest, SixButtonsInTwoColumnsLoadEnabledAlone) {
    // The buttons are 89 by 29 pixels with gaps of 4: the second column starts at 89 + 4 = 93 and
    // ends at 182, and the rows start at 0, 33 and 66.
    const CRect rects[] = {CRect(0, 0, 89, 29),    CRect(93, 0, 182, 29), CRect(0, 33, 89, 62),
                           CRect(93, 33, 182, 62), CRect(0, 66, 89, 95),  CRect(93, 66, 182, 95)};
    for (size_t index = 0; index < KVGameTab::kButtons.size(); ++index) {
        WGButtonControl* button = Tab().GetButton(KVGameTab::kButtons[index].id);
        ASSERT_NE(button, nullptr) << index;
        EXPECT_EQ(button->GetControlRect(), rects[index]) << index;
        EXPECT_EQ(button->GetControlText(), KVGameTab::kButtons[index].text);
        EXPECT_TRUE(button->IsEnabled()) << index;
    }
}

// A network for two, current while it lives.
class TwoPlayerNetwork : public GNNetwork {
public:
    void SendAction(const GNAction&) override {}
    int32_t IsMultiPlayer() const override { return 1; }
};

TEST_F(KVGameTabTest, LoadGameIsDisabledInAGameForTwo) {
    // Declared before the page, so the tab is created while IsMultiPlayer gives 1 and the network
    // outlives the page.
    TwoPlayerNetwork network;
    WGContainerControl page;
    auto* tab = new KVGameTab;
    tab->Create(0, 0, &page);
    EXPECT_FALSE(tab->GetButton(KVGameTab::kLoadGameId)->IsEnabled());
    EXPECT_TRUE(tab->GetButton(KVGameTab::kSaveGameId)->IsEnabled());
}

// The enemy's offer shows "Accept" over "Surrender" until it expires; the scenario's end darkens the
// button for good.
TEST_F(KVGameTabTest, TheSurrenderButtonFollowsTheOfferAndTheEnd) {
    ShowTab(3);
    EXPECT_EQ(std::string(Surrender().GetControlText()), "Surrender");
    Enemy().OfferSurrender();
    ASSERT_EQ(Enemy().GetSurrenderState(), ScenSide::kSurrenderOffered);
    EXPECT_EQ(std::string(Surrender().GetControlText()), "Accept\n\rSurrender");
    EXPECT_TRUE(SaveSideBar("game_tab_accept.png"));
    // Stops as soon as the offer is gone. The limit keeps an offer that does not expire from
    // looping for ever; the assertion below then fails instead.
    for (int minute = 0; minute < ScenSide::kSurrenderOfferMinutes && Enemy().GetSurrenderState() != 0;
         ++minute)
        Enemy().MinuteUpdate();
    ASSERT_EQ(Enemy().GetSurrenderState(), ScenSide::kSurrenderNone);
    EXPECT_EQ(std::string(Surrender().GetControlText()), "Surrender");
    EXPECT_TRUE(Surrender().IsEnabled());

    game.Document().GetScenario()->End();
    // Sent by hand once the scenario has ended, since this test runs no game that would announce
    // the end.
    game.Document().Notify(GameDocument::kEndOfGameShown, nullptr);
    EXPECT_FALSE(Surrender().IsEnabled());
    // An offer changes the button while the game runs, but after the end a fresh one must not
    // enable it again.
    Enemy().OfferSurrender();
    EXPECT_FALSE(Surrender().IsEnabled());
    EXPECT_TRUE(SaveSideBar("game_tab_ended.png"));
}

// The pictures of the dialogs the game tab's buttons lead to, each closed with its close box.
TEST_F(KVGameTabTest, TheSurrenderDialogInBothModesAndTheEndGameDialogAsPictures) {
    for (const bool accept : {false, true}) {
        KVSurrenderDialog dialog(accept, &m_main);
        ModalDialogDriver driver;
        // Queued before DoModal, which does not return until the box has closed. The picture has
        // to be taken before WM_CLOSE takes the box away.
        driver.Then([&](HWND box) {
            const std::string name = accept ? "surrender_dialog_accept.png" : "surrender_dialog_offer.png";
            EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(box, (Screenshots() / name).string()));
            SendMessage(box, WM_CLOSE, 0, 0);
        });
        EXPECT_FALSE(dialog.DoModal());
    }
    KVEndGameConfirmationDialog dialog(&m_main);
    ModalDialogDriver driver;
    driver.Then([&](HWND box) {
        EXPECT_TRUE(
            platform::test::ScreenCapture::SaveWindow(box, (Screenshots() / "end_game_dialog.png").string()));
        SendMessage(box, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(dialog.GetResult(), KVEndGameConfirmationDialog::kReturnToGame);
}

} // namespace
