#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

class Map;
class MapMovementTable;

// A circle whose cells a route must not enter.
struct KSRouteCircle {
    KSPoint<int32_t> centre;
    int32_t radius = 0;
};

// The route query handed to the path search: the end points, the movement grid of the moving
// force, its side's danger and control grids with the weights that turn them into step costs, and
// the circles to avoid. Built on the stack by its users; the grids it points to belong to them.
//
// It lives with the map classes rather than the foundation because it is made of them: it holds
// the movement grid and the map, and the route evaluation reads the grid's cells.
class KSRouteInput {
public:
    KSRouteInput() = default;

    void SetStart(const KSPoint<int32_t>& start) { m_start = start; }
    void SetEnd(const KSPoint<int32_t>& end) { m_end = end; }
    // The movement kind that picks the cover factor when cover is blended in.
    void SetOption1(int32_t movementKind) { m_movementKind = movementKind; }
    void SetMovementTable(const MapMovementTable* table) { m_movementTable = table; }
    // Cover mode 1 blends the cover of the terrain into the movement.
    void SetOptionFlag(int32_t coverMode) { m_coverMode = coverMode; }
    void SetOption2(int32_t option) { m_option = option; }
    void SetOption3(const uint16_t* dangerCells) { m_dangerCells = dangerCells; }
    void SetOption4(int32_t dangerWidth) { m_dangerWidth = dangerWidth; }
    void SetDangerCellSize(int32_t size) { m_dangerCellSize = size; }
    void SetControlGrid(const uint8_t* controlCells) { m_controlCells = controlCells; }
    void SetOption5(int32_t controlWidth) { m_controlWidth = controlWidth; }
    void SetControlCellSize(int32_t size) { m_controlCellSize = size; }
    void SetControlSurcharge(int32_t surcharge) { m_controlSurcharge = surcharge; }
    void SetStepLength(int32_t length) { m_stepLength = length; }
    void SetMap(const Map* map) { m_map = map; }
    void SetPoints(const std::vector<KSRouteCircle>& circles) { m_circles = circles; }
    // a divided by the 20.12 value b, in whole units; 0 when b is 0, as for a force without weapon
    // values.
    void SetRate(int32_t a, CKepFloat b);

    const KSPoint<int32_t>& GetStart() const { return m_start; }
    const KSPoint<int32_t>& GetEnd() const { return m_end; }
    int32_t GetMovementKind() const { return m_movementKind; }
    const MapMovementTable* GetMovementTable() const { return m_movementTable; }
    int32_t GetCoverMode() const { return m_coverMode; }
    int32_t GetOption() const { return m_option; }
    const uint16_t* GetDangerGrid() const { return m_dangerCells; }
    int32_t GetDangerWidth() const { return m_dangerWidth; }
    int32_t GetDangerCellSize() const { return m_dangerCellSize; }
    const uint8_t* GetControlGrid() const { return m_controlCells; }
    int32_t GetControlWidth() const { return m_controlWidth; }
    int32_t GetControlCellSize() const { return m_controlCellSize; }
    int32_t GetControlSurcharge() const { return m_controlSurcharge; }
    int32_t GetStepLength() const { return m_stepLength; }
    const std::vector<KSRouteCircle>& GetCircles() const { return m_circles; }
    const Map* GetMap() const { return m_map; }
    int32_t GetRate() const { return m_rate; }

    // Danger is priced only with a grid that can be indexed: cells, a width and a cell size.
    bool HasDangerGrid() const { return m_dangerCells && m_dangerWidth > 0 && m_dangerCellSize > 0; }
    // The danger cell and the control cell that hold a map point.
    int32_t GetDangerIndexAt(const KSPoint<int32_t>& point) const;
    int32_t GetControlIndexAt(const KSPoint<int32_t>& point) const;

    // The step cost of a place: its danger value with the control surcharge of its control cell.
    int32_t GetTerrainCost(int32_t dangerIndex, int32_t controlIndex) const;
    // The percent of full speed, 9 to 100, left to a force moving under a step cost.
    int32_t GetSpeedPercent(int32_t cost) const;
    // The share of speed kept under a step cost, x / (x + 1) with x = rate / cost.
    CKepFloat GetThreatFactor(int32_t cost) const;
    // The same with a tenth of that x and wider limits.
    CKepFloat GetThreatFactorWide(int32_t cost) const;
    // A danger value at which rate / value is below 5.
    bool IsThreatened(int32_t value) const;
    // The rate as a 20.12 factor; 1.0 for a query without a rate.
    CKepFloat Compute() const;

private:
    // rate / cost as a raw 20.12 value, in 64 bits so that a high rate cannot wrap round.
    int64_t GetRateRatio(int32_t cost) const;
    int32_t GetControlState(int32_t controlIndex) const;

    KSPoint<int32_t> m_start = kNullLocation;
    KSPoint<int32_t> m_end = kNullLocation;
    int32_t m_movementKind = 0;
    const MapMovementTable* m_movementTable = nullptr;
    int32_t m_coverMode = 0;
    int32_t m_option = 0;
    const uint16_t* m_dangerCells = nullptr;
    int32_t m_dangerWidth = 0;
    int32_t m_dangerCellSize = 0;
    const uint8_t* m_controlCells = nullptr;
    int32_t m_controlWidth = 0;
    int32_t m_controlCellSize = 0;
    int32_t m_controlSurcharge = 0;
    int32_t m_stepLength = 0;
    std::vector<KSRouteCircle> m_circles;
    const Map* m_map = nullptr;
    int32_t m_rate = 0;
};
