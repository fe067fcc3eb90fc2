#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Offsets are kept in whole metres as angle and distance, so a place read back may lie a metre or
// two off, a little more far out.
void ExpectNear(const KSPoint<int32_t>& actual, const KSPoint<int32_t>& expected, int32_t metres = 2) {
    EXPECT_NEAR(actual.GetX(), expected.GetX(), metres);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), metres);
}

// Guard slots filled by hand, each sub-group a company of its own with a footprint of its own,
// for the positions of a battalion whose headquarters has no icon flag.
class FormationPositionsTest : public ::testing::Test {
protected:
    explicit FormationPositionsTest(int32_t type = kFormationArrowhead) {
        head = battalion.AddBattalion(0);
        task = battalion.AddFormationTask(head, type, kTaskDefend);
        task->SetDepth(1000);
        formation().SetType(type);
        record.InitFromGroup(task->GetForceGroup());
    }

    ScenForceFormation& formation() { return *task->GetFormation(); }

    FormationWeights& AddSlot(int32_t role, int32_t frontage, int32_t depth,
                              const KSPolarCoord<int32_t>& offset = {}) {
        ScenFormationSubGroup* subGroup = formation().NewSubGroup(*task, role);
        subGroup->SetForceAlone(battalion.AddUnit(head, battalion.lineCompany, {500, 500}));
        subGroup->SetFrontage(frontage);
        subGroup->SetDepth(depth);
        subGroup->SetOffset(offset);
        FormationWeights slot;
        slot.parent = &record;
        slot.group = subGroup;
        slot.roleId = role;
        slots.push_back(slot);
        return slots.back();
    }

    // The group head's share of the depth: 1000 x 50 / 50 men.
    int32_t HeadShareHalf() const { return 1000 / 2; }
    static int32_t X(const FormationWeights& slot) { return slot.GetHeadPolar().GetDX(); }
    static int32_t Y(const FormationWeights& slot) { return slot.GetHeadPolar().GetDY(); }
    static int32_t Role(const FormationWeights& slot) { return slot.GetSubGroup()->GetRole(); }

    FormationBattalion battalion;
    ScenRealForce* head = nullptr;
    ScenTask* task = nullptr;
    FormationWeights record;
    ScenForceFormation::Slots slots;
};

class ColumnPositionsTest : public FormationPositionsTest {
protected:
    ColumnPositionsTest() : FormationPositionsTest(kFormationRoadColumn) { slots.reserve(8); }
};

class EchelonPositionsTest : public FormationPositionsTest {
protected:
    EchelonPositionsTest() : FormationPositionsTest(kFormationRightEchelon) { slots.reserve(8); }
};

class AllRoundPositionsTest : public FormationPositionsTest {
protected:
    AllRoundPositionsTest() : FormationPositionsTest(kFormationAllRoundDefense) { slots.reserve(8); }
};
} // namespace

// The head element is the headquarters' own depth; the filler stacks between the head element and
// the Rear Guard.
TEST_F(ColumnPositionsTest, GuardsCloseUpAheadOfTheHeadElementAndFillersBehindIt) {
    int32_t frontage = 0;
    int32_t headDepth = 0;
    GetFormationFootprint(frontage, headDepth, kFormationRoadColumn, 50, kNullLocation, true);
    const int32_t half = headDepth / 2;
    const FormationWeights& advance = AddSlot(kRoleAdvanceGuard, 100, 80);
    const FormationWeights& main = AddSlot(kRoleMainGuard, 100, 60);
    const FormationWeights& rear = AddSlot(kRoleRearGuard, 100, 40);
    const FormationWeights& filler = AddSlot(kRoleLineFiller, 100, 30);
    slots.back().weight = CKepFloat(1);
    formation().PositionByType(slots, *task);
    EXPECT_EQ(main.GetHeadPolar().GetRadius(), half + 30);
    EXPECT_EQ(advance.GetHeadPolar().GetRadius(), 40 + half + 60);
    EXPECT_EQ(formation().GetColumnLength(), half + 60 + 80);
    EXPECT_EQ(filler.GetHeadPolar().GetAngle(), kFixedPi);
    EXPECT_EQ(filler.GetHeadPolar().GetRadius(), half + 15);
    EXPECT_EQ(rear.GetHeadPolar().GetAngle(), kFixedPi);
    EXPECT_EQ(rear.GetHeadPolar().GetRadius(), half + 30 + 20);
    EXPECT_EQ(main.GetHeadPolar().GetAngle(), CKepFloat());
}

