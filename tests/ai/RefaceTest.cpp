/*
 * Checks a force's turn towards a threat in two halves: the random decision to turn, and the turn
 * itself with its price in cohesion. The decision is tested as a plain function of facing, threat
 * bearing, formation, posture and a fraction, with the next random draw set by hand. The turn is
 * run on a real company through its current task, and its results are read back from the company.
 */
#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/CKepFloat.h"
#include "scenario/forces/ScenForceStatus.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

namespace {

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
    // A last draw of 0 means a chance of zero: the comparison includes equality, so a draw of 0
    // still turns the force and a draw of 1 does not. Otherwise it is the chance in 4096ths, cut
    // to a whole number: 0.036 x 4096 = 147.5 gives 147, and 0.675 x 4096 = 2764.8 gives 2764.
    const Case cases[] = {
        // 0.9 x 0.04 = 0.036.
        {"line dug in, enemy behind", kFixedPi, kFormationLine, kDeploymentDugIn, CKepFloat(1), 147},
        // 0.9 x (0.5 + 0.5 x 0.5).
        {"line undeployed, enemy behind half way", kFixedPi, kFormationLine, kDeploymentUndeployed,
         FixedRaw(2048), 2764},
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
        // The call above used up its draw, so the next one has to be set again.
        RandomDraws::SetNextDraw(c.lastDraw + 1);
        EXPECT_FALSE(TaskDoctrine::DecidesToReface(CKepFloat(), c.threat, c.formation, c.posture, c.fraction))
            << c.what;
    }
}

// An Axis company defending where it stands, fresh, facing north.
class FaceThreatTest : public StaffTest {
protected:
    FaceThreatTest() {
        ScenMissionPlan* plan = fixture.AddOwnPlan(company, kTaskDefend, company->GetLocation(), 0, 1000,
                                                   ScenMissionPlan::kCurrent);
        task = fixture.AddCurrentTask(company, kTaskDefend, plan, 1000);
    }

    // The cases share one company, and a turn changes its facing, cohesion, formation and rout
    // status. Each case therefore starts from a full reset, or the cohesion lost in one would
    // carry into the next.
    void Shape(int32_t formation, int32_t deployment) {
        company->SetFormation(formation);
        company->SetDeployment(deployment);
        company->SetCohesion(CKepFloat(1));
        company->SetFacing(CKepFloat());
        company->SetRoutStatus(kRoutNormal);
    }

    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenTask* task = nullptr;
};

// A turn costs a tenth of cohesion only when deployed; a column shakes out, which always costs.
TEST_F(FaceThreatTest, AForceHaltsAndTurnsPayingForItWhenDeployed) {
    struct Case {
        const char* what;
        int32_t formation;
        int32_t deployment;
        CKepFloat bearing;
        int32_t cohesion;
    };
    // Cohesion is raw, 4096 being whole. One payment leaves 0.9 x 4096 = 3686; the deployed column
    // pays for shaking out and for turning, 0.9 x 3686 = 3317.
    const Case cases[] = {
        {"line deployed, turned about", kFormationLine, kDeploymentDeployed, kFixedPi, 3686},
        {"line undeployed, turned about", kFormationLine, kDeploymentUndeployed, kFixedPi, 4096},
        {"line deployed, already facing", kFormationLine, kDeploymentDeployed, CKepFloat(), 4096},
        {"column deployed, turned about", kFormationRoadColumn, kDeploymentDeployed, kFixedPi, 3317},
        {"column undeployed, turned about", kFormationRoadColumn, kDeploymentUndeployed, kFixedPi, 3686},
    };
    for (const Case& c : cases) {
        Shape(c.formation, c.deployment);
        TaskDoctrine::FaceThreat(*task, true, c.bearing);
        // The halt is expected even of the line that already faces the threat.
        EXPECT_EQ(company->GetRoutStatus(), kRoutHalted) << c.what;
        EXPECT_EQ(company->GetFacing(), c.bearing) << c.what;
        EXPECT_EQ(company->ReadCohesion().GetRaw(), c.cohesion) << c.what;
        EXPECT_NE(company->GetFormation(), kFormationRoadColumn) << c.what;
    }
}
} // namespace
