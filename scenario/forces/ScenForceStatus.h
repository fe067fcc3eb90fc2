#pragma once

#include "foundation/KSNameTable.h"

#include <cstdint>

// The state codes of a force, with the names the game shows for them.

// Whether a force takes part in the battle.
enum ScenForceMapStatus : int32_t {
    kMapStatusOnMap = 0,
    kMapStatusDestroyed = 1,
    kMapStatusReinforcement = 2,
    kMapStatusWithdrawn = 3,
    kMapStatusInactive = 4,
};
// The withdrawn status has always shown its internal name.
inline constexpr KSNameTable<5> kMapStatusNames{
    {"On Map", "Destroyed", "Reinforcement", "WITHDRAWAL - BAD VALUE", "Inactive"}};

enum ScenRoutStatus : int32_t {
    kRoutNormal = 0,
    kRoutHalted = 1,
    kRoutRetreating = 2,
    kRoutRouting = 3,
    kRoutRetreatRecovery = 4,
    kRoutRoutRecovery = 5,
};
inline constexpr KSNameTable<6> kRoutStatusNames{
    {"Normal", "Halted", "Retreating", "Routing", "Retreat Recovery", "Rout Recovery"}};
// A routed force, and one recovering from the rout, fights as a disorganised one.
inline constexpr bool IsRoutedStatus(int32_t routStatus) {
    return routStatus == kRoutRouting || routStatus == kRoutRoutRecovery;
}
// A force falling back in order, or recovering from it.
inline constexpr bool IsRetreatingStatus(int32_t routStatus) {
    return routStatus == kRoutRetreating || routStatus == kRoutRetreatRecovery;
}

// Normal or Halted: the force still obeys its task.
constexpr bool IsInGoodOrder(int32_t routStatus) {
    return routStatus == kRoutNormal || routStatus == kRoutHalted;
}
// Retreating or Routing: the force makes for its fallback point.
constexpr bool IsFleeing(int32_t routStatus) {
    return routStatus == kRoutRetreating || routStatus == kRoutRouting;
}

// How a real force reacts to what happens around it.
enum ScenReactionStatus : int32_t {
    kReactionNone = 0,
    kReactionBunkeringDown = 1,
    kReactionResting = 2,
    kReactionReorging = 3,
    kReactionWithdrawing = 4,
};
inline constexpr KSNameTable<5> kReactionStatusNames{
    {"Not Reacting", "Bunkering Down", "Resting", "Reorging", "Withdrawing"}};
