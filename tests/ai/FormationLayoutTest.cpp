/*
 * Checks where a formation's layout step puts its guard slots, and which role, weight and shares
 * each one gets, against fixed numbers. AddTask builds a force with a 1000 m task, LayOut prepares
 * the inputs and runs LayoutByType, and ExpectRows compares the slots, in order, with a table. The
 * other tests cover groups and types that give no slots, the turn by the task's facing, a column
 * standing on route points and the least distance of a Line. Slots point back to the fixture's
 * record, so it has to outlive them.
 */
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "data/estab/EstabCodes.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {
using Proportions = FormationWeights::Proportions;

// The guards a layout makes: role, own type, offset, slot weight and shares.
struct Row {
    int32_t role;
    // Stays unspecified except in Successive Lines, where the Advance and Main Guards form a Line
    // of their own.
    int32_t ownType;
    KSPolarCoord<int32_t> offset;
    // Raw fixed-point value, 4096 to the unit: 20480 is 5, 16384 is 4, 12288 is 3 and 16794 is
    // about 4.1. The proportions use the same scale, so 1024 is a quarter.
    int32_t weight;
    Proportions proportions;
};

// The angle is in 4096ths of a radian, counted from straight ahead towards the left: 0 is ahead
// and 12868, which is pi, is to the rear.
KSPolarCoord<int32_t> Polar(int32_t angleRaw, int32_t distance) {
    return {CKepFloat::FromRaw(angleRaw), distance};
}

// A task of 1000 m frontage and depth for a battalion, or for a company of platoons when the head
// is to be no headquarters.
class FormationLayoutTest : public ::testing::Test {
protected:
    ScenTask* AddTask(int32_t type, bool hqHead) {
        ScenRealForce* head = nullptr;
        if (hqHead) {
            head = battalion.AddBattalion(4);
        } else {
            // A line company leads three more line companies, so there is no headquarters in the
            // group. The Line then has no Centre Guard, and Successive Lines shares differently.
            head = battalion.AddUnit(nullptr, battalion.lineCompany, FormationBattalion::kCentre);
            for (int32_t index = 0; index < 3; ++index)
                battalion.AddUnit(head, battalion.lineCompany, {400 + 100 * index, 500});
        }
        ScenTask* task = battalion.AddFormationTask(head, type, kTaskDefend);
        // The expected distances are fractions of these two values, so changing either one means
        // working out the rows again.
        task->SetFrontage(1000);
        task->SetDepth(1000);
        return task;
    }

    // The slots of the layout alone, before any deployment.
    ScenForceFormation::Slots LayOut(ScenTask& task) {
        // The formation's type, the record and the sub-groups must all be set from the same task
        // before LayoutByType runs, since it lays out from them.
        ScenForceFormation& formation = *task.GetFormation();
        formation.SetType(task.GetFormationType());
        record.InitFromGroup(task.GetForceGroup());
        SubForceGroups subs;
        BuildSubForceGroups(*task.GetForceGroup(), subs);
        ScenForceFormation::Slots slots;
        formation.LayoutByType(slots, subs, record, task);
        return slots;
    }

