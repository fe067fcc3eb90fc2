#pragma once

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>

class GameAnimForce;

// A tracer that runs from a firing unit's icon to its target.
class GameAnimFiring : public GameAnimObject {
public:
    // The source icon is not owned; the width kind is 0 to 2, the kind the weapon kind 0 to 11.
    GameAnimFiring(GameAnimForce* source, const KSPoint<int32_t>& target, int32_t widthKind, int32_t kind)
        : m_source(source), m_target(target), m_widthKind(widthKind), m_kind(kind) {}

    GameAnimForce* GetSource() const { return m_source; }
    const KSPoint<int32_t>& GetTarget() const { return m_target; }
    int32_t GetWidthKind() const { return m_widthKind; }
    int32_t GetKind() const { return m_kind; }

    // The effect's pictures and its time on the map come with the battle effects.
    void Refresh(GameAnimRefreshContext&) override {}
    void Step() override {}
    void MinuteDone() override {}

private:
    GameAnimForce* m_source;
    KSPoint<int32_t> m_target;
    int32_t m_widthKind;
    int32_t m_kind;
};
