#include "ai/planning/FormationDeployment.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabCodes.h"
#include "data/route/KSRouteOutput.h"
#include "persistence/CKepDatabase.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {
class FormationBuildTest : public ::testing::Test {
protected:
    ScenTask& Build(ScenRealForce* head, int32_t type, int32_t taskType = kTaskDefend) {
        ScenTask* task = battalion.AddFormationTask(head, type, taskType);
        task->GetFormation()->Build(*task);
        return *task;
    }

    // The role of the sub-group each force heads.
    static std::map<const ScenRealForce*, int32_t> RolesByHead(const ScenForceFormation& formation) {
        std::map<const ScenRealForce*, int32_t> roles;
        for (const auto& entry : formation.GetSubGroups())
            roles[entry.Get()->GetSubject()] = entry.Get()->GetRole();
        return roles;
    }

    ScenFormationSubGroup* AddSubGroup(ScenForceFormation& formation, const ScenTask& task, int32_t x,
                                       int32_t y, int32_t frontage, bool open) {
        ScenFormationSubGroup* subGroup = formation.NewSubGroup(task, kRoleLineFiller);
        subGroup->SetOffset(OffsetOf(x, y));
        subGroup->SetFrontage(frontage);
        subGroup->SetDepth(frontage);
        subGroup->SetOpenGround(open);
        return subGroup;
    }

    FormationBattalion battalion;
};
} // namespace

TEST_F(FormationBuildTest, WithoutSlotsEveryUnitBecomesAFiller) {
    ScenRealForce* head = battalion.AddUnit(nullptr, battalion.headquarters, FormationBattalion::kCentre);
    ScenRealForce* support = battalion.AddUnit(head, battalion.supportCompany, {400, 500});
    ScenRealForce* base = battalion.AddUnit(head, battalion.baseUnit, {500, 500});
    ScenRealForce* lineSupport =
        battalion.AddUnit(head, battalion.AddTemplate(kCombatLineSupport), {600, 500});
    const ScenTask& task = Build(head, kFormationLine);
    const std::map<const ScenRealForce*, int32_t> expected{
        {support, kRoleSupportFiller}, {base, kRoleSupportFiller}, {lineSupport, kRoleLineFiller}};
    EXPECT_EQ(RolesByHead(*task.GetFormation()), expected);
}

// The heaviest slot takes the only company; the two slots left empty leave the formation.
TEST_F(FormationBuildTest, EmptySlotsAreRemoved) {
    ScenRealForce* head = battalion.AddBattalion(1);
    const ScenTask& task = Build(head, kFormationRoadColumn);
    const std::map<const ScenRealForce*, int32_t> expected{{battalion.companies[0], kRoleAdvanceGuard}};
    EXPECT_EQ(RolesByHead(*task.GetFormation()), expected);
}

TEST_F(FormationBuildTest, SupportUnitsNeverGuard) {
    ScenRealForce* head = battalion.AddBattalion(3);
    ScenRealForce* support = battalion.AddUnit(head, battalion.supportCompany, {500, 300});
    for (const int32_t type : {kFormationLine, kFormationArrowhead, kFormationRoadColumn}) {
        const ScenTask& task = Build(head, type);
        EXPECT_EQ(RolesByHead(*task.GetFormation()).at(support), kRoleSupportFiller) << "type " << type;
    }
}

// After its first sub-group a slot stops at the first candidate that would worsen its fit, even
// when a later one would not. The slot wants 100 of 400 men and holds the 60 of the company on its
// point; measured against a main extent of 200 m, the company of 20 men 310 m off ranks before the
// one of 40 men 530 m off, would worsen the fit and is refused, so both become fillers.
TEST_F(FormationBuildTest, TheFirstRefusalEndsASlot) {
    ScenRealForce* head = battalion.AddUnit(nullptr, battalion.headquarters, FormationBattalion::kCentre);
    const KSPoint<int32_t> point{300, 300};
    ScenRealForce* held = battalion.AddUnit(head, battalion.AddTemplate(kCombatLine, 60), point);
    ScenRealForce* nearer = battalion.AddUnit(head, battalion.AddTemplate(kCombatLine, 20), {300, 610});
    ScenRealForce* farther = battalion.AddUnit(head, battalion.AddTemplate(kCombatLine, 40), {300, 830});
    ScenTask* task = battalion.AddFormationTask(head, kFormationLine, kTaskDefend);
    task->SetFrontage(200);
    ScenForceFormation& formation = *task->GetFormation();
    formation.SetType(kFormationLine);
    FormationWeights record;
    record.InitFromGroup(task->GetForceGroup());
    record.ResetTable();
    record.measures[0].value = 400;
    FormationWeights slot;
    slot.parent = &record;
    slot.group = formation.NewSubGroup(*task, kRoleAdvanceGuard);
    slot.roleId = kRoleAdvanceGuard;
    slot.eligibleA = 1;
    slot.weight = CKepFloat(5);
    slot.SetProportions({1024, 0, 0, 0, 0, 0, 0});
    slot.point = point;
    ScenForceFormation::Slots slots{slot};
    SubForceGroups subs;
    BuildSubForceGroups(*task->GetForceGroup(), subs);
    DeploySubUnitsToSlots(slots, subs, record, formation, *task);
    const std::map<const ScenRealForce*, int32_t> expected{
        {held, kRoleAdvanceGuard}, {nearer, kRoleLineFiller}, {farther, kRoleLineFiller}};
    EXPECT_EQ(RolesByHead(formation), expected);
}

