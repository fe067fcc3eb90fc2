/*
 * Asks a force what it is doing, who controls it, how its template classes it, whether it is ready
 * or under fire, and what it can see. The answers come from the objects linked to it: current task
 * and mission plan, superiors, side, command and player, template, clock and map. Each test builds
 * just the links its question needs and then changes one at a time, so the order of statements
 * matters: later checks rest on the state earlier ones left. Sight tests need a map in use and a
 * weather region.
 */
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/MapSightRequest.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tools/sample/MapSketch.h"

#include <gtest/gtest.h>

namespace {
class ForceQueriesTest : public ::testing::Test {
protected:
    // Puts the force on a new current task of the type, in the plan when one is given.
    ScenTask* GiveTask(ScenRealForce* force, int32_t type, ScenMissionPlan* plan = nullptr) {
        ScenTask* task = fixture.AddTask(type, force);
        // A null plan puts the task outside any mission, which changes the answers of the task
        // type queries.
        task->SetMissionPlan(plan);
        force->SetCurrentTask(task);
        return task;
    }

    EstabForce* AddTemplate(int32_t movementClass, int32_t targetClass, int32_t branch = kBranchInfantry) {
        EstabForce::Figures figures;
        figures.movementClass = movementClass;
        figures.targetClass = targetClass;
        figures.branch = branch;
        return fixture.AddTemplate(figures);
    }

    // A side whose first task is given to its top force.
    ScenSide* AddSideUnder(ScenRealForce* top) {
        auto* side = fixture.Add<ScenSide>();
        // The force becomes the side's top force through this task; SetTopForce is not called.
        // Other forces of the side still need SetSide.
        side->AddTask(fixture.AddTask(kTaskHold, top));
        top->SetSide(side);
        return side;
    }

    ScenarioFixture fixture;
};
} // namespace

TEST_F(ForceQueriesTest, DoingATaskTypeLooksIntoTheMissionForItsMissionTypes) {
    auto* force = fixture.AddForce(nullptr);
    EXPECT_FALSE(force->IsDoingTaskType(kTaskMove));
    // The current task is an attack, yet the answer is false: an attack is looked for in the
    // plan's mission task, which is the second argument and absent here. Firing, below, is
    // answered by the current task alone.
    GiveTask(force, kTaskAttack, fixture.AddMissionPlan(kTaskAttack, -1));
    EXPECT_FALSE(force->IsDoingTaskType(kTaskAttack));
    GiveTask(force, kTaskFire);
    EXPECT_TRUE(force->IsDoingTaskType(kTaskFire));
    EXPECT_FALSE(force->IsDoingTaskType(kTaskAttack));

    GiveTask(force, kTaskMove, fixture.AddMissionPlan(kTaskDelay, kTaskWithdraw));
    EXPECT_TRUE(force->IsDoingTaskType(kTaskDelay));
    EXPECT_TRUE(force->IsDoingTaskType(kTaskWithdraw));
    EXPECT_TRUE(force->IsDoingTaskType(kTaskMove));
    EXPECT_TRUE(force->IsMissionTaskType(kTaskWithdraw));
    // Delay is true under a withdrawal mission but false here, though it is the plan's first type
    // in both cases; the second type decides.
    GiveTask(force, kTaskMove, fixture.AddMissionPlan(kTaskDelay, kTaskAttack));
    EXPECT_FALSE(force->IsDoingTaskType(kTaskDelay));
    EXPECT_TRUE(force->IsDoingTaskType(kTaskAttack));
    GiveTask(force, kTaskProbe, fixture.AddMissionPlan(kTaskAttack, kTaskMove));
    EXPECT_TRUE(force->IsDoingTaskType(kTaskProbe));
}

