#include "mapview/GameAnimForceData.h"

#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/Win32GameDocument.h"
#include "mapview/GameAnimManager.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Data = GameAnimForceData;

// Rout statuses first; then, in normal order, the activity state; then the task type.
TEST(GameAnimForceDataIconTest, SituationIcons) {
    struct Case {
        int32_t rout, activity, task;
        bool isStatic, scouted;
        int32_t icon;
    };
    const Case cases[] = {
        {1, 0, kTaskMove, false, false, 4},     {2, 0, kTaskMove, false, false, 2},
        {3, 3, kTaskMove, false, false, 0},     {4, 0, kTaskMove, false, false, 3},
        {5, 0, kTaskMove, false, false, 1},     {0, 1, kTaskMove, false, false, 5},
        {0, 2, kTaskMove, false, false, 6},     {0, 3, kTaskMove, false, false, 7},
        {0, 4, kTaskMove, false, false, 8},     {0, 5, kTaskMove, false, false, 15},
        {0, 0, kTaskMove, false, false, 9},     {0, 0, kTaskAssault, false, false, 10},
        {0, 0, kTaskBombard, false, false, 11}, {0, 0, kTaskOnCallSupport, false, false, 12},
        {0, 0, kTaskFire, false, false, 13},    {0, 0, kTaskHold, false, false, 14},
        {0, 0, kTaskHold, true, false, 19},     {0, 0, kTaskDefend, false, true, 18},
        {0, 0, kTaskDefend, false, false, 15},  {0, 0, kTaskRest, false, false, 16},
        {0, 0, kTaskReorg, false, false, 17},   {0, 0, kTaskAttack, false, false, 15},
        {0, 0, kTaskBlank, false, false, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Data::ComputeSituationIcon(c.rout, c.activity, c.task, c.isStatic, c.scouted), c.icon)
            << c.rout << " " << c.activity << " " << c.task;
}

// The task state decides for 0, 9 and 11; otherwise the posture 0 to 5 gives 3 to 8, and anything
// else 3.
TEST(GameAnimForceDataIconTest, DeploymentIcons) {
    struct Case {
        int32_t taskState, deployment, icon;
    };
    const Case cases[] = {{0, 5, 2},  {9, 5, 1},  {11, 5, 0},  {26, 0, 3}, {26, 2, 5},
                          {26, 5, 8}, {26, 6, 3}, {26, -1, 3}, {12, 4, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(Data::ComputeDeploymentIcon(c.taskState, c.deployment), c.icon)
            << c.taskState << " " << c.deployment;
}

// The latest action within the 5 minutes counts; at equal times the higher code wins; older ones
// give nothing.
TEST(GameAnimForceDataIconTest, RecentActivity) {
    const KSDateTime now = KSDateTime::FromMinutes(10000);
    const auto at = [](int32_t minutesAgo) { return KSDateTime::FromMinutes(10000 - minutesAgo); };
    const KSDateTime never = KSDateTime::FromMinutes(0);
    struct Case {
        Data::ActivityTimes times;
        int32_t activity;
    };
    const Case cases[] = {
        {{at(1), never, never, never}, Data::kEngaged},
        {{at(2), at(1), never, never}, Data::kUnderIndirectFire},
        {{at(1), at(1), at(1), never}, Data::kTookCasualties},
        {{at(3), at(3), at(3), at(3)}, Data::kSurrendered},
        {{at(1), at(3), never, never}, Data::kEngaged},
        {{at(5), never, never, never}, Data::kEngaged},
        {{at(6), at(7), at(8), at(9)}, Data::kNoActivity},
        {{never, never, never, never}, Data::kNoActivity},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Data::ComputeRecentActivity(c.times, now), c.activity);
}

// 1.3 times the threat value, at most 1.0.
TEST(GameAnimForceDataIconTest, ThreatIntensity) {
    const std::pair<int32_t, int32_t> cases[] = {
        {3000, 3900}, {3150, 4095}, {3151, 4096}, {4096, 4096}, {1, 1}};
    for (const auto& [value, intensity] : cases)
        EXPECT_EQ(Data::ThreatIntensity(CKepFloat::FromRaw(value)).GetRaw(), intensity) << value;
}

// Values averaged by men: 100 at 1.0 and 300 at 0.5 give 0.625; no men, no averages; a selection
// whose men times values pass 32 bits still averages right.
TEST(SelectionSummaryTest, AveragesByMen) {
    Data first(nullptr);
    first.personnelCount = 100;
    first.morale = CKepFloat(1);
    first.afvCount = 4;
    first.combatValueA = 7;
    Data second(nullptr);
    second.personnelCount = 300;
    second.morale = CKepFloat::FromRaw(2048);
    second.afvCount = 2;
    second.combatValueA = 5;
    Data summary(nullptr);
    SelectionSummary::Compute(summary, {&first, &second});
    EXPECT_EQ(summary.morale.GetRaw(), 2560);
    EXPECT_EQ(summary.personnelCount, 400);
    EXPECT_EQ(summary.afvCount, 6);
    EXPECT_EQ(summary.combatValueA, 12);

    first.personnelCount = second.personnelCount = 0;
    SelectionSummary::Compute(summary, {&first, &second});
    EXPECT_EQ(summary.morale.GetRaw(), 0);

    first.personnelCount = second.personnelCount = 600000;
    first.cohesion = second.cohesion = CKepFloat(1);
    SelectionSummary::Compute(summary, {&first, &second});
    EXPECT_EQ(summary.cohesion, CKepFloat(1));
}

// A real force and an intelligence record with their icons, in the scenario fixture.
class ForceDataTest : public ::testing::Test {
protected:
    ForceDataTest() {
        m_command->SetFirstColour(KSColor(200, 100, 0));
        m_command->SetSecondColour(KSColor(10, 20, 30));
        m_force->SetCommand(m_command);
        m_force->SetName("1 Coy");
        m_force->SetLocation({3000, 4000});
        m_record->SetRealForce(m_force);
        m_record->UpdateFromObservation(CKepFloat(1));
    }

    static std::string Painted(const Data& data) {
        ColourFunction painter;
        if (!data.GetIconPainter(painter))
            return "none";
        const KSColor colour = painter(KSColor(200, 100, 0));
        return std::to_string(colour.GetRed()) + "," + std::to_string(colour.GetGreen()) + "," +
               std::to_string(colour.GetBlue());
    }

    ScenarioFixture m_fixture;
    ScenCommand* m_command = m_fixture.Add<ScenCommand>();
    ScenRealForce* m_force = m_fixture.AddForce(nullptr, 120);
    ScenIntelEnemyForce* m_record = m_fixture.Add<ScenIntelEnemyForce>();
};

} // namespace

// A real force's refresh copies what the panes show; a force without an establishment record
// has no rank and estimates nothing; a record shows no location and its own texts.
TEST_F(ForceDataTest, RefreshOfARealForceAndOfARecord) {
    m_force->SetTimeStamp(ScenRealForce::kLastCasualties, ScenScenario::NowOrStart());
    PlainForceIcon icon(*m_force);
    const Data& data = icon.GetData();
    EXPECT_TRUE(data.isReal);
    EXPECT_EQ(data.name, "1 Coy");
    EXPECT_EQ(data.mapStatus, kMapStatusOnMap);
    EXPECT_EQ(data.location, KSPoint<int32_t>(3000, 4000));
    EXPECT_EQ(data.personnelCount, 120);
    EXPECT_EQ(data.sideColour1, KSColor(200, 100, 0));
    EXPECT_EQ(data.sideColour2, KSColor(10, 20, 30));
    EXPECT_EQ(data.recentActivity, Data::kTookCasualties);
    EXPECT_EQ(data.ageState, 0);
    EXPECT_EQ(data.quality, CKepFloat(1));
    EXPECT_EQ(data.commanderRank, "");
    EXPECT_EQ(data.commanderBio, "No Commander Bio available.");
    EXPECT_EQ(data.history, "No unit history available.");
    EXPECT_EQ(data.GetCombatValueA(), 0);
    EXPECT_EQ(icon.GetData().GetPosition(), KSPoint<int32_t>(3000, 4000));

    PlainForceIcon recordIcon(*m_record);
    const Data& picture = recordIcon.GetData();
    EXPECT_FALSE(picture.isReal);
    EXPECT_EQ(picture.location, kNullLocation);
    EXPECT_EQ(picture.ageText, m_record->GetAgeText());
    EXPECT_EQ(picture.qualityText, m_record->GetQualityText());
    EXPECT_EQ(picture.sideColour1, KSColor(200, 100, 0));

    auto* orphan = m_fixture.Add<ScenIntelEnemyForce>();
    PlainForceIcon orphanIcon(*orphan);
    EXPECT_EQ(orphanIcon.GetData().sideColour1, KSColor(KSColor::kWhite));
    EXPECT_EQ(orphanIcon.GetData().sideColour2, KSColor(KSColor::kBlack));
}

// Data is not refreshed unless the force says its display changed.
TEST_F(ForceDataTest, OnlyAChangedDisplayIsCopiedAgain) {
    PlainForceIcon icon(*m_force);
    m_force->SetCount(80);
    icon.UpdateFromForce(m_force, false);
    EXPECT_EQ(icon.GetData().personnelCount, 120);
    m_force->SetDisplayChanged(true);
    icon.UpdateFromForce(m_force, false);
    EXPECT_EQ(icon.GetData().personnelCount, 80);
}

// The tints of (200, 100, 0): selected, under a selected superior, an old and a very old record.
TEST_F(ForceDataTest, Tints) {
    PlainForceIcon superior(*m_fixture.AddForce(nullptr, 10));
    PlainForceIcon icon(*m_force);
    PlainForceIcon recordIcon(*m_record);
    EXPECT_EQ(Painted(icon.GetData()), "none");
    icon.SetSelected(true);
    EXPECT_EQ(Painted(icon.GetData()), "228,178,0");
    icon.SetSelected(false);
    icon.GetData().superior = &superior;
    superior.SetSelected(true);
    EXPECT_EQ(Painted(icon.GetData()), "220,154,89");
    Data& picture = recordIcon.GetData();
    picture.ageState = 0;
    EXPECT_EQ(Painted(picture), "none");
    picture.ageState = 1;
    EXPECT_EQ(Painted(picture), "164,114,64");
    picture.ageState = 2;
    EXPECT_EQ(Painted(picture), "60,30,0");
}

namespace {

// The fixture battle's game document, its plan holding the local side's forces on the map (a
// battalion and its three companies), each with an icon.
class ForceTreeLinksTest : public ::testing::Test {
protected:
    ForceTreeLinksTest() {
        ScenSide* side = m_document->GetScenario()->GetSides()[0].Get();
        CKepPtr<ScenForceGroup> whole = new ScenForceGroup;
        whole->SetSubjectFromForce(*side);
        m_document->GetGamePlan().PruneTasks(whole.Get());
        m_top = whole->GetSubject();
        for (const auto& company : m_top->GetSubUnits())
            m_companies.push_back(company.Get());
        for (const auto& force : side->GetForces())
            if (force->IsOnMap())
                m_icons.push_back(std::make_unique<PlainForceIcon>(*force.Get()));
    }
    ~ForceTreeLinksTest() override { GameAnimManager::DestroyInstance(); }

    void UpdateAllLinks() {
        for (const auto& icon : m_icons)
            icon->GetData().UpdateLinks();
    }
    // Superior, first subordinate, previous and next of the force's icon, by index in the
    // companies (-1 the battalion, -2 none).
    std::array<int, 4> LinksOf(const ScenRealForce* force) {
        const Data& data = IconOf(force)->GetData();
        return {Index(data.GetSuperior()), Index(data.GetFirstSubordinate()), Index(data.GetPrevious()),
                Index(data.GetNext())};
    }
    int Index(const GameAnimForce* icon) const {
        if (icon == nullptr)
            return -2;
        if (icon == IconOf(m_top))
            return -1;
        for (size_t i = 0; i < m_companies.size(); ++i)
            if (IconOf(m_companies[i]) == icon)
                return static_cast<int>(i);
        return -3;
    }
    static GameAnimForce* IconOf(const ScenRealForce* force) { return force->GetAnimationObject(); }

    GameDataFolder m_folder;
    std::unique_ptr<Win32GameDocument> m_document =
        Win32GameDocument::Create(m_folder.ScenarioFile(), {m_folder.Path(), {}, {}});
    std::vector<std::unique_ptr<PlainForceIcon>> m_icons;
    ScenRealForce* m_top = nullptr;
    std::vector<ScenRealForce*> m_companies;
};

} // namespace

// Without orders the walk over the whole plan gives the links: the companies are siblings under
// the battalion; the outermost siblings follow them.
TEST_F(ForceTreeLinksTest, UntaskedForcesLinkThroughTheTree) {
    ASSERT_EQ(m_companies.size(), 3u);
    UpdateAllLinks();
    EXPECT_EQ(LinksOf(m_top), (std::array<int, 4>{-2, 0, -2, -2}));
    EXPECT_EQ(LinksOf(m_companies[0]), (std::array<int, 4>{-1, -2, -2, 1}));
    EXPECT_EQ(LinksOf(m_companies[1]), (std::array<int, 4>{-1, -2, 0, 2}));
    EXPECT_EQ(LinksOf(m_companies[2]), (std::array<int, 4>{-1, -2, 1, -2}));
    EXPECT_EQ(Index(IconOf(m_companies[2])->GetData().GetFirstSibling()), 0);
    EXPECT_EQ(Index(IconOf(m_companies[0])->GetData().GetLastSibling()), 2);
    EXPECT_EQ(Index(IconOf(m_top)->GetData().GetFirstSibling()), -1);
}

// A force that heads a task's group steps to the heads of the neighbouring tasks, the last one on
// to the head of what is left untasked, which steps back to the last task.
TEST_F(ForceTreeLinksTest, TaskedForcesLinkThroughThePlansTasks) {
    ASSERT_EQ(m_companies.size(), 3u);
    GamePlan& plan = m_document->GetGamePlan();
    plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_companies[0]}, -1);
    plan.NewTaskForForces(kTaskMove, {2000, 1000}, {m_companies[1]}, -1);
    ASSERT_EQ(plan.GetTasks().size(), 2u);
    UpdateAllLinks();
    EXPECT_EQ(LinksOf(m_companies[0]), (std::array<int, 4>{-2, -2, -2, 1}));
    EXPECT_EQ(LinksOf(m_companies[1]), (std::array<int, 4>{-2, -2, 0, -1}));
    EXPECT_EQ(LinksOf(m_top), (std::array<int, 4>{-2, 2, 1, -2}));
    EXPECT_EQ(LinksOf(m_companies[2]), (std::array<int, 4>{-1, -2, -2, -2}));
    // Outside a running game nothing is attached.
    EXPECT_EQ(IconOf(m_companies[0])->GetData().GetAttachedTo(), nullptr);
}

