#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSObserver.h"
#include "mapview/GameAnimForceData.h"
#include "mapview/GameAnimObject.h"
#include "mapview/GameAnimTask.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameAnimManager;
class ScenBaseForce;
class ScenRealForce;

// The icon of one force on the map: a force of either side or a record of what a side knows of an
// enemy force. While the game clock runs the sub-steps of a minute it glides from where its force
// was when its last task event ran to where that event will leave it, and it keeps in its data the
// snapshot of the force that everything on screen reads. The platform's unit icon draws it.
class GameAnimForce : public GameAnimObject, public KSObserver {
public:
    // Reads as the icon while it lives and as null once it is deleted, for objects that outlive
    // the icons they point at. Icons are deleted under the animation manager's lock, so a holder
    // reads it under that lock.
    using Handle = std::shared_ptr<GameAnimForce* const>;

    static constexpr int32_t kForceDeleted = 91001;
    static constexpr int32_t kForceDeselect = 91002;
    static constexpr int32_t kForceReset = 91003;
    static constexpr int32_t kForceRedisplay = 92001;
    // Display states.
    static constexpr int32_t kMoving = 0;
    static constexpr int32_t kFiring = 1;
    static constexpr int32_t kStationary = 2;
    static constexpr int32_t kHeld = 3;
    static constexpr int32_t kOffMap = 4;
    static constexpr int32_t kBeforeReset = -1;

    // Links the force to the icon and takes a serial number from the manager; the icon's handler,
    // not the manager, holds it.
    GameAnimForce(ScenBaseForce* force, GameAnimManager* manager);
    ~GameAnimForce() override;

    Handle GetHandle() const { return m_handle; }
    ScenBaseForce& GetForce() const { return *m_force; }
    GameAnimForceData& GetData() { return m_data; }
    const GameAnimForceData& GetData() const { return m_data; }
    // Where the icon stands on its glide.
    KSPoint<int32_t> GetDrawPosition() const;
    // from + t x (to - from) on each axis in 20.12, rounded; the glide's and the tracers' step.
    static KSPoint<int32_t> PointAlong(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, CKepFloat t);
    KSPoint<int32_t> GetPosition() const { return GetDrawPosition(); }
    // A force of a side rather than an intelligence record of the enemy.
    bool IsOwnForce() const { return m_data.isReal; }
    // The glide fraction, never beyond 1.0.
    CKepFloat GetFraction() const;
    int32_t GetDisplayState() const { return m_displayState; }
    KSPoint<int32_t> GetGlideStart() const { return m_from; }
    KSPoint<int32_t> GetGlideEnd() const { return m_to; }

    // A hidden icon is not drawn nor found, though the object stays shown.
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    // How an intelligence record is shown; 2 is a record the keyboard steps over.
    int32_t GetDisplayStatus() const { return m_displayStatus; }
    void SetDisplayStatus(int32_t status) { m_displayStatus = status; }

    void Refresh(GameAnimRefreshContext& context) override;
    void Step() override;
    void MinuteDone() override {}

    // variant: 1 for military symbols, plus 2 for an old picture of the enemy.
    virtual void DrawIcon(GameAnimRefreshContext& context, int32_t variant, int32_t barValue,
                          bool tinted) = 0;
    virtual void DrawAtForcePosition(GameAnimRefreshContext& context) = 0;
    virtual void DrawRangeRings(GameAnimRefreshContext& context) = 0;
    // The symbol at the draw position, for a force on the map or a selected reinforcement.
    void DrawSymbol(GameAnimRefreshContext& context);
    // The outline of the ground the force covers, and while a bombard or fire task is being placed
    // the outlines of the ranges it reaches; only for a force on the map.
    void DrawFootprint(GameAnimRefreshContext& context);
    // The routes of the tasks of a selected force's mission plan, then their way points over them.
    void DrawTaskItems(GameAnimRefreshContext& context);
    // The force's game tasks, as the current document's task handler draws them.
    void DrawGameTasks(GameAnimRefreshContext& context);

    // Refreshes the data when the force says its display changed (or always asks), then its threats
    // while it is selected.
    void UpdateFromForce(ScenBaseForce* force, bool always);
    // A task event of the force has run: the glide starts again from the start of its move.
    void SyncAdvanceGuard();
    void SetDisplayState(int32_t state);
    // Snaps the icon to the force.
    void Reset();
    // Stands the icon still at a place of the caller's choosing.
    void PlaceAt(const KSPoint<int32_t>& location);

    void ReceiveNotification(int32_t code, void* data) override;

    // The tasks of a selected real force's mission plan (display kind 1); none while not selected.
    const std::vector<GameAnimTask::Ptr>& GetTaskAnimations() const { return m_tasks; }

private:
    void RebuildTaskAnimations(const ScenRealForce& force);
    bool IsDrawnByOverlay() const;
    int32_t IconVariant(const GameAnimRefreshContext& context) const;

    ScenBaseForce* m_force;
    GameAnimForceData m_data;
    KSPoint<int32_t> m_from;
    KSPoint<int32_t> m_to;
    CKepFloat m_fraction;
    int32_t m_displayState = kBeforeReset;
    bool m_hidden = false;
    int32_t m_displayStatus = 0;
    std::vector<GameAnimTask::Ptr> m_tasks;
    std::shared_ptr<GameAnimForce*> m_handle = std::make_shared<GameAnimForce*>(this);
};
