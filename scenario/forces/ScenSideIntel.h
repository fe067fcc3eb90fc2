#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"
#include "foundation/KSGeometry.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

class ForceGroupValues;
class IntelStrengthSummary;
class ScenBaseForce;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenSide;

// A side's influence grid: per coarse-grid cell, sixteen layers of 16-bit values of what the side
// knows of friend and enemy. Layers 0-4 hold the own forces, 5-12 the enemy as the side's records
// picture it, 13-15 how far the known enemy's fire and armour reach over the ground. Each side keeps
// two, the one its planners read and the one filled during the current minute, and swaps them every
// minute. Sums stop at the largest 16-bit value.
class ScenSideIntel {
public:
    static constexpr int32_t kLayerCount = 16;
    enum Layer : int32_t {
        kOwnFireA,
        kOwnFireB,
        kOwnArmour,
        kOwnPersonnel,
        kOwnTotal,
        kEnemyFireA,
        kEnemyFireB,
        kEnemyArmour,
        kEnemyAfvs,
        kEnemyOtherVehicles,
        kEnemyGuns,
        kEnemyPersonnel,
        kEnemyTotal,
        kReachFireA,
        kReachFireB,
        kReachArmour,
    };
    // The end of a cell list when all of it counts.
    static constexpr size_t kWholeList = std::numeric_limits<size_t>::max();

    explicit ScenSideIntel(ScenSide& side) : m_side(&side) {}
    virtual ~ScenSideIntel() = default;
    ScenSideIntel(const ScenSideIntel&) = delete;
    ScenSideIntel& operator=(const ScenSideIntel&) = delete;

