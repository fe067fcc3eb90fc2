#include "ai/planning/PressureFactor.h"
#include "scenario/forces/ScenTask.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const KSPoint<int32_t> kReference(5000, 5000);

// pi / 8 is 1608 raw and pi / 4 is 3217 raw: each octant turns by the truncated quarter.
TEST(SectorAngle, OctantsTurnAQuarterPiClockwiseFromAnEighthPi) {
    EXPECT_EQ(ScenTask::GetSectorAngle(0).GetRaw(), 1608);
    EXPECT_EQ(ScenTask::GetSectorAngle(1).GetRaw(), -1609);
    EXPECT_EQ(ScenTask::GetSectorAngle(4).GetRaw(), -11260);
}

// Octant 1 lies between north and north-east: its direction is 22.5 degrees east of north.
TEST(PressureFactor, CellsTowardsThePressureCostMoreThanCellsAwayFromIt) {
    struct Case {
        int32_t dx, dy;
        double expected;
    } const cases[] = {
        {383, -924, 4.75}, // towards the octant
        {-383, 924, 3.25}, // straight away
        {924, 383, 4.0},   // across, to the east-south-east
        {-924, -383, 4.0}, // across, the other way
        {0, -1000, 4.0 + 0.75 * std::cos(M_PI / 8)},
    };
    for (const Case& c : cases) {
        const KSPoint<int32_t> point(kReference.GetX() + c.dx, kReference.GetY() + c.dy);
        const CKepFloat factor = GetPressureFactorAt(point, kReference, 1);
        EXPECT_NEAR(factor.GetRaw(), c.expected * 4096, 4) << c.dx << ", " << c.dy << ": " << factor.GetRaw();
    }
}

TEST(PressureFactor, TheReferencePointItselfLiesAcrossThePressure) {
    EXPECT_EQ(GetPressureFactorAt(kReference, kReference, 3), CKepFloat(4));
}

// Facing 0 points north (towards smaller y).
TEST(AspectFactor, FacingTowardsThePointIsSevenAndAwayFromItOne) {
    struct Case {
        int32_t dx, dy;
        CKepFloat expected;
    } const cases[] = {
        {0, -100, CKepFloat(7)},
        {0, 100, CKepFloat(1)},
        {100, 0, CKepFloat(4)},
        {0, 0, CKepFloat(4)}, // the same point has no direction
    };
    for (const Case& c : cases) {
        const KSPoint<int32_t> a(kReference.GetX() + c.dx, kReference.GetY() + c.dy);
        EXPECT_EQ(GetAspectFactor(a, kReference, CKepFloat()), c.expected) << c.dx << ", " << c.dy;
    }
}
} // namespace
