#include "tools/run_scenario/AssaultWatch.h"

#include "foundation/GridLoc.h"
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
#include <vector>

namespace {
// An Axis company assaults a point 300 m east of it. Minute 1: its side sees the enemy in the
// objective's cell; minute 2: the company has fired, the cell is clear, or still held, and the
// company stands on the objective, or is still short of it, with 7 men fewer; minute 3: its task has
// ended with the status given and it is on another.
struct AssaultCase {
    const char* name;
    bool contested;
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
    std::vector<AssaultWatch::Taken> Play(const AssaultCase& play) {
        ScenRealForce& company = *m_fixture.GetAxis().companies[0];
        const KSPoint<int32_t> objective(company.GetLocation().GetX() + 300, company.GetLocation().GetY());
        ScenTask* assault = m_fixture.AddCurrentTask(&company, kTaskAssault, nullptr, 600);
        assault->SetLocation(objective);
        // The side's picture covers the 2 km square in 100 m cells.
        ScenSideIntel& intel = *company.GetSideIntel();
        intel.SetSize(20, 20);
        const GridLoc cell(objective);

        m_fixture.SetNow(1);
        if (play.contested)
            intel.AddAt(ScenSideIntel::kEnemyTotal, cell, 40);
        m_watch.Observe(m_fixture.GetRoot());

        m_fixture.SetNow(2);
        company.SetLastEngagedTime();
        if (play.clearedAtTheEnd)
            intel.Clear();
        if (play.arrives)
            company.SetLocation(objective);
        company.SetCount(company.GetCount() - 7);
        m_watch.Observe(m_fixture.GetRoot());

        m_fixture.SetNow(3);
        assault->SetStatus(play.status);
        m_fixture.AddCurrentTask(&company, kTaskDefend, nullptr, 600);
        m_watch.Observe(m_fixture.GetRoot());
        return m_watch.TakeTaken();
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
    EXPECT_EQ(record.force, m_fixture.GetAxis().companies[0]->GetName());
    EXPECT_EQ(record.closedFrom, 300);
    EXPECT_EQ(record.contestedMinutes, 1);
    EXPECT_EQ(record.fightingMinutes, 1);
    EXPECT_EQ(record.menAtStart - record.men, 7);
    EXPECT_EQ(record.clearedAt, StaffFixture::AtMinute(2));
    EXPECT_EQ(record.endedAt, StaffFixture::AtMinute(3));
    EXPECT_TRUE(m_watch.TakeTaken().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Assaults, AssaultWatchTest,
    ::testing::Values(AssaultCase{"taken", true, true, true, kTaskCompleted, true},
                      AssaultCase{"abandoned", true, true, true, kTaskAbandoned, false},
                      AssaultCase{"never_contested", false, true, true, kTaskCompleted, false},
                      AssaultCase{"short_of_it", true, false, true, kTaskCompleted, false},
                      AssaultCase{"still_held", true, true, false, kTaskCompleted, false}),
    [](const ::testing::TestParamInfo<AssaultCase>& info) { return std::string(info.param.name); });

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
    taken.clearedAt = KSDateTime::FromMinutes(StaffFixture::AtMinute(0).GetMinutes() + 8 * 60 + 7);
    taken.endedAt = taken.clearedAt + KSDuration(51);
    std::ostringstream out;
    PrintTakenAssaults(out, {taken});
    EXPECT_EQ(out.str(),
              "assault Axis 1st Coy II/51 Rifles: from 1406 m, contested 118 min, fighting 32 min, "
              "men 114 -> 107, on it clear " +
                  FormatClock(taken.clearedAt) + ", ended " + FormatClock(taken.endedAt) + "\n");
}
} // namespace
