#pragma once

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>

// Explosions scattered around a point for a while: artillery, air strikes, a bridge blown up. It
// lasts as many sub-steps as its explosion has frames, and adds explosions at its first sub-step,
// at its last and, for the wider spreads, at halves or quarters between. The scatter draws on the C
// library's rand, never on the game's generator, so that the picture cannot change the battle.
class GameAnimBombardment : public GameAnimObject {
public:
    // The layer of the explosions it adds.
    static constexpr int32_t kExplosionLayer = 0;

    // Size is the spread 0 to 2, kind the weapon or event kind 0 to 11.
    GameAnimBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind);

    const KSPoint<int32_t>& GetCentre() const { return m_centre; }
    int32_t GetSize() const { return m_size; }
    int32_t GetKind() const { return m_kind; }
    // Sub-steps left.
    int32_t GetRemaining() const { return m_remaining; }
    // Sub-steps between explosions.
    int32_t GetInterval() const { return m_interval; }

    void Refresh(GameAnimRefreshContext&) override {}
    void Step() override;
    void MinuteDone() override {}

private:
    KSPoint<int32_t> ScatteredPoint() const;

    KSPoint<int32_t> m_centre;
    int32_t m_size;
    int32_t m_kind;
    int32_t m_remaining;
    int32_t m_interval;
    bool m_started = false;
};
