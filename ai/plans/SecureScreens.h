#pragma once

#include "data/route/KSRouteOutput.h"
#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"
#include "foundation/KSGeometry.h"
#include "scenario/forces/IntelStrengthSummary.h"

#include <cstdint>
#include <memory>
#include <vector>

class ScenTask;

// One enemy-held cell a securing formation might screen against: the enemy there, its approach to
// the objective and the point on it where a detachment would block it. Lives for one planning call.
struct ScreenPosition {
    GridLoc cell;
    IntelStrengthSummary enemy;
    KSRouteOutput route;
    int32_t movementKind = 1;
    CKepFloat enemySpeed;
    CKepFloat enemyShare;
    CKepFloat priority;
    CKepFloat forceRatio;
    int32_t threat = 0;
    KSPoint<int32_t> centroid = kNullLocation;
    KSPoint<int32_t> blockingPoint;
    bool rejected = false;

    // The point of the enemy route the enemy reaches in the detachment's task time, plus the
    // margin in metres; the route's last point at most.
    void PlaceBlockingPoint(int32_t durationMinutes, int32_t margin, int32_t step);
};

// Positions one detachment screens together, and the point it takes up.
struct ScreenGroup {
    std::vector<ScreenPosition*> positions;
    KSPoint<int32_t> point = kNullLocation;
    bool settled = false;
    ScenTask* subTask = nullptr;

    int32_t GetThreatSum() const;
    CKepFloat GetEnemyShareSum() const;
    CKepFloat GetPrioritySum() const;
    // The positions other than best whose enemy route comes nowhere within reach of the point.
    std::vector<ScreenPosition*>
    CollectDivergingPositions(const ScreenPosition& best, const KSPoint<int32_t>& point, int32_t reach) const;
    void ErasePosition(const ScreenPosition* position);
    // The position of the shortest enemy route, the first of equals; null without positions.
    ScreenPosition* FindShortestRoute() const;
};

// Unsettled groups first, then the greater threat.
bool ScreenGroupOrder(const ScreenGroup* a, const ScreenGroup* b);

using ScreenPositions = std::vector<std::unique_ptr<ScreenPosition>>;
using ScreenGroups = std::vector<std::unique_ptr<ScreenGroup>>;
