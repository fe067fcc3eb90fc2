#pragma once

#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenScenario;
class ScenSide;
class ScenStrikeRequest;
struct ForceInArea;
struct WeaponEffect;

// One air strike on a map point, made by a side from a strike request that fell due: its size,
// its type and its aircraft decide the bomb load and the square it falls on.
class ScenStrikeEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenStrikeEvent)

public:
    static constexpr int32_t kClassID = 158;

    ScenStrikeEvent() = default;

    // The event part; the request and the side; the target point; size and type as one byte
    // each; the aircraft; the pass interval.
    void Serialize(CKepArchive& archive) override;
    int32_t GetEventType() const override { return kTypeStrike; }
    // The bombs fall around an aim point scattered from the target, over a square that grows with
    // the load; every force under it loses vehicles and men, is shaken and suppressed. The request
    // is then deleted, so that a strike never repeats. A damaged strike size strikes nothing.
    void Execute() override;
    CKepFloat GetExertion() const { return CKepFloat(1); }

    ScenStrikeRequest* GetStrikeRequest() const;
    void SetStrikeRequest(ScenStrikeRequest* request);
    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    KSPoint<int32_t> GetTargetPoint() const { return m_target; }
    void SetTargetPoint(const KSPoint<int32_t>& target);
    // 0-2, from one bomb per pass to sixteen.
    int32_t GetStrikeSize() const { return m_strikeSize; }
    void SetStrikeSize(int32_t size);
    // 3 flies several passes; others one.
    int32_t GetStrikeType() const { return m_strikeType; }
    void SetStrikeType(int32_t type);
    int32_t GetStrikeCount() const { return m_aircraft; }
    void SetStrikeCount(int32_t aircraft);
    KSDuration GetPassInterval() const { return m_passInterval; }
    void SetPassInterval(const KSDuration& interval);

    // The bombs against the force's combat vehicles from above, and against its men on foot.
    static void StrikeVehicles(ForceInArea& record, const WeaponEffect& load);
    static void StrikeFootTroops(ForceInArea& record, const WeaponEffect& load);
    // After the bombs: the men lost count again, the force is shaken by them and suppressed by the
    // weight of bombs, and a force left without men is reformed or gone. A force whose composition
    // counts no men takes no stress and no suppression.
    static void ShakeStruckForce(ForceInArea& record);

private:
    void Strike(ScenScenario& scenario);

    CKepIDPtr<ScenStrikeRequest> m_request;
    CKepIDPtr<ScenSide> m_side;
    KSPoint<int32_t> m_target{0, 0};
    int32_t m_strikeSize = 0;
    int32_t m_strikeType = 2;
    int32_t m_aircraft = 1;
    KSDuration m_passInterval = KSDuration(0);
};