    ScenSide& GetSide() const { return *m_side; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // New, cleared layers of the extent in cells; an extent below 1 leaves the grid empty.
    void SetSize(int32_t width, int32_t height);
    void Clear();
    // The layer's cells, row by row; null for an index outside 0-15.
    uint16_t* GetLayer(int32_t index);
    const uint16_t* GetLayer(int32_t index) const;
    bool IsCellInGrid(const GridLoc& cell) const;
    // A layer's value at a cell of the grid; 0 off the grid.
    uint16_t GetLayerAt(int32_t layer, const GridLoc& cell) const;
    uint16_t GetLayer3At(const GridLoc& cell) const { return GetLayerAt(kOwnPersonnel, cell); }
    uint16_t GetLayer4At(const GridLoc& cell) const { return GetLayerAt(kOwnTotal, cell); }
    uint16_t GetLayer5At(const GridLoc& cell) const { return GetLayerAt(kEnemyFireA, cell); }
    uint16_t GetLayer6At(const GridLoc& cell) const { return GetLayerAt(kEnemyFireB, cell); }
    uint16_t GetLayer8At(const GridLoc& cell) const { return GetLayerAt(kEnemyAfvs, cell); }
    uint16_t GetLayer11At(const GridLoc& cell) const { return GetLayerAt(kEnemyPersonnel, cell); }
    uint16_t GetLayer12At(const GridLoc& cell) const { return GetLayerAt(kEnemyTotal, cell); }
    uint16_t GetLayer13At(const GridLoc& cell) const { return GetLayerAt(kReachFireA, cell); }
    uint16_t GetLayer14At(const GridLoc& cell) const { return GetLayerAt(kReachFireB, cell); }
    uint16_t GetLayer15At(const GridLoc& cell) const { return GetLayerAt(kReachArmour, cell); }
    // Adds to a cell of the grid, stopping at the largest 16-bit value.
    void AddAt(int32_t layer, const GridLoc& cell, uint32_t value);

    // The footprint of a force of the extent in metres: its radius in cells around the force's cell
    // and the share of the force each cell of the square gets, 1 / (2r + 1)^2.
    static void GetFootprintShare(int32_t extent, int32_t& radius, CKepFloat& share);
    static int32_t GetFootprintRadius(int32_t extent);

    // The cheapest cell within the range of the centre (the null location: the force's place) for
    // the force, or its group by the values given, to go to: the side's hold on the cell, the
    // enemy's reach on the way and in it, the enemy there, the way back from the fire pressing the
    // force, and half for a cell nearer the force's superior than the force is. Cells nearer the
    // centre than the minimum distance (0: none), and the centre's own cell when excluded, are left
    // out; equal cheapest cells are drawn at random. The centre's cell when no cell is admissible.
    // The way to each cell is searched on the grid when the straight line is blocked, or only
    // along the straight line.
    void ChooseCell(GridLoc& out, int32_t range, const ScenRealForce& force, const ForceGroupValues* values,
                    bool excludeCentre, int32_t minDist, const KSPoint<int32_t>& centre,
                    bool gridSearch) const;

    // Stamps an own force into the own layers. Nothing for a force off the map.
    void AddFriendlyForce(ScenRealForce& force);
    // Refreshes the side's record of an enemy force and stamps it into the enemy layers and the
    // reach of its fire. Nothing for a record that is off the map, routing or in rout recovery.
    void AddEnemyForce(ScenIntelEnemyForce& record);

    // Cell tests. A cell is near another when it lies in the block of 3 x 3 around it, as far as
    // that block lies in the grid.
    bool ContainsCell(const GridLoc& target, const GridLoc& centre) const;
    bool AnyPointInGrid(const GridLoc& cell, const std::vector<GridLoc>& cells,
                        size_t end = kWholeList) const;

    // Strength summaries. The block sums leave out cells near a cell of the list before its end.
    void AddCell(const GridLoc& cell, IntelStrengthSummary& summary) const;
    void SumAtPoints(const std::vector<GridLoc>& cells, IntelStrengthSummary& summary) const;
    void SumAtCell(const GridLoc& cell, IntelStrengthSummary& summary,
                   const std::vector<GridLoc>* cells = nullptr, size_t end = kWholeList) const;
    // Clears the summary first. Disjoint: a cell in the blocks of two list cells counts once.
    void SumAlongPoints(const std::vector<GridLoc>& cells, IntelStrengthSummary& summary,
                        bool disjoint) const;
    // The own layers at each cell, into the slots that match them.
    void SumAtCells(const std::vector<GridLoc>& cells, IntelStrengthSummary& summary) const;
    void SumAroundPoints(const GridLoc& cell, IntelStrengthSummary& summary,
                         const std::vector<GridLoc>* cells = nullptr, size_t end = kWholeList) const;

    // One layer summed over the block of 3 x 3: own total, enemy fire at personnel and armour,
    // enemy total.
    int32_t FindPeakAround(const GridLoc& cell, const std::vector<GridLoc>* cells = nullptr,
                           size_t end = kWholeList) const;
    int32_t SumLayer5Around(const GridLoc& cell, const std::vector<GridLoc>* cells = nullptr,
                            size_t end = kWholeList) const;
    int32_t SumLayer6Around(const GridLoc& cell, const std::vector<GridLoc>* cells = nullptr,
                            size_t end = kWholeList) const;
    int32_t SumAround(const GridLoc& cell, const std::vector<GridLoc>* cells = nullptr,
                      size_t end = kWholeList) const;
    // Own, respectively enemy, personnel over the square reaching the range around the cell.
    int32_t ScanCellsA(const GridLoc& cell, int32_t range) const;
    int32_t ScanCellsB(const GridLoc& cell, int32_t range) const;
    // The reach of enemy fire at personnel, respectively armour, over that square, weighed by how
    // open each cell is; a cell adds only whole units.
    int32_t EvaluatePathA(const GridLoc& cell, int32_t range) const;
    int32_t EvaluatePathB(const GridLoc& cell, int32_t range) const;

    // Cells of the square reaching the range that hold known enemy, leaving out those nearer than
    // the minimum distance (0: none) and, when told, those an attack of the side is already aimed
    // at.
    void FindStrongPoints(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                          int32_t minimumDistance, bool avoidOwnAttacks) const;
    // Cells of that square that hold own forces, leaving out those nearer than the minimum
    // distance (0: none).
    void CollectStrongCellsInRange(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                                   int32_t minimumDistance) const;
    // Every third cell of the square around the centre whose block holds known enemy; spread: not
    // near a cell already found; side test: not next to a cell an attack of the side is aimed at.
    void CollectPointsInRange(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                              bool sideTest, bool spread) const;
    // Every third cell of the square around the centre whose block holds own forces; spread: not
    // near a cell already found.
    void CollectFriendlyPointsInRange(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                                      bool spread) const;
    // The cells of the enemy, respectively own, lattice collections with spread every three cells
    // along a path, from the start distance up to the maximum distance (0: no limit), sorted by row
    // and column, without repeats.
    void CollectPointsAlongRoute(const std::vector<KSPoint<int32_t>>& path, int32_t range,
                                 std::vector<GridLoc>& cells, bool sideTest, int32_t startDistance,
                                 int32_t maximumDistance) const;
    void CollectPointsAlongRoute2(const std::vector<KSPoint<int32_t>>& path, int32_t range,
                                  std::vector<GridLoc>& cells, int32_t startDistance,
                                  int32_t maximumDistance) const;
    // Melts cells within three cells of each other in both directions into their midpoints.
    static void MergeNearPoints(std::vector<GridLoc>& cells);
    // About 0.71 of a cell's side, in metres.
    static int32_t CellHalfDiagonal();

private:
    struct CellChoice;
    struct CellPrice;
    // The price of the centre's own cell, priced where the force stands; false when the force
    // holds open ground there that it could not improve.
    bool PriceCentreCell(const CellChoice& choice, const KSPoint<int32_t>& point, int32_t minutes,
                         CellPrice& price) const;
    // The price of the way to another cell; false when the cell lies towards the pressure, cannot
    // be entered or reached, or only by a long detour.
    bool PriceWayToCell(const CellChoice& choice, const KSPoint<int32_t>& point, CellPrice& price) const;
    CKepFloat GetStateCost(const CellChoice& choice, const KSPoint<int32_t>& point) const;

    size_t IndexOf(const GridLoc& cell) const;
    // Calls visit(index) for each cell of the block of 3 x 3 that is near no listed cell.
    template <class Visit>
    void VisitBlock(const GridLoc& cell, const std::vector<GridLoc>* cells, size_t end, Visit visit) const;
    int32_t SumLayerAround(int32_t layer, const GridLoc& cell, const std::vector<GridLoc>* cells,
                           size_t end) const;
    // Calls visit(cell) for each cell of the square reaching the range around the cell: k cells to
    // the left and above, k - 1 to the right and below.
    template <class Visit>
    void VisitSquare(const GridLoc& cell, int32_t range, Visit visit) const;
    int32_t SumLayerInRange(int32_t layer, const GridLoc& cell, int32_t range) const;
    int32_t EvaluateReach(int32_t layer, const GridLoc& cell, int32_t range) const;
    // Adds each value of a force's share to its layer in every cell of the footprint square.
    struct LayerShare {
        int32_t layer;
        uint32_t value;
    };
    void StampFootprint(const ScenBaseForce& force, std::span<const LayerShare> shares);
    // The cells of the square with a non-zero layer that the admit test lets through.
    template <class Admit>
    void CollectOccupiedCells(int32_t layer, const GridLoc& centre, int32_t range,
                              std::vector<GridLoc>& cells, int32_t minimumDistance, Admit admit) const;
    // The lattice collection around the centre, by a block sum.
    template <class BlockSum>
    void CollectLattice(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells, bool spread,
                        bool sideTest, BlockSum blockSum) const;
    // Runs collect(cell, working list) at every third cell's worth of path points.
    template <class Collect>
    void CollectAlongPath(const std::vector<KSPoint<int32_t>>& path, std::vector<GridLoc>& cells,
                          int32_t startDistance, int32_t maximumDistance, Collect collect) const;

    ScenSide* m_side;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // The sixteen layers one after the other.
    std::vector<uint16_t> m_cells;
};
