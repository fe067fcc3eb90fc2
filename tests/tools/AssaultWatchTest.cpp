#include "tools/run_scenario/AssaultWatch.h"

#include "foundation/GridLoc.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/StaffFixture.h"
#include "tools/run_scenario/RunReport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

namespace {
// An Axis company assaults a point 300 m east of it. Minute 1: its side sees the enemy in the
// objective's cell; minute 2: the company has fired, or been fired on, the cell is clear, or still
// held, and the company stands on the objective, or is still short of it, with 7 men fewer;
// minute 3: it is still there; minute 4: its task has ended with the status given and it is on
// another.
struct AssaultCase {
    const char* name;
    bool contested;
    bool firesItself;
    bool arrives;
    bool clearedAtTheEnd;
    int32_t status;
    bool taken;
};

void PrintTo(const AssaultCase& play, std::ostream* out) {
    *out << play.name;
}

class AssaultWatchTest : public ::testing::TestWithParam<AssaultCase> {
protected:
    ScenRealForce& Company() { return *m_fixture.GetAxis().companies[0]; }

    // An Assault of the company at the point, from the minute on; the side's picture covers the
    // 2 km square in 100 m cells.
    ScenTask* Assault(const KSPoint<int32_t>& objective) {
        ScenTask* assault = m_fixture.AddCurrentTask(&Company(), kTaskAssault, nullptr, 600);
        assault->SetLocation(objective);
        Company().GetSideIntel()->SetSize(20, 20);
        return assault;
    }

    KSPoint<int32_t> East(int32_t metres) {
        return {Company().GetLocation().GetX() + metres, Company().GetLocation().GetY()};
    }

    void LookAt(int32_t minute) {
        m_fixture.SetNow(minute);
        m_watch.Observe(m_fixture.GetRoot());
    }

    std::vector<AssaultWatch::Taken> Play(const AssaultCase& play) {
        ScenRealForce& company = Company();
        const KSPoint<int32_t> objective = East(300);
        ScenTask* assault = Assault(objective);
        ScenSideIntel& intel = *company.GetSideIntel();
        if (play.contested)
            intel.AddAt(ScenSideIntel::kEnemyTotal, GridLoc(objective), 40);
        LookAt(1);

        m_fixture.SetNow(2);
        if (play.firesItself)
            company.SetLastEngagedTime();
        else
            company.SetLastFireTimeA();
        if (play.clearedAtTheEnd)
            intel.Clear();
        if (play.arrives)
            company.SetLocation(objective);
        company.SetCount(company.GetCount() - 7);
        LookAt(2);
        LookAt(3);

        m_fixture.SetNow(4);
        assault->SetStatus(play.status);
        m_fixture.AddCurrentTask(&company, kTaskDefend, nullptr, 600);
        LookAt(4);
        return m_watch.DrainTaken();
    }

