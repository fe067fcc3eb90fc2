#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"

#include <gtest/gtest.h>

#include <vector>

// How far a task of a battalion with three companies looks for the enemy when its formation has
// been laid out: the look-ahead of 2000 plus, for a move without a path, the column the layout
// strings out (420 in road column, 588 in successive lines, none in a Vee), and for any other task
// the formation's extent, a quarter of its frontage and depth ((178 + 838) / 4 = 254 in road
// column, (178 + 1174) / 4 = 338 in successive lines). Without a formation both take the group's
// own extent, 170.
TEST(TargetedSuperGridsFormationTest, ALaidOutFormationSetsTheReachByItsColumnOrItsExtent) {
    FormationBattalion battalion;
    ScenRealForce* head = battalion.AddBattalion(3);
    struct Case {
        int32_t formationType;
        int32_t taskType;
        int32_t reach;
    };
    const std::vector<Case> cases{{kFormationRoadColumn, kTaskMove, 2420},
                                  {kFormationSuccessiveLines, kTaskMove, 2588},
                                  {kFormationVee, kTaskMove, 2000},
                                  {kFormationRoadColumn, kTaskDefend, 2254},
                                  {kFormationSuccessiveLines, kTaskDefend, 2338},
                                  {kFormationNone, kTaskMove, 2170},
                                  {kFormationNone, kTaskDefend, 2170}};
    for (const Case& c : cases) {
        ScenTask* task = battalion.AddFormationTask(head, c.formationType, c.taskType);
        if (c.formationType == kFormationNone) {
            ScenForceFormation::RemoveFromTask(*task);
        } else {
            task->SetRebuildFormation(true);
            ScenForceFormation::LayOutForTask(*task);
        }
        EXPECT_EQ(task->GetTargetedSuperGrids(true).GetReach(), c.reach)
            << c.formationType << " " << c.taskType;
    }
}
