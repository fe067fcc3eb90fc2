#include "mapview/GameAnimManager.h"

#include "game/GameDocument.h"
#include "mapview/GameAnimObject.h"
#include "mapview/GameAnimRefreshVisitor.h"
#include "mapview/Win32AnimationObjects.h"
#include "platform/base/Clock.h"

#include <map>
#include <mutex>
#include <optional>

namespace {
// Guards the making and deleting of the one manager, which both the game event thread and the
// interface thread may be first to ask for.
std::mutex g_instanceLock;
std::unique_ptr<GameAnimManager> g_instance;

// The simulation reaches the animated objects through this one; it lives beside the manager, so
// that whatever links the manager has it installed.
Win32AnimationObjects g_animationObjects;
} // namespace

class GameAnimManager::WalkScope {
public:
    explicit WalkScope(GameAnimManager& manager) : m_manager(manager), m_lock(manager.m_lock) {
        if (m_manager.m_walkDepth++ == 0)
            m_manager.DeleteDeadObjects();
    }
    ~WalkScope() { --m_manager.m_walkDepth; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    GameAnimManager& m_manager;
    ThreadResourceLock m_lock;
};

GameAnimManager::GameAnimManager() = default;

GameAnimManager::~GameAnimManager() {
    ThreadResourceLock lock(m_lock);
    m_objects.clear();
}

GameAnimManager& GameAnimManager::Instance() {
    std::lock_guard lock(g_instanceLock);
    if (!g_instance)
        g_instance = std::make_unique<GameAnimManager>();
    return *g_instance;
}

void GameAnimManager::DestroyInstance() {
    std::unique_ptr<GameAnimManager> leaving;
    {
        std::lock_guard lock(g_instanceLock);
        leaving = std::move(g_instance);
    }
    // Deleted outside the guard: an object that adds objects holds the manager's lock when it asks
    // for the manager, so the guard is never taken while the manager's lock is waited for.
}

void GameAnimManager::AddObject(GameAnimObject* object, int32_t layer) {
    Instance().Add(std::unique_ptr<GameAnimObject>(object), layer);
}

void GameAnimManager::Register(GameAnimObject& object) {
    ThreadResourceLock lock(m_lock);
    object.m_manager = this;
    object.m_serial = ++m_nextSerial;
}

void GameAnimManager::Add(std::unique_ptr<GameAnimObject> object, int32_t layer) {
    ThreadResourceLock lock(m_lock);
    Register(*object);
    // A multimap inserts after the equal keys it already holds, and never moves the entries a walk
    // in progress stands on.
    m_objects.emplace(layer, std::move(object));
}

template <typename Action>
void GameAnimManager::ForEachLiving(Action action) {
    WalkScope walk(*this);
    for (auto& [layer, object] : m_objects)
        if (!object->IsDead())
            action(*object);
}

void GameAnimManager::Accept(GameAnimObjectVisitor& visitor, bool reverse) {
    WalkScope walk(*this);
    auto offer = [&visitor, reverse](GameAnimObject& object) {
        if (!object.IsDead() && visitor.Accepts(object))
            object.Accept(visitor, reverse);
    };
    if (reverse) {
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
            offer(*it->second);
    } else {
        for (auto& [layer, object] : m_objects)
            offer(*object);
    }
}

// One hold over the drawing and its count: an effect that stopped in between to be seen would
// otherwise count a drawing that never showed it.
void GameAnimManager::Refresh(GameAnimRefreshContext& context) {
    ThreadResourceLock lock(m_lock);
    GameAnimRefreshVisitor visitor(context);
    Accept(visitor, false);
    ++m_drawings;
}

void GameAnimManager::DeleteDeadObjects() {
    std::erase_if(m_objects, [](const auto& entry) { return entry.second->IsDead(); });
}

CKepFloat GameAnimManager::GetFraction() {
    ThreadResourceLock lock(m_lock);
    return m_fraction;
}

void GameAnimManager::OnSubStep() {
    ThreadResourceLock lock(m_lock);
    m_stepMilliseconds = GetTickCount64();
    m_fraction += m_stepFraction;
    ForEachLiving([](GameAnimObject& object) { object.Step(); });
}

void GameAnimManager::OnMinute() {
    ThreadResourceLock lock(m_lock);
    m_fraction = CKepFloat();
    ForEachLiving([](GameAnimObject& object) { object.MinuteDone(); });
}

// The pass reads the forces and the plan, and the game thread queues these notifications before it
// lets the step go: the current game's step lock is taken first, in the order the game thread takes
// the two, so that the pass never overlaps a step.
void GameAnimManager::ReceiveNotification(int32_t code, void*) {
    if (code != kSubStepDone && code != kMinuteProcessed)
        return;
    std::optional<ThreadResourceLock> stepLock;
    if (auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()))
        stepLock.emplace(game->GetStepLock());
    if (code == kSubStepDone) {
        OnSubStep();
    } else {
        OnMinute();
    }
}
