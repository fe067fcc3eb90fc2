#pragma once

#include "foundation/CKepFloat.h"

#include <cstdint>

// The game's one random generator: a multiplicative congruential generator on 31 bits giving
// 20.12 fractions. Every machine of a network game seeds it alike and must make the same draws in
// the same order, so the draw order is part of the game's behaviour. Not locked: only the game
// event thread draws.
class KSRandom {
public:
    // Called after each draw has moved the state on.
    using DrawCallback = void (*)();

    // Sets the state and the saved start value.
    static void Seed(int32_t value);
    static int32_t GetState();
    static void SetState(int32_t state);
    static int32_t GetStartValue();

    // The next fraction, 0 to 4095/4096 (never 1.0).
    static CKepFloat Next();

    // Whether game actions are being executed (1) or not (0); kept beside the state.
    static void SetMode(uint8_t mode);
    static uint8_t GetMode();
    static void SetDrawCallback(DrawCallback callback);
};

// x times one draw.
CKepFloat RandomFixed(CKepFloat x);
// A whole number from 0 to n, one draw.
int32_t RandomInt(int32_t n);
// x rounded up with a chance equal to its fraction, else down; always one draw.
int32_t RandomRound(CKepFloat x);
