#include "foundation/KSRandom.h"

namespace {
int32_t g_state = 0;
int32_t g_startValue = 0;
uint8_t g_mode = 0;
KSRandom::DrawCallback g_drawCallback = nullptr;

constexpr uint32_t kMultiplier = 62089911;
// States whose top 15 bits are all set would give the fraction 1.0; they are drawn again.
constexpr uint32_t kFirstRejectedState = 0x7fff0000;
} // namespace

void KSRandom::Seed(int32_t value) {
    g_state = value;
    g_startValue = value;
}

int32_t KSRandom::GetState() {
    return g_state;
}

void KSRandom::SetState(int32_t state) {
    g_state = state;
}

int32_t KSRandom::GetStartValue() {
    return g_startValue;
}

CKepFloat KSRandom::Next() {
    uint32_t state = static_cast<uint32_t>(g_state);
    do {
        state = (state * kMultiplier) & 0x7fffffff;
    } while (state >= kFirstRejectedState);
    g_state = static_cast<int32_t>(state);
    if (g_drawCallback)
        g_drawCallback();
    return CKepFloat::FromRaw(static_cast<int32_t>(state >> 16) << 12) / CKepFloat::FromRaw(0x7fff000);
}

void KSRandom::SetMode(uint8_t mode) {
    g_mode = mode;
}

uint8_t KSRandom::GetMode() {
    return g_mode;
}

void KSRandom::SetDrawCallback(DrawCallback callback) {
    g_drawCallback = callback;
}

CKepFloat RandomFixed(CKepFloat x) {
    return x * KSRandom::Next();
}

// Both helpers compute in 64 bits, so that the top of the 32-bit range neither wraps nor loses its
// answer; wherever 32 bits sufficed the result is the same.
int32_t RandomInt(int32_t n) {
    const int64_t product = (int64_t{n} + 1) * KSRandom::Next().GetRaw();
    return static_cast<int32_t>(product >> CKepFloat::kFractionBits);
}

int32_t RandomRound(CKepFloat x) {
    const int32_t fraction = x.GetRaw() & (CKepFloat::kOne - 1);
    const CKepFloat draw = KSRandom::Next();
    if (fraction != 0 && draw.GetRaw() < fraction)
        return static_cast<int32_t>((int64_t{x.GetRaw()} + CKepFloat::kOne) >> CKepFloat::kFractionBits);
    return ToInt(x);
}