TEST_F(ForceQueriesTest, UnderATaskTypeAsksTheMissionThenUpToNinetyNineSuperiors) {
    auto* battery = fixture.AddForce(nullptr);
    GiveTask(battery, kTaskFire);
    auto* regiment = fixture.AddForce(nullptr);
    battery->SetSuperior(regiment);
    GiveTask(regiment, kTaskBombard);
    // A task outside any mission gives no answer at all.
    EXPECT_FALSE(battery->IsUnderTaskType(kTaskBombard, nullptr));
    // Inside a mission the search can climb: bombarding is found at the regiment, firing in the
    // battery's own mission, and defending nowhere.
    GiveTask(battery, kTaskFire, fixture.AddMissionPlan(kTaskFire, kTaskFire));
    EXPECT_TRUE(battery->IsUnderTaskType(kTaskBombard, nullptr));
    EXPECT_TRUE(battery->IsUnderTaskType(kTaskFire, nullptr));
    EXPECT_FALSE(battery->IsUnderTaskType(kTaskDefend, nullptr));
    ScenTask* other = fixture.AddTask(kTaskHold);
    other->SetMissionPlan(fixture.AddMissionPlan(kTaskDefend, kTaskHold));
    // A task passed in is asked instead of the current one, so its plan supplies the defence.
    EXPECT_TRUE(battery->IsUnderTaskType(kTaskDefend, other));

    // Builds a chain of 150 superiors in which only the one at level doer bombards. The force
    // itself needs a mission plan, or the answer would be false at any level. The chain goes on
    // past the doer, so a false result comes from the limit and not from the chain's end.
    const auto chainDoing = [&](int32_t doer) {
        auto* force = fixture.AddForce(nullptr);
        GiveTask(force, kTaskHold, fixture.AddMissionPlan(kTaskHold, kTaskHold));
        ScenRealForce* below = force;
        for (int32_t level = 1; level <= 150; ++level) {
            auto* superior = fixture.AddForce(nullptr);
            below->SetSuperior(superior);
            if (level == doer)
                GiveTask(superior, kTaskBombard);
            below = superior;
        }
        return force->IsUnderTaskType(kTaskBombard, nullptr);
    };
    EXPECT_TRUE(chainDoing(99));
    EXPECT_FALSE(chainDoing(100));
    EXPECT_FALSE(chainDoing(120));
}

TEST_F(ForceQueriesTest, HoldInMissionNeedsBothHoldsAndTheForcesOwnObjective) {
    auto* force = fixture.AddForce(nullptr);
    auto* opPlan = fixture.Add<ScenOpPlan>();
    opPlan->SetForce(force);
    ScenMissionPlan* plan = fixture.AddMissionPlan(kTaskHold, kTaskHold);
    plan->SetOpPlan(opPlan);
    GiveTask(force, kTaskHold, plan);
    EXPECT_FALSE(force->IsTaskTypeInMission());
    // The plan must have a hold as both objective and mission, and the objective must be assigned
    // by the force itself. One missing part is supplied here; another is taken away below.
    plan->GetObjectiveTask()->SetAssigner(force);
    EXPECT_TRUE(force->IsTaskTypeInMission());
    plan->SetMissionTask(fixture.AddTask(kTaskDefend));
    EXPECT_FALSE(force->IsTaskTypeInMission());
}

TEST_F(ForceQueriesTest, RestingIsTheReactionOrTheTask) {
    auto* force = fixture.AddForce(nullptr);
    EXPECT_FALSE(force->IsResting());
    force->SetReactionStatus(kReactionResting);
    EXPECT_TRUE(force->IsResting());
    force->SetReactionStatus(kReactionBunkeringDown);
    EXPECT_FALSE(force->IsResting());
    EXPECT_TRUE(force->IsActivityStateOne());
    // The reaction is still bunkering down, so the rest now comes from the task alone.
    GiveTask(force, kTaskRest);
    EXPECT_TRUE(force->IsResting());
}

TEST_F(ForceQueriesTest, OnlyTheSidesTopForceCanBeLeftToThePlayer) {
    auto* top = fixture.AddForce(fixture.AddTemplate({.combatClass = kCombatSupport}));
    auto* below = fixture.AddForce(fixture.AddTemplate({.combatClass = kCombatSupport}));
    ScenSide* side = AddSideUnder(top);
    below->SetSide(side);
    auto* command = fixture.Add<ScenCommand>();
    auto* player = fixture.Add<ScenHumanPlayer>();
    player->SetCommand(command);
    top->SetCommand(command);
    below->SetCommand(command);
    EXPECT_EQ(top->GetHumanPlayer(), player);
    EXPECT_EQ(top->IsAIControlled(), 1);
    EXPECT_TRUE(top->IsAutonomous());
    // Switching off the staff support hands only the side's top force to the player. The force
    // below has the same command and player but stays under computer control.
    player->SetStaffSupport(0);
    EXPECT_EQ(top->IsAIControlled(), 0);
    EXPECT_FALSE(top->IsAutonomous());
    EXPECT_EQ(below->IsAIControlled(), 1);
    EXPECT_TRUE(below->IsAutonomous());
    // The staff support is returned as stored.
    player->SetStaffSupport(7);
    EXPECT_EQ(top->IsAIControlled(), 7);

    // Setting the same command on a second player replaces the first. The 7 stored with the human
    // player no longer counts, and the answer is 1 again.
    auto* computer = fixture.Add<ScenComputerPlayer>();
    computer->SetCommand(command);
    EXPECT_EQ(command->GetPlayer(), computer);
    EXPECT_EQ(top->GetHumanPlayer(), nullptr);
    EXPECT_EQ(top->IsAIControlled(), 1);
}

