#pragma once

// The picture sequences of the battle effects, made once per kind and variant by the current factory
// and kept until the program ends.

#include "mapview/media/GameAnimSequence.h"
#include "persistence/CKepPtr.h"

#include <array>

class GameAnimSequenceRepository {
public:
    static constexpr int kKinds = 7;
    static constexpr int kVariants = 2;

    // The sequence of kinds 0 to 6 and variants 0 and 1; any other asks for the small explosion,
    // variant 0, as the factory does. Null without a factory. Callers take their own reference while
    // they keep it.
    GameAnimSequence* GetExplosion(int kind, int variant);
    // Releases every sequence held.
    void Clear();

    static GameAnimSequenceRepository& Instance();

private:
    std::array<CPtr<GameAnimSequence>, kKinds * kVariants> m_slots;
};

// Has the repository make every sequence of every kind and variant, so that the sequence objects exist
// before the first battle; their frames are read on first use.
void PreloadAnimSequences();
