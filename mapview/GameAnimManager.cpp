#include "mapview/GameAnimManager.h"

#include "mapview/GameAnimObject.h"

#include <map>
#include <mutex>

namespace {
// Guards the making and deleting of the one manager, which both the game event thread and the
// interface thread may be first to ask for.
std::mutex g_instanceLock;
std::unique_ptr<GameAnimManager> g_instance;
} // namespace

GameAnimManager::GameAnimManager() = default;
GameAnimManager::~GameAnimManager() = default;

GameAnimManager& GameAnimManager::Instance() {
    std::lock_guard lock(g_instanceLock);
    if (!g_instance)
        g_instance = std::make_unique<GameAnimManager>();
    return *g_instance;
}

void GameAnimManager::DestroyInstance() {
    std::lock_guard lock(g_instanceLock);
    g_instance.reset();
}

void GameAnimManager::AddObject(GameAnimObject* object, int32_t layer) {
    Instance().Add(std::unique_ptr<GameAnimObject>(object), layer);
}

void GameAnimManager::Add(std::unique_ptr<GameAnimObject> object, int32_t layer) {
    ThreadResourceLock lock(m_lock);
    object->m_manager = this;
    object->m_serial = ++m_nextSerial;
    // A multimap inserts after the equal keys it already holds.
    m_objects.emplace(layer, std::move(object));
}

void GameAnimManager::Accept(GameAnimObjectVisitor& visitor, bool reverse) {
    ThreadResourceLock lock(m_lock);
    DeleteDeadObjects();
    auto offer = [&visitor, reverse](GameAnimObject& object) {
        if (visitor.Accepts(object))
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

void GameAnimManager::DeleteDeadObjects() {
    std::erase_if(m_objects, [](const auto& entry) { return entry.second->IsDead(); });
}

CKepFloat GameAnimManager::GetFraction() {
    ThreadResourceLock lock(m_lock);
    return m_fraction;
}

void GameAnimManager::OnSubStep() {
    ThreadResourceLock lock(m_lock);
    m_fraction += m_stepFraction;
}

void GameAnimManager::OnMinute() {
    ThreadResourceLock lock(m_lock);
    m_fraction = CKepFloat();
}

void GameAnimManager::ReceiveNotification(int32_t code, void*) {
    if (code == kSubStepDone) {
        OnSubStep();
    } else if (code == kMinuteProcessed) {
        OnMinute();
    }
}
