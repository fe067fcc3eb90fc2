/*
 * Checks the planning records for formations: how a sub-group resolves its type, what clearing and
 * copying do to it, the exact bytes both records store, and the arithmetic behind offsets and
 * weights. The storage tests spell out the expected bytes by hand in an archive, compare them with
 * what the record writes, then load those bytes into a fresh record and store it again, so reader
 * and writer are both held to one layout. Expected fixed-point results are given as raw values,
 * where 4096 raw is 1.0.
 */
#include "ai/planning/FormationType.h"
#include "ai/planning/FormationWeights.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "data/estab/EstabCodes.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Stored and expected bytes are made at this one version, so a difference between them can only
// come from the record's layout.
constexpr int32_t kDataVersion = 48;

// The battalion fixture owns the scenario; tests that store references pass its database to both
// the store and the load.
class FormationRecordsTest : public ::testing::Test {
protected:
    ScenFormationSubGroup* AddSubGroup() { return scenario.Add<ScenFormationSubGroup>(); }
    CKepDatabase* Database() { return &scenario.GetScenarioDatabase(); }

    FormationBattalion battalion;
    // A reference into battalion, so battalion has to stay declared before it: members are
    // initialised in declaration order.
    ScenarioFixture& scenario = battalion.route.scenario;
};
} // namespace

// Type 11 reads as the owner's type, or as 11 without an owner; a type of its own stands.
TEST_F(FormationRecordsTest, ASubGroupTakesItsOwnersTypeUnlessItHasOne) {
    auto* formation = scenario.Add<ScenForceFormation>();
    ScenTask* task =
        battalion.AddFormationTask(battalion.AddBattalion(1), kFormationSuccessiveLines, kTaskMove);
    task->SetFormation(formation);
    formation->Build(*task);
    ASSERT_EQ(formation->GetType(), kFormationSuccessiveLines);
    ScenFormationSubGroup* subGroup = AddSubGroup();
    // Without an owner there is nothing to inherit yet; the same call answers differently once the
    // formation takes the sub-group in.
    EXPECT_EQ(subGroup->GetFormationType(), kFormationUnspecified);
    formation->AddSubGroup(subGroup);
    EXPECT_EQ(subGroup->GetFormationType(), kFormationSuccessiveLines);
    subGroup->SetFormationType(kFormationLine);
    EXPECT_EQ(subGroup->GetFormationType(), kFormationLine);
}

TEST_F(FormationRecordsTest, ClearKeepsTheOffsetAndCopyTakesEverything) {
    ScenFormationSubGroup* source = AddSubGroup();
    source->SetForceAlone(battalion.AddUnit(nullptr, battalion.lineCompany, {100, 100}));
    source->SetRole(kRoleRightGuard);
    source->SetOffset({CKepFloat::FromRaw(5000), 321});
    source->SetFrontage(90);
    source->SetDepth(60);
    source->SetFacing(CKepFloat::FromRaw(777));
    source->SetOpenGround(false);
    source->SetFormationType(kFormationLine);
    ScenFormationSubGroup* copy = AddSubGroup();
    // Read before the copy, because the check is that CopyTo raises the target's own counter.
    const int32_t counter = copy->GetChangeCounter();
    source->CopyTo(*copy);
    EXPECT_GT(copy->GetChangeCounter(), counter);
    // Comparing stored bytes covers every stored field at once, so a field added to the record but
    // forgotten in CopyTo shows up here as soon as the source gives it a value of its own.
    EXPECT_EQ(StoreAtVersion(*copy, kDataVersion, Database()),
              StoreAtVersion(*source, kDataVersion, Database()));

    source->Clear();
    // The offset alone survives Clear. The other fields return to their defaults, and two of those
    // are not zero-like: the role becomes Advance Guard and open ground becomes true.
    EXPECT_EQ(source->GetOffset().GetAngle(), CKepFloat::FromRaw(5000));
    EXPECT_EQ(source->GetOffset().GetRadius(), 321);
    EXPECT_EQ(source->GetSubject(), nullptr);
    EXPECT_EQ(source->GetRole(), kRoleAdvanceGuard);
    EXPECT_EQ(source->GetFrontage(), 0);
    EXPECT_EQ(source->GetDepth(), 0);
    EXPECT_EQ(source->GetFacing(), CKepFloat());
    EXPECT_TRUE(source->GetOpenGround());
    EXPECT_EQ(source->GetOwnFormationType(), kFormationUnspecified);
}