// Without its Advance Guard one draw decides which flank leads; the other keeps its side.
TEST_F(FormationPositionsTest, AnArrowheadOfTwoFlanksDrawsItsLeader) {
    slots.reserve(4);
    for (const int32_t draw : {1000, 3000}) {
        slots.clear();
        FormationWeights& left = AddSlot(kRoleLeftGuard, 100, 80, OffsetOf(-250, 0));
        FormationWeights& right = AddSlot(kRoleRightGuard, 120, 60, OffsetOf(250, 0));
        RandomDraws draws;
        RandomDraws::SetNextDraw(draw);
        formation().PositionByType(slots, *task);
        EXPECT_EQ(draws.GetCount(), 1);
        FormationWeights& leader = draw < 2048 ? left : right;
        FormationWeights& follower = draw < 2048 ? right : left;
        const int32_t front = -(HeadShareHalf() + leader.GetHeadValue() / 2 + HeadShareHalf());
        EXPECT_EQ(leader.roleId, kRoleAdvanceGuard);
        EXPECT_EQ(Role(leader), kRoleAdvanceGuard);
        EXPECT_EQ(X(leader), 0);
        EXPECT_EQ(Y(leader), front);
        EXPECT_NEAR(X(follower), draw < 2048 ? 250 : -250, 2);
        EXPECT_EQ(Y(follower), front + leader.GetHeadValue() / 2);
    }
}

TEST_F(FormationPositionsTest, AnArrowheadOfEqualFlanksLeavesThemOnTheAnchorLine) {
    slots.reserve(4);
    const FormationWeights& advance = AddSlot(kRoleAdvanceGuard, 100, 80, OffsetOf(0, -349));
    const FormationWeights& left = AddSlot(kRoleLeftGuard, 100, 60, OffsetOf(-250, 0));
    const FormationWeights& right = AddSlot(kRoleRightGuard, 100, 60, OffsetOf(250, 0));
    RandomDraws draws;
    formation().PositionByType(slots, *task);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(Y(advance), -(HeadShareHalf() + 40 + HeadShareHalf()));
    EXPECT_EQ(left.GetHeadPolar().GetRadius(), 250);
    EXPECT_EQ(right.GetHeadPolar().GetRadius(), 250);
}

// A Vee of three guards and four fillers puts every sub-group in a place of its own. The Centre
// Guard leads at 500 + 80 / 2 + 500 = 1040 ahead; the flank guards keep their x and stand ahead of it
// by half its depth, the shallower Right Guard a further (100 - 60) / 2 (a kilometre out, the x read
// back from the stored offset may lie 3 m off). The fillers fill rows behind the anchor from y = 50
// in a frontage of 200, Line Fillers first: with an even count none is centred; the first goes right
// (-1 + 120 - 60 = 59), the second left (-1 + 60 - 120 = -61) and takes the row past half the
// frontage on both sides, so the Support Fillers open a second row 30 further back, at 39 and -41.
TEST_F(FormationPositionsTest, AVeeGivesEachSubGroupAPlaceOfItsOwn) {
    formation().SetType(kFormationVee);
    task->SetFrontage(200);
    slots.reserve(7);
    const FormationWeights& left = AddSlot(kRoleLeftGuard, 100, 100, OffsetOf(-250, -499));
    const FormationWeights& right = AddSlot(kRoleRightGuard, 100, 60, OffsetOf(250, -499));
    const FormationWeights& centre = AddSlot(kRoleCentreGuard, 100, 80, OffsetOf(0, -199));
    const FormationWeights& first = AddSlot(kRoleLineFiller, 120, 30);
    const FormationWeights& second = AddSlot(kRoleLineFiller, 120, 30);
    const FormationWeights& support = AddSlot(kRoleSupportFiller, 80, 40);
    const FormationWeights& last = AddSlot(kRoleSupportFiller, 80, 40);
    RandomDraws draws;
    formation().PositionByType(slots, *task);
    EXPECT_EQ(draws.GetCount(), 0);
    const std::pair<const FormationWeights*, KSPoint<int32_t>> expected[] = {
        {&centre, {0, -1040}}, {&left, {-250, -1080}}, {&right, {250, -1100}}, {&first, {59, 50}},
        {&second, {-61, 50}},  {&support, {39, 80}},   {&last, {-41, 80}}};
    for (const auto& [slot, place] : expected) {
        SCOPED_TRACE(Role(*slot));
        ExpectNear({X(*slot), Y(*slot)}, place, 3);
    }
}

