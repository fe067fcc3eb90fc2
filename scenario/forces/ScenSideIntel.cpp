/*
 * Fills a side's influence grid with the strengths of own and enemy forces, and answers questions
 * about it with sums and lists of cells. SetSize has to come first, because without an extent
 * there are no layers: stamps then do nothing and the sums stay at 0. Stamps run from
 * AddFriendlyForce and AddEnemyForce through StampFootprint into m_cells, which the queries read.
 * The queries share a few walkers that take a callable: VisitBlock for 3 x 3 cells, VisitSquare
 * for a range in metres, CollectLattice for every third cell and CollectAlongPath for stations on
 * a path. Lists of found cells are passed back in as exclusions, so that overlapping blocks do not
 * count the same cells twice.
 */
#include "scenario/forces/ScenSideIntel.h"

#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/GridAreaAccumulator.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {
// About 0.71: half a cell's diagonal in cells.
constexpr int32_t kHalfDiagonalRaw = 2908;
// Lattice collections look at every third cell.
constexpr int32_t kLatticeStep = 3;
// Points closer than this many cells in both directions melt together.
constexpr int32_t kMergeDistance = 4;

// Each stamp adds at least 1, so that a weak force still shows.
uint32_t AtLeastOne(int32_t value) {
    // Zero and negative values become 1 as well, so callers that must not show a missing item have
    // to test for zero themselves.
    return value > 1 ? static_cast<uint32_t>(value) : 1;
}

// A share of a value scaled by an effectiveness.
uint32_t EffectiveShare(int32_t value, CKepFloat effectiveness, int32_t divisor) {
    // Scaling comes before the integer division, so that less is lost: 90 at effectiveness 0.5
    // over 9 cells is 45 / 9 = 5, while 10 would give 5 / 9 = 0 and is raised to 1.
    return AtLeastOne(ToInt(CKepFloat(value) * effectiveness) / divisor);
}

// The effectiveness a force stamps with: half when it is falling back in the given way.
CKepFloat StampEffectiveness(const ScenBaseForce& force, bool halved) {
    const CKepFloat effectiveness = force.GetEffectiveness();
    return halved ? effectiveness / CKepFloat(2) : effectiveness;
}

// The path search's step for the scenario's terrain cells.
int32_t MovementStepLength(int32_t terrainCell) {
    // The mean of a straight step and a diagonal one, taking the diagonal as 11/8 of the side: for
    // cells of 100 it is (100 + 137) / 2 = 118.
    return (terrainCell + terrainCell * 11 / 8) / 2;
}

// Returns 0 without a scenario or terrain table; CollectAlongPath checks for that before it
// divides by the size.
int32_t TerrainCellSize() {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    return table ? table->GetCellSize() : 0;
}
} // namespace

void ScenSideIntel::SetSize(int32_t width, int32_t height) {
    // One bad extent zeroes both, so m_width and m_height always agree with an empty m_cells.
    if (width < 1 || height < 1)
        width = height = 0;
    m_width = width;
    m_height = height;
    // The factors are widened before multiplying, so the product is not formed in 32 bits. A grid
    // of 10 x 5 gets 50 x 16 = 800 values. Layer pointers taken earlier must not be used after
    // this.
    m_cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * kLayerCount, 0);
}

void ScenSideIntel::Clear() {
    // The extent and the storage stay as they are, so a grid can be refilled without another
    // SetSize.
    std::fill(m_cells.begin(), m_cells.end(), uint16_t{0});
}

uint16_t* ScenSideIntel::GetLayer(int32_t index) {
    // Casting the const away is allowed here because this overload runs only on a non-const
    // object; the bounds check stays in one place.
    return const_cast<uint16_t*>(std::as_const(*this).GetLayer(index));
}

const uint16_t* ScenSideIntel::GetLayer(int32_t index) const {
    if (index < 0 || index >= kLayerCount || m_cells.empty())
        return nullptr;
    // Layers lie end to end: on a 10 x 5 grid layer 5 starts at value 250.
    return m_cells.data() +
           static_cast<size_t>(index) * static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
}

bool ScenSideIntel::IsCellInGrid(const GridLoc& cell) const {
    return cell.GetX() >= 0 && cell.GetY() >= 0 && cell.GetX() < m_width && cell.GetY() < m_height;
}

