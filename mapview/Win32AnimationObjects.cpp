/*
 * Forwards animation requests to two places: new effects go to the animation manager on a fixed
 * layer, and icon changes go straight to the icon. Calls that touch an icon first take the
 * manager's lock and hold it until they return, so a paint under the same lock sees an icon either
 * before or after a change.
 */
#include "mapview/Win32AnimationObjects.h"

#include "foundation/ThreadResource.h"
#include "mapview/GameAnimBombardment.h"
#include "mapview/GameAnimFiring.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimManager.h"

namespace {
constexpr int32_t kBombardmentLayer = 512;
constexpr int32_t kFiringLayer = 500;
} // namespace

void Win32AnimationObjects::AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind) {
    // Built from plain values with no icon to read, so no lock is taken here.
    GameAnimManager::AddObject(new GameAnimBombardment(centre, size, kind), kBombardmentLayer);
}

void Win32AnimationObjects::AddFiring(GameAnimForce* firer, const KSPoint<int32_t>& target, int32_t widthKind,
                                      int32_t kind) {
    // The tracer reads the icon's draw position, which the interface thread moves under the lock.
    ThreadResourceLock lock(GameAnimManager::Instance().GetLock());
    GameAnimManager::AddObject(new GameAnimFiring(firer, target, widthKind, kind), kFiringLayer);
}

void Win32AnimationObjects::UpdateFromForce(GameAnimForce& icon) {
    ThreadResourceLock lock(GameAnimManager::Instance().GetLock());
    // The icon is handed its own force again, to refresh from that force's present state.
    icon.UpdateFromForce(&icon.GetForce(), false);
}

void Win32AnimationObjects::SetDisplayState(GameAnimForce& icon, int32_t state) {
    ThreadResourceLock lock(GameAnimManager::Instance().GetLock());
    icon.SetDisplayState(state);
}

void Win32AnimationObjects::Reset(GameAnimForce& icon) {
    ThreadResourceLock lock(GameAnimManager::Instance().GetLock());
    icon.Reset();
}

void Win32AnimationObjects::SyncAdvanceGuard(GameAnimForce& icon) {
    ThreadResourceLock lock(GameAnimManager::Instance().GetLock());
    icon.SyncAdvanceGuard();
}