// Of two guards without a rear slot one is drawn to the rear: both stand on one line, the Rear
// Guard left by its own frontage and the Main Guard right by its own.
TEST_F(AllRoundPositionsTest, TwoGuardsBecomeRearAndMainGuardByOneDraw) {
    FormationWeights& left = AddSlot(kRoleLeftGuard, 100, 80);
    FormationWeights& right = AddSlot(kRoleRightGuard, 120, 60);
    RandomDraws draws;
    RandomDraws::SetNextDraw(1000);
    formation().PositionByType(slots, *task);
    EXPECT_EQ(draws.GetCount(), 1);
    EXPECT_EQ(Role(right), kRoleRearGuard);
    EXPECT_EQ(Role(left), kRoleMainGuard);
    const int32_t ahead = -(HeadShareHalf() + 80 / 2);
    EXPECT_NEAR(X(right), -120, 2);
    EXPECT_NEAR(Y(right), ahead, 2);
    EXPECT_NEAR(X(left), 100, 2);
    EXPECT_NEAR(Y(left), ahead, 2);
}

TEST_F(AllRoundPositionsTest, ALoneGuardStandsAheadAsRearGuard) {
    FormationWeights& right = AddSlot(kRoleRightGuard, 120, 60);
    RandomDraws draws;
    formation().PositionByType(slots, *task);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(right.roleId, kRoleRearGuard);
    EXPECT_EQ(Role(right), kRoleRearGuard);
    EXPECT_EQ(X(right), 0);
    EXPECT_EQ(Y(right), -(HeadShareHalf() + 30));
}

// Each filler circle draws its first bearing once and spaces the others evenly from it.
TEST_F(AllRoundPositionsTest, FillerCirclesDrawOnceEach) {
    const FormationWeights& guard = AddSlot(kRoleRearGuard, 100, 60);
    const FormationWeights& first = AddSlot(kRoleLineFiller, 50, 50);
    const FormationWeights& second = AddSlot(kRoleLineFiller, 50, 50);
    const FormationWeights& support = AddSlot(kRoleSupportFiller, 50, 50);
    RandomDraws draws;
    formation().PositionByType(slots, *task);
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_EQ(guard.roleId, kRoleRearGuard);
    EXPECT_EQ(first.GetHeadPolar().GetRadius(), 1000 / 6);
    EXPECT_EQ(support.GetHeadPolar().GetRadius(), 1000 / 8);
    const CKepFloat apart = second.GetHeadPolar().GetAngle() - first.GetHeadPolar().GetAngle();
    EXPECT_EQ(apart, DegreesToRadians(CKepFloat(180)));
}

// In situ sub-groups stand where their heads stand, whatever the type.
TEST_F(FormationPositionsTest, InSituSubGroupsKeepTheirHeadsPlaces) {
    for (const int32_t type : {kFormationLine, kFormationRoadColumn, kFormationVee, kFormationMob}) {
        slots.clear();
        slots.reserve(4);
        formation().SetType(type);
        FormationWeights& guard = AddSlot(kRoleInSituGuard, 100, 80);
        FormationWeights& filler = AddSlot(kRoleInSituFiller, 100, 80);
        guard.GetSubGroup()->GetSubject()->SetLocation({320, 610});
        formation().PositionByType(slots, *task);
        ExpectNear(PointAtOffset(task->GetLocation(), guard.GetHeadPolar(), CKepFloat()), {320, 610});
        ExpectNear(PointAtOffset(task->GetLocation(), filler.GetHeadPolar(), CKepFloat()), {500, 500});
    }
}

// A Right Echelon's flank is its Right Guard: with all three guards the flank closes up behind the
// Advance Guard and the rear behind the flank, at any facing. Found by the Left Guard's id only,
// the rear guard would follow the Advance Guard alone.
TEST_F(EchelonPositionsTest, TheRightEchelonFindsItsRightGuard) {
    task->SetFacing(DegreesToRadians(CKepFloat(90)));
    const FormationWeights& advance = AddSlot(kRoleAdvanceGuard, 100, 80, OffsetOf(0, -298));
    const FormationWeights& flank = AddSlot(kRoleRightGuard, 100, 60, OffsetOf(349, 0));
    const FormationWeights& rear = AddSlot(kRoleRearGuard, 100, 40, OffsetOf(700, 298));
    RandomDraws draws;
    formation().PositionByType(slots, *task);
    EXPECT_EQ(draws.GetCount(), 0);
    const int32_t front = Y(advance);
    EXPECT_NEAR(X(flank), 349, 2);
    EXPECT_NEAR(Y(flank), 60 + front, 2);
    EXPECT_NEAR(X(rear), 700, 2);
    EXPECT_NEAR(Y(rear), 40 + 60 + front, 2);
}

