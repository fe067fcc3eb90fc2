/*
 * Turns a map point into grid cells, grid cells into a step cost, and a step cost into the share
 * of speed a force keeps. GetTerrainCost joins the danger value with the control surcharge; the
 * speed and threat methods then weigh a cost against the rate, so SetRate has to come before them.
 * Callers check HasDangerGrid before they look up danger.
 */
#include "data/route/KSRouteInput.h"

#include "foundation/GridLoc.h"

#include <algorithm>

namespace {
constexpr int32_t kMinimumSpeedShare = 10;
constexpr int32_t kMaximumSpeedShare = 10000;
constexpr int64_t kThreatRatioLow = 1352;   // 0.33
constexpr int64_t kThreatRatioHigh = 40960; // 10.0
constexpr int64_t kWideRatioLow = 410;      // 0.1
constexpr int64_t kWideRatioHigh = 409600;  // 100.0
constexpr int64_t kThreatenedBelow = 20480; // 5.0
constexpr int64_t kWideRatioDivisor = 10;

// 1 / (1 + 1 / x) for a ratio x held within low..high: the share of speed kept under a threat.
CKepFloat KeptShare(int64_t ratio, int64_t low, int64_t high) {
    // The clamp comes before the narrowing to 32 bits, and a low limit above 0 keeps 1 / x
    // defined. A ratio of 4.0 gives 4 / 5, about 0.8.
    const CKepFloat x = CKepFloat::FromRaw(static_cast<int32_t>(std::clamp(ratio, low, high)));
    return CKepFloat(1) / (CKepFloat(1) + CKepFloat(1) / x);
}
} // namespace

void KSRouteInput::SetRate(int32_t a, CKepFloat b) {
    if (b.GetRaw() == 0) {
        m_rate = 0;
        return;
    }
    // The fraction is kept until the last shift: 300 over 2.5 (raw 10240) gives 491520, which
    // leaves 120.
    m_rate = static_cast<int32_t>(((int64_t{a} << 24) / b.GetRaw()) >> CKepFloat::kFractionBits);
}

int32_t KSRouteInput::GetDangerIndexAt(const KSPoint<int32_t>& point) const {
    return point.GetX() / m_dangerCellSize + (point.GetY() / m_dangerCellSize) * m_dangerWidth;
}

int32_t KSRouteInput::GetControlIndexAt(const KSPoint<int32_t>& point) const {
    if (m_controlCellSize <= 0)
        return 0;
    return (point.GetY() / m_controlCellSize) * m_controlWidth + point.GetX() / m_controlCellSize;
}

int32_t KSRouteInput::GetControlState(int32_t controlIndex) const {
    // The same size test makes GetControlIndexAt return 0, so that index is not read without a
    // cell size.
    if (!m_controlCells || m_controlCellSize <= 0)
        return -1;
    return m_controlCells[controlIndex];
}

int32_t KSRouteInput::GetTerrainCost(int32_t dangerIndex, int32_t controlIndex) const {
    const int32_t value = m_dangerCells[dangerIndex];
    // A surcharge of 100 adds 100, 25 or 50 in the order of the cases.
    switch (static_cast<ControlCellState>(GetControlState(controlIndex))) {
    case ControlCellState::EnemySeenNow:
        return value + m_controlSurcharge;
    case ControlCellState::EnemySeenBefore:
        return value + m_controlSurcharge / 4;
    case ControlCellState::Contested:
        return value + m_controlSurcharge / 2;
    default:
        return value;
    }
}

int32_t KSRouteInput::GetSpeedPercent(int32_t cost) const {
    if (cost == 0)
        return 100;
    // The share is 100 times a tenth of rate / cost. Rate 1000 and cost 50 give 200, then 10000 /
    // (50 + 100) = 66 percent; the lower limit keeps the divisor above 0.
    const int64_t share =
        std::clamp<int64_t>((int64_t{m_rate} * 100 / cost) / 10, kMinimumSpeedShare, kMaximumSpeedShare);
    return static_cast<int32_t>(kMaximumSpeedShare / (kMaximumSpeedShare / share + 100));
}

int64_t KSRouteInput::GetRateRatio(int32_t cost) const {
    return (int64_t{m_rate} << CKepFloat::kFractionBits) / cost;
}

CKepFloat KSRouteInput::GetThreatFactor(int32_t cost) const {
    if (cost == 0)
        return CKepFloat(1);
    return KeptShare(GetRateRatio(cost), kThreatRatioLow, kThreatRatioHigh);
}

CKepFloat KSRouteInput::GetThreatFactorWide(int32_t cost) const {
    if (cost == 0)
        return CKepFloat(1);
    return KeptShare(GetRateRatio(cost) / kWideRatioDivisor, kWideRatioLow, kWideRatioHigh);
}

bool KSRouteInput::IsThreatened(int32_t value) const {
    // The test for 0 also guards the division. With a rate of 0 every other danger value counts as
    // threatened.
    return value != 0 && GetRateRatio(value) < kThreatenedBelow;
}

CKepFloat KSRouteInput::Compute() const {
    return m_rate == 0 ? CKepFloat(1) : CKepFloat(m_rate);
}
