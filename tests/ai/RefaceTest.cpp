#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/CKepFloat.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

namespace {
constexpr CKepFloat F(int32_t raw) {
    return CKepFloat::FromRaw(raw);
}

// The chance is exposure x deployment factor x (0.5 + 0.5 f): the last draw that turns the force
// turns it, the next does not, one draw each.
TEST(RefaceTest, TheChanceOfTurningFollowsExposureAndPosture) {
    struct Case {
        const char* what;
        CKepFloat threat;
        int32_t formation;
        int32_t posture;
        CKepFloat fraction;
        int32_t lastDraw;
    };
    const Case cases[] = {
        // 0.9 x 0.04 = 0.036.
        {"line dug in, enemy behind", kFixedPi, kFormationLine, kDeploymentDugIn, CKepFloat(1), 147},
        // 0.9 x (0.5 + 0.5 x 0.5).
        {"line undeployed, enemy behind half way", kFixedPi, kFormationLine, kDeploymentUndeployed, F(2048),
         2764},
        {"line undeployed, enemy ahead", CKepFloat(), kFormationLine, kDeploymentUndeployed, CKepFloat(1), 0},
        {"road column, enemy behind", kFixedPi, kFormationRoadColumn, kDeploymentUndeployed, CKepFloat(1), 0},
        {"in situ, enemy behind", kFixedPi, kFormationInSitu, kDeploymentUndeployed, CKepFloat(1), 0},
        {"a formation type past the table", kFixedPi, 40, kDeploymentUndeployed, CKepFloat(1), 0},
    };
    RandomDraws draws;
    for (const Case& c : cases) {
        RandomDraws::SetNextDraw(c.lastDraw);
        draws.ResetCount();
        EXPECT_TRUE(TaskDoctrine::DecidesToReface(CKepFloat(), c.threat, c.formation, c.posture, c.fraction))
            << c.what;
        EXPECT_EQ(draws.GetCount(), 1) << c.what;
        RandomDraws::SetNextDraw(c.lastDraw + 1);
        EXPECT_FALSE(TaskDoctrine::DecidesToReface(CKepFloat(), c.threat, c.formation, c.posture, c.fraction))
            << c.what;
    }
}
} // namespace