// One company in good order keeps a routing one out of the guards; when all rout, rout bars no one.
TEST_F(FormationBuildTest, RoutBarsTheGuardsOnlyWhileSomeLineUnitIsInOrder) {
    ScenRealForce* head = battalion.AddBattalion(2);
    battalion.companies[1]->SetRoutStatus(kRoutRouting);
    EXPECT_EQ(RolesByHead(*Build(head, kFormationRoadColumn).GetFormation()).at(battalion.companies[1]),
              kRoleLineFiller);
    battalion.companies[0]->SetRoutStatus(kRoutRoutRecovery);
    for (const auto& [force, role] : RolesByHead(*Build(head, kFormationRoadColumn).GetFormation()))
        EXPECT_LT(role, kRoleInSituGuard);
}

// A dug-in company near its slot stays where it stands and still fills the slot's share.
TEST_F(FormationBuildTest, ADugInCompanyNearItsSlotStaysInSitu) {
    ScenRealForce* head = battalion.AddBattalion(3);
    ScenRealForce* dugIn = battalion.companies[0];
    dugIn->SetDeployment(3);
    const ScenTask& task = Build(head, kFormationRoadColumn);
    const ScenForceFormation& formation = *task.GetFormation();
    EXPECT_EQ(RolesByHead(formation).at(dugIn), kRoleInSituGuard);
    for (const auto& entry : formation.GetSubGroups())
        if (entry.Get()->GetSubject() == dugIn) {
            const KSPoint<int32_t> at =
                PointAtOffset(task.GetLocation(), entry.Get()->GetOffset(), CKepFloat());
            EXPECT_NEAR(at.GetX(), dugIn->GetLocation().GetX(), 2);
            EXPECT_NEAR(at.GetY(), dugIn->GetLocation().GetY(), 2);
        }
    EXPECT_EQ(RolesByHead(*Build(head, kFormationRoadColumn, kTaskMove).GetFormation()).count(dugIn), 1U);
    EXPECT_NE(RolesByHead(*Build(head, kFormationRoadColumn, kTaskMove).GetFormation()).at(dugIn),
              kRoleInSituGuard)
        << "a move takes it along";
}

// Every company stands where it is, with no footprint; no route is built, and a group already on its
// place keeps the path it has.
TEST_F(FormationBuildTest, InSituKeepsEveryUnitWhereItStands) {
    ScenRealForce* head = battalion.AddBattalion(3);
    ScenTask* task = battalion.AddFormationTask(head, kFormationInSitu, kTaskMove, {900, 100});
    task->GetFormation()->Build(*task);
    const ScenForceFormation& formation = *task->GetFormation();
    EXPECT_FALSE(task->HasRoute());
    EXPECT_EQ(formation.GetFrontage(), 0);
    EXPECT_EQ(formation.GetDepth(), 0);
    EXPECT_EQ(formation.GetColumnLength(), 0);
    ASSERT_EQ(formation.GetSubGroups().size(), 3U);
    for (size_t index = 0; index < 3; ++index) {
        const ScenFormationSubGroup& subGroup = *formation.GetSubGroups()[index].Get();
        EXPECT_EQ(subGroup.GetSubject(), battalion.companies[index]);
        EXPECT_EQ(subGroup.GetRole(), kRoleLineFiller);
        const KSPoint<int32_t> at = PointAtOffset(task->GetLocation(), subGroup.GetOffset(), CKepFloat());
        EXPECT_NEAR(at.GetX(), battalion.companies[index]->GetLocation().GetX(), 2);
        EXPECT_NEAR(at.GetY(), battalion.companies[index]->GetLocation().GetY(), 2);
    }
    ScenTask* onTheSpot = battalion.AddFormationTask(head, kFormationInSitu, kTaskMove, head->GetLocation());
    const KSRouteOutput path = RouteFixture::MakePath({{100, 100}, {300, 300}});
    onTheSpot->GetRoute().SetPath(path);
    onTheSpot->GetFormation()->Build(*onTheSpot);
    EXPECT_EQ(onTheSpot->GetRoute().GetPoints(), path.GetWayPoints())
        << "a group on its place keeps its path";
}

