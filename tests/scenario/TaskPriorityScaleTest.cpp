/*
 * Pins the five priority steps as raw numbers and checks which index PickNearestOfFive gives for
 * values on, between and beyond them.
 */
#include "scenario/core/TaskPriorityScale.h"

#include <gtest/gtest.h>

TEST(TaskPriorityScale, TheFiveStepsAreFixed) {
    const int32_t raw[] = {20480, 10240, 4096, 2048, 1024};
    for (size_t index = 0; index < kTaskPriorityScale.size(); ++index)
        EXPECT_EQ(kTaskPriorityScale[index].GetRaw(), raw[index]) << index;
}

// Halfway between two steps goes to the larger; beyond either end, to the end step.
TEST(TaskPriorityScale, AValueMapsToTheNearestStep) {
    // The midpoints are 15360, 7168, 3072 and 1536. For example, (20480 + 10240) / 2 = 15360 gives
    // index 0, and 15359 gives 1. INT32_MIN also shows that the distance to a step must not
    // overflow 32 bits.
    const std::pair<int32_t, int32_t> cases[] = {
        {4096, 2},  {3072, 2},  {3071, 3},      {20480, 0}, {40000, 0}, {0x7fffffff, 0},
        {15360, 0}, {15359, 1}, {1536, 3},      {1535, 4},  {1024, 4},  {1000, 4},
        {0, 4},     {-4096, 4}, {INT32_MIN, 4}, {7168, 1},  {7167, 2},
    };
    for (const auto& [raw, index] : cases)
        EXPECT_EQ(PickNearestOfFive(CKepFloat::FromRaw(raw)), index) << raw;
}
