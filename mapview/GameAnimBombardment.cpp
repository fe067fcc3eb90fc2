#include "mapview/GameAnimBombardment.h"

#include "mapview/GameAnimExplosion.h"
#include "mapview/GameAnimManager.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The pattern of kind 4 is a salvo in one picture: it is not split.
constexpr int32_t kPatternKind = 4;

int32_t BombardmentInterval(int32_t frames, int32_t size, int32_t kind) {
    int32_t interval = frames;
    if (kind != kPatternKind && size == 1)
        interval = frames / 2;
    else if (kind != kPatternKind && size == 2)
        interval = frames / 4;
    return std::max(interval, 1);
}

// One axis: a draw within the spread of the size, centred on 0, in map units.
int32_t ScatterOffset(int32_t size) {
    const int32_t spread = size == 2 ? 200 : size == 1 ? 150 : 100;
    return std::rand() % spread - spread / 2;
}
} // namespace

GameAnimBombardment::GameAnimBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind)
    : m_centre(centre), m_size(size), m_kind(kind), m_remaining(GameAnimExplosion::FrameCountOf(kind, size)),
      m_interval(BombardmentInterval(m_remaining, size, kind)) {}

KSPoint<int32_t> GameAnimBombardment::ScatteredPoint() const {
    // y is drawn first.
    const int32_t dy = ScatterOffset(m_size);
    const int32_t dx = ScatterOffset(m_size);
    return {m_centre.GetX() + dx, m_centre.GetY() + dy};
}

void GameAnimBombardment::Step() {
    if (!m_started || m_remaining % m_interval == 0) {
        GameAnimManager::AddObject(new GameAnimExplosion(m_kind, m_size, ScatteredPoint()), kExplosionLayer);
        m_started = true;
    }
    if (m_remaining == 0)
        SetDead();
    --m_remaining;
}