size_t ScenSideIntel::IndexOf(const GridLoc& cell) const {
    // Makes no check of its own, so the cell must already be known to lie in the grid. With a
    // width of 10, cell (3, 2) is index 23.
    return static_cast<size_t>(cell.GetX()) + static_cast<size_t>(cell.GetY()) * static_cast<size_t>(m_width);
}

uint16_t ScenSideIntel::GetLayerAt(int32_t layer, const GridLoc& cell) const {
    const uint16_t* cells = GetLayer(layer);
    // The grid test comes before IndexOf, since a negative coordinate would turn into a huge
    // index.
    return cells && IsCellInGrid(cell) ? cells[IndexOf(cell)] : 0;
}

void ScenSideIntel::AddAt(int32_t layer, const GridLoc& cell, uint32_t value) {
    uint16_t* cells = GetLayer(layer);
    if (!cells || !IsCellInGrid(cell))
        return;
    uint16_t& sum = cells[IndexOf(cell)];
    // The sum saturates instead of wrapping, as a wrapped cell would make a very strong
    // concentration look weak.
    sum = SaturatedAdd(sum, value);
}

int32_t ScenSideIntel::GetFootprintRadius(int32_t extent) {
    const int32_t cellSize = GetGridCellSize();
    // Counts how many further cells the extent reaches beyond half a cell, rounded up. With cells
    // of 1000, an extent of 500 gives 999 / 1000 = 0, 501 gives 1, 1500 still 1 and 1501 gives 2.
    // The lower bound keeps a tiny or negative extent from giving a negative radius.
    return std::max((cellSize / 2 + extent - 1) / cellSize, 0);
}

void ScenSideIntel::GetFootprintShare(int32_t extent, int32_t& radius, CKepFloat& share) {
    radius = GetFootprintRadius(extent);
    const int32_t side = 2 * radius + 1;
    // A radius of 1 makes a square of 3 x 3 and a share of 1/9. The stamps in AddFriendlyForce and
    // AddEnemyForce divide by the same cell count in integers instead.
    share = CKepFloat(1) / CKepFloat(side * side);
}

// The values arrive already divided by the full square, so the part of a footprint that hangs over
// the grid's edge is lost and not spread over the remaining cells.
void ScenSideIntel::StampFootprint(const ScenBaseForce& force, std::span<const LayerShare> shares) {
    const GridLoc centre(force.GetLocation());
    const int32_t radius = GetFootprintRadius(force.GetFootprintExtent());
    // The square is cut to the grid, so each layer is found once and its cells need no check.
    const int32_t left = std::max(centre.GetX() - radius, 0);
    // Both ends are inclusive: at column 0 with radius 1 the stamp covers columns 0 and 1.
    const int32_t right = std::min(centre.GetX() + radius, m_width - 1);
    const int32_t top = std::max(centre.GetY() - radius, 0);
    const int32_t bottom = std::min(centre.GetY() + radius, m_height - 1);
    for (const LayerShare& share : shares) {
        uint16_t* cells = GetLayer(share.layer);
        if (!cells)
            continue;
        for (int32_t y = top; y <= bottom; ++y) {
            // The index is computed once per row; cells of a row are adjacent, so stepping the
            // pointer follows x.
            uint16_t* row = cells + IndexOf(GridLoc(left, y));
            for (int32_t x = left; x <= right; ++x, ++row)
                *row = SaturatedAdd(*row, share.value);
        }
    }
}

