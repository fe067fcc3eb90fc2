#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSNameTable.h"

#include <cstdint>
#include <string>

// The result of a battle for one side, from the difference between its victory ratio and the
// enemy's.
enum VictoryLevel : int32_t {
    kDecisiveVictory = 0,
    kMarginalVictory = 1,
    kDraw = 2,
    kMarginalDefeat = 3,
    kDecisiveDefeat = 4,
};
inline constexpr KSNameTable<5> kVictoryLevelNames{
    {"Decisive Victory", "Marginal Victory", "Draw", "Marginal Defeat", "Decisive Defeat"}};

// The level of a ratio difference. The bounds are whole 20.12 units and not symmetric: a
// difference of exactly 0.15 or 0.5 in the side's favour is the lower level, while the same
// against it is already the worse one.
VictoryLevel GetVictoryLevel(CKepFloat difference);

// One side's line of the end-of-game dialog.
struct EndGameResult {
    std::string sideName;
    std::string resultText;
    // 0-100.
    int32_t victoryPercent = 0;
    // The enemy's losses the side inflicted: personnel, combat vehicles, indirect-fire weapons.
    int32_t lossCounts[3] = {};
};

// "<side name>: <result> <percent>%", the side's outcome as a finished run reports it.
std::string FormatOutcome(const EndGameResult& result);

// Victory points are whole numbers taken from the scenario file; products and sums of them are
// worked in 64 bits and held to the 32-bit range, so that figures of any size cannot wrap.
int32_t HoldVictoryPoints(int64_t points);