// The multiply by pi comes first, so that 180 degrees is pi to the last bit.
TEST(DegreesToRadiansTest, MultipliesBeforeItDivides) {
    // Dividing first would lose bits: pi is 12868 raw, and 12868 / 180 truncates to 71, which
    // times 180 gives only 12780.
    EXPECT_EQ(DegreesToRadians(CKepFloat(180)).GetRaw(), 12868);
    EXPECT_EQ(DegreesToRadians(CKepFloat(0)).GetRaw(), 0);
    EXPECT_EQ(DegreesToRadians(CKepFloat(90)).GetRaw(), 6434);
    // 12868 * 60 / 180 is 4289.33, truncated to 4289.
    EXPECT_EQ(DegreesToRadians(CKepFloat(60)).GetRaw(), 4289);
    ScenFormationSubGroup subGroup;
    subGroup.SetOffsetDistance(250);
    // Sets only the angle half of the offset; the distance of 250 set before it must survive.
    subGroup.SetOffsetAngleDegrees(CKepFloat(180));
    EXPECT_EQ(subGroup.GetOffset().GetAngle().GetRaw(), 12868);
    EXPECT_EQ(subGroup.GetOffset().GetRadius(), 250);
}

// The force-group part, owner, role as one byte, offset angle and distance, frontage, depth,
// facing, the flag and the type as one byte.
TEST_F(FormationRecordsTest, ASubGroupIsStoredByteForByte) {
    ScenRealForce* company = battalion.AddUnit(nullptr, battalion.lineCompany, {100, 100});
    auto* formation = scenario.Add<ScenForceFormation>();
    ScenFormationSubGroup* subGroup = AddSubGroup();
    subGroup->SetForceAlone(company);
    formation->AddSubGroup(subGroup);
    subGroup->SetRole(kRoleSupportFiller);
    subGroup->SetOffset({CKepFloat::FromRaw(-3000), 475});
    subGroup->SetFrontage(123);
    // A negative depth, like the negative offset angle, must come back unchanged: the record
    // neither clamps nor wraps what it stores.
    subGroup->SetDepth(-4);
    subGroup->SetFacing(CKepFloat::FromRaw(70000));
    subGroup->SetOpenGround(false);
    subGroup->SetFormationType(kFormationVee);
    VersionedArchive expected(kDataVersion, nullptr);
    expected.Reference(ScenRealForce::kClassID, company->GetObjectID())
        .Long(0)
        .Long(0)
        .Byte(0)
        .Long(0)
        .Reference(ScenForceFormation::kClassID, formation->GetObjectID())
        .Byte(kRoleSupportFiller)
        .Long(-3000)
        .Long(475)
        .Long(123)
        .Long(-4)
        .Long(70000)
        .Byte(0)
        .Byte(kFormationVee);
    const std::string stored = StoreAtVersion(*subGroup, kDataVersion, Database());
    EXPECT_EQ(stored, expected.GetBytes());
    ScenFormationSubGroup loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, stored, kDataVersion, Database()));
    EXPECT_EQ(StoreAtVersion(loaded, kDataVersion, Database()), stored);
    // The owner is stored as class and object ID, and loading resolves it through the database to
    // the very same formation.
    EXPECT_EQ(loaded.GetFormation(), formation);
}

// A role or type byte past the tables reads as a Line Filler and as Unspecified.
TEST_F(FormationRecordsTest, UnknownRoleAndTypeBytesReadAsFillerAndUnspecified) {
    ScenFormationSubGroup subGroup;
    std::string bytes = StoreAtVersion(subGroup, kDataVersion, Database());
    // Counted from the end, so the length of the references in front does not matter: the role
    // byte itself, five longs of four bytes, the flag and the type make 1 + 20 + 1 + 1 = 23.
    const size_t roleAt = bytes.size() - 23;
    bytes[roleAt] = 12;
    bytes.back() = static_cast<char>(200);
    ScenFormationSubGroup loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, kDataVersion, Database()));
    // The fallback for an unknown role is Line Filler, not the Advance Guard that Clear leaves.
    EXPECT_EQ(loaded.GetRole(), kRoleLineFiller);
    EXPECT_EQ(loaded.GetOwnFormationType(), kFormationUnspecified);

    ScenForceFormation formation;
    std::string formationBytes = StoreAtVersion(formation, kDataVersion, Database());
    formationBytes[0] = 13;
    ScenForceFormation loadedFormation;
    ASSERT_TRUE(LoadAtVersion(loadedFormation, formationBytes, kDataVersion, Database()));
    EXPECT_EQ(loadedFormation.GetType(), kFormationUnspecified);
}

