/*
 * Grades a ratio difference into one of five levels, narrows victory points to 32 bits and formats
 * a side's outcome line.
 */
#include "scenario/core/VictoryLevel.h"

#include <algorithm>
#include <limits>

namespace {
// Compared with a strict "greater than": raw 2049 is decisive, 2048 marginal; -2046 is a marginal
// defeat, -2047 a decisive one.
constexpr int32_t kDecisiveBound = 2048;
constexpr int32_t kMarginalBound = 614;
constexpr int32_t kDrawBound = -613;
constexpr int32_t kDefeatBound = -2047;
} // namespace

VictoryLevel GetVictoryLevel(CKepFloat difference) {
    const int32_t raw = difference.GetRaw();
    if (raw > kDecisiveBound)
        return kDecisiveVictory;
    if (raw > kMarginalBound)
        return kMarginalVictory;
    if (raw > kDrawBound)
        return kDraw;
    if (raw > kDefeatBound)
        return kMarginalDefeat;
    return kDecisiveDefeat;
}

int32_t HoldVictoryPoints(int64_t points) {
    return static_cast<int32_t>(std::clamp<int64_t>(points, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string FormatOutcome(const EndGameResult& result) {
    return result.sideName + ": " + result.resultText + " " + std::to_string(result.victoryPercent) + "%";
}
