#pragma once

#include "data/route/KSRouteInput.h"
#include "interface/ToolState.h"

#include <cstdint>

class GameAnimForce;
class ScenSide;

// Shows the route the movement planner would choose: between two clicked points for foot or
// motorised units (kinds 0-3), or from the selected unit to a clicked point for that unit's kind
// (kinds 4-7), each quickest (0, 4), covered (1, 5), or clear of the enemy's known fire power
// (2 anti-armour, 3 anti-personnel, 6 the fire the unit fears, 7 that and covered). The route goes
// to the selection set's path display; after one route the palette's tool comes back.
class ToolPath : public ToolState {
public:
    static constexpr int32_t kFootMovement = 1;
    static constexpr int32_t kMotorisedMovement = 5;
    // The side's intelligence layers of the enemy's anti-personnel and anti-armour reach.
    static constexpr int32_t kAntiPersonnelLayer = 13;
    static constexpr int32_t kAntiArmourLayer = 14;

    // The unit is the first selected own force, needed for kinds 4-7 only.
    ToolPath(int32_t kind, int32_t movementSetting, const GameAnimForce* unit = nullptr);

    // A kind 4-7 tool needs an own force selected: null without one, as for a kind outside 0-7.
    static ToolPath* Create(int32_t kind, int32_t movementSetting);
    // The first selected own force; null when there is none.
    static const GameAnimForce* FirstSelectedOwnForce();

    // While the map is dragged the tool counts as the map being dragged.
    int32_t GetToolId() const override { return IsDraggingMap() ? kToolMapDrag : kToolPath; }
    int32_t GetCursor() const override { return 6; }
    // The first click of kinds 0-3 sets the start; the next searches the route and ends the tool.
    void OnLeftClick(const ToolMouseEvent& event) override;

    int32_t GetKind() const { return m_kind; }
    int32_t GetMovementSetting() const { return m_movementSetting; }
    bool IsFromUnit() const { return m_fromUnit; }
    bool IsStartSet() const { return m_startSet; }
    const KSRouteInput& GetRouteInput() const { return m_route; }

private:
    bool IsThreatKind() const { return m_kind == 2 || m_kind == 3 || m_kind >= 6; }
    // The query from the scenario as it stands; read under the step lock.
    void SetUpRouteInput();
    void SetUpThreat(const ScenSide& side);
    // The enemy's anti-armour reach for layer 14, its anti-personnel reach for 13.
    int32_t ThreatLayer() const;
    // Searches from the start to the point; the display takes the route and the cells searched.
    void ShowRouteTo(const KSPoint<int32_t>& end);

    int32_t m_kind;
    int32_t m_movementSetting;
    bool m_fromUnit;
    bool m_startSet;
    // The unit's data that the query takes, read when the tool is made.
    int32_t m_unitCombatRole = 0;
    int32_t m_unitTargetClass = 0;
    int32_t m_unitRateA = 0;
    int32_t m_unitRateB = 0;
    KSRouteInput m_route;
};
