#include "mapview/GameAnimForce.h"

#include "foundation/KSMapViewOptions.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "mapview/GameAnimManager.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/OffsetContext.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {

// One force on the map at (1000, 1000) and its icon, on a manager whose sub-step is 1/42 of a
// minute (97 in 20.12).
class GameAnimForceTest : public ::testing::Test {
protected:
    GameAnimForceTest() {
        m_manager.SetStepFraction(CKepFloat::FromRaw(97));
        m_force->SetLocation({1000, 1000});
        m_icon = std::make_unique<PlainForceIcon>(*m_force, &m_manager);
    }
    ~GameAnimForceTest() override { ToolSelections::Destroy(); }

    void StartMove(const KSPoint<int32_t>& destination) {
        auto* move = m_fixture.Add<ScenMoveEvent>();
        move->SetDestination(destination);
        m_force->SetCurrentEvent(move);
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            m_icon->Step();
    }

    ScenarioFixture m_fixture;
    ScenRealForce* m_force = m_fixture.AddForce(nullptr, 100);
    GameAnimManager m_manager;
    std::unique_ptr<PlainForceIcon> m_icon;
};

} // namespace

// A new icon stands at its force, stationary, with a serial from the manager and the force linked
// to it.
TEST_F(GameAnimForceTest, ANewIconStandsAtItsForce) {
    EXPECT_EQ(m_icon->GetSerial(), 1);
    EXPECT_EQ(m_icon->GetManager(), &m_manager);
    EXPECT_EQ(m_force->GetAnimationObject(), m_icon.get());
    EXPECT_EQ(m_icon->GetDisplayState(), GameAnimForce::kStationary);
    EXPECT_EQ(m_icon->GetDrawPosition(), KSPoint<int32_t>(1000, 1000));
    EXPECT_TRUE(m_icon->GetData().isReal);
    m_icon.reset();
    EXPECT_EQ(m_force->GetAnimationObject(), nullptr);
}

// With 42 sub-steps a minute a 1000 m move stands at 24, 497 and 995 m after 1, 21 and 42 of them;
// beyond the minute the fraction is held at 1.0, and the next task event glides on from where the
// force truly is.
TEST_F(GameAnimForceTest, AMoveGlidesSubStepBySubStep) {
    StartMove({2000, 1000});
    m_icon->SyncAdvanceGuard();
    EXPECT_EQ(m_icon->GetDisplayState(), GameAnimForce::kMoving);
    struct Case {
        int steps;
        int32_t x;
    };
    for (const Case c : {Case{1, 1024}, Case{20, 1497}, Case{21, 1995}, Case{1, 2000}, Case{10, 2000}}) {
        Steps(c.steps);
        EXPECT_EQ(m_icon->GetDrawPosition(), KSPoint<int32_t>(c.x, 1000)) << c.steps;
    }
    EXPECT_EQ(m_icon->GetFraction(), CKepFloat(1));
    m_force->SetLocation({2000, 1000});
    StartMove({2000, 3000});
    m_icon->SyncAdvanceGuard();
    EXPECT_EQ(m_icon->GetDrawPosition(), KSPoint<int32_t>(2000, 1000));
    Steps(21);
    EXPECT_EQ(m_icon->GetDrawPosition(), KSPoint<int32_t>(2000, 1995));
}

// A force that comes onto the map is placed at its location at the next sub-step, not glided in;
// off the map its icon is not shown.
TEST_F(GameAnimForceTest, AnArrivingReinforcementJumpsToItsPlace) {
    m_force->SetMapStatus(kMapStatusReinforcement);
    m_icon->Reset();
    Steps(1);
    EXPECT_FALSE(m_icon->IsShown());
    EXPECT_EQ(m_icon->GetDisplayState(), GameAnimForce::kOffMap);
    m_force->SetMapStatus(kMapStatusOnMap);
    m_force->SetLocation({5000, 6000});
    m_icon->SyncAdvanceGuard(); // not while it is off the map
    Steps(1);
    EXPECT_TRUE(m_icon->IsShown());
    EXPECT_EQ(m_icon->GetDisplayState(), GameAnimForce::kStationary);
    EXPECT_EQ(m_icon->GetGlideStart(), KSPoint<int32_t>(5000, 6000));
    EXPECT_EQ(m_icon->GetDrawPosition(), KSPoint<int32_t>(5000, 6000));
}

// The force's notices: 91003 snaps the icon back to the force, 91002 takes it out of the
// selection, 91001 marks it dead without its reaching the force again.
TEST_F(GameAnimForceTest, TheForcesNoticesResetDeselectAndKill) {
    StartMove({2000, 1000});
    m_icon->SyncAdvanceGuard();
    Steps(21);
    m_force->Notify(GameAnimForce::kForceReset, m_force);
    EXPECT_EQ(m_icon->GetDrawPosition(), KSPoint<int32_t>(1000, 1000));
    EXPECT_EQ(m_icon->GetDisplayState(), GameAnimForce::kStationary);

    ToolSelections::Instance().Select(ToolSelectedForce(m_icon.get(), 4));
    ASSERT_TRUE(m_icon->IsSelected());
    m_force->Notify(GameAnimForce::kForceDeselect, m_force);
    EXPECT_FALSE(m_icon->IsSelected());

    m_force->Notify(GameAnimForce::kForceRedisplay, m_force);
    EXPECT_FALSE(m_force->IsDisplayChanged());
    m_force->Delete();
    EXPECT_TRUE(m_icon->IsDead());
    m_icon.reset();
}

