#pragma once

#include <cstdint>

// How one hour's weather follows from the hour before, with the game's random draws in a fixed
// order so that every machine generates the same weather from one seed.

// The strength of an hour's weather from its base type and the hour before; -1 where snow is
// involved or the base type is unknown.
int32_t NextWeatherStrength(int32_t baseType, int32_t previousBaseType, int32_t previousStrength);
// The temperature of an hour from the hour before, by sun and weather; held to -5..25.
int32_t NextTemperature(int32_t baseType, int32_t sunState, int32_t previousTemperature);
// Mostly the wind keeps its direction; otherwise it tends to come from the west.
int32_t NextWindDirection(int32_t previousDirection);
// The wind strength 0..10 under the previous hour's base type; -1 for an unknown one.
int32_t NextWindStrength(int32_t previousBaseType);
// The integer part of 5 log10(n), computed in integers: the largest k with 10^k <= n^5; 0 for n < 1.
int32_t WindScale(int32_t n);