TEST_F(ForceQueriesTest, TopForceIsTheOneTheSideRecords) {
    auto* force = fixture.AddForce(nullptr);
    // A force without a side is no side's top force.
    EXPECT_FALSE(force->IsSideTopForce());
    auto* side = fixture.Add<ScenSide>();
    force->SetSide(side);
    EXPECT_FALSE(force->IsSideTopForce());
    side->SetTopForce(force);
    EXPECT_TRUE(force->IsSideTopForce());
}

TEST_F(ForceQueriesTest, ClassificationByTheTemplate) {
    EstabForce::Figures gunFigures;
    gunFigures.branch = kBranchArtillery;
    EstabForce* guns = fixture.AddTemplate(gunFigures);
    // The reach is read from row 1 and 5000 is the lowest that counts as long, so 4999 fails. The
    // existing force sees the change because it shares the template.
    EstabFireValueRow deployed;
    deployed.bombardRange = 5000;
    guns->SetFireValues(1, deployed);
    auto* longRange = fixture.AddForce(guns);
    EXPECT_TRUE(longRange->IsLongRangeArtillery());
    deployed.bombardRange = 4999;
    guns->SetFireValues(1, deployed);
    EXPECT_FALSE(longRange->IsLongRangeArtillery());
    EXPECT_TRUE(fixture.AddForce(fixture.AddTemplate({.combatClass = kCombatStatic}))->IsStatic());
    EXPECT_FALSE(fixture.AddForce(nullptr)->IsStatic());

    // Artillery gives 2 by its branch; otherwise movement decides, with horses classed beside
    // wheels, and bicycles beside foot. Without a template the role is 0.
    const std::pair<EstabForce*, int32_t> roles[] = {{guns, 2},
                                                     {AddTemplate(kMovementWheeled, kTargetSoft), 1},
                                                     {AddTemplate(kMovementHorse, kTargetSoft), 1},
                                                     {AddTemplate(kMovementFoot, kTargetSoft), 0},
                                                     {AddTemplate(kMovementBicycle, kTargetSoft), 0},
                                                     {nullptr, 0}};
    for (const auto& [estab, role] : roles)
        EXPECT_EQ(fixture.AddForce(estab)->GetCombatRole(), role);
}

TEST_F(ForceQueriesTest, CommandStatusIsTheActivityOfTheTasksEvent) {
    auto* force = fixture.AddForce(AddTemplate(kMovementTracked, kTargetHard));
    EXPECT_EQ(force->GetCommandStatus(), 0);
    ScenTask* task = GiveTask(force, kTaskMove);
    EXPECT_EQ(force->GetCommandStatus(), 0);
    task->SetTaskEvent(fixture.AddEvent(ScenEvent::kTypeMove));
    EXPECT_EQ(force->GetCommandStatus(), 0);
    force->SetDeployment(kDeploymentTakingCover);
    // The move event did not change, only the deployment, so both decide the status. The bombard
    // event below gives 2 with the deployment unchanged.
    EXPECT_EQ(force->GetCommandStatus(), 1);
    EXPECT_EQ(force->GetOverallStatus(), 4);
    task->SetTaskEvent(fixture.AddEvent(ScenEvent::kTypeBombard));
    EXPECT_EQ(force->GetCommandStatus(), 2);
    EXPECT_EQ(force->GetOverallStatus(), 5);
}