    void ExpectRows(int32_t type, bool hqHead, const std::vector<Row>& rows) {
        SCOPED_TRACE(testing::Message() << "type " << type << (hqHead ? " with" : " without") << " HQ head");
        ScenTask& task = *AddTask(type, hqHead);
        const ScenForceFormation::Slots slots = LayOut(task);
        // A fatal failure leaves only this call, so the loop never indexes past the shorter list
        // and the caller still goes on to its next type.
        ASSERT_EQ(slots.size(), rows.size());
        for (size_t index = 0; index < rows.size(); ++index) {
            const Row& row = rows[index];
            const FormationWeights& slot = slots[index];
            const ScenFormationSubGroup& subGroup = *slot.GetSubGroup();
            EXPECT_EQ(slot.roleId, row.role);
            // The role is held twice, in the slot and in its sub-group, and the two must agree.
            EXPECT_EQ(subGroup.GetRole(), row.role);
            EXPECT_EQ(subGroup.GetOwnFormationType(), row.ownType);
            EXPECT_EQ(subGroup.GetOffset().GetAngle(), row.offset.GetAngle()) << "row " << index;
            EXPECT_EQ(subGroup.GetOffset().GetRadius(), row.offset.GetRadius()) << "row " << index;
            EXPECT_EQ(slot.weight.GetRaw(), row.weight);
            EXPECT_EQ(slot.eligibleA, 1);
            EXPECT_EQ(slot.eligibleB, 0);
            // Compared by address: the slot refers to the fixture's own record, which is why the
            // record is a member and not a local of LayOut.
            EXPECT_EQ(slot.parent, &record);
            for (int32_t key = 0; key < 7; ++key) {
                EXPECT_EQ(slot.proportions.Get(key).GetRaw(), row.proportions[static_cast<size_t>(key)]);
                EXPECT_EQ(slot.GetWeight(key), 0);
            }
        }
    }

    FormationBattalion battalion;
    FormationWeights record;
};

constexpr int32_t kU = kFormationUnspecified;
// The four tables differ only in the fifth share: 0.29 for a flank, 0.4 for the lead, 0.25 for an
// echelon's wing and 0.2 for all-round defence.
constexpr Proportions kFlank{1352, 1311, 1270, 1024, 1188, 819, 1229};
constexpr Proportions kLead{1352, 1311, 1270, 1024, 1638, 819, 1229};
constexpr Proportions kWing{1352, 1311, 1270, 1024, 1024, 819, 1229};
constexpr Proportions kRound{1352, 1311, 1270, 1024, 819, 819, 1229};
} // namespace

