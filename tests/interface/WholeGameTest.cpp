#include "interface/KVGameWindow.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/SinglePlayerSetupDialog.h"
#include "scenario/core/ScenScenario.h"
#include "tests/interface/WholeGameFixture.h"

#include <gtest/gtest.h>

namespace {

class WholeGameTest : public WholeGameFixture {
protected:
    // The intro, shown a while, ended by a click; the start window.
    void IntroSteps() {
        Step intro{"intro", {}, [] { return Controller() && Controller()->GetIntroWindow(); }, {}};
        intro.endsWhilePainting = true;
        Then(intro);
        Step shown{"intro_pictures", [] { return Wait(6000); }, {}, {}};
        shown.endsWhilePainting = true;
        Then(shown);
        Then({"start_window",
              [] {
                  return Click({320, 240}) + Wait(300);
              },
              {},
              [] {
                  ASSERT_NE(Controller(), nullptr);
                  EXPECT_EQ(Controller()->GetIntroWindow(), nullptr);
                  EXPECT_NE(Controller()->GetStartWindow(), nullptr);
              }});
    }
    // From the start window to the battle of the fixture scenario.
    void NewGameSteps() {
        Then({"select_scenario",
              [] { return Click(StartButton(StartupWindow::kNew)) + Wait(300); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "Select Scenario"); }});
        Then({"select_scenario_fixture",
              [] { return Click(ControlPoint(GNScenarioSelectionDialog::kScenarioListId, 10, 5)); },
              {},
              {}});
        Then({"new_game_options",
              [] { return Click(ControlPoint(IDOK)) + Wait(300); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "New Game Options"); }});
        Then({"in_game",
              [] { return Click(ControlPoint(IDOK)) + Wait(300); },
              {},
              [] {
                  ASSERT_NE(Controller(), nullptr);
                  EXPECT_NE(Controller()->GetGameWindow(), nullptr);
                  ASSERT_NE(GameDocument(), nullptr);
                  EXPECT_EQ(GameDocument()->GetScenario()->GetName(), "Fixture");
              }});
    }
};

// Quit from the start window ends the program with 0 and no window left; the survey program is
// started at the end exactly while the survey has not been sent.
class WholeGameSurveyTest : public WholeGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeGameSurveyTest, QuitFromTheStartWindowEndsEverythingAndStartsTheSurveyUnlessSent) {
    const int sent = GetParam();
    application.WriteProfileInt("Feedback", "Sent", sent);
    pictureFolder.reset();
    IntroSteps();
    Then({"quit", [] { return Click(StartButton(StartupWindow::kQuit)); }, {}, {}});
    EXPECT_EQ(RunProgram("/resolution 800x600"), 0);
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_EQ(TopLevelWindows(), std::vector<std::string>{});
    EXPECT_EQ(programsRun.size(), sent == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(SentOrNot, WholeGameSurveyTest, ::testing::Values(0, 1));

TEST_F(WholeGameTest, ANewGameReachesTheBattle) {
    IntroSteps();
    NewGameSteps();
    Then({"quit",
          [] {
              PostQuitMessage(0);
              return std::string();
          },
          {},
          {}});
    EXPECT_EQ(RunProgram("/resolution 800x600"), 0);
}

} // namespace
