/*
 * Follows an order edited in the task window through a running single-player game. The order is
 * first planned and applied, so that a game task and its scenario task both exist and match.
 * Saving the window then changes the game task alone. SendOrders queues an action, and executing
 * that action carries the new values to the scenario task.
 */
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/TaskDataWindow.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/Win32GameDocument.h"
#include "network/actions/GNPlayerAction.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "platform/testing/HeadlessSession.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/SinglePlayerGame.h"

#include <gtest/gtest.h>

namespace {

// In a game the window writes the player's own copy of the order; the scenario's task changes only
// when the orders the save queued are carried out.
TEST(TaskDataSaveInGameTest, SavedEditReachesTheGameTaskThenTheScenarioTaskWithTheSentOrders) {
    platform::test::HeadlessSession session;
    DataWindowTemplates::Register();
    SinglePlayerGame game;
    Win32GameDocument& document = game.Document();
    ScenHumanPlayer& player = game.Player();
    player.SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    document.BindLocalPlayer(&player);
    CKepPtr<ScenForceGroup> forces = new ScenForceGroup;
    forces->SetSubjectFromForce(*document.GetLocalSide());
    document.GetGamePlan().PruneTasks(forces.Get());
    GameTask* gameTask = document.GetGamePlan().NewTaskForForces(
        kTaskDefend, {1000, 1000}, {document.GetLocalSide()->GetTopForce()->GetSubUnits()[0].Get()}, -1);
    ASSERT_NE(gameTask, nullptr);
    gameTask->SetFrontage(301);
    gameTask->SetDepth(500);
    // Copying the changes into a second plan and applying it gives the new order its scenario
    // task, which the window needs to open.
    GamePlan sent;
    document.GetGamePlan().CopyChangesTo(sent);
    player.GetPlayerPlan()->ApplyGamePlan(sent);
    // The mark left by creating the order is cleared, so IsModified further down can be true only
    // through the window's save.
    gameTask->ClearModified();
    ScenTask* scenTask = player.GetPlayerPlan()->FindTaskByGameTaskId(gameTask->GetTaskId());
    ASSERT_NE(scenTask, nullptr);
    ASSERT_EQ(scenTask->GetFrontage(), 301);
    ASSERT_TRUE(document.CanGiveOrders());
    // The window is given the scenario task, so the plan must be able to find the player's copy
    // from it.
    ASSERT_EQ(document.GetGamePlan().FindTaskForScenTask(*scenTask), gameTask);

    TaskDataWindow::ShowForTask(scenTask, nullptr);
    ASSERT_EQ(TaskDataWindow::GetOpenWindows().size(), 1u);
    TaskDataWindow& window = *TaskDataWindow::GetOpenWindows().front();
    // A radius of 7 is stored as 14 in both frontage and depth. They start unequal, at 301 and
    // 500, so both writes show.
    SetDlgItemText(window, TaskDataWindow::kRadiusId, "7");
    {
        // Should the save be refused, its box is answered and says why.
        ModalDialogDriver driver;
        ModalDialogDriver::ShownBox refusal;
        driver.Answer(refusal);
        EXPECT_TRUE(window.Save());
        // The text stays empty when no box appeared.
        EXPECT_EQ(refusal.text, "");
    }
    TaskDataWindow::CloseAll();
    EXPECT_EQ(gameTask->GetOptionB(), 14);
    EXPECT_EQ(gameTask->GetOptionC(), 14);
    EXPECT_TRUE(gameTask->IsModified());
    EXPECT_EQ(scenTask->GetFrontage(), 301);
    EXPECT_EQ(scenTask->GetDepth(), 500);

    document.SendOrders();
    // The action is taken from the network's queue and executed here by hand; until then the
    // scenario keeps 301 and 500.
    CPtr<GNMessage> action = game.Network().PopInboundAction();
    auto* orders = dynamic_cast<GNSendOrdersAction*>(action.Get());
    ASSERT_NE(orders, nullptr);
    orders->ExecuteIn(document.GetScenarioDatabase());
    // Looked up again by id, because applying the orders may have put another task object in
    // place.
    ScenTask* applied = player.GetPlayerPlan()->FindTaskByGameTaskId(gameTask->GetTaskId());
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->GetFrontage(), 14);
    EXPECT_EQ(applied->GetDepth(), 14);
}

} // namespace