TEST_F(ForceQueriesTest, FootNeverHardAlwaysSoftMotorisedWhenNotRecentlyUnderFire) {
    auto* company = fixture.AddForce(AddTemplate(kMovementFoot, kTargetSoft));
    auto* tanks = fixture.AddForce(AddTemplate(kMovementTracked, kTargetHard));
    auto* lorries = fixture.AddForce(AddTemplate(kMovementWheeled, kTargetSoft));
    EXPECT_FALSE(company->IsUnengaged());
    EXPECT_TRUE(lorries->IsUnengaged());
    fixture.SetNow(100);
    for (ScenRealForce* force : {company, tanks, lorries})
        force->SetLastBombardTime();
    // Exactly ten minutes after the bombardment still counts as recent; the eleventh minute ends
    // it. Foot troops stay false and the tracked hard unit true throughout.
    fixture.SetNow(110);
    EXPECT_FALSE(company->IsUnengaged());
    EXPECT_TRUE(tanks->IsUnengaged());
    EXPECT_FALSE(lorries->IsUnengaged());
    fixture.SetNow(111);
    EXPECT_TRUE(lorries->IsUnengaged());
    // Fire of either kind and strikes count as bombardment does.
    lorries->SetLastFireTimeB();
    EXPECT_FALSE(lorries->IsUnengaged());
    // 89 minutes after the last fire the lorries would count as unengaged again, so the false
    // below comes from the assault task.
    fixture.SetNow(200);
    GiveTask(lorries, kTaskAssault);
    EXPECT_FALSE(lorries->IsUnengaged());
}

TEST_F(ForceQueriesTest, OnCallBatteryIsReadyItsReadyTimeAfterItsLastEngagement) {
    EstabForce* estab = fixture.AddTemplate({});
    EstabCapability onCall;
    onCall.readyTime = KSDuration(20);
    estab->SetCapability(kTaskOnCallSupport, onCall);
    auto* battery = fixture.AddForce(estab);
    ScenTask* task = GiveTask(battery, kTaskOnCallSupport);
    // Never engaged: ready from the start.
    EXPECT_TRUE(battery->IsReadyForOnCallSupport());
    fixture.SetNow(600);
    battery->SetLastEngagedTime();
    // The battery engaged at minute 600 and needs 20 minutes: 619 is too early, 620 is enough.
    fixture.SetNow(619);
    EXPECT_FALSE(battery->IsReadyForOnCallSupport());
    fixture.SetNow(620);
    EXPECT_TRUE(battery->IsReadyForOnCallSupport());
    task->SetFireMissionActive(true);
    EXPECT_FALSE(battery->IsReadyForOnCallSupport());
    // Each condition is put right before the next is broken, so a false answer has one cause. Dug
    // in passes as a deployment, taking cover does not.
    task->SetFireMissionActive(false);
    battery->SetDeployment(kDeploymentTakingCover);
    EXPECT_FALSE(battery->IsReadyForOnCallSupport());
    battery->SetDeployment(kDeploymentDugIn);
    EXPECT_TRUE(battery->IsReadyForOnCallSupport());
    GiveTask(battery, kTaskFire);
    EXPECT_FALSE(battery->IsReadyForOnCallSupport());

    onCall.allowed = 0;
    estab->SetCapability(kTaskOnCallSupport, onCall);
    // Giving the task again removes the wrong type left from above; only the template's refusal
    // remains.
    GiveTask(battery, kTaskOnCallSupport);
    EXPECT_FALSE(battery->IsReadyForOnCallSupport());
}

TEST_F(ForceQueriesTest, SideGridsAreTheSidesAndTheEnemys) {
    auto* force = fixture.AddForce(nullptr);
    EXPECT_EQ(force->GetSideIntel(), nullptr);
    auto* side = fixture.Add<ScenSide>();
    force->SetSide(side);
    EXPECT_EQ(force->GetSideIntel(), &side->GetPlannerIntel());
    EXPECT_EQ(force->GetSideWorkIntel(), &side->GetWorkIntel());
    // Having a side is not enough: the linked grid belongs to the enemy side and stays null until
    // one is set.
    EXPECT_EQ(force->GetLinkedSideWorkIntel(), nullptr);
    auto* enemy = fixture.Add<ScenSide>();
    side->SetEnemySide(enemy);
    EXPECT_EQ(force->GetLinkedSideWorkIntel(), &enemy->GetWorkIntel());
}

