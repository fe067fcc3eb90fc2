#include "tests/interface/WholeGamePath.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Quit from the start window ends the program with 0 and no window left; the survey program is
// started at the end exactly while the survey has not been sent.
class WholeGameSurveyTest : public WholeGamePath, public ::testing::WithParamInterface<int> {};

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

// The intro paints on until its timeline, which only a scripted wait moves, has run: a step that
// must wait for the program to wait fails in its time and ends the program rather than hold the run.
class WholeGameStuckStepTest : public WholeGamePath {};

TEST_F(WholeGameStuckStepTest, AStepThatTheProgramNeverWaitsInFailsInItsTime) {
    pictureFolder.reset();
    Step intro{"intro", {}, [] { return Controller() && Controller()->GetIntroWindow(); }, {}};
    intro.endsWhilePainting = true;
    Then(intro);
    Step stuck{"waiting_on_the_intro", {}, {}, {}};
    stuck.timeout = std::chrono::seconds(1);
    Then(stuck);
    int exitCode = 0;
    EXPECT_NONFATAL_FAILURE(exitCode = RunProgram("/resolution 800x600"), "painted on and never waited");
    EXPECT_EQ(exitCode, kStuckExitCode);
}

// The fixture battle with an order given with the mouse, the speed buttons and Run Until to its
// end; then a second game of it in the same run played a few minutes, saved, left, loaded again,
// surrendered and quit, every window gone and the survey started.
class WholeGameSecondGameTest : public WholeGamePath {};

TEST_F(WholeGameSecondGameTest, TheBattleToItsEndThenASecondGameSavedLeftLoadedAndQuit) {
    IntroSteps();
    NewGameSteps(kFixture);
    OrderSteps();
    SpeedSteps();
    RunToTheEndSteps();
    NewGameSteps(kFixture);
    PlayAndSaveSteps();
    LeaveSteps();
    LoadSteps();
    AboutSurrenderAndQuitSteps();
    EXPECT_EQ(RunProgram("/resolution 800x600"), 0);
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_EQ(TopLevelWindows(), std::vector<std::string>{});
    EXPECT_EQ(programsRun.size(), 1u) << "the survey, not sent yet";
}

} // namespace