// A routed own force still counts, with its fire and armour halved, whereas AddEnemyForce skips a
// routed enemy altogether. Personnel and total are head counts and are not scaled by
// effectiveness.
void ScenSideIntel::AddFriendlyForce(ScenRealForce& force) {
    if (!force.IsOnMap())
        return;
    // Has to stay ahead of the weapon and strength getters below, which are read after the
    // strengths are computed.
    force.ComputeStrengths();
    const ScenBaseForce& base = force;
    const CKepFloat effectiveness = StampEffectiveness(base, IsRoutedStatus(force.GetRoutStatus()));
    const int32_t side = 2 * GetFootprintRadius(force.GetFootprintExtent()) + 1;
    // This count must come from the same radius that StampFootprint uses, or the stamped shares
    // would no longer add up to about the whole force.
    const int32_t n = side * side;
    const std::array<LayerShare, 5> shares{{
        {kOwnFireA, EffectiveShare(base.GetWeaponValueA(1, 100), effectiveness, n)},
        {kOwnFireB, EffectiveShare(base.GetWeaponValueB(1, 100), effectiveness, n)},
        {kOwnArmour, EffectiveShare(base.GetStrengthA(), effectiveness, n)},
        {kOwnPersonnel, AtLeastOne(force.GetCount() / n)},
        {kOwnTotal, AtLeastOne(force.GetTotalCount() / n)},
    }};
    StampFootprint(force, shares);
}

void ScenSideIntel::AddEnemyForce(ScenIntelEnemyForce& record) {
    // The refresh comes first, so that the map and rout tests and all the values below are taken
    // from the updated record.
    record.Refresh();
    if (!record.IsOnMap() || IsRoutedStatus(record.GetRoutStatus()))
        return;
    // The accumulator gets this grid as its target and runs separately from the footprint stamp,
    // which fills only layers 5 to 12.
    GridAreaAccumulator::Instance().Accumulate(*this, record);
    // Routed records have left by now, so here the halving is for a retreating force.
    const CKepFloat effectiveness = StampEffectiveness(record, IsRetreatingStatus(record.GetRoutStatus()));
    const int32_t side = 2 * GetFootprintRadius(record.GetFootprintExtent()) + 1;
    const int32_t n = side * side;
    // Eight entries are the most that can be filled: three for fire and armour, up to three for
    // equipment, and two for personnel and total. A further layer needs a larger array.
    std::array<LayerShare, 8> shares{};
    size_t count = 0;
    shares[count++] = {kEnemyFireA, EffectiveShare(record.GetWeaponValueA(1, 100), effectiveness, n)};
    shares[count++] = {kEnemyFireB, EffectiveShare(record.GetWeaponValueB(1, 100), effectiveness, n)};
    shares[count++] = {kEnemyArmour, EffectiveShare(record.GetStrengthA(), effectiveness, n)};
    // Equipment is stamped only when the record has some, because AtLeastOne would otherwise
    // invent it. Four guns over 9 cells give 4 / 9 = 0 and show as 1 in each cell; no guns leave
    // the layer untouched.
    for (const auto& [layer, value] : {std::pair{kEnemyAfvs, record.GetAfvCount()},
                                       std::pair{kEnemyOtherVehicles, record.GetOtherVehicleCount()},
                                       std::pair{kEnemyGuns, record.GetGunCount()}})
        if (value != 0)
            shares[count++] = {layer, AtLeastOne(value / n)};
    shares[count++] = {kEnemyPersonnel, AtLeastOne(record.GetCount() / n)};
    // Stamped without a zero test, so every grid cell under the footprint gets a non-zero enemy
    // total. The collections of enemy cells rely on that to find weak forces.
    shares[count++] = {kEnemyTotal, AtLeastOne(record.GetTotalCount() / n)};
    StampFootprint(record, std::span<const LayerShare>(shares.data(), count));
}

bool ScenSideIntel::ContainsCell(const GridLoc& target, const GridLoc& centre) const {
    const auto inBlock = [](int32_t value, int32_t middle, int32_t extent) {
        // The upper bound is exclusive: around 5 the values 4, 5 and 6 pass. Clamping to the grid
        // also keeps out targets that lie off it.
        return value >= std::max(middle - 1, 0) && value < std::min(middle + 2, extent);
    };
    return inBlock(target.GetX(), centre.GetX(), m_width) && inBlock(target.GetY(), centre.GetY(), m_height);
}

// Tells whether the cell lies in the 3 x 3 block around one of the first `end` list cells. An
// empty list or an end of 0 gives false.
bool ScenSideIntel::AnyPointInGrid(const GridLoc& cell, const std::vector<GridLoc>& cells, size_t end) const {
    // The cut to the list's size is what lets kWholeList stand for the full list.
    const size_t count = std::min(end, cells.size());
    return std::any_of(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count),
                       [this, &cell](const GridLoc& other) { return ContainsCell(cell, other); });
}