// Woods two cells west of the observer hide the target unless the observer is dug in: its extent
// of 200 metres, 250 dug in, then passes over them.
TEST_F(ForceQueriesTest, SightingFillsTheRequestFromObserverAndTarget) {
    const TerrainFixtureMap terrain(
        [](MapSketch& sketch) { sketch.AddRectangle(MapLayerID::kWoods, 700, 0, 799, 299); },
        TerrainFixtureMap::Rasteriser::kRectangles);
    // Comes before the terrain table is fetched and any sight is asked for, since both work on the
    // map in use.
    const ScopedScenarioMap inUse(fixture.GetRoot(), terrain.GetMap());
    fixture.GetRoot().SetWeatherRegion(fixture.Add<ScenWeatherRegion>());
    auto* observer = fixture.AddForce(nullptr);
    auto* target = fixture.AddForce(AddTemplate(kMovementWheeled, kTargetSoft));
    observer->SetLocation({950, 150});
    observer->SetFrontage(500);
    target->SetLocation({50, 150});
    // The expected request is built from these positions, so the test stops if the force was not
    // placed where it was told.
    ASSERT_EQ(target->GetLocation(), (KSPoint<int32_t>{50, 150}));
    MapSightRequest request;
    request.observer = observer->GetLocation();
    request.target = target->GetLocation();
    request.lightIndex = ScenWeatherRegion::kFullLightIndex;
    // These values are what the force is expected to fill in for a target of this kind; the
    // numbers passed beside the request are the observer's and the target's extents.
    request.activity = 1;
    request.sightClass = 3;
    request.targetFormation = kFormationNone;
    const MapTerrainTable& table = *fixture.GetRoot().GetTerrainTable();
    const CKepFloat deployedSight = table.ComputeLineOfSight(request, 200, 150);
    const CKepFloat dugInSight = table.ComputeLineOfSight(request, 250, 150);
    // If both extents gave the same sight, the checks below could not tell which one the observer
    // used.
    ASSERT_NE(deployedSight, dugInSight);
    EXPECT_EQ(observer->GetVisibilityTo(*target), deployedSight);
    observer->SetDeployment(kDeploymentDugIn);
    EXPECT_EQ(observer->GetVisibilityTo(*target), dugInSight);

    // The draws of the map's sighting test decide, and only the request and the extents matter.
    for (const int32_t seed : {1, 2, 3, 4, 5}) {
        // Seeding again with the same number before the second call gives both the same draws, so
        // the results agree only if the force asks with the same request and extents. The observer
        // is still dug in, hence 250.
        KSRandom::Seed(seed);
        const bool seen = observer->CanSeeForce(*target);
        KSRandom::Seed(seed);
        EXPECT_EQ(seen, table.CanSee(request, 250, 150)) << seed;
    }
    // A bare point has no force to describe it, so only these four fields differ. Positions, light
    // and the extents of 250 and 150 stay the same.
    MapSightRequest pointRequest = request;
    pointRequest.activity = 0;
    pointRequest.targetExposure = 1;
    pointRequest.sightClass = 1;
    pointRequest.targetFormation = kFormationUnspecified;
    for (const int32_t seed : {1, 2, 3, 4, 5}) {
        KSRandom::Seed(seed);
        const bool seen = observer->CanSeePoint({50, 150});
        KSRandom::Seed(seed);
        EXPECT_EQ(seen, table.CanSee(pointRequest, 250, 150)) << seed;
    }
}

TEST_F(ForceQueriesTest, VisibilityIsTheClearDistanceScaledByLightAndWeather) {
    auto* force = fixture.AddForce(nullptr);
    // Without a map and weather the factor is 0 and not the full distance.
    EXPECT_EQ(force->GetWeatherVisibilityFactor(), 0);
    TerrainFixtureMap terrain;
    terrain.GetMap().SetVisibilityFactor(0, CKepFloat(1));
    const ScopedScenarioMap inUse(fixture.GetRoot(), terrain.GetMap());
    fixture.GetRoot().SetWeatherRegion(fixture.Add<ScenWeatherRegion>());
    EXPECT_EQ(force->GetWeatherVisibilityFactor(), 9999);
    // Changes the map while it is in use, and the next query must follow. Half of 9999 is 4999.5,
    // cut to 4999.
    terrain.GetMap().SetVisibilityFactor(0, CKepFloat::FromRaw(2048));
    EXPECT_EQ(force->GetWeatherVisibilityFactor(), 4999);
}
