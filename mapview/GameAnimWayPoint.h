#pragma once

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>

// One way point of an animated task, at its place on the map.
class GameAnimWayPoint : public GameAnimObject {
public:
    explicit GameAnimWayPoint(const KSPoint<int32_t>& position) : m_position(position) {}

    KSPoint<int32_t> GetPosition() const { return m_position; }
    void SetPosition(const KSPoint<int32_t>& position) { m_position = position; }

    // Its task draws it.
    void Refresh(GameAnimRefreshContext&) override {}
    void Step() override {}
    void MinuteDone() override {}

private:
    KSPoint<int32_t> m_position;
};