// The refinement searches at the place the offset gives at the task's facing and keeps the offset
// in the formation's frame: a dug-in head next to its place keeps standing where it is.
TEST_F(FormationPositionsTest, RefinedPlacesStayInTheFormationsFrame) {
    for (const int32_t degrees : {0, 90}) {
        slots.clear();
        slots.reserve(4);
        const CKepFloat facing = DegreesToRadians(CKepFloat(degrees));
        task->SetFacing(facing);
        FormationWeights& dugIn = AddSlot(kRoleLeftGuard, 100, 80, {CKepFloat(), 200});
        ScenRealForce& company = *dugIn.GetSubGroup()->GetSubject();
        const KSPoint<int32_t> wanted = PointAtOffset(task->GetLocation(), {CKepFloat(), 180}, facing);
        company.SetLocation(wanted);
        company.SetDeployment(3);
        FormationWeights& onAnchor = AddSlot(kRoleRightGuard, 100, 80);
        formation().RefineSubGroupPositions(*task);
        const KSPoint<int32_t> placed = PointAtOffset(task->GetLocation(), dugIn.GetHeadPolar(), facing);
        ExpectNear(placed, wanted);
        EXPECT_EQ(onAnchor.GetHeadPolar().GetRadius(), 0);
    }
}

// With a guard short, each layout that must choose a leader (or a side) draws exactly once, and the
// draw decides: below one half the first named leads.
TEST_F(FormationPositionsTest, ALeaderIsDrawnOnceWhereGuardsAreMissing) {
    struct Case {
        int32_t type;
        int32_t first;
        int32_t second;
        int32_t leaderRole;
    };
    for (const Case& c : {Case{kFormationLeftEchelon, kRoleLeftGuard, kRoleRearGuard, kRoleAdvanceGuard},
                          Case{kFormationRightEchelon, kRoleRightGuard, kRoleRearGuard, kRoleAdvanceGuard},
                          Case{kFormationSquare, kRoleLeftGuard, kRoleRightGuard, kRoleCentreGuard},
                          Case{kFormationVee, kRoleLeftGuard, kRoleRightGuard, kRoleCentreGuard}}) {
        for (const int32_t draw : {1000, 3000}) {
            slots.clear();
            slots.reserve(4);
            formation().SetType(c.type);
            FormationWeights& first = AddSlot(c.first, 100, 80, OffsetOf(-200, 0));
            FormationWeights& second = AddSlot(c.second, 100, 60, OffsetOf(-300, 100));
            RandomDraws draws;
            RandomDraws::SetNextDraw(draw);
            formation().PositionByType(slots, *task);
            EXPECT_EQ(draws.GetCount(), 1) << "type " << c.type;
            FormationWeights& leader = draw < 2048 ? first : second;
            EXPECT_EQ(leader.roleId, c.leaderRole) << "type " << c.type << " draw " << draw;
            EXPECT_EQ(Role(leader), c.leaderRole);
            EXPECT_EQ(X(leader), 0);
        }
    }
}

// A lone line guard becomes the Centre Guard, and a draw puts it left or right of the head's gap.
TEST_F(FormationPositionsTest, ALoneLineGuardIsDrawnToASide) {
    formation().SetType(kFormationLine);
    for (const int32_t draw : {1000, 3000}) {
        slots.clear();
        slots.reserve(2);
        FormationWeights& guard = AddSlot(kRoleRightGuard, 100, 80);
        RandomDraws draws;
        RandomDraws::SetNextDraw(draw);
        formation().PositionByType(slots, *task);
        EXPECT_EQ(draws.GetCount(), 1);
        EXPECT_EQ(Role(guard), kRoleCentreGuard);
        EXPECT_EQ(X(guard) < 0, draw < 2048);
        EXPECT_NEAR(Y(guard), 0, 2) << "a head without icon flag stands its guards on the anchor line";
    }
}
