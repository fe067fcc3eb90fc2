#include "ai/planning/DeploymentState.h"
#include "data/estab/EstabCodes.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A force on the standard terrain map, with a task of a type and a defend event attached; the
// scenario's clock stands in the afternoon, in clear daylight.
class DefendEventTest : public ::testing::Test {
public:
    DefendEventTest() : inUse(fixture.GetRoot(), terrain.GetMap()) {
        fixture.GetRoot().SetWeatherRegion(fixture.Add<ScenWeatherRegion>());
        fixture.SetNow(600);
    }

    ScenRealForce* AddForce(int32_t branch = kBranchInfantry, int32_t taskType = kTaskDefend) {
        EstabForce::Figures figures;
        figures.branch = branch;
        figures.deploymentTimes[0] = KSDuration(40);
        ScenRealForce* force = fixture.AddForce(fixture.AddTemplate(figures), 100);
        force->SetLocation({650, 750});
        force->SetTraining(FixedRaw(2048));
        force->SetFatigue(FixedRaw(2048));
        task = fixture.AddTask(taskType, force);
        force->SetCurrentTask(task);
        event = fixture.Add<ScenDefendEvent>();
        event->AttachToForce(*task);
        return force;
    }

    // A fresh event each minute: the task's pass after the action may replace the one that ran.
    void RunNow() {
        event = fixture.Add<ScenDefendEvent>();
        event->AttachToForce(*task);
        event->SetTime(fixture.GetRoot().GetCurrentTime());
        event->Execute();
    }

    ScenarioFixture fixture;
    TerrainFixtureMap terrain;
    ScopedScenarioMap inUse;
    ScenTask* task = nullptr;
    ScenDefendEvent* event = nullptr;
};
} // namespace

// A well-trained fresh force needs 120 x 0.75 x 1.5 = 135 minutes from Deployed to Dug In, and a
// quarter of that, 33, where the cell already holds works of that level.
TEST_F(DefendEventTest, DigInTimesByPostureRatingsAndWorks) {
    ScenRealForce* force = AddForce();
    struct Case {
        int32_t posture;
        int32_t training;
        int32_t fatigue;
        int32_t minutes;
    };
    for (const Case& c : std::vector<Case>{{kDeploymentDeployed, 4096, 0, 135},
                                           {kDeploymentDeployed, 2048, 2048, 120},
                                           {kDeploymentDeployed, 0, 0, 225},
                                           {kDeploymentTakingCover, 4096, 0, 45},
                                           {kDeploymentDugIn, 2048, 2048, 2880}}) {
        force->SetTraining(FixedRaw(c.training));
        force->SetFatigue(FixedRaw(c.fatigue));
        EXPECT_EQ(ScenDefendEvent::GetDigInTime(*force, c.posture).GetMinutes(), c.minutes) << c.posture;
    }
    force->SetTraining(FixedRaw(4096));
    force->SetFatigue(CKepFloat());
    fixture.GetRoot().RaiseCellDigInLevel(GridLoc(force->GetLocation()), kDeploymentDugIn);
    EXPECT_EQ(ScenDefendEvent::GetDigInTime(*force, kDeploymentDeployed).GetMinutes(), 33);
    EXPECT_EQ(ScenDefendEvent::GetDigInTime(*force, kDeploymentDugIn).GetMinutes(), 3240);
}

// Guns take twice as long to deploy in woods and half as long again in light woods; other forces
// do not care.
TEST_F(DefendEventTest, GunsDeploySlowerAmongTrees) {
    ScenRealForce* guns = AddForce(kBranchArtillery);
    ScenRealForce* rifles = AddForce(kBranchInfantry);
    for (ScenRealForce* force : {guns, rifles}) {
        force->SetLocation({150, 150});
        EXPECT_EQ(ScenDefendEvent::GetDigInTime(*force, kDeploymentTakingCover).GetMinutes(),
                  force == guns ? 80 : 40);
        EXPECT_EQ(ScenDefendEvent::GetDigInTime(*force, kDeploymentDeployed).GetMinutes(), 120);
    }
}

TEST_F(DefendEventTest, PostureRisesWhenTheClockHasRunLongEnough) {
    ScenRealForce* force = AddForce();
    force->SetDeployment(kDeploymentUndeployed);
    RunNow();
    EXPECT_EQ(force->GetDeployment(), kDeploymentTakingCover);
    EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kLastTaskEvent), fixture.GetRoot().GetCurrentTime());

    force->SetDeployment(kDeploymentDeployed);
    force->SetTraining(FixedRaw(4096));
    force->SetFatigue(CKepFloat());
    force->SetLastTaskEventTime(ScenarioFixture::AtMinute(600 - 134));
    RunNow();
    EXPECT_EQ(force->GetDeployment(), kDeploymentDeployed);
    force->SetLastTaskEventTime(ScenarioFixture::AtMinute(600 - 135));
    RunNow();
    EXPECT_EQ(force->GetDeployment(), kDeploymentDugIn);
    EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kLastTaskEvent), ScenarioFixture::AtMinute(600));
    EXPECT_EQ(fixture.GetRoot().GetCellDigInLevel(GridLoc(force->GetLocation())), 0);
}

