/*
 * Checks the random generator against a separate computation of the same steps: multiply the
 * state, keep 31 bits, repeat while the result lies in the rejected top range, then scale the
 * upper bits to a raw fraction from 0 to 4095. The multiplier can be inverted, so a test can
 * choose the draw it wants and set the state that leads to it. The generator's state, mode and
 * callback are shared by the whole program, so the fixture resets them after each test.
 */
#include "foundation/KSRandom.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr uint32_t kMultiplier = 62089911;
// From here up the high part is 32767, which would scale to 32767 * 4096 / 32767 = 4096, a full
// 1.0.
constexpr uint32_t kFirstRejectedState = 0x7fff0000;

// The multiplier's inverse modulo 2^32 (Newton's iteration; each round doubles the correct bits).
constexpr uint32_t InverseMultiplier() {
    // An odd number is its own inverse modulo 8, so 3 bits are right at the start, and the rounds
    // bring 6, 12, 24 and 48, past the 32 needed.
    uint32_t inverse = kMultiplier;
    for (int round = 0; round < 5; ++round)
        inverse *= 2 - kMultiplier * inverse;
    return inverse;
}
static_assert(kMultiplier * InverseMultiplier() == 1);

// Only the bits above the low 16 count: for 62089911 they are 947, and 947 * 4096 / 32767 rounds
// down to 118.
int32_t FractionOf(uint32_t state) {
    return static_cast<int32_t>(uint64_t{state >> 16} * 4096 / 32767);
}

struct Draw {
    uint32_t state;
    int32_t fraction;
};

// One draw as the algorithm states it, in 64-bit integers.
Draw ReferenceDraw(uint32_t state) {
    do {
        // The remainder is taken before the mask, so the product is cut to 32 bits and then loses
        // bit 31. A rejected state is itself multiplied again.
        state = static_cast<uint32_t>((uint64_t{state} * kMultiplier) % (uint64_t{1} << 32) & 0x7fffffff);
    } while (state >= kFirstRejectedState);
    return {state, FractionOf(state)};
}

// A state whose next multiplication gives the 31-bit target.
int32_t StateBefore(uint32_t target) {
    // Dropping bit 31 does no harm: with an odd multiplier it changes only bit 31 of the next
    // product, which the draw masks off.
    return static_cast<int32_t>((target * InverseMultiplier()) & 0x7fffffff);
}

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override {
        KSRandom::Seed(0);
        KSRandom::SetDrawCallback(nullptr);
        KSRandom::SetMode(0);
    }

    // Sets the state so that the next draw gives the fraction r (raw 0..4095).
    static void ArrangeNextDraw(int32_t fraction) {
        // Rounding up finds the smallest high part that gives the fraction: 2048 needs 16384, as
        // 16383 still gives 2047. The largest, 32760 for 4095, stays below the rejected 32767.
        const uint32_t high = (static_cast<uint32_t>(fraction) * 32767 + 4095) / 4096;
        // The low half does not affect the fraction, but it keeps the state from being zero when
        // the high part is.
        KSRandom::SetState(StateBefore(high << 16 | 0x1234));
        ASSERT_EQ(ReferenceDraw(static_cast<uint32_t>(KSRandom::GetState())).fraction, fraction);
    }
};

TEST_F(RandomTest, FirstDrawsFromSeedOne) {
    KSRandom::Seed(1);
    const Draw expected[] = {{62089911, 118}, {845549265, 1612}, {406462823, 775}};
    for (const Draw& draw : expected) {
        EXPECT_EQ(KSRandom::Next().GetRaw(), draw.fraction);
        EXPECT_EQ(KSRandom::GetState(), static_cast<int32_t>(draw.state));
    }
}

TEST_F(RandomTest, DrawsFollowTheAlgorithm) {
    // The last seed must draw like seed 1, because its extra top bit never gets through the 31-bit
    // mask.
    for (const int32_t seed : {1, 2, 12345, -7, 0x7fffffff, static_cast<int32_t>(0x80000001)}) {
        KSRandom::Seed(seed);
        uint32_t state = static_cast<uint32_t>(seed);
        for (int i = 0; i < 20000; ++i) {
            const Draw expected = ReferenceDraw(state);
            ASSERT_EQ(KSRandom::Next().GetRaw(), expected.fraction) << "seed " << seed << " draw " << i;
            ASSERT_EQ(KSRandom::GetState(), static_cast<int32_t>(expected.state)) << "seed " << seed;
            state = expected.state;
        }
    }
}