// F = D = 1000: 0.4 D = 399, 0.15 D = 149, 0.2 D = 199, 0.1 F = 100, 0.3 F = 300, 0.55 F = 550.
TEST_F(FormationLayoutTest, EachTypeLaysOutItsGuardsAndShares) {
    // The distances fall just short of round figures because the fraction is itself a 4096th: 0.4
    // is 1638, and 1638 x 1000 / 4096 = 399.9 is cut to 399.
    ExpectRows(kFormationRoadColumn, true,
               {{kRoleAdvanceGuard, kU, Polar(0, 399), 20480, {1229, 1188, 1147, 1024, 1638, 3686, 1106}},
                {kRoleMainGuard, kU, Polar(0, 149), 16384, {1229, 1188, 1147, 1024, 1270, 410, 1106}},
                {kRoleRearGuard, kU, Polar(12868, 399), 12288, {614, 573, 532, 0, 451, 205, 492}}});
    // E = 250, D' = 1250: v = 312 + 250 + 5 x 125; w = 100 + 150.
    ExpectRows(kFormationLine, true,
               {{kRoleCentreGuard, kU, OffsetOf(0, -1187), 20480, kLead},
                {kRoleLeftGuard, kU, OffsetOf(-250, -1187), 16384, kFlank},
                {kRoleRightGuard, kU, OffsetOf(250, -1187), 12288, kFlank}});
    // Without a headquarters E drops out and the depth stays 1000: v = 250 + 5 x 100 = 750. The
    // flanks keep their 250 m to each side and the same weights as with a Centre Guard.
    ExpectRows(kFormationLine, false,
               {{kRoleLeftGuard, kU, OffsetOf(-250, -750), 16384, kFlank},
                {kRoleRightGuard, kU, OffsetOf(250, -750), 12288, kFlank}});
    ExpectRows(
        kFormationSuccessiveLines, true,
        {{kRoleAdvanceGuard, kFormationLine, Polar(0, 399), 20480, {1638, 1311, 1270, 1024, 0, 1024, 2048}},
         {kRoleMainGuard, kFormationLine, Polar(0, 149), 16384, {819, 1311, 1270, 1024, 0, 819, 1024}},
         {kRoleRearGuard, kU, Polar(12868, 399), 12288, {819, 1311, 1270, 1024, 1311, 819, 1024}}});
    // Places and weights match the case with a headquarters; only the fifth share of the first two
    // guards changes, from 0 to 1311.
    ExpectRows(
        kFormationSuccessiveLines, false,
        {{kRoleAdvanceGuard,
          kFormationLine,
          Polar(0, 399),
          20480,
          {1638, 1311, 1270, 1024, 1311, 1024, 2048}},
         {kRoleMainGuard, kFormationLine, Polar(0, 149), 16384, {819, 1311, 1270, 1024, 1311, 819, 1024}},
         {kRoleRearGuard, kU, Polar(12868, 399), 12288, {819, 1311, 1270, 1024, 1311, 819, 1024}}});
    // The flanks stand level with the anchor. Their weights are nearly equal, 4.1 against 4, with
    // the left one ahead.
    ExpectRows(kFormationArrowhead, true,
               {{kRoleAdvanceGuard, kU, OffsetOf(0, -349), 20480, {1352, 1311, 1270, 1024, 1638, 2048, 1229}},
                {kRoleLeftGuard, kU, OffsetOf(-250, 0), 16794, kFlank},
                {kRoleRightGuard, kU, OffsetOf(250, 0), 16384, kFlank}});
    // k = 199 + 99, u = 199 + 150, z = 550 + 150.
    ExpectRows(kFormationLeftEchelon, true,
               {{kRoleAdvanceGuard, kU, OffsetOf(0, -298), 20480, {1352, 1311, 1270, 1024, 1434, 1024, 1229}},
                {kRoleLeftGuard, kU, OffsetOf(-349, 0), 16794, kWing},
                {kRoleRearGuard, kU, OffsetOf(-700, 298), 16384, kWing}});
    // Mirrors the Left Echelon: the x offsets change sign and the Right Guard takes the Left
    // Guard's place, while weights and shares stay the same.
    ExpectRows(kFormationRightEchelon, true,
               {{kRoleAdvanceGuard, kU, OffsetOf(0, -298), 20480, {1352, 1311, 1270, 1024, 1434, 1024, 1229}},
                {kRoleRightGuard, kU, OffsetOf(349, 0), 16794, kWing},
                {kRoleRearGuard, kU, OffsetOf(700, 298), 16384, kWing}});
    // Both types give the same slots at this stage. The Centre Guard has the lead's shares but
    // comes last and stands 300 m behind the flanks.
    for (const int32_t type : {kFormationSquare, kFormationVee})
        ExpectRows(type, true,
                   {{kRoleLeftGuard, kU, OffsetOf(-250, -499), 20480, kFlank},
                    {kRoleRightGuard, kU, OffsetOf(250, -499), 16384, kFlank},
                    {kRoleCentreGuard, kU, OffsetOf(0, -199), 12288, kLead}});
    // The bearings are 60, 300 and 180 degrees, each at a quarter of the depth.
    ExpectRows(kFormationAllRoundDefense, true,
               {{kRoleLeftGuard, kU, Polar(4289, 250), 20480, kRound},
                {kRoleRightGuard, kU, Polar(21446, 250), 16384, kRound},
                {kRoleRearGuard, kU, Polar(12868, 250), 12288, kRound}});
}

TEST_F(FormationLayoutTest, TypesWithoutALayoutAndGroupsWithoutLineOrHqMakeNoSlots) {
    for (const int32_t type : {kFormationMob, kFormationInSitu, kFormationUnspecified, kFormationNone}) {
        ScenTask& task = *AddTask(type, true);
        EXPECT_TRUE(LayOut(task).empty()) << "type " << type;
    }
    // The type does have a layout here, so the empty result comes from the group: its subordinates
    // are a support company, a base unit and a line-support unit, and a headquarters as head makes
    // no slot by itself.
    ScenRealForce* head = battalion.AddUnit(nullptr, battalion.headquarters, FormationBattalion::kCentre);
    battalion.AddUnit(head, battalion.supportCompany, {500, 500});
    battalion.AddUnit(head, battalion.baseUnit, {600, 500});
    battalion.AddUnit(head, battalion.AddTemplate(kCombatLineSupport), {400, 500});
    ScenTask& task = *battalion.AddFormationTask(head, kFormationLine, kTaskDefend);
    EXPECT_TRUE(LayOut(task).empty());
}

