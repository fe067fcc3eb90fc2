#pragma once

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>

// Explosions scattered around a point for a while: artillery, air strikes, a bridge blown up.
class GameAnimBombardment : public GameAnimObject {
public:
    // Size is the spread 0 to 2, kind the weapon or event kind 0 to 11.
    GameAnimBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind)
        : m_centre(centre), m_size(size), m_kind(kind) {}

    const KSPoint<int32_t>& GetCentre() const { return m_centre; }
    int32_t GetSize() const { return m_size; }
    int32_t GetKind() const { return m_kind; }

    // The effect's pictures and its time on the map come with the battle effects.
    void Refresh(GameAnimRefreshContext&) override {}
    void Step() override {}
    void MinuteDone() override {}

private:
    KSPoint<int32_t> m_centre;
    int32_t m_size;
    int32_t m_kind;
};