// A group on its location loses its path; a path that already ends there is kept; only moves and
// assaults get a path from the build.
TEST_F(FormationBuildTest, TheBuildKeepsOrClearsTheRoute) {
    ScenRealForce* head = battalion.AddBattalion(2);
    ScenTask* standing = battalion.AddFormationTask(head, kFormationLine, kTaskMove);
    standing->GetRoute().SetPath(RouteFixture::MakePath({{100, 100}, {300, 300}}));
    standing->GetFormation()->Build(*standing);
    EXPECT_FALSE(standing->HasRoute());

    const KSPoint<int32_t> away{500, 100};
    ScenTask* arriving = battalion.AddFormationTask(head, kFormationLine, kTaskMove, away);
    const KSRouteOutput path = RouteFixture::MakePath({{500, 400}, {500, 250}, away});
    arriving->GetRoute().SetPath(path);
    arriving->GetFormation()->Build(*arriving);
    EXPECT_EQ(arriving->GetRoute().GetPoints(), path.GetWayPoints());

    ScenTask* defending = battalion.AddFormationTask(head, kFormationLine, kTaskDefend, away);
    defending->GetFormation()->Build(*defending);
    EXPECT_FALSE(defending->HasRoute());
    ScenTask* moving = battalion.AddFormationTask(head, kFormationLine, kTaskMove, away);
    moving->GetFormation()->Build(*moving);
    ASSERT_TRUE(moving->HasRoute());
    EXPECT_EQ(moving->GetRoute().GetPoints().back(), away);

    // A path to where the task used to lead gives way to one that ends on its location.
    const KSPoint<int32_t> formerly{700, 100};
    ScenTask* moved = battalion.AddFormationTask(head, kFormationLine, kTaskMove, away);
    moved->GetRoute().SetPath(RouteFixture::MakePath({{500, 400}, {600, 250}, formerly}));
    moved->GetFormation()->Build(*moved);
    const CKepVector<KSPoint<int32_t>>& rebuilt = moved->GetRoute().GetPoints();
    ASSERT_FALSE(rebuilt.empty());
    EXPECT_EQ(rebuilt.back(), away);
    EXPECT_EQ(std::count(rebuilt.begin(), rebuilt.end(), formerly), 0);
    EXPECT_EQ(rebuilt, moving->GetRoute().GetPoints());
}

// Laid out 1000 wide: at 600 m an open-ground sub-group narrows to 0.6 and leaves open ground, at
// 800 m it narrows and stays; a sub-group off open ground is never squeezed. A task that states
// only its depth narrows the open ones to half.
TEST_F(FormationBuildTest, FittingToTheTaskAreaSqueezesOnlyOpenGround) {
    ScenRealForce* head = battalion.AddBattalion(0);
    struct Case {
        int32_t taskFrontage;
        int32_t openX;
        int32_t openFrontage;
        bool staysOpen;
    };
    for (const Case& c : {Case{600, 59, 59, false}, Case{800, 79, 79, true}, Case{0, 50, 50, false}}) {
        ScenTask* task = battalion.AddFormationTask(head, kFormationLine, kTaskDefend);
        task->SetFrontage(c.taskFrontage);
        task->SetDepth(400);
        ScenForceFormation& formation = *task->GetFormation();
        ScenFormationSubGroup* open = AddSubGroup(formation, *task, 100, 0, 100, true);
        ScenFormationSubGroup* closed = AddSubGroup(formation, *task, 100, 0, 100, false);
        formation.FitToTaskArea(*task, 1000, 400);
        EXPECT_NEAR(open->GetOffset().GetDX(), c.openX, 1) << c.taskFrontage;
        EXPECT_EQ(open->GetFrontage(), c.openFrontage) << c.taskFrontage;
        EXPECT_EQ(open->GetOpenGround(), c.staysOpen) << c.taskFrontage;
        EXPECT_NEAR(closed->GetOffset().GetDX(), 100, 1);
        EXPECT_EQ(closed->GetFrontage(), 100);
        EXPECT_EQ(closed->GetDepth(), 100) << "400 of 400 m deep leaves the depth";
    }
}