template <class Visit>
void ScenSideIntel::VisitBlock(const GridLoc& cell, const std::vector<GridLoc>* cells, size_t end,
                               Visit visit) const {
    // The block is cut at the edges, so the corner cell (0, 0) has only 4 cells to visit.
    for (int32_t y = std::max(cell.GetY() - 1, 0); y < std::min(cell.GetY() + 2, m_height); ++y)
        for (int32_t x = std::max(cell.GetX() - 1, 0); x < std::min(cell.GetX() + 2, m_width); ++x) {
            const GridLoc blockCell(x, y);
            // Exclusion is decided for each block cell, not for the block as a whole, so a partly
            // covered block still contributes its free cells.
            if (!cells || !AnyPointInGrid(blockCell, *cells, end))
                visit(IndexOf(blockCell));
        }
}

void ScenSideIntel::AddCell(const GridLoc& cell, IntelStrengthSummary& summary) const {
    if (!IsCellInGrid(cell))
        return;
    // Slot s takes layer 5 + s, so the summary's slots must keep the order of the enemy layers.
    // GetLayer cannot return null here, as a cell in the grid means the layers exist.
    for (int32_t slot = 0; slot < IntelStrengthSummary::kSlotCount; ++slot)
        summary.AddToSlot(slot, GetLayer(kEnemyFireA + slot)[IndexOf(cell)]);
}

// Adds to what the summary already holds, and a cell listed twice counts twice.
void ScenSideIntel::SumAtPoints(const std::vector<GridLoc>& cells, IntelStrengthSummary& summary) const {
    for (const GridLoc& cell : cells)
        AddCell(cell, summary);
}

void ScenSideIntel::SumAtCell(const GridLoc& cell, IntelStrengthSummary& summary,
                              const std::vector<GridLoc>* cells, size_t end) const {
    // Indexes handed over by VisitBlock are in the grid, so the layers can be read without a
    // further check.
    VisitBlock(cell, cells, end, [this, &summary](size_t index) {
        for (int32_t slot = 0; slot < IntelStrengthSummary::kSlotCount; ++slot)
            summary.AddToSlot(slot, GetLayer(kEnemyFireA + slot)[index]);
    });
}

void ScenSideIntel::SumAlongPoints(const std::vector<GridLoc>& cells, IntelStrengthSummary& summary,
                                   bool disjoint) const {
    summary.Clear();
    // Passing the index as the list's end excludes only the blocks of earlier cells, never the
    // cell's own. For cells at columns 5 and 7 of one row, column 6 lies in both blocks and counts
    // with the first only.
    for (size_t index = 0; index < cells.size(); ++index)
        SumAtCell(cells[index], summary, disjoint ? &cells : nullptr, index);
}

namespace {
// The own layers and the summary slots they go to.
constexpr std::array<std::pair<int32_t, int32_t>, 5> kOwnSlots{{
    {ScenSideIntel::kOwnFireA, IntelStrengthSummary::kFireA},
    {ScenSideIntel::kOwnFireB, IntelStrengthSummary::kFireB},
    {ScenSideIntel::kOwnArmour, IntelStrengthSummary::kArmour},
    {ScenSideIntel::kOwnPersonnel, IntelStrengthSummary::kPersonnel},
    {ScenSideIntel::kOwnTotal, IntelStrengthSummary::kTotal},
}};
} // namespace

// The own layers have no counterpart for vehicles and guns, so kOwnSlots pairs layers with slots
// and the other slots stay unchanged. Cells off the grid add 0.
void ScenSideIntel::SumAtCells(const std::vector<GridLoc>& cells, IntelStrengthSummary& summary) const {
    for (const GridLoc& cell : cells)
        for (const auto& [layer, slot] : kOwnSlots)
            summary.AddToSlot(slot, GetLayerAt(layer, cell));
}

// The own-force counterpart of SumAtCell: the same block and exclusions, but read through
// kOwnSlots.
void ScenSideIntel::SumAroundPoints(const GridLoc& cell, IntelStrengthSummary& summary,
                                    const std::vector<GridLoc>* cells, size_t end) const {
    VisitBlock(cell, cells, end, [this, &summary](size_t index) {
        for (const auto& [layer, slot] : kOwnSlots)
            summary.AddToSlot(slot, GetLayer(layer)[index]);
    });
}