// The guards stand the layout's distance from the anchor, turned by the facing.
TEST_F(FormationLayoutTest, AllRoundGuardsStandAQuarterOfTheDepthOutAtTheirBearings) {
    ScenTask& task = *AddTask(kFormationAllRoundDefense, true);
    const CKepFloat facing = DegreesToRadians(CKepFloat(90));
    task.SetFacing(facing);
    const ScenForceFormation::Slots slots = LayOut(task);
    ASSERT_EQ(slots.size(), 3U);
    // In slot order: Left, Right and Rear Guard.
    const std::array<int32_t, 3> degrees{60, 300, 180};
    for (size_t index = 0; index < slots.size(); ++index) {
        // Measured on the map, so the facing is already applied. The length may be a metre off
        // because both coordinates are whole metres.
        const KSSize<int32_t> out = slots[index].point - task.GetLocation();
        EXPECT_NEAR(out.GetLength(), 250, 1);
        const KSSize<int32_t> expected =
            TurnedDisplacement(Polar(DegreesToRadians(CKepFloat(degrees[index])).GetRaw(), 250), facing);
        EXPECT_EQ(out, expected) << degrees[index] << " degrees";
    }
}

// 118 m a route point (100 m cells), 20 points: the Advance Guard 399 m ahead on point 3, the Main
// Guard 149 m ahead on point 1, the Rear Guard on the first.
TEST_F(FormationLayoutTest, AColumnOnARouteStandsOnItsPoints) {
    ScenRealForce* head = battalion.AddBattalion(3);
    ScenTask& task = *battalion.AddFormationTask(head, kFormationRoadColumn, kTaskMove, {950, 400});
    task.SetDepth(1000);
    KSRouteOutput path;
    // The points lie 45 m apart, yet the layout counts 118 m for each: 399 / 118 gives 3 and 149 /
    // 118 gives 1, whatever the real spacing.
    for (int32_t index = 0; index < 20; ++index)
        path.GetWayPoints().push_back({50 + 45 * index, 400});
    record.InitFromGroup(task.GetForceGroup());
    SubForceGroups subs;
    BuildSubForceGroups(*task.GetForceGroup(), subs);
    ScenForceFormation::Slots slots;
    task.GetRoute().SetPath(path);
    task.GetFormation()->SetType(kFormationRoadColumn);
    // The expected indices hold only for this step, so another value stops the test here.
    ASSERT_EQ(ScenRoute::GetStepLength(), 118);
    task.GetFormation()->LayoutByType(slots, subs, record, task);
    ASSERT_EQ(slots.size(), 3U);
    EXPECT_EQ(slots[0].point, path.GetWayPoints()[3]);
    EXPECT_EQ(slots[1].point, path.GetWayPoints()[1]);
    EXPECT_EQ(slots[2].point, path.GetWayPoints()[0]);
}

// A shallow task: D = 100 gives v = 25 + 5 x 10 = 75, which the Line raises to 100.
TEST_F(FormationLayoutTest, ALineStandsAtLeastAHundredMetresAhead) {
    ScenTask& task = *AddTask(kFormationLine, false);
    // Only the depth shrinks. The frontage stays 1000, which keeps the guards 250 m to each side.
    task.SetDepth(100);
    const ScenForceFormation::Slots slots = LayOut(task);
    ASSERT_EQ(slots.size(), 2U);
    const std::array<KSPolarCoord<int32_t>, 2> expected{OffsetOf(-250, -100), OffsetOf(250, -100)};
    for (size_t index = 0; index < slots.size(); ++index) {
        EXPECT_EQ(slots[index].GetHeadPolar().GetAngle(), expected[index].GetAngle());
        EXPECT_EQ(slots[index].GetHeadPolar().GetRadius(), expected[index].GetRadius());
    }
}