// Two days of digging at factors 1.0 entrench a force and leave the cell at level 4; nothing in
// the defence goes beyond.
TEST_F(DefendEventTest, EntrenchingLeavesLastingWorks) {
    ScenRealForce* force = AddForce();
    force->SetDeployment(kDeploymentDugIn);
    force->SetLastTaskEventTime(ScenarioFixture::AtMinute(600 - 2880));
    RunNow();
    EXPECT_EQ(force->GetDeployment(), kDeploymentEntrenched);
    EXPECT_EQ(fixture.GetRoot().GetCellDigInLevel(GridLoc(force->GetLocation())), kDeploymentEntrenched);
    force->SetLastTaskEventTime(ScenarioFixture::AtMinute(0));
    RunNow();
    EXPECT_EQ(force->GetDeployment(), kDeploymentEntrenched);
}

// A force falling back keeps its posture and its clock moves on with the minute.
TEST_F(DefendEventTest, ARetreatingForceNeitherGainsNorLoses) {
    ScenRealForce* force = AddForce();
    force->SetDeployment(kDeploymentDeployed);
    force->SetRoutStatus(kRoutRetreating);
    force->SetLastTaskEventTime(ScenarioFixture::AtMinute(0));
    RunNow();
    EXPECT_EQ(force->GetDeployment(), kDeploymentDeployed);
    EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kLastTaskEvent), ScenarioFixture::AtMinute(1));
}

// Raw cohesion gained in a minute from 0.5 at middling ratings: the task's step times the weather
// (0.5 on a clear day), a recent air strike (0.25) and bombardment (0.33).
TEST_F(DefendEventTest, CohesionRecoversByTaskWeatherAndAttack) {
    struct Case {
        int32_t taskType;
        int32_t cohesion;
        bool struck;
        bool bombarded;
        int16_t hour;
        int32_t gained;
    };
    for (const Case& c : std::vector<Case>{{kTaskReorg, 2048, false, false, 22, 61},
                                           {kTaskMove, 2048, false, false, 22, 20},
                                           {kTaskMove, 819, false, false, 22, 41},
                                           {kTaskAssault, 820, false, false, 22, 20},
                                           {kTaskDefend, 2048, false, false, 22, 31},
                                           {kTaskDefend, 2048, false, false, 12, 15},
                                           {kTaskDefend, 2048, true, false, 12, 3},
                                           {kTaskDefend, 2048, false, true, 22, 10},
                                           {kTaskDefend, 4090, false, false, 22, 6}}) {
        SCOPED_TRACE(c.taskType * 1000 + c.hour);
        ScenRealForce* force = AddForce(kBranchInfantry, c.taskType);
        fixture.GetRoot().SetCurrentTime(ScenarioFixture::AtDate(1904, 3, 14, c.hour, 0));
        const KSDateTime now = fixture.GetRoot().GetCurrentTime();
        force->SetTimeStamp(ScenRealForce::kLastStrike, c.struck ? now - KSDuration(5) : KSDateTime());
        force->SetTimeStamp(ScenRealForce::kLastBombard, c.bombarded ? now - KSDuration(2) : KSDateTime());
        force->SetBaseEffectiveness(FixedRaw(2048));
        force->SetCohesion(FixedRaw(c.cohesion));
        event->RecoverCohesion(*force);
        EXPECT_EQ(force->GetCohesion().GetRaw() - c.cohesion, c.gained);
    }
}

// The commander's first rating and the force's training speed the recovery up to 1.2 and 1.5 times.
TEST_F(DefendEventTest, CohesionRecoveryFollowsCommanderAndTraining) {
    ScenRealForce* force = AddForce(kBranchInfantry, kTaskReorg);
    fixture.GetRoot().SetCurrentTime(ScenarioFixture::AtDate(1904, 3, 14, 23, 0));
    auto* commander = fixture.Add<ScenCommander>();
    commander->SetRating1(CKepFloat(1));
    force->SetCommander(commander);
    force->SetTraining(CKepFloat(1));
    force->SetBaseEffectiveness(FixedRaw(2048));
    force->SetCohesion(FixedRaw(1000));
    event->RecoverCohesion(*force);
    EXPECT_EQ(force->GetCohesion().GetRaw(), 1000 + 109);
}