int32_t ScenSideIntel::SumLayerAround(int32_t layer, const GridLoc& cell, const std::vector<GridLoc>* cells,
                                      size_t end) const {
    int32_t sum = 0;
    // Nine full cells come to 9 x 65535 = 589815, well within 32 bits.
    VisitBlock(cell, cells, end, [this, layer, &sum](size_t index) { sum += GetLayer(layer)[index]; });
    return sum;
}

// The result is the block's sum of own totals, not its largest cell. CollectFriendlyPointsInRange
// uses it to tell whether a block holds own forces.
int32_t ScenSideIntel::FindPeakAround(const GridLoc& cell, const std::vector<GridLoc>* cells,
                                      size_t end) const {
    return SumLayerAround(kOwnTotal, cell, cells, end);
}

int32_t ScenSideIntel::SumLayer5Around(const GridLoc& cell, const std::vector<GridLoc>* cells,
                                       size_t end) const {
    return SumLayerAround(kEnemyFireA, cell, cells, end);
}

int32_t ScenSideIntel::SumLayer6Around(const GridLoc& cell, const std::vector<GridLoc>* cells,
                                       size_t end) const {
    return SumLayerAround(kEnemyFireB, cell, cells, end);
}

// CollectPointsInRange takes a non-zero result as a sign of known enemy in the block.
int32_t ScenSideIntel::SumAround(const GridLoc& cell, const std::vector<GridLoc>* cells, size_t end) const {
    return SumLayerAround(kEnemyTotal, cell, cells, end);
}

template <class Visit>
void ScenSideIntel::VisitSquare(const GridLoc& cell, int32_t range, Visit visit) const {
    const int32_t cellSize = GetGridCellSize();
    // The range in cells, rounded up: 2500 with cells of 1000 gives 3499 / 1000 = 3, which covers
    // columns x - 3 to x + 2. A range of 0 gives k = 0 and visits nothing, not even the centre.
    const int32_t k = (cellSize + range - 1) / cellSize;
    for (int32_t y = std::max(0, cell.GetY() - k); y < std::min(cell.GetY() + k, m_height); ++y)
        for (int32_t x = std::max(0, cell.GetX() - k); x < std::min(cell.GetX() + k, m_width); ++x)
            visit(GridLoc(x, y));
}

int32_t ScenSideIntel::SumLayerInRange(int32_t layer, const GridLoc& cell, int32_t range) const {
    int32_t sum = 0;
    VisitSquare(cell, range,
                [this, layer, &sum](const GridLoc& square) { sum += GetLayerAt(layer, square); });
    return sum;
}

int32_t ScenSideIntel::ScanCellsA(const GridLoc& cell, int32_t range) const {
    return SumLayerInRange(kOwnPersonnel, cell, range);
}

int32_t ScenSideIntel::ScanCellsB(const GridLoc& cell, int32_t range) const {
    return SumLayerInRange(kEnemyPersonnel, cell, range);
}

// Without a terrain table there is no openness to weigh by, and the result is 0.
int32_t ScenSideIntel::EvaluateReach(int32_t layer, const GridLoc& cell, int32_t range) const {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!table)
        return 0;
    int32_t sum = 0;
    VisitSquare(cell, range, [this, layer, table, &sum](const GridLoc& square) {
        const GridGroundCache::Ground* ground = GridAreaAccumulator::Instance().FindGround(*table, square);
        // A cell without ground data counts as fully closed, and clamping keeps a cell from adding
        // more than its layer value.
        const CKepFloat openness =
            ground ? std::clamp(ground->openness, CKepFloat(), CKepFloat(1)) : CKepFloat();
        const CKepFloat product = CKepFloat(GetLayerAt(layer, square)) * openness;
        // Small products are dropped cell by cell before summing: a value of 3 at openness 0.25 is
        // 0.75 and adds nothing, however many such cells there are.
        if (product >= CKepFloat(1))
            sum += ToInt(product);
    });
    return sum;
}

int32_t ScenSideIntel::EvaluatePathA(const GridLoc& cell, int32_t range) const {
    return EvaluateReach(kReachFireA, cell, range);
}