    StaffFixture m_fixture;
    AssaultWatch m_watch;
};

TEST_P(AssaultWatchTest, TakesOnlyACompletedAssaultOnItsClearedContestedObjective) {
    const AssaultCase& play = GetParam();
    const std::vector<AssaultWatch::Taken> taken = Play(play);
    ASSERT_EQ(taken.size(), play.taken ? 1U : 0U);
    if (!play.taken)
        return;
    const AssaultWatch::Taken& record = taken.front();
    EXPECT_EQ(record.side, "Axis");
    EXPECT_EQ(record.force, Company().GetName());
    EXPECT_EQ(record.closedFrom, 300);
    EXPECT_EQ(record.contestedMinutes, 1);
    EXPECT_EQ(record.fightingMinutes, 1);
    EXPECT_EQ(record.menAtStart - record.men, 7);
    EXPECT_EQ(record.clearedAt, StaffFixture::AtMinute(2));
    EXPECT_EQ(record.endedAt, StaffFixture::AtMinute(4));
    EXPECT_TRUE(m_watch.DrainTaken().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Assaults, AssaultWatchTest,
    ::testing::Values(AssaultCase{"taken", true, true, true, true, kTaskCompleted, true},
                      AssaultCase{"taken_under_fire", true, false, true, true, kTaskCompleted, true},
                      AssaultCase{"abandoned", true, true, true, true, kTaskAbandoned, false},
                      AssaultCase{"never_contested", false, true, true, true, kTaskCompleted, false},
                      AssaultCase{"short_of_it", true, true, false, true, kTaskCompleted, false},
                      AssaultCase{"still_held", true, true, true, false, kTaskCompleted, false}),
    [](const ::testing::TestParamInfo<AssaultCase>& info) { return std::string(info.param.name); });

// A new Assault ends the watch on the one before, which was not completed, and is followed from its
// own start: taken from 200 m, contested at its own first look only.
TEST_F(AssaultWatchTest, ANewAssaultIsFollowedFromItsOwnStart) {
    ScenRealForce& company = Company();
    ScenSideIntel& intel = *company.GetSideIntel();
    Assault(East(300));
    intel.AddAt(ScenSideIntel::kEnemyTotal, GridLoc(East(300)), 40);
    LookAt(1);
    const KSPoint<int32_t> objective = East(200);
    ScenTask* second = Assault(objective);
    intel.AddAt(ScenSideIntel::kEnemyTotal, GridLoc(objective), 40);
    LookAt(2);
    intel.Clear();
    company.SetLocation(objective);
    LookAt(3);
    second->SetStatus(kTaskCompleted);
    m_fixture.AddCurrentTask(&company, kTaskDefend, nullptr, 600);
    LookAt(4);
    const std::vector<AssaultWatch::Taken> taken = m_watch.DrainTaken();
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(taken.front().closedFrom, 200);
    EXPECT_EQ(taken.front().contestedMinutes, 1);
    EXPECT_EQ(taken.front().clearedAt, StaffFixture::AtMinute(3));
}

// A company's assault that is its share of its HQ's assault ends with the HQ's: taken when the HQ's
// assault completed, though the company's own task was let go still current; not when the HQ's was
// abandoned. One company of the HQ each.
TEST_F(AssaultWatchTest, AShareOfAnHQsAssaultEndsWithIt) {
    ScenRealForce* hq = m_fixture.GetAxis().hq;
    ScenMissionPlan* hqPlan = m_fixture.AddOwnPlan(hq, kTaskAttack, 600);
    Company().GetSideIntel()->SetSize(20, 20);
    int32_t minute = 0;
    for (const auto& [index, whole] : {std::pair{0, kTaskCompleted}, std::pair{1, kTaskAbandoned}}) {
        ScenRealForce* company = m_fixture.GetAxis().companies[index];
        const KSPoint<int32_t> objective{company->GetLocation().GetX() + 300, company->GetLocation().GetY()};
        ScenTask* hqAssault = StaffFixture::AddPlanTask(hqPlan, hq, kTaskAssault, objective, 0, 600);
        ScenMissionPlan* share = m_fixture.AddOwnPlan(company, kTaskAssault, 600);
        share->SetBossTask(hqAssault);
        ScenTask* assault = m_fixture.AddCurrentTask(company, kTaskAssault, share, 600);
        assault->SetLocation(objective);
        company->GetSideIntel()->AddAt(ScenSideIntel::kEnemyTotal, GridLoc(objective), 40);
        LookAt(++minute);
        company->GetSideIntel()->Clear();
        company->SetLocation(objective);
        LookAt(++minute);
        hqAssault->SetStatus(whole);
        m_fixture.AddCurrentTask(company, kTaskDefend, nullptr, 600);
        LookAt(++minute);
        const std::vector<AssaultWatch::Taken> taken = m_watch.DrainTaken();
        ASSERT_EQ(taken.size(), whole == kTaskCompleted ? 1U : 0U) << whole;
        if (!taken.empty()) {
            EXPECT_EQ(taken.front().force, company->GetName());
        }
    }
}

// The line tells the side, the force, how far it closed, how long it was contested and fought, its
// men and when it stood on the cleared objective and was seen ended.
TEST(TakenAssaultLine, TellsTheAssaultInOneLine) {
    AssaultWatch::Taken taken;
    taken.side = "Axis";
    taken.force = "1st Coy II/51 Rifles";
    taken.closedFrom = 1406;
    taken.contestedMinutes = 118;
    taken.fightingMinutes = 32;
    taken.menAtStart = 114;
    taken.men = 107;
    taken.clearedAt = StaffFixture::AtDate(1951, 5, 15, 13, 7);
    taken.endedAt = StaffFixture::AtDate(1951, 5, 15, 13, 58);
    std::ostringstream out;
    PrintTakenAssaults(out, {taken});
    EXPECT_EQ(out.str(),
              "assault Axis 1st Coy II/51 Rifles: from 1406 m, contested 118 min, fighting 32 min, "
              "men 114 -> 107, on it clear 1951-05-15 13:07, ended 1951-05-15 13:58\n");
}
} // namespace