// What Refresh draws: nothing without units, for a selected icon or a force off the map; else the
// symbol from its top-left corner (-18, -16) with the symbol options.
TEST_F(GameAnimForceTest, TheDrawingDecision) {
    KSMapViewOptions options;
    OffsetContext context(&options);
    options.SetShowsUnits(false);
    m_icon->Refresh(context);
    options.SetShowsUnits(true);
    m_icon->SetSelected(true);
    m_icon->Refresh(context);
    m_icon->SetSelected(false);
    EXPECT_TRUE(m_icon->drawn.empty());
    options.ToggleOption();
    options.SetLevel(7);
    m_icon->Refresh(context);
    ASSERT_EQ(m_icon->drawn.size(), 1u);
    const PlainForceIcon::Drawn& drawn = m_icon->drawn[0];
    EXPECT_EQ(std::make_pair(drawn.offsetX, drawn.offsetY), std::make_pair(-18, -16));
    EXPECT_EQ(drawn.variant, 1);
    EXPECT_EQ(drawn.barValue, 7);
    int x = 1;
    int y = 1;
    context.GetDrawOffset(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));

    m_force->SetMapStatus(kMapStatusReinforcement);
    m_force->SetDisplayChanged(true);
    m_icon->Reset();
    m_icon->Refresh(context);
    EXPECT_EQ(m_icon->drawn.size(), 1u);
}

// The simulation reaches the icon through the animation service: a record's refresh glides its
// icon from where it was last shown to where it is now believed to be.
TEST_F(GameAnimForceTest, ARecordsRefreshMovesItsIcon) {
    auto* record = m_fixture.Add<ScenIntelEnemyForce>();
    record->SetRealForce(m_force);
    record->UpdateFromObservation(CKepFloat(1));
    record->Refresh();
    PlainForceIcon icon(*record, &m_manager);
    EXPECT_FALSE(icon.IsOwnForce());
    const KSPoint<int32_t> before = record->GetLocation();
    EXPECT_EQ(icon.GetDrawPosition(), before);
    m_force->SetLocation({1400, 1000});
    record->UpdateFromObservation(CKepFloat(1));
    record->Refresh();
    const KSPoint<int32_t> after = record->GetLocation();
    ASSERT_NE(after, before);
    EXPECT_EQ(icon.GetGlideStart(), before);
    EXPECT_EQ(icon.GetGlideEnd(), after);
    for (int i = 0; i < 42; ++i)
        icon.Step();
    EXPECT_NE(icon.GetDrawPosition(), before);
}

// A selected force shows the tasks of its current task's mission plan that are still to come, not
// Holds, latest start first, each chained to the one that ends the minute before it starts; they go
// when the plan drops them and all go with the selection.
TEST_F(GameAnimForceTest, ASelectedForceShowsItsPlansTasksChained) {
    auto* plan = m_fixture.Add<ScenMissionPlan>();
    const auto task = [&](int32_t type, int32_t start, int32_t end, KSPoint<int32_t> point) {
        ScenTask* made = m_fixture.AddTask(type, m_force);
        made->SetStartMinutes(ScenarioFixture::AtMinute(start));
        made->SetEndMinutes(ScenarioFixture::AtMinute(end));
        made->AddPoint(point);
        plan->AddTask(made);
        made->SetMissionPlan(plan);
        return made;
    };
    ScenTask* first = task(kTaskMove, 0, 60, {2000, 1000});
    ScenTask* second = task(kTaskDefend, 61, 200, {3000, 1000});
    task(kTaskHold, 201, 300, {3000, 1000});
    task(kTaskMove, -100, -10, {500, 500});
    m_force->SetCurrentTask(first);
    m_icon->SetSelected(true);
    m_force->SetDisplayChanged(true);
    m_icon->UpdateFromForce(m_force, false);

    const auto& shown = m_icon->GetTaskAnimations();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->GetScenTask(), second);
    EXPECT_EQ(shown[1]->GetScenTask(), first);
    EXPECT_EQ(shown[0]->GetDisplayKind(), GameAnimTask::kForceTaskKind);
    EXPECT_EQ(shown[0]->GetPredecessors(), std::vector<GameAnimTask::Ptr>{shown[1]});
    EXPECT_EQ(shown[0]->GetWayPoints().front()->GetData().segments,
              (std::vector<std::vector<KSPoint<int32_t>>>{{{2000, 1000}, {3000, 1000}}}));
    EXPECT_EQ(shown[1]->GetWayPoints().front()->GetData().segments,
              (std::vector<std::vector<KSPoint<int32_t>>>{{{1000, 1000}, {2000, 1000}}}));

    plan->RemoveTask(second);
    m_force->SetDisplayChanged(true);
    m_icon->UpdateFromForce(m_force, false);
    ASSERT_EQ(m_icon->GetTaskAnimations().size(), 1u);
    EXPECT_EQ(m_icon->GetTaskAnimations().front()->GetScenTask(), first);

    m_icon->SetSelected(false);
    m_icon->UpdateFromForce(m_force, false);
    EXPECT_TRUE(m_icon->GetTaskAnimations().empty());
    m_force->SetCurrentTask(nullptr);
}
