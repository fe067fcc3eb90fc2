/*
 * Finds a route between two points on the map and displays it. Create checks the kind; for kinds
 * 4-7 the constructor takes the start and the movement figures from the first selected force,
 * while for the others the first click sets the start. The next click sets the end, fills the
 * route input again, searches under the step lock and passes the way points and visited cells to
 * ToolSelections. Then the palette's tool returns.
 */
#include "interface/ToolPath.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabSide.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "interface/ToolFactory.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "mapview/GameAnimForce.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenSideIntel.h"

#include <vector>

// ThreatLayer's result goes straight to ScenSideIntel::GetLayer, so the build must stop if the two
// sets of numbers drift apart.
static_assert(ToolPath::kAntiPersonnelLayer == ScenSideIntel::kReachFireA);
static_assert(ToolPath::kAntiArmourLayer == ScenSideIntel::kReachFireB);

namespace {
constexpr int32_t kPathOwnForceKind = 4;
constexpr int32_t kPathFirstUnitKind = 4;
// The control grid's cells are a kilometre square.
constexpr int32_t kPathControlCellSize = 1000;

bool PathKindFromUnit(int32_t kind) {
    return kind >= kPathFirstUnitKind;
}

// These kinds set the route's option flag to 1; the rest set it to 0.
bool PathKindCovered(int32_t kind) {
    return kind == 1 || kind == 5 || kind == 7;
}

// The side's figure for the enemy's anti-armour reach (layer 14) or anti-personnel reach (13).
int32_t PathSideFigure(const ScenSide* side, int32_t layer) {
    const EstabSide* estab = side ? side->GetEstabSide() : nullptr;
    if (!estab)
        return 0;
    const EstabSide::Figures& figures = estab->GetFigures();
    return layer == ToolPath::kAntiArmourLayer ? figures.hardInfluenceThreshold
                                               : figures.softInfluenceThreshold;
}

// Every visited cell of the calling thread's last search on the table, as the map point of its
// centre.
std::vector<KSPoint<int32_t>> VisitedCellCentres(const MapTerrainTable& table) {
    std::vector<KSPoint<int32_t>> centres;
    // The costs belong to the last search, so call this on the thread that searched and before it
    // searches again.
    const SearchCostGrid& costs = AStarSearchHeadGet(table);
    const int32_t size = costs.GetCellSize();
    for (int32_t row = 0; row < costs.GetRows(); ++row)
        for (int32_t column = 0; column < costs.GetColumns(); ++column)
            if (costs.IsVisited(column, row))
                centres.emplace_back(column * size + size / 2, row * size + size / 2);
    return centres;
}
} // namespace

// m_startSet is initialised from m_fromUnit, so the class must declare m_fromUnit first, whatever
// the order written here.
ToolPath::ToolPath(int32_t kind, int32_t movementSetting, const GameAnimForce* unit)
    : m_kind(kind), m_movementSetting(movementSetting), m_fromUnit(PathKindFromUnit(kind)),
      m_startSet(m_fromUnit) {
    if (m_fromUnit && unit) {
        const GameAnimForceData& data = unit->GetData();
        const EstabForce* estab = data.estabForce;
        // The unit's own class replaces the setting passed in; a unit without establishment data
        // counts as a soft target on foot.
        m_movementSetting = estab ? estab->GetFigures().movementClass : kMovementFoot;
        m_unitTargetClass = estab ? estab->GetFigures().targetClass : kTargetSoft;
        m_unitCombatRole = data.combatRole;
        m_unitRateA = data.EstimateCombatValueA();
        m_unitRateB = data.EstimateCombatValueB();
        m_route.SetStart(data.location);
    }
    // SetUpRouteInput takes no lock itself, so both of its callers hold one.
    ToolModelLock model;
    SetUpRouteInput();
}

ToolPath* ToolPath::Create(int32_t kind, int32_t movementSetting) {
    if (kind < 0 || kind > 7)
        return nullptr;
    const GameAnimForce* unit = PathKindFromUnit(kind) ? FirstSelectedOwnForce() : nullptr;
    if (PathKindFromUnit(kind) && !unit)
        return nullptr;
    return new ToolPath(kind, movementSetting, unit);
}

const GameAnimForce* ToolPath::FirstSelectedOwnForce() {
    const ToolSelections::List& forces = ToolSelections::Instance().GetForces();
    // Only the front entry counts: if it is an enemy record the result is null, even with own
    // forces behind it.
    if (forces.empty() || forces.front()->GetKind() != kPathOwnForceKind)
        return nullptr;
    const auto* selected = dynamic_cast<const ToolSelectedForce*>(forces.front().Get());
    return selected ? selected->GetForce() : nullptr;
}

