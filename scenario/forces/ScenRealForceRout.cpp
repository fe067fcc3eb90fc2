// A routing force's flight: when and where it began, when it has stalled, and the next step to a
// safer place.
#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr int32_t kSectorCount = 8;
// How far a fleeing force looks for its next step, and how close a seen enemy ahead blocks it.
constexpr int32_t kRoutStep = 150;
constexpr int32_t kEnemyClearance = 150;
constexpr int32_t kStallDistance = 500;
constexpr int32_t kAheadProbe = 1000;
const KSDuration kStallTime(30);
const KSDuration kRecoveryTime(60);

struct SectorEntry {
    int32_t sector = 0;
    CKepFloat score;
};

KSPoint<int32_t> Offset(const KSPoint<int32_t>& from, CKepFloat angle, int32_t distance) {
    const KSPolarCoord<int32_t> polar(angle, distance);
    return {from.GetX() + polar.GetDX(), from.GetY() + polar.GetDY()};
}

// The fire pressure of a sector: its own counter with half of each neighbour's; a sector without
// fire gains a point of safety for each quiet sector near it.
CKepFloat FirePressure(const std::array<int16_t, kSectorCount>& counters, int32_t sector) {
    const auto at = [&counters](int32_t index) { return counters[static_cast<size_t>(index & 7)]; };
    CKepFloat pressure = CKepFloat(at(sector)) + CKepFloat(at(sector - 1)) / CKepFloat(2) +
                         CKepFloat(at(sector + 1)) / CKepFloat(2);
    if (at(sector) == 0)
        for (int32_t neighbour : {-1, 1, -2, 2})
            if (at(sector + neighbour) == 0)
                pressure -= CKepFloat(1);
    return pressure;
}

// The enemy fire that can reach the two neighbouring cells that bound the sector: the cell in its
// direction and the one before it, counted from the north round by the east.
CKepFloat ThreatScore(const ScenSideIntel& grid, bool hard, const KSPoint<int32_t>& location,
                      int32_t sector) {
    static constexpr std::array<std::array<int32_t, 2>, kSectorCount> kRing{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
    const GridLoc centre(location);
    const int32_t lastColumn = std::max(grid.GetWidth() - 1, 0);
    const int32_t lastRow = std::max(grid.GetHeight() - 1, 0);
    const auto read = [&](const std::array<int32_t, 2>& step) {
        const GridLoc cell(std::clamp(centre.GetX() + step[0], 0, lastColumn),
                           std::clamp(centre.GetY() + step[1], 0, lastRow));
        const int32_t value = hard ? grid.GetLayer14At(cell) : grid.GetLayer13At(cell);
        return CKepFloat(static_cast<uint16_t>(value));
    };
    return read(kRing[static_cast<size_t>(sector & 7)]) + read(kRing[static_cast<size_t>((sector + 7) & 7)]);
}
} // namespace

void ScenRealForce::MarkRoutStart() {
    m_routStartTime = Now();
    m_routStartPoint = GetLocation();
    Changed();
}

void ScenRealForce::ResetRoutStart() {
    m_routStartTime = KSDateTime::FromMinutes(0);
    m_routStartPoint = kNullLocation;
    Changed();
}

bool ScenRealForce::CheckRoutTimeout() const {
    const KSDateTime now = Now();
    switch (GetRoutStatus()) {
    case kRoutRoutRecovery:
        return m_routStartTime > now - kRecoveryTime;
    case kRoutRouting:
        return m_routStartTime < now - kStallTime &&
               DistanceBetween(m_routStartPoint, GetLocation()) < kStallDistance;
    default:
        return false;
    }
}

// Sectors are tried from the safest; among equally safe ones the shuffle decides. A seen enemy
// close ahead in a sector, or ground the force cannot enter, closes it.
bool ScenRealForce::PrepareRoutMove() {
    const EstabForce* estab = GetEstabForce();
    const ScenSide* side = GetSide();
    const KSPoint<int32_t> location = GetLocation();
    bool found = false;
    KSPoint<int32_t> fallback = location;
    if (estab && side) {
        std::array<SectorEntry, kSectorCount> entries;
        for (int32_t s = 0; s < kSectorCount; ++s)
            entries[static_cast<size_t>(s)] = {s, GetRoutSectorScore(s)};
        for (int32_t j = 0; j < kSectorCount; ++j) {
            const int32_t r = RandomInt(kSectorCount - 1 - j);
            if (r != 0)
                std::swap(entries[static_cast<size_t>(j)], entries[static_cast<size_t>(j + r)]);
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SectorEntry& a, const SectorEntry& b) { return a.score < b.score; });
        std::vector<CKepPtr<ScenIntelEnemyForce>> seen;
        GetVisibleThreats().GetSeenThreats(seen);
        for (const SectorEntry& entry : entries) {
            const CKepFloat angle = ScenTask::GetSectorAngle(entry.sector);
            if (IsSectorBlocked(seen, angle))
                continue;
            KSPoint<int32_t> candidate = Offset(location, angle, kRoutStep);
            ScenRoute::CutBackToPassable(GetEstabForceType(), location, candidate, false);
            if (candidate == location)
                continue;
            fallback = candidate;
            found = true;
            break;
        }
    }
    SetFallbackPoint(fallback);
    if (DistanceBetween(m_routStartPoint, fallback) > kStallDistance)
        MarkRoutStart();
    return found;
}

// Without a template or a side there is nothing to judge a sector by.
CKepFloat ScenRealForce::GetRoutSectorScore(int32_t sector) const {
    const EstabForce* estab = GetEstabForce();
    const ScenSide* side = GetSide();
    if (!estab || !side)
        return {};
    const bool hard = estab->GetFigures().targetClass == kTargetHard;
    return ThreatScore(side->GetPlannerIntel(), hard, GetLocation(), sector) +
           FirePressure(hard ? m_incomingFireB : m_incomingFireA, sector);
}

bool ScenRealForce::IsSectorBlocked(const std::vector<CKepPtr<ScenIntelEnemyForce>>& seen,
                                    CKepFloat angle) const {
    const KSPolarCoord<int32_t> probe(angle, kAheadProbe);
    const KSPoint<int32_t> location = GetLocation();
    for (const CKepPtr<ScenIntelEnemyForce>& entry : seen) {
        const ScenIntelEnemyForce* enemy = entry.Get();
        if (!enemy)
            continue;
        const KSPoint<int32_t> at = enemy->GetLocation();
        const int32_t distance = (at - location).GetLength();
        const int64_t ahead = int64_t{probe.GetDX()} * (at.GetX() - location.GetX()) +
                              int64_t{probe.GetDY()} * (at.GetY() - location.GetY());
        if (distance < GetFootprintExtent() + enemy->GetFootprintExtent() + kEnemyClearance && ahead > 0)
            return true;
    }
    return false;
}