int32_t ScenSideIntel::EvaluatePathB(const GridLoc& cell, int32_t range) const {
    return EvaluateReach(kReachFireB, cell, range);
}

// Appends to the list without clearing it, so several collections can share one list.
template <class Admit>
void ScenSideIntel::CollectOccupiedCells(int32_t layer, const GridLoc& centre, int32_t range,
                                         std::vector<GridLoc>& cells, int32_t minimumDistance,
                                         Admit admit) const {
    const KSPoint<int32_t> middle = centre.GetCentre();
    VisitSquare(centre, range, [&](const GridLoc& cell) {
        // Distance is measured between cell centres, so with any positive minimum the centre's own
        // cell, at distance 0, is left out.
        if (minimumDistance != 0 && (cell.GetCentre() - middle).IsShorterThan(minimumDistance))
            return;
        // The admit test runs only for occupied cells, which spares empty ones the search through
        // the side's tasks.
        if (GetLayerAt(layer, cell) != 0 && admit(cell))
            cells.push_back(cell);
    });
}

void ScenSideIntel::FindStrongPoints(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                                     int32_t minimumDistance, bool avoidOwnAttacks) const {
    // Half the diagonal is the distance from a cell's centre to its corners, so an attack aimed
    // anywhere in the cell falls within this reach.
    const int32_t reach = CellHalfDiagonal();
    CollectOccupiedCells(kEnemyTotal, centre, range, cells, minimumDistance, [&](const GridLoc& cell) {
        return !avoidOwnAttacks || !m_side->HasAttackTaskNear(cell.GetCentre(), reach);
    });
}

void ScenSideIntel::CollectStrongCellsInRange(const GridLoc& centre, int32_t range,
                                              std::vector<GridLoc>& cells, int32_t minimumDistance) const {
    CollectOccupiedCells(kOwnTotal, centre, range, cells, minimumDistance,
                         [](const GridLoc&) { return true; });
}

template <class BlockSum>
void ScenSideIntel::CollectLattice(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                                   bool spread, bool sideTest, BlockSum blockSum) const {
    // Rounded down to a multiple of three cells, so that the centre itself is a lattice point. A
    // range of 7000 with cells of 1000 gives 7000 / 3000 * 3 = 6 cells, or 5 x 5 points; a range
    // below three cells leaves the centre alone.
    const int32_t reach = range / (kLatticeStep * GetGridCellSize()) * kLatticeStep;
    for (int32_t x = centre.GetX() - reach; x <= centre.GetX() + reach; x += kLatticeStep)
        for (int32_t y = centre.GetY() - reach; y <= centre.GetY() + reach; y += kLatticeStep) {
            const GridLoc cell(x, y);
            // Blocks of neighbouring lattice points touch without overlapping, so within one call
            // the exclusion changes nothing. It matters when the list already holds cells found
            // around another centre, as in CollectAlongPath.
            const std::vector<GridLoc>* exclusion = spread ? &cells : nullptr;
            if (IsCellInGrid(cell) && blockSum(cell, exclusion) != 0 &&
                !(sideTest && m_side->IsCellNearAttackTask(cell.GetCentre(), exclusion)))
                cells.push_back(cell);
        }
}

// CollectLattice takes the two flags in the opposite order, spread before side test.
void ScenSideIntel::CollectPointsInRange(const GridLoc& centre, int32_t range, std::vector<GridLoc>& cells,
                                         bool sideTest, bool spread) const {
    CollectLattice(
        centre, range, cells, spread, sideTest,
        [this](const GridLoc& cell, const std::vector<GridLoc>* found) { return SumAround(cell, found); });
}

void ScenSideIntel::CollectFriendlyPointsInRange(const GridLoc& centre, int32_t range,
                                                 std::vector<GridLoc>& cells, bool spread) const {
    CollectLattice(centre, range, cells, spread, false,
                   [this](const GridLoc& cell, const std::vector<GridLoc>* found) {
                       return FindPeakAround(cell, found);
                   });
}