// An axis with nothing laid out on it stays as it is.
TEST_F(FormationBuildTest, NothingLaidOutOnAnAxisIsNotScaled) {
    ScenTask* task = battalion.AddFormationTask(battalion.AddBattalion(0), kFormationLine, kTaskDefend);
    task->SetFrontage(300);
    task->SetDepth(300);
    ScenFormationSubGroup* open = AddSubGroup(*task->GetFormation(), *task, 100, 0, 100, true);
    task->GetFormation()->FitToTaskArea(*task, 0, 0);
    EXPECT_EQ(open->GetFrontage(), 100);
    EXPECT_TRUE(open->GetOpenGround());
}

TEST_F(FormationBuildTest, FrontageAndDepthAreSymmetricAboutTheAnchor) {
    ScenTask* task = battalion.AddFormationTask(battalion.AddBattalion(0), kFormationLine, kTaskDefend);
    ScenFormationSubGroup* ahead = task->GetFormation()->NewSubGroup(*task, kRoleAdvanceGuard);
    ahead->SetOffset({CKepFloat(), 300});
    ahead->SetDepth(200);
    ahead->SetFrontage(150);
    FormationWeights slot;
    slot.group = ahead;
    int32_t width = 0;
    int32_t height = 0;
    ScenForceFormation::ComputeFrontageAndDepth({slot}, width, height);
    EXPECT_EQ(height, 800);
    EXPECT_EQ(width, 150);
}

// Clearing lets go of the tasks that name the formation or one of its sub-groups.
TEST_F(FormationBuildTest, ClearDetachesTheTasksThatReferToIt) {
    ScenRealForce* head = battalion.AddBattalion(2);
    ScenTask& task = Build(head, kFormationLine);
    ScenForceFormation& formation = *task.GetFormation();
    const CPtr<ScenFormationSubGroup> subGroup = formation.GetSubGroups().front().Get();
    ScenRealForce* company = subGroup->GetSubject();
    ScenTask* own = battalion.route.scenario.AddTask(kTaskMove, company);
    own->SetRoleInSuperFormation(subGroup);
    own->SetFormation(&formation);
    company->SetCurrentTask(own);
    formation.Build(task);
    EXPECT_EQ(own->GetRoleInSuperFormation(), nullptr);
    EXPECT_EQ(own->GetFormation(), nullptr);
    EXPECT_EQ(subGroup->GetDatabase(), nullptr) << "the old sub-group is deleted";
}

// The copy has sub-groups of its own, owned by it, with the same places.
TEST_F(FormationBuildTest, ACopyHasSubGroupsOfItsOwn) {
    ScenTask& task = Build(battalion.AddBattalion(4), kFormationArrowhead);
    ScenForceFormation& source = *task.GetFormation();
    auto* copy = battalion.route.scenario.Add<ScenForceFormation>();
    source.CopyTo(*copy);
    EXPECT_EQ(copy->GetType(), kFormationArrowhead);
    EXPECT_EQ(copy->GetFrontage(), source.GetFrontage());
    EXPECT_EQ(copy->GetDepth(), source.GetDepth());
    EXPECT_EQ(copy->GetSpeed(0), source.GetSpeed(0));
    ASSERT_EQ(copy->GetSubGroups().size(), source.GetSubGroups().size());
    for (size_t index = 0; index < source.GetSubGroups().size(); ++index) {
        const ScenFormationSubGroup* original = source.GetSubGroups()[index].Get();
        const ScenFormationSubGroup* copied = copy->GetSubGroups()[index].Get();
        EXPECT_NE(copied, original);
        EXPECT_EQ(copied->GetFormation(), copy);
        EXPECT_EQ(copied->GetSubject(), original->GetSubject());
        EXPECT_EQ(copied->GetOffset().GetRadius(), original->GetOffset().GetRadius());
        EXPECT_EQ(copied->GetRole(), original->GetRole());
    }
}

