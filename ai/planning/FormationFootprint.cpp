/*
 * Measures the ground a formation covers from its type, its head count and whether it stands open.
 * The other functions build on one measurement, which reads the scenario's formation effects and
 * falls back to the closed figures in cover.
 */
#include "ai/planning/FormationFootprint.h"

#include "ai/planning/FormationType.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenScenario.h"

#include <algorithm>

namespace {
constexpr int32_t kLeastArrivalTolerance = 300;
constexpr int32_t kGreatestArrivalTolerance = 2000;

void MeasureFootprint(const EstabFormationEffects& effects, int32_t headCount, bool open, int32_t& frontage,
                      int32_t& depth) {
    frontage = ToInt(effects.GetTotalFrontage(headCount, open));
    depth = ToInt(effects.GetTotalDepth(headCount, open));
}
} // namespace

// Both results are zero when there is no scenario or no effects for the type.
void GetFormationFootprint(int32_t& frontage, int32_t& depth, int32_t formationType, int32_t headCount,
                           const KSPoint<int32_t>& at, bool open) {
    frontage = depth = 0;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    if (!effects)
        return;
    MeasureFootprint(*effects, headCount, open, frontage, depth);
    if (!open || at == kNullLocation)
        return;
    const MapTerrainTable* terrain = scenario->GetTerrainTable();
    // The open size sets the radius of the cover test: 600 by 200 checks 200 around the point.
    if (terrain && terrain->IsCoverArea(at, (frontage + depth) / 4))
        MeasureFootprint(*effects, headCount, false, frontage, depth);
}

// Half the open frontage of a vee, whatever the real formation: 1000 gives 500, while 400 or an
// unmeasured 0 gives 300. The point plays no part.
int32_t GetArrivalTolerance(const KSPoint<int32_t>&, int32_t headCount) {
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, kFormationVee, headCount, kNullLocation, true);
    return std::clamp(frontage / 2, kLeastArrivalTolerance, kGreatestArrivalTolerance);
}

bool IsWithinArrivalTolerance(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, int32_t headCount) {
    return from == to || (to - from).IsShorterThan(GetArrivalTolerance(to, headCount));
}

// Half the mean of frontage and depth, a rough radius.
int32_t GetFormationFootprintAt(int32_t headCount, const KSPoint<int32_t>& at, int32_t formationType,
                                bool open) {
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, formationType, headCount, at, open);
    return (frontage + depth) / 4;
}
