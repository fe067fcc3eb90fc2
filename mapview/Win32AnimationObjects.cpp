#include "mapview/Win32AnimationObjects.h"

#include "mapview/GameAnimBombardment.h"
#include "mapview/GameAnimFiring.h"
#include "mapview/GameAnimManager.h"

namespace {
constexpr int32_t kBombardmentLayer = 512;
constexpr int32_t kFiringLayer = 500;

// Constructing it makes it the current one; nothing names it.
Win32AnimationObjects g_objects;
} // namespace

void Win32AnimationObjects::AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind) {
    GameAnimManager::AddObject(new GameAnimBombardment(centre, size, kind), kBombardmentLayer);
}

void Win32AnimationObjects::AddFiring(GameAnimForce* firer, const KSPoint<int32_t>& target, int32_t widthKind,
                                      int32_t kind) {
    GameAnimManager::AddObject(new GameAnimFiring(firer, target, widthKind, kind), kFiringLayer);
}
