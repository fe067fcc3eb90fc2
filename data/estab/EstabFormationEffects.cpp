/*
 * Turns a formation record and a head count into ground covered, and serves the record's timing
 * and per-quadrant factors. Frontage and depth share one path: SpreadOf gives a whole-number
 * spread for the force, PerMan divides it by the head count and scales it, and the totals multiply
 * it back up. Cohesion levels come from a fixed table instead of the record, so they need only a
 * formation type.
 */
#include "data/estab/EstabFormationEffects.h"

#include "foundation/FixedMath.h"
#include "persistence/CKepArchive.h"

#include <algorithm>
#include <array>
#include <cmath>

KEP_IMPLEMENT_PERSISTENT(EstabFormationEffects, EstabFormationEffects::kClassID, kKepDirectPersistentParent)

namespace {
constexpr CKepFloat kSpreadDivisor = CKepFloat::FromRaw(6144); // 1.5
constexpr CKepFloat kHalfWidthDivisor = CKepFloat(2);
constexpr int32_t kLastOwnRecordType = kFormationInSitu;

// The ground of a small force grows with the square root of its head count, that of a large one
// with the three-quarter power; the larger of the two holds, the crossover lying near 400 men.
int32_t SpreadOf(int32_t headCount) {
    // For 100 men this gives 10 x 27 = 270 against 189 from the power law, so 270 holds; for 10000
    // men it is 2700 against 6000. The head count must be at least 1, since 0 would make the power
    // law 0/0; PerMan sees to that.
    const int32_t squareRootLaw = IntSqrt(headCount) * IntSqrt(750);
    const double n = headCount;
    const auto powerLaw = static_cast<int32_t>(6.0 * n / std::sqrt(std::sqrt(n)));
    return std::max(squareRootLaw, powerLaw);
}

bool IsRow(int32_t row) {
    return row >= 0 && row < EstabFormationEffects::kQuadrantCount;
}
} // namespace

// Negative types pass through unchanged; GetCohesionLevel deals with them itself.
int32_t EstabFormationEffects::GetEffectiveType(int32_t formationType) {
    return formationType > kLastOwnRecordType ? kFormationRoadColumn : formationType;
}

CKepFloat EstabFormationEffects::GetCohesionLevel(int32_t formationType) {
    static constexpr std::array<CKepFloat, kLastOwnRecordType + 1> kLevels{
        CKepFloat::FromRaw(1638), // Mob 0.4
        CKepFloat::FromRaw(3482), // Road Column 0.85
        CKepFloat::FromRaw(3686), // Line 0.9
        CKepFloat::FromRaw(3686), // Successive Lines 0.9
        CKepFloat::FromRaw(3891), // Square 0.95
        CKepFloat::FromRaw(3482), // Arrowhead 0.85
        CKepFloat::FromRaw(3277), // Left Echelon 0.8
        CKepFloat::FromRaw(3277), // Right Echelon 0.8
        CKepFloat::FromRaw(3482), // Vee 0.85
        CKepFloat::FromRaw(3891), // All-round defence 0.95
        CKepFloat::FromRaw(4096), // In-Situ 1.0
    };
    const int32_t type = GetEffectiveType(formationType);
    // A negative type also reads the Road Column entry, so the index stays inside the table.
    return kLevels[static_cast<size_t>(type < 0 ? kFormationRoadColumn : type)];
}

void EstabFormationEffects::Serialize(CKepArchive& archive) {
    archive.SerializeAsByte(m_figures.formationType);
    m_figures.timingBase.Serialize(archive);
    m_figures.frontageFactor.Serialize(archive);
    m_figures.depthFactor.Serialize(archive);
    // Stored row by row, each with its two factors and its flag, not as three arrays in turn.
    for (size_t row = 0; row < kQuadrantCount; ++row) {
        m_figures.firstFactors[row].Serialize(archive);
        m_figures.secondFactors[row].Serialize(archive);
        archive.SerializeByte(m_figures.flags[row]);
    }
}

void EstabFormationEffects::Delete() {
    DeleteFromDatabase();
}

void EstabFormationEffects::SetFigures(const Figures& figures) {
    m_figures = figures;
    Changed();
}

CKepFloat EstabFormationEffects::GetFrontage(int32_t headCount, bool fullWidth) const {
    return PerMan(headCount, fullWidth, m_figures.frontageFactor);
}

CKepFloat EstabFormationEffects::GetDepth(int32_t headCount, bool fullWidth) const {
    return PerMan(headCount, fullWidth, m_figures.depthFactor);
}

// Multiplies the rounded per-man figure, so its rounding error grows with the head count.
CKepFloat EstabFormationEffects::GetTotalFrontage(int32_t headCount, bool fullWidth) const {
    return CKepFloat(headCount) * GetFrontage(headCount, fullWidth);
}

CKepFloat EstabFormationEffects::GetTotalDepth(int32_t headCount, bool fullWidth) const {
    return CKepFloat(headCount) * GetDepth(headCount, fullWidth);
}

CKepFloat EstabFormationEffects::GetMoveFactor(CKepFloat& out) const {
    out = m_figures.timingBase;
    return out;
}

// The default timing base of 0.5 gives 0.5 + 0.5 x 0.5 = 0.75.
CKepFloat EstabFormationEffects::GetTimingFactor() const {
    CKepFloat move;
    return FixedInterpolate(GetMoveFactor(move), CKepFloat::FromRaw(CKepFloat::kOne / 2), CKepFloat(1));
}

// A row outside 0-3 answers zero before the cast can turn a negative one into a huge index.
CKepFloat EstabFormationEffects::GetFirstFactor(int32_t row) const {
    return IsRow(row) ? m_figures.firstFactors[static_cast<size_t>(row)] : CKepFloat();
}

CKepFloat EstabFormationEffects::GetSecondFactor(int32_t row) const {
    return IsRow(row) ? m_figures.secondFactors[static_cast<size_t>(row)] : CKepFloat();
}

uint8_t EstabFormationEffects::GetFlag(int32_t row) const {
    return IsRow(row) ? m_figures.flags[static_cast<size_t>(row)] : 0;
}

// For 100 men and a factor of 5, the spread of 270 gives 2.7 a man, then 2.7 x 5 / 1.5, about 9
// metres at full width and 4.5 otherwise.
CKepFloat EstabFormationEffects::PerMan(int32_t headCount, bool fullWidth, CKepFloat factor) const {
    if (headCount < 1)
        return CKepFloat();
    CKepFloat perMan = CKepFloat(SpreadOf(headCount)) / CKepFloat(headCount);
    perMan = perMan * factor / kSpreadDivisor;
    return fullWidth ? perMan : perMan / kHalfWidthDivisor;
}
