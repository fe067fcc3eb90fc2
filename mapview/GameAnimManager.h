#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSObserver.h"
#include "foundation/ThreadResource.h"

#include <cstdint>
#include <map>
#include <memory>

class GameAnimObject;
class GameAnimObjectVisitor;
class GameAnimRefreshContext;

// Owns every animation object of the process in drawing order: ascending layer, and in a layer the
// order of adding. The game event thread adds effects while the interface thread draws, so every
// use of the objects holds the lock. It follows the game clock through the document's relayed
// notifications: how far into the minute the last sub-step has gone.
class GameAnimManager : public KSObserver {
public:
    static constexpr int32_t kMinuteProcessed = 9003;
    static constexpr int32_t kSubStepDone = 9004;

    using ObjectMap = std::multimap<int32_t, std::unique_ptr<GameAnimObject>>;

    GameAnimManager();
    ~GameAnimManager() override;
    GameAnimManager(const GameAnimManager&) = delete;
    GameAnimManager& operator=(const GameAnimManager&) = delete;

    // Created on first use; program exit deletes one that is left.
    static GameAnimManager& Instance();
    // Deletes the manager with all its objects; safe when there is none.
    static void DestroyInstance();
    // The manager owns the object from now on.
    static void AddObject(GameAnimObject* object, int32_t layer);
    // Gives an object the manager and the next serial number without taking it in: a container
    // that holds its members itself registers them this way.
    void Register(GameAnimObject& object);

    // The part of a game minute one sub-step of the game clock stands for; the clock sets it when it
    // starts.
    void SetStepFraction(CKepFloat fraction) { m_stepFraction = fraction; }
    CKepFloat GetStepFraction() const { return m_stepFraction; }
    // The part of the current minute the sub-steps so far stand for.
    CKepFloat GetFraction();
    void OnSubStep();
    void OnMinute();

    // 9004 is a sub-step, 9003 the minute's end.
    void ReceiveNotification(int32_t code, void* data) override;

    // Lets the dead objects go, then shows the visitor every object it accepts, in drawing order or
    // backwards.
    void Accept(GameAnimObjectVisitor& visitor, bool reverse);
    // Draws every shown object the context's view lets through, in drawing order.
    void Refresh(GameAnimRefreshContext& context);
    // How many times a view has drawn the scene, and the clock read at the last sub-step (ms).
    uint64_t GetDrawingCount() const { return m_drawings; }
    uint64_t GetStepMilliseconds() const { return m_stepMilliseconds; }
    // The longest an effect waits unseen at the middle of its course.
    static constexpr uint64_t kLongestUnseenWait = 1000;

    ThreadResource& GetLock() { return m_lock; }
    // Read under the lock.
    const ObjectMap& GetObjects() const { return m_objects; }

private:
    // Counts the walks in progress, so that only the outermost one erases entries: an inner walk
    // (an object that walks the objects from its own Step) must not pull the entry an outer walk
    // stands on from under it.
    class WalkScope;

    void Add(std::unique_ptr<GameAnimObject> object, int32_t layer);
    void DeleteDeadObjects();
    // Ascending layer; the dead are skipped, and erased when no outer walk runs.
    template <typename Action>
    void ForEachLiving(Action action);

    ObjectMap m_objects;
    ThreadResource m_lock;
    int32_t m_nextSerial = 0;
    int32_t m_walkDepth = 0;
    CKepFloat m_stepFraction = CKepFloat::FromRaw(410);
    CKepFloat m_fraction;
    uint64_t m_drawings = 0;
    uint64_t m_stepMilliseconds = 0;
};