// A force heading its order's group carries the group's strength once the group differs from the
// force's own tree; a member of the group and a force alone in its order carry none.
TEST_F(ForceTreeLinksTest, AForceHeadingAChangedGroupCarriesTheGroupsStrength) {
    ASSERT_EQ(m_companies.size(), 3u);
    GamePlan& plan = m_document->GetGamePlan();
    GameTask* battalion = plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_top}, -1);
    ScenForceGroup& group = battalion->GetForceGroup();
    ASSERT_EQ(group.GetSubject(), m_top);
    const auto refreshed = [](ScenRealForce* force) -> const Data& {
        force->GetAnimationObject()->GetData().Update(force, true);
        return force->GetAnimationObject()->GetData();
    };
    EXPECT_FALSE(refreshed(m_top).hasGroupValues) << "the whole tree";

    // A company of its own order leaves the battalion's group.
    plan.NewTaskForForces(kTaskMove, {2000, 1000}, {m_companies[2]}, -1);
    ASSERT_FALSE(group.Contains(m_companies[2]));
    const Data& top = refreshed(m_top);
    ASSERT_TRUE(top.hasGroupValues);
    const ForceGroupValues& values = *group.GetValues();
    EXPECT_EQ(top.groupTotalPersonnel, values.personnel);
    EXPECT_GT(top.groupTotalPersonnel, 0);
    EXPECT_EQ(top.groupBombardment, values.bombardment);
    EXPECT_FALSE(refreshed(m_companies[0]).hasGroupValues);
    EXPECT_FALSE(refreshed(m_companies[2]).hasGroupValues);
}

