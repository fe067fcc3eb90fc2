#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/PlaceReinforcementsOnMapFunction.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/OpenGroundMap.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/RecordingIcons.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
const KSPoint<int32_t> kPlacementArrival{2550, 2550};

// A battalion with a company and a platoon under it arriving in the middle of 5 km of open ground.
class ReinforcementPlacementTest : public ::testing::Test {
protected:
    ReinforcementPlacementTest() {
        battalion = fixture.AddForce(nullptr, 100);
        company = fixture.AddForceUnder(battalion, nullptr);
        platoon = fixture.AddForceUnder(company, nullptr);
    }

    // The group, off the map again, due to arrive by the kind.
    ScenReinforcement* Schedule(int32_t kind) {
        for (ScenRealForce* each : {battalion, company, platoon})
            each->SetMapStatus(kMapStatusInactive);
        auto* reinforcement = fixture.Add<ScenReinforcement>();
        reinforcement->SetForce(battalion);
        reinforcement->SetKind(kind);
        reinforcement->SetArrivalLocation(kPlacementArrival);
        reinforcement->ScheduleArrival();
        return reinforcement;
    }

    // The group placed at once by the arrival kind; the units' locations in walk order.
    std::vector<KSPoint<int32_t>> Place(int32_t kind) {
        Schedule(kind)->GetEvent()->PlaceNow();
        return {battalion->GetLocation(), company->GetLocation(), platoon->GetLocation()};
    }

    ScenarioFixture fixture;
    OpenGroundMap ground{50, 50};
    ScopedScenarioMap inUse{fixture.GetRoot(), ground.GetMap()};
    ScenRealForce* battalion = nullptr;
    ScenRealForce* company = nullptr;
    ScenRealForce* platoon = nullptr;
};

int32_t AxisGap(int32_t a, int32_t b) {
    return std::abs(a - b);
}
} // namespace

TEST(ReinforcementRadiusTest, TheSpreadGrowsWithTheRootOfTheMen) {
    EXPECT_EQ(PlaceReinforcementsOnMapFunction::GetPlacementRadius(0, 1000), 100);
    EXPECT_EQ(PlaceReinforcementsOnMapFunction::GetPlacementRadius(3, 1000), 400);
    EXPECT_EQ(PlaceReinforcementsOnMapFunction::GetPlacementRadius(1, 1000), 330);
    EXPECT_EQ(PlaceReinforcementsOnMapFunction::GetPlacementRadius(2, 1000), 330);
}

// Kind 3: a unit one level down lands 100 to 300 from its parent in each axis, two levels down 50
// to 150; the head lands within 50 of the arrival point.
TEST_F(ReinforcementPlacementTest, UnitsSpreadAroundTheirParentsTheLessTheDeeper) {
    for (int32_t seed = 1; seed <= 20; ++seed) {
        RandomDraws draws;
        KSRandom::Seed(seed);
        const std::vector<KSPoint<int32_t>> at = Place(3);
        EXPECT_LE(AxisGap(at[0].GetX(), kPlacementArrival.GetX()), 50) << seed;
        for (const auto& [parent, unit, least, most] :
             {std::tuple{0, 1, 100, 300}, std::tuple{1, 2, 50, 150}}) {
            for (const int32_t gap :
                 {AxisGap(at[parent].GetX(), at[unit].GetX()), AxisGap(at[parent].GetY(), at[unit].GetY())}) {
                EXPECT_GE(gap, least) << seed;
                EXPECT_LE(gap, most) << seed;
            }
        }
        EXPECT_TRUE(platoon->IsOnMap());
    }
}

TEST_F(ReinforcementPlacementTest, TheSameSeedPlacesTheGroupAlikeAndAnotherDifferently) {
    RandomDraws draws;
    KSRandom::Seed(7);
    const std::vector<KSPoint<int32_t>> first = Place(3);
    KSRandom::Seed(7);
    EXPECT_EQ(Place(3), first);
    KSRandom::Seed(8);
    EXPECT_NE(Place(3), first);
}

// A commander rated 1.0 looks again 15 to 29 minutes after arriving, one rated 0 15 to 90.
TEST_F(ReinforcementPlacementTest, TheFirstReassessmentFollowsTheCommander) {
    auto* commander = fixture.Add<ScenCommander>();
    battalion->SetCommander(commander);
    for (const auto& [rating, least, most] : {std::tuple{4096, 15, 29}, std::tuple{0, 15, 90}}) {
        commander->SetRating5(CKepFloat::FromRaw(rating));
        for (int32_t draw : {0, 4095}) {
            RandomDraws draws;
            for (ScenRealForce* each : {battalion, company, platoon})
                while (const CPtr<ScenEvent> pending = each->FindReassessTaskEvent())
                    pending->Remove();
            // The arrival minute, the centre's two shakes, then the head's reassessment.
            ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
                4, [draw](const std::vector<int32_t>& raw) { return raw[3] == draw; }));
            Place(0);
            const CPtr<ScenEvent> next = battalion->FindReassessTaskEvent();
            ASSERT_NE(next, nullptr);
            const int32_t delay = (next->GetTime() - fixture.GetRoot().GetCurrentTime()).GetMinutes();
            EXPECT_EQ(delay, draw == 0 ? least : most) << rating;
        }
    }
}

// At its minute the arrival joins the group of every top-level task of its side; a reinforcement
// that never arrives only lets go of its event.
TEST_F(ReinforcementPlacementTest, AnArrivalJoinsItsSidesGroups) {
    auto* side = fixture.Add<ScenSide>();
    fixture.GetRoot().AddSide(side);
    battalion->SetSide(side);
    ScenRealForce* top = fixture.AddForce(nullptr, 100);
    top->SetSide(side);
    ScenTask* command = fixture.AddTask(kTaskHold, top);
    side->AddTask(command);
    for (const auto& [kind, joins] :
         {std::pair{ScenReinforcement::kKindNoArrival, false}, std::pair{0, true}}) {
        ScenReinforcement* reinforcement = Schedule(kind);
        reinforcement->GetEvent()->Execute();
        EXPECT_EQ(reinforcement->GetEvent(), nullptr) << kind;
        EXPECT_EQ(battalion->IsOnMap(), joins) << kind;
        EXPECT_EQ(command->GetForceGroup()->Contains(platoon), joins) << kind;
    }
}

// Every unit that arrives has its icon rebuilt where it now stands.
TEST_F(ReinforcementPlacementTest, EachArrivingIconIsResetFromItsUnit) {
    IconStandIn battalionIcon;
    IconStandIn platoonIcon;
    battalion->SetAnimationObject(battalionIcon.Get());
    platoon->SetAnimationObject(platoonIcon.Get());
    RecordingIcons display;
    Place(0);
    battalion->SetAnimationObject(nullptr);
    platoon->SetAnimationObject(nullptr);
    EXPECT_EQ(display.NamesFor(battalionIcon.Get()), std::vector<std::string>{"Reset"});
    EXPECT_EQ(display.NamesFor(platoonIcon.Get()), std::vector<std::string>{"Reset"});
}
