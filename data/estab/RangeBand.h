#pragma once

#include <cstdint>

// Fire values are tabled by range band rather than by metre: eight bands up to 3000 m.
inline constexpr int32_t kRangeBandCount = 8;
inline constexpr int32_t kMaxBandedRange = 3000;

// The band of a range in metres: 0-99 m band 0, 100-199 band 1, 200-299 band 2, 300-599 band 3,
// 600-1099 band 4, 1100-1599 band 5, 1600-2099 band 6, from 2100 band 7. A negative range counts
// as 0 and a range beyond 3000 m as band 7; callers that must treat those as out of range test
// the range first.
int32_t RangeBand(int32_t range);

// The range in metres that stands for a band when it is turned back into a distance.
int32_t GetRangeBandNominalRange(int32_t band);