// Type as one byte, the sub-group references, frontage, column length, depth and both move rates.
TEST_F(FormationRecordsTest, AFormationIsStoredByteForByte) {
    ScenTask* task = battalion.AddFormationTask(battalion.AddBattalion(2), kFormationRoadColumn, kTaskDefend);
    ScenForceFormation& formation = *task->GetFormation();
    formation.Build(*task);
    // With a single sub-group the order of the stored references would go untested.
    ASSERT_GT(formation.GetSubGroups().size(), 1U);
    ASSERT_NE(formation.GetDepth(), 0);
    VersionedArchive expected(kDataVersion, nullptr);
    // The number of sub-groups precedes their references as a long.
    expected.Byte(kFormationRoadColumn).Long(static_cast<int32_t>(formation.GetSubGroups().size()));
    for (const auto& entry : formation.GetSubGroups())
        expected.Reference(ScenFormationSubGroup::kClassID, entry.Get()->GetObjectID());
    expected.Long(formation.GetFrontage())
        .Long(formation.GetColumnLength())
        .Long(formation.GetDepth())
        .Long(CKepFloat(5).GetRaw())
        .Long(CKepFloat(3).GetRaw());
    const std::string stored = StoreAtVersion(formation, kDataVersion, Database());
    EXPECT_EQ(stored, expected.GetBytes());
    ScenForceFormation loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, stored, kDataVersion, Database()));
    EXPECT_EQ(StoreAtVersion(loaded, kDataVersion, Database()), stored);
    // The extent has no field among the stored bytes, so a loaded formation must derive it from
    // frontage and depth.
    EXPECT_EQ(loaded.GetExtent(), (formation.GetFrontage() + formation.GetDepth()) / 4);
}

// A fixed weight is the slot's share of its parent's measure, cut to a whole number: 10 * 1024 /
// 4096 is 2.5 and gives 2, 10 * 1229 / 4096 is just over 3 and gives 3. GetWeight reads the slot's
// own measure instead. Indexes run from 0 to 6; outside them both answer 0.
TEST(FormationWeightsTest, LookupsAndSharesTruncate) {
    FormationWeights record;
    record.measures[0].value = 10;
    record.measures[1].value = 10;
    FormationWeights slot;
    // A plain pointer to a local, so the parent record must outlive the lookups.
    slot.parent = &record;
    slot.SetProportions({1024, 1229, 0, 0, 0, 0, 0});
    slot.measures[3].value = 17;
    EXPECT_EQ(slot.GetWeightFixed(0), 2);
    EXPECT_EQ(slot.GetWeightFixed(1), 3);
    EXPECT_EQ(slot.GetWeight(3), 17);
    EXPECT_EQ(slot.GetWeight(7), 0);
    EXPECT_EQ(slot.GetWeight(-1), 0);
    EXPECT_EQ(slot.GetWeightFixed(7), 0);
}

// 1.0 on the mean, 2.0 for nothing among shares whose mean is 0.25, 1.0 for a slot without shares.
TEST(FormationWeightsTest, EvaluateMeasuresTheDistanceFromTheMeanShare) {
    FormationWeights slot;
    slot.SetProportions({1024, 1024, 1024, 1024, 1024, 1024, 1024});
    EXPECT_EQ(slot.Evaluate(2), CKepFloat(1));
    // Six shares of 1195 sum to 7170, and 7170 / 7 truncates to a mean of 1024 raw, exactly 0.25.
    slot.SetProportions({0, 1195, 1195, 1195, 1195, 1195, 1195});
    EXPECT_EQ(slot.Evaluate(0).GetRaw(), 8192);
    // With every share zero the mean is zero as well, a case that must still give 1.0.
    slot.SetProportions({});
    EXPECT_EQ(slot.Evaluate(0), CKepFloat(1));
}
