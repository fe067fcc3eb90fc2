#include "foundation/KSAnimation.h"

#include "foundation/KSAnimationObjects.h"
#include "foundation/KSFactory.h"
#include "foundation/Win32DefaultAnimation.h"

#include <cstdlib>
#include <memory>
#include <mutex>

namespace {
// The game event thread and the interface thread may both be the first to ask.
std::mutex g_serviceLock;
KSAnimation* g_service = nullptr;

// A caller that runs before the platform factory exists (another static object's constructor) gets
// the silent service rather than a crash.
std::unique_ptr<KSAnimation> CreateService() {
    KSFactory* factory = KSFactory::GetFactory();
    return factory ? factory->CreateAnimation() : std::make_unique<Win32DefaultAnimation>();
}

void DeleteService() {
    delete g_service;
    g_service = nullptr;
}
} // namespace

KSAnimation& KSAnimation::Instance() {
    std::lock_guard lock(g_serviceLock);
    if (!g_service) {
        g_service = CreateService().release();
        // Registered after the service was made, so that it runs before the destructors of the
        // process-wide objects the service started using while it was made (the sound device).
        std::atexit(DeleteService);
    }
    return *g_service;
}

void KSAnimation::AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind) {
    if (KSAnimationObjects* objects = KSAnimationObjects::GetCurrent())
        objects->AddBombardment(centre, size, kind);
}

void KSAnimation::AddFiring(GameAnimForce* firer, const KSPoint<int32_t>& target, int32_t widthKind,
                            int32_t kind, bool withSound) {
    if (KSAnimationObjects* objects = KSAnimationObjects::GetCurrent())
        objects->AddFiring(firer, target, widthKind, kind);
    if (withSound)
        PlaySound(kind, widthKind);
}

KSAnimation& GetAnimation() {
    return KSAnimation::Instance();
}