// A sub-group deleted behind the formation's back is skipped and dropped at the next build.
TEST_F(FormationBuildTest, ASubGroupThatIsGoneIsDroppedAtTheNextBuild) {
    ScenRealForce* head = battalion.AddBattalion(3);
    ScenTask& task = Build(head, kFormationVee);
    ScenForceFormation& formation = *task.GetFormation();
    const size_t count = formation.GetSubGroups().size();
    formation.GetSubGroups().front().Get()->Delete();
    formation.Build(task);
    EXPECT_EQ(formation.GetSubGroups().size(), count);
    for (const auto& entry : formation.GetSubGroups())
        EXPECT_NE(entry.Get(), nullptr);
}

// The same game state lays the same formation out, draws included.
TEST_F(FormationBuildTest, TheSameSeedGivesTheSameFormation) {
    ScenRealForce* head = battalion.AddBattalion(2);
    battalion.AddUnit(head, battalion.supportCompany, {450, 600});
    std::vector<std::string> layouts;
    for (int32_t run = 0; run < 2; ++run) {
        RandomDraws draws;
        KSRandom::SetState(12345);
        ScenTask& task = Build(head, kFormationAllRoundDefense);
        EXPECT_EQ(draws.GetCount(), 2) << "the rear guard's draw and one filler circle";
        std::string bytes;
        for (const auto& entry : task.GetFormation()->GetSubGroups()) {
            ScenFormationSubGroup& subGroup = *entry.Get();
            bytes += std::to_string(subGroup.GetRole()) + ":" +
                     std::to_string(subGroup.GetOffset().GetAngle().GetRaw()) + "/" +
                     std::to_string(subGroup.GetOffset().GetRadius()) + " ";
        }
        layouts.push_back(bytes);
    }
    EXPECT_EQ(layouts[0], layouts[1]);
}

// Each maker adds one sub-group and one slot without shares, and the unit counts as placed; line
// and support fillers start on the anchor, pointing straight behind.
TEST_F(FormationBuildTest, FillerMakersAddOneSubGroupAndOneSlotEach) {
    ScenRealForce* head = battalion.AddBattalion(4);
    ScenTask* task = battalion.AddFormationTask(head, kFormationLine, kTaskDefend);
    ScenForceFormation& formation = *task->GetFormation();
    FormationWeights record;
    record.InitFromGroup(task->GetForceGroup());
    SubForceGroups subs;
    BuildSubForceGroups(*task->GetForceGroup(), subs);
    ScenForceFormation::Slots slots;
    using Maker = void (ScenForceFormation::*)(const ScenTask&, ScenForceFormation::Slots&,
                                               ScenSubForceGroup&, FormationWeights&);
    const std::vector<std::pair<Maker, int32_t>> makers{
        {&ScenForceFormation::AddLineFiller, kRoleLineFiller},
        {&ScenForceFormation::AddSupportFiller, kRoleSupportFiller},
        {&ScenForceFormation::AddInSituFiller, kRoleInSituFiller},
        {&ScenForceFormation::AddInSituGuard, kRoleInSituGuard}};
    for (size_t index = 0; index < makers.size(); ++index) {
        (formation.*makers[index].first)(*task, slots, *subs[index], record);
        ASSERT_EQ(slots.size(), index + 1);
        ASSERT_EQ(formation.GetSubGroups().size(), index + 1);
        const FormationWeights& slot = slots.back();
        const ScenFormationSubGroup& subGroup = *slot.GetSubGroup();
        EXPECT_EQ(subs[index]->GetPlaced(), ScenSubForceGroup::kPlacedAsHead);
        EXPECT_EQ(slot.roleId, makers[index].second);
        EXPECT_EQ(subGroup.GetRole(), makers[index].second);
        EXPECT_EQ(slot.weight, CKepFloat(1));
        EXPECT_EQ(slot.parent, &record);
        for (int32_t key = 0; key < 7; ++key)
            EXPECT_EQ(slot.proportions.Get(key), CKepFloat());
        EXPECT_EQ(subGroup.GetSubject(), subs[index]->GetSubject());
        EXPECT_EQ(subGroup.GetOffset().GetRadius(), 0);
        EXPECT_EQ(subGroup.GetOffset().GetAngle(), index < 2 ? kFixedPi : CKepFloat());
    }
}