TEST_F(RandomTest, ZeroStateStaysZero) {
    KSRandom::Seed(0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(KSRandom::Next(), CKepFloat());
    EXPECT_EQ(KSRandom::GetState(), 0);
}

TEST_F(RandomTest, StatesThatWouldGiveOneAreDrawnAgain) {
    const struct {
        uint32_t product;
        bool kept;
    } cases[] = {{0x7ffeffff, true}, {0x7fff0000, false}, {0x7fff1234, false}, {0x7fffffff, false}};
    for (const auto& c : cases) {
        KSRandom::SetState(StateBefore(c.product));
        const uint32_t following = c.product * kMultiplier & 0x7fffffff;
        // A rejected state must be followed by an acceptable one here, or a single further
        // multiplication would not give the final state.
        ASSERT_TRUE(c.kept || following < kFirstRejectedState);
        const uint32_t expected = c.kept ? c.product : following;
        EXPECT_EQ(KSRandom::Next().GetRaw(), FractionOf(expected)) << c.product;
        EXPECT_EQ(static_cast<uint32_t>(KSRandom::GetState()), expected) << c.product;
    }
    // The largest state kept gives the largest fraction.
    EXPECT_EQ(FractionOf(0x7ffeffff), 4095);
}

// The result is (n + 1) * r / 4096 rounded down: for n = 5, r = 683 gives 4098 / 4096 = 1 and r =
// 682 gives 0. Negative results also round down, not toward zero.
TEST_F(RandomTest, RandomIntCoversZeroToN) {
    const struct {
        int32_t n;
        int32_t fraction;
        int32_t expected;
    } cases[] = {
        // clang-format off
        {0, 0, 0}, {0, 4095, 0}, {5, 0, 0}, {5, 4095, 5}, {5, 2048, 3}, {5, 683, 1}, {5, 682, 0},
        // Past the top of 32 bits, at the bottom, and the widest range that never wrapped.
        {INT32_MAX, 0, 0}, {INT32_MAX, 2048, 1 << 30}, {INT32_MAX, 4095, 4095 << 19}, {1 << 20, 2048, 1 << 19},
        {INT32_MIN + 1, 4095, -(4095 << 19) + 1}, {(1 << 19) - 2, 4095, (4095 << 7) - 1},
    }; // clang-format on
    for (const auto& c : cases) {
        ArrangeNextDraw(c.fraction);
        EXPECT_EQ(RandomInt(c.n), c.expected) << c.n << " with r " << c.fraction;
    }
    KSRandom::Seed(1);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(RandomInt(0), 0);
}

// The part above the floor rounds up only if r is smaller. 2.25 leaves 1024, so r = 1023 gives 3
// and r = 1024 gives 2; -0.75 is -1 plus 1024, so the same two draws give 0 and -1.
TEST_F(RandomTest, RandomRoundUpWithTheChanceOfTheFraction) {
    const struct {
        int32_t x;
        int32_t fraction;
        int32_t expected;
    } cases[] = {
        // clang-format off
        {8192, 0, 2},    {8192, 4095, 2},                                        // 2.0
        {9216, 1023, 3}, {9216, 1024, 2},                                        // 2.25
        {-3072, 0, 0},   {-3072, 1023, 0}, {-3072, 1024, -1}, {-3072, 4095, -1}, // -0.75
        // Past the top of 32 bits, just past it, at it, and at the bottom.
        {0x7fffffff, 0, 1 << 19}, {0x7fffffff, 4095, (1 << 19) - 1}, {0x7ffff001, 0, 1 << 19},
        {0x7ffff000, 0, (1 << 19) - 1}, {INT32_MIN + 1, 0, -(1 << 19) + 1},
    }; // clang-format on
    for (const auto& c : cases) {
        ArrangeNextDraw(c.fraction);
        const uint32_t before = static_cast<uint32_t>(KSRandom::GetState());
        EXPECT_EQ(RandomRound(CKepFloat::FromRaw(c.x)), c.expected) << c.x << " with r " << c.fraction;
        // Always exactly one draw, whole numbers included.
        EXPECT_EQ(static_cast<uint32_t>(KSRandom::GetState()), ReferenceDraw(before).state) << c.x;
    }
}

TEST_F(RandomTest, RandomFixedScalesOneDraw) {
    KSRandom::Seed(1);
    // 10 is 40960 in raw units of 1/4096, so the product shifted down by 12 is 1180, about 0.29.
    EXPECT_EQ(RandomFixed(CKepFloat(10)).GetRaw(), 40960 * 118 >> 12);
    EXPECT_EQ(KSRandom::GetState(), 62089911);
}

int g_callbackCount = 0;
int32_t g_stateSeenByCallback = 0;

void CountDraw() {
    ++g_callbackCount;
    g_stateSeenByCallback = KSRandom::GetState();
}

TEST_F(RandomTest, CallbackRunsOnceAfterEachDraw) {
    g_callbackCount = 0;
    KSRandom::SetDrawCallback(CountDraw);
    // The second draw passes over a rejected state but is still one draw.
    KSRandom::Seed(1);
    KSRandom::Next();
    EXPECT_EQ(g_stateSeenByCallback, 62089911);
    // The next draw multiplies twice; a callback run for each multiplication would bring the final
    // count to 5 instead of 4.
    KSRandom::SetState(StateBefore(0x7fff1234));
    RandomInt(5);
    RandomRound(CKepFloat(2));
    RandomFixed(CKepFloat(3));
    EXPECT_EQ(g_callbackCount, 4);
    EXPECT_EQ(g_stateSeenByCallback, KSRandom::GetState());

    KSRandom::SetDrawCallback(nullptr);
    KSRandom::Next();
    EXPECT_EQ(g_callbackCount, 4);
}

// Seeding sets both the state and the start value, while SetState moves only the state, so 77 is
// still the start value at the end.
TEST_F(RandomTest, StartValueAndModeSurviveDraws) {
    KSRandom::Seed(77);
    KSRandom::SetMode(1);
    EXPECT_EQ(KSRandom::GetState(), 77);
    KSRandom::Next();
    KSRandom::SetState(5);
    EXPECT_EQ(KSRandom::GetState(), 5);
    EXPECT_EQ(KSRandom::GetStartValue(), 77);
    EXPECT_EQ(KSRandom::GetMode(), 1);
}

} // namespace