// The level is the count of superiors; the stored level follows each time it is asked.
TEST_F(ForceTreeLinksTest, LevelChangesCountTheSuperiors) {
    ASSERT_FALSE(m_companies.empty());
    UpdateAllLinks();
    Data& company = IconOf(m_companies[0])->GetData();
    int oldLevel = 0;
    int newLevel = 0;
    company.GetLevelChange(oldLevel, newLevel);
    EXPECT_EQ(std::make_pair(oldLevel, newLevel), std::make_pair(12, 1));
    company.GetLevelChange(oldLevel, newLevel);
    EXPECT_EQ(std::make_pair(oldLevel, newLevel), std::make_pair(1, 1));
    IconOf(m_top)->GetData().GetLevelChange(oldLevel, newLevel);
    EXPECT_EQ(newLevel, 0);
}

// A damaged tree whose links run in a circle ends the walks instead of running on.
TEST_F(ForceTreeLinksTest, CircularLinksEndTheWalks) {
    ASSERT_EQ(m_companies.size(), 3u);
    Data& first = IconOf(m_companies[0])->GetData();
    Data& second = IconOf(m_companies[1])->GetData();
    first.superior = IconOf(m_companies[1]);
    second.superior = IconOf(m_companies[0]);
    first.previous = IconOf(m_companies[1]);
    second.previous = IconOf(m_companies[2]);
    IconOf(m_companies[2])->GetData().previous = IconOf(m_companies[0]);
    int oldLevel = 0;
    int newLevel = 0;
    first.GetLevelChange(oldLevel, newLevel);
    EXPECT_GT(newLevel, 0);
    EXPECT_NE(first.GetFirstSibling(), nullptr);
}