// The plan pass's one call: a new formation is made, linked and built; a built one is rebuilt only
// when the task asks; removing it detaches and deletes it.
TEST_F(FormationBuildTest, ThePlanPassMakesBuildsAndRemovesATasksFormation) {
    ScenRealForce* head = battalion.AddBattalion(3);
    ScenTask* task = battalion.AddFormationTask(head, kFormationLine, kTaskDefend);
    task->SetFormation(nullptr);
    EXPECT_TRUE(ScenForceFormation::LayOutForTask(*task));
    const CPtr<ScenForceFormation> formation = task->GetFormation();
    ASSERT_NE(formation, nullptr);
    EXPECT_NE(formation->GetDatabase(), nullptr);
    EXPECT_EQ(formation->GetType(), kFormationLine);
    EXPECT_EQ(task->GetFormationGroup(battalion.companies[1]),
              formation->FindSubGroup(battalion.companies[1]));
    EXPECT_EQ(task->GetFormationGroup(battalion.companies[1])->GetSubject(), battalion.companies[1]);
    EXPECT_EQ(task->GetFormationGroup(head), nullptr);
    EXPECT_FALSE(ScenForceFormation::LayOutForTask(*task));
    task->SetRebuildFormation(true);
    task->SetFormationType(kFormationRoadColumn);
    EXPECT_TRUE(ScenForceFormation::LayOutForTask(*task));
    EXPECT_EQ(task->GetFormation(), formation);
    EXPECT_EQ(formation->GetType(), kFormationRoadColumn);
    ScenForceFormation::RemoveFromTask(*task);
    EXPECT_EQ(task->GetFormation(), nullptr);
    EXPECT_EQ(formation->GetDatabase(), nullptr);
}

// A task that gives up its formation frees the places held in it by the tasks of the plans it
// leads, the current task of each plan's force among them. A copy of the task in a subordinate's
// plan shares the formation but leads nobody: letting go of it frees nothing.
TEST_F(FormationBuildTest, ATaskLeavingItsFormationFreesThePlacesOfThePlansItLeads) {
    ScenRealForce* head = battalion.AddBattalion(2);
    ScenTask& task = Build(head, kFormationLine);
    ScenRealForce* company = battalion.companies[0];
    ScenFormationSubGroup* subGroup = task.GetFormation()->FindSubGroup(company);
    ASSERT_NE(subGroup, nullptr);
    ScenMissionPlan* orders = company->GetPlanScheduling().CreateMissionPlan();
    orders->GetCoreForceGroup()->SetForceAlone(company);
    orders->SetBossTask(&task);
    ScenTask* own = battalion.route.scenario.AddTask(kTaskMove, company);
    company->SetCurrentTask(own);
    own->SetRoleInSuperFormation(subGroup);
    ScenTask* copy = battalion.route.scenario.AddTask(kTaskDefend, head);
    copy->CopyFrom(task);
    ASSERT_EQ(copy->GetFormation(), task.GetFormation());
    copy->SetFormation(nullptr);
    EXPECT_EQ(own->GetRoleInSuperFormation(), subGroup) << "a copy leads nobody";
    task.SetFormation(task.GetFormation());
    EXPECT_EQ(own->GetRoleInSuperFormation(), subGroup) << "the same formation again changes nothing";
    task.SetFormation(nullptr);
    EXPECT_EQ(own->GetRoleInSuperFormation(), nullptr);
}

// A task whose formation was deleted behind its back gets a new one at its next layout, and
// removing the formation drops the reference rather than storing it again.
TEST_F(FormationBuildTest, ATaskWhoseFormationIsGoneLetsGoOfIt) {
    ScenRealForce* head = battalion.AddBattalion(2);
    ScenTask* task = battalion.AddFormationTask(head, kFormationLine, kTaskDefend);
    CKepDatabase* database = task->GetDatabase();
    task->GetFormation()->DeleteFromDatabase();
    ASSERT_EQ(task->GetFormation(), nullptr);
    EXPECT_TRUE(ScenForceFormation::LayOutForTask(*task));
    ASSERT_NE(task->GetFormation(), nullptr);
    EXPECT_EQ(task->GetFormation()->GetType(), kFormationLine);

    task->GetFormation()->DeleteFromDatabase();
    ScenForceFormation::RemoveFromTask(*task);
    const std::string removed = StoreAtVersion(*task, CKepDatabase::kCurrentDataVersion, database);
    task->SetFormation(nullptr);
    EXPECT_EQ(removed, StoreAtVersion(*task, CKepDatabase::kCurrentDataVersion, database));
}