template <class Collect>
void ScenSideIntel::CollectAlongPath(const std::vector<KSPoint<int32_t>>& path, std::vector<GridLoc>& cells,
                                     int32_t startDistance, int32_t maximumDistance, Collect collect) const {
    // Cleared ahead of the early return, so a caller never keeps cells from a previous path.
    cells.clear();
    const int32_t terrainCell = TerrainCellSize();
    if (path.empty() || terrainCell < 1)
        return;
    const int32_t step = MovementStepLength(terrainCell);
    // With terrain cells of 100 and grid cells of 1000 this is 30 path points between stations.
    // The minimum of 1 keeps the loop moving when a terrain cell is larger than three grid cells.
    const int32_t pointsPerLattice = std::max(1, kLatticeStep * GetGridCellSize() / terrainCell);
    const int32_t count = static_cast<int32_t>(path.size());
    // A start distance beyond the path's end is cut to the last point, so at least one station is
    // always collected.
    int32_t index = startDistance != 0 ? std::min(startDistance / step, count - 1) : 0;
    // One working list serves all stations, which lets the spread test see what earlier stations
    // found.
    std::vector<GridLoc> found;
    for (int32_t covered = 0; index < count; index += pointsPerLattice) {
        collect(GridLoc(path[static_cast<size_t>(index)]), found);
        // Distance is estimated from the step length and counted from the first station, not from
        // the path's head. With a step of 118 and 30 points a station covers 3540, so a maximum of
        // 5000 stops after the second, at 7080.
        covered += pointsPerLattice * step;
        if (maximumDistance != 0 && covered >= maximumDistance)
            break;
    }
    // Sorting puts equal cells side by side; the loop below compares only with the last cell kept
    // and would miss repeats otherwise.
    std::stable_sort(found.begin(), found.end(), [](const GridLoc& a, const GridLoc& b) {
        return a.GetY() != b.GetY() ? a.GetY() < b.GetY() : a.GetX() < b.GetX();
    });
    for (const GridLoc& cell : found)
        if (cells.empty() || !(cells.back() == cell))
            cells.push_back(cell);
}

void ScenSideIntel::CollectPointsAlongRoute(const std::vector<KSPoint<int32_t>>& path, int32_t range,
                                            std::vector<GridLoc>& cells, bool sideTest, int32_t startDistance,
                                            int32_t maximumDistance) const {
    CollectAlongPath(path, cells, startDistance, maximumDistance,
                     [this, range, sideTest](const GridLoc& cell, std::vector<GridLoc>& found) {
                         CollectPointsInRange(cell, range, found, sideTest, true);
                     });
}

void ScenSideIntel::CollectPointsAlongRoute2(const std::vector<KSPoint<int32_t>>& path, int32_t range,
                                             std::vector<GridLoc>& cells, int32_t startDistance,
                                             int32_t maximumDistance) const {
    CollectAlongPath(path, cells, startDistance, maximumDistance,
                     [this, range](const GridLoc& cell, std::vector<GridLoc>& found) {
                         CollectFriendlyPointsInRange(cell, range, found, true);
                     });
}

// The result depends on the list's order: columns 0, 3 and 5 of one row become 1 and 5, because
// the first pair melts to 1 and 5 is then four cells away.
void ScenSideIntel::MergeNearPoints(std::vector<GridLoc>& cells) {
    size_t i = 0;
    while (i < cells.size()) {
        bool merged = false;
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const GridLoc a = cells[i];
            const GridLoc b = cells[j];
            if (std::abs(a.GetX() - b.GetX()) < kMergeDistance &&
                std::abs(a.GetY() - b.GetY()) < kMergeDistance) {
                // The midpoint is rounded towards the first cell: (2, 2) and (5, 4) differ by 3
                // and 2 and become (3, 3).
                cells[i] =
                    GridLoc(a.GetX() + (b.GetX() - a.GetX()) / 2, a.GetY() + (b.GetY() - a.GetY()) / 2);
                cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
        // A merged cell has moved and may now be near one already passed, so the search starts
        // over. It ends because each merge shortens the list by one.
        i = merged ? 0 : i + 1;
    }
}

int32_t ScenSideIntel::CellHalfDiagonal() {
    // For grid cells of 1000 this comes to about 710.
    return ToInt(CKepFloat(GetGridCellSize()) * CKepFloat::FromRaw(kHalfDiagonalRaw));
}