int32_t ToolPath::ThreatLayer() const {
    if (m_kind == 2)
        return kAntiArmourLayer;
    if (m_kind == 3)
        return kAntiPersonnelLayer;
    // Kinds 2 and 3 fix the layer; otherwise a soft unit looks at layer 13 and a unit of any other
    // class at layer 14.
    return m_unitTargetClass == kTargetSoft ? kAntiPersonnelLayer : kAntiArmourLayer;
}

void ToolPath::SetUpRouteInput() {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    m_route.SetMap(scenario->GetMap());
    m_route.SetMovementTable(scenario->GetMovementTable(m_movementSetting));
    if (const MapTerrainTable* terrain = scenario->GetTerrainTable())
        m_route.SetStepLength(terrain->GetCellSize());
    m_route.SetOption2(0);
    // The combat role is known only when a unit is the start; a clicked start passes 0.
    m_route.SetOption1(m_fromUnit ? m_unitCombatRole : 0);
    m_route.SetOptionFlag(PathKindCovered(m_kind) ? 1 : 0);
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    const ScenSide* side = document ? document->GetLocalSide() : nullptr;
    if (IsThreatKind() && side) {
        SetUpThreat(*side);
        return;
    }
    // m_route lives as long as the tool and is filled more than once, so the danger input is reset
    // explicitly when no threat applies.
    m_route.SetOption3(nullptr);
    m_route.SetOption4(0);
    m_route.SetDangerCellSize(0);
}

void ToolPath::SetUpThreat(const ScenSide& side) {
    const int32_t layer = ThreatLayer();
    const ScenSideIntel& intel = side.GetPlannerIntel();
    m_route.SetOption3(intel.GetLayer(layer));
    // The danger grid is read by rows of the side's intelligence grid.
    m_route.SetOption4(side.GetIntelGridWidth());
    m_route.SetDangerCellSize(GetGridCellSize());
    // This is a bare pointer to the grid's cells, so it has to be set anew under the same lock as
    // the search that reads it.
    m_route.SetControlGrid(side.GetControlGrid().data());
    m_route.SetOption5(side.GetControlGridWidth());
    m_route.SetControlCellSize(kPathControlCellSize);
    // A unit brings its own estimated combat value, A for layer 13 and B for layer 14. Without a
    // unit the enemy side's figure for the layer is used, or 0 if that side has no establishment
    // data.
    const int32_t rate = m_fromUnit ? (layer == kAntiPersonnelLayer ? m_unitRateA : m_unitRateB)
                                    : PathSideFigure(side.GetEnemySide(), layer);
    m_route.SetRate(rate, CKepFloat(1));
    // This figure comes from the local side, not from the enemy side.
    m_route.SetControlSurcharge(PathSideFigure(&side, m_kind == 3 ? kAntiPersonnelLayer : kAntiArmourLayer));
}

void ToolPath::OnLeftClick(const ToolMouseEvent& event) {
    const KSPoint<int32_t> point = ClampedMapPoint(event);
    // Kinds 0-3 need two clicks. A tool that starts at a unit has its start already, so its first
    // click is the end.
    if (!m_startSet) {
        m_route.SetStart(point);
        m_startSet = true;
        return;
    }
    ShowRouteTo(point);
    // The switch redraws every view; this tool is retired, not deleted, until the click is over.
    ToolState::RestorePaletteTool();
}

void ToolPath::ShowRouteTo(const KSPoint<int32_t>& end) {
    KSRouteOutput route;
    std::vector<KSPoint<int32_t>> visited;
    bool found = false;
    {
        // The search reads the terrain and the intelligence, which a step may change.
        ToolModelLock model;
        const ScenScenario* scenario = ScenScenario::Get();
        MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
        // Without terrain nothing is shown, yet the caller still goes back to the palette's tool.
        if (!terrain)
            return;
        // The intelligence may have changed since the tool was made, so the input is filled again.
        // The start is kept, because SetUpRouteInput doesn't touch it.
        SetUpRouteInput();
        m_route.SetEnd(end);
        found = AStarSearch<MapAStarSearchParams>::FindRoute(*terrain, m_route, route);
        // Collected before the lock is released, and only for a route that was found.
        if (found)
            visited = VisitedCellCentres(*terrain);
    }
    // No route leaves the path shown before.
    if (found)
        ToolSelections::Instance().SetPathDisplay(
            std::vector<KSPoint<int32_t>>(route.GetWayPoints().begin(), route.GetWayPoints().end()), visited);
}
