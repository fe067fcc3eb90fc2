#include "ai/planning/Positions.h"

#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"

namespace {
constexpr int32_t kSearchReach = 500;
constexpr int32_t kNarrowRadius = 300;
constexpr int32_t kWideRadius = 500;
constexpr CKepFloat kGoodGround = CKepFloat::FromRaw(2048);
} // namespace

int32_t GetTerrainSearchRadius(const KSPoint<int32_t>& point) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return kNarrowRadius;
    const CKepFloat mean = terrain->GetAverageTerrainFactor(0, point, kDeploymentUndeployed,
                                                            kFormationUnspecified, kSearchReach);
    return mean > kGoodGround ? kWideRadius : kNarrowRadius;
}

KSPoint<int32_t> ChoosePositionNear(const KSPoint<int32_t>& point, const ScenForceGroup& group, int32_t,
                                    bool) {
    KSPoint<int32_t> position = point;
    const ScenRealForce* head = group.GetSubject();
    if (head)
        ScenRoute::MovePointToPassableCell(head->GetEstabForceType(), position);
    return position;
}
