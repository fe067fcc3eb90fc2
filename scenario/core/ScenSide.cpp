/*
 * Builds, stores and edits one side of the battle, and answers questions about its force
 * templates, grid sizes, schedules and supply. Templates are filed once into lists by
 * RebuildEstabForceLists and drawn from later, when PickIntelEstabForce decides what a sighted
 * enemy looks like. The two influence grids belong to the side and are sized together, because the
 * minute pass exchanges their roles. The control grid is a plain array of bytes whose width and
 * height are kept beside it and have to change with it. Several methods append to a vector the
 * caller passes in and leave what it already holds.
 */
#include "scenario/core/ScenSide.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "data/map/Map.h"
#include "foundation/KSImage.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/core/ScenWithdrawalSchedule.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <vector>

KEP_IMPLEMENT_PERSISTENT(ScenSide, ScenSide::kClassID, kKepDirectPersistentParent)

namespace {
const std::string kAxisName = "Axis";

// Whole cells of the size that cover the extent, the last one partly.
int32_t CellsCovering(int32_t extent, int32_t cellSize) {
    // Adding one less than the cell size before dividing rounds up: with cells of 1000, an extent
    // of 2500 gives 3499 / 1000 = 3, while 2000 gives 2999 / 1000 = 2. An extent of 0 gives 0. The
    // cell size must not be 0.
    return (extent + cellSize - 1) / cellSize;
}

// The side whose service, nation and side own the template; null where a link is missing.
const EstabSide* GetOwningSide(const EstabForce& force) {
    const EstabService* service = force.GetService();
    const EstabNation* nation = service ? service->GetNation() : nullptr;
    return nation ? nation->GetSide() : nullptr;
}

// A branch without a list of its own falls to the other templates. The marked list is never the
// answer here, since it does not depend on the branch.
ScenSide::TemplateList ListForBranch(int32_t branch) {
    switch (branch) {
    case kBranchArtillery:
        return ScenSide::kArtilleryTemplates;
    case kBranchArmour:
        return ScenSide::kArmourTemplates;
    case kBranchInfantry:
        return ScenSide::kInfantryTemplates;
    default:
        return ScenSide::kOtherTemplates;
    }
}

// The mark outranks the branch, so a template lands in exactly one list and a search of a branch
// list does not meet marked templates.
ScenSide::TemplateList ListForTemplate(const EstabForce& force) {
    return force.GetIcon().flag ? ScenSide::kMarkedTemplates : ListForBranch(force.GetFigures().branch);
}

// A template of the list of the echelon, and of the service when one is given, drawn at random;
// null when the list has none.
EstabForce* PickTemplate(const CKepIDPtrVector<EstabForce>& list, const EstabService* service,
                         int32_t echelon) {
    std::vector<EstabForce*> fitting;
    for (const CKepIDPtr<EstabForce>& entry : list)
        if (EstabForce* estab = entry.Get();
            estab && estab->GetFigures().echelon == echelon && (!service || estab->GetService() == service))
            fitting.push_back(estab);
    // Leaves before the draw, so a search that finds nothing uses up no random number.
    if (fitting.empty())
        return nullptr;
    // Scales the draw to an index into the fitting templates. It relies on Next() staying below 1:
    // with three fitting templates a draw of 1 would give index 3, one past the end.
    return fitting[static_cast<size_t>(
        ToInt(KSRandom::Next() * CKepFloat(static_cast<int32_t>(fitting.size()))))];
}

// A force of fewer men than this is shown as a company, else as a battalion.
constexpr int32_t kBattalionMen = 200;
} // namespace

// Both grids exist from construction on, which is what lets the grid getters return references
// without a check. They receive the side while it is still being built: members declared after
// them, such as the grid sizes, have no value yet, so the grids' constructor must not read them.
ScenSide::ScenSide()
    : m_plannerIntel(std::make_unique<ScenSideIntel>(*this)),
      m_workIntel(std::make_unique<ScenSideIntel>(*this)) {
    for (CKepIDPtrVector<EstabForce>& list : m_templateLists)
        ResolveInCurrentEstablishment(list);
}

// Defined here and not in the header, because the header only forward-declares ScenSideIntel and
// the unique pointers need the full type to delete it.
ScenSide::~ScenSide() = default;

// The order of the calls is the stored layout, so moving, adding or removing one makes existing
// data unreadable unless that is handled. Of the influence grids only the width and height are
// stored, not their contents, and the display handlers are left out altogether.
void ScenSide::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_estabSide);
    archive.SerializeStorable(m_topForce);
    archive.SerializeStorable(m_forces);
    for (TaskList* list : {&m_tasks, &m_attackTasks, &m_markedTasks, &m_delayTasks})
        archive.SerializeStorable(*list);
    for (CKepIDPtrVector<EstabForce>& list : m_templateLists)
        archive.SerializeStorable(list);
    archive.SerializeStorable(m_enemySide);
    archive.SerializeStorable(m_knownEnemies);
    archive.SerializeStorable(m_controlGrid);
    archive.SerializeByte(m_controlStartsEmpty);
    for (int32_t* size : {&m_controlGridWidth, &m_controlGridHeight, &m_intelGridWidth, &m_intelGridHeight})
        archive.SerializeLong(*size);
    m_firstPlanningFactor.Serialize(archive);
    m_secondPlanningFactor.Serialize(archive);
    archive.SerializeStorable(m_airAvailability);
    archive.SerializeStorable(m_availableAirSupport);
    archive.SerializeStorable(m_staffAirSupport);
    archive.SerializeStorable(m_strikeDelay);
    archive.SerializeStorable(m_victoryConditions);
    // Stores all three values first, then the three counts, then the three maxima; the figures are
    // not grouped by kind of loss.
    for (std::array<int32_t, kLossKinds>* figures : {&m_lossValues, &m_lossCounts, &m_lossMaxima})
        for (int32_t& figure : *figures)
            archive.SerializeLong(figure);
    for (int32_t* points :
         {&m_objectivePointsEarned, &m_objectivePointsHeld, &m_objectivePointsTotal, &m_explicitMaximum})
        archive.SerializeLong(*points);
    m_victoryRatioDifference.Serialize(archive);
    m_secondRatioDifference.Serialize(archive);
    // The member is 32 bits wide but is stored as one byte, so a state has to fit in a byte to
    // survive; the supply level below is under the same limit.
    archive.SerializeAsByte(m_surrenderState);
    archive.SerializeStorable(m_surrenderCountdown);
    archive.SerializeByte(m_staffPlanChoice);
    archive.SerializeStorable(m_currentReinforcementSchedule);
    archive.SerializeStorable(m_reinforcementSchedules);
    archive.SerializeStorable(m_currentWithdrawalSchedule);
    archive.SerializeStorable(m_withdrawalSchedules);
    archive.SerializeAsByte(m_supplyLevel);
    archive.SerializeStorable(m_images);
}

std::vector<ScenSide*> ScenSide::GetScenarioSides() {
    std::vector<ScenSide*> sides;
    if (const ScenScenario* scenario = ScenScenario::Get())
        for (const CKepIDPtr<ScenSide>& entry : scenario->GetSides())
            if (ScenSide* side = entry.Get())
                sides.push_back(side);
    return sides;
}

EstabSide* ScenSide::GetEstabSide() const {
    return m_estabSide.Get();
}

void ScenSide::SetEstabSide(EstabSide* side) {
    StoreField(m_estabSide, side);
}

// Scenario data always names the establishment side; a damaged file may not, and the side then
// goes by an empty name.
const std::string& ScenSide::GetName() const {
    // The name is returned by reference, so the empty one has to outlive the call; a local that is
    // not static would leave the caller with a dangling reference.
    static const std::string kNoName;
    const EstabSide* side = GetEstabSide();
    return side ? side->GetName() : kNoName;
}

// A side without an establishment side has an empty name and so counts as not Axis. The comparison
// heeds case.
bool ScenSide::IsNotAxis() const {
    return GetName() != kAxisName;
}

ScenRealForce* ScenSide::GetTopForce() const {
    return m_topForce.Get();
}

void ScenSide::SetTopForce(ScenRealForce* force) {
    StoreField(m_topForce, force);
}

ScenSide* ScenSide::GetEnemySide() const {
    return m_enemySide.Get();
}

void ScenSide::SetEnemySide(ScenSide* side) {
    StoreField(m_enemySide, side);
}

void ScenSide::AddForce(ScenRealForce* force) {
    m_forces.emplace_back(force);
    Changed();
}

// Takes out one entry at most. AddForce does not look for duplicates, so a force added twice is
// still listed once after this.
void ScenSide::RemoveForce(const ScenRealForce* force) {
    if (EraseFirstReference(m_forces, force))
        Changed();
}

// Empties the lists first, so that calling it again does not file templates twice. Without an
// establishment side the lists stay empty, and that too counts as a change.
void ScenSide::RebuildEstabForceLists() {
    for (CKepIDPtrVector<EstabForce>& list : m_templateLists)
        list.clear();
    if (const EstabSide* side = GetEstabSide())
        ForEachStored<EstabForce>(side->GetDatabase(), EstabForce::kClassID, [this, side](EstabForce& force) {
            // The database also holds other sides' templates. A template with a broken link to its
            // side yields null, which never equals the side here, so it is left out.
            if (GetOwningSide(force) == side)
                m_templateLists[static_cast<size_t>(ListForTemplate(force))].emplace_back(&force);
        });
    Changed();
}

void ScenSide::AddKnownEnemy(ScenIntelEnemyForce* record) {
    m_knownEnemies.emplace_back(record);
    Changed();
}

// Leaves existing cells alone; ResizeControlGrid reads the setting when it lays out new ones.
void ScenSide::SetControlCellsStartEmpty(bool empty) {
    StoreField(m_controlStartsEmpty, empty);
}

void ScenSide::SetStaffPlanChoice(uint8_t choice) {
    StoreField(m_staffPlanChoice, choice);
}

void ScenSide::ResizeControlGrid(const Map& map) {
    const int32_t width = CellsCovering(map.GetSize().GetCX(), ControlGridLoc::kCellSize);
    const int32_t height = CellsCovering(map.GetSize().GetCY(), ControlGridLoc::kCellSize);
    // Compares counts of cells, not extents: with cells of 1000, maps 9100 and 9900 wide both need
    // 10 columns, so going from one to the other keeps the cells.
    if (width == m_controlGridWidth && height == m_controlGridHeight)
        return;
    m_controlGridWidth = width;
    m_controlGridHeight = height;
    const ControlCellState start =
        m_controlStartsEmpty ? ControlCellState::Empty : ControlCellState::EnemySeenBefore;
    // A negative count is raised to 0 before the conversion, as it would otherwise turn into a
    // huge unsigned size. Multiplying as size_t keeps the product from overflowing 32 bits.
    m_controlGrid.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)),
                         static_cast<uint8_t>(start));
}

// Without a map the grids keep their size.
void ScenSide::ResizeIntelGrids() {
    const ScenScenario* scenario = ScenScenario::Get();
    const Map* map = scenario ? scenario->GetMap() : nullptr;
    if (!map)
        return;
    const int32_t cellSize = GetGridCellSize();
    m_intelGridWidth = CellsCovering(map->GetSize().GetCX(), cellSize);
    m_intelGridHeight = CellsCovering(map->GetSize().GetCY(), cellSize);
    // Both grids must get the same size, since each serves in turn as the planners' grid and as
    // the work grid.
    m_plannerIntel->SetSize(m_intelGridWidth, m_intelGridHeight);
    m_workIntel->SetSize(m_intelGridWidth, m_intelGridHeight);
    Changed();
}

void ScenSide::GetNeighbourCells(const GridLoc& cell, std::vector<GridLoc>& cells) const {
    // The upper bounds are exclusive, hence + 2 for a block reaching one cell past the centre. In
    // a 10 x 10 grid, cell (0, 5) gives x 0 to 1 and y 4 to 6, six cells with the centre among
    // them; cell (12, 5) gives none, as x would start at 11 and end before 10.
    const int32_t lastX = std::min(cell.GetX() + 2, m_intelGridWidth);
    const int32_t lastY = std::min(cell.GetY() + 2, m_intelGridHeight);
    for (int32_t x = std::max(cell.GetX() - 1, 0); x < lastX; ++x)
        for (int32_t y = std::max(cell.GetY() - 1, 0); y < lastY; ++y)
            cells.emplace_back(x, y);
}

void ScenSide::AddAirAvailability(const ScenAirAvailability& day) {
    m_airAvailability.push_back(day);
    Changed();
}

void ScenSide::AddReinforcementSchedule(ScenReinforcementSchedule* schedule) {
    m_reinforcementSchedules.emplace_back(schedule);
    Changed();
}

ScenReinforcementSchedule* ScenSide::GetCurrentReinforcementSchedule() const {
    return m_currentReinforcementSchedule.Get();
}

void ScenSide::SetCurrentReinforcementSchedule(ScenReinforcementSchedule* schedule) {
    StoreField(m_currentReinforcementSchedule, schedule);
}

// Looping over the kinds and not over the schedules lists each kind once and in rising order,
// however many schedules share it. A side with neither a loadable schedule of these kinds nor a
// force on the map adds nothing.
void ScenSide::GetScheduleKinds(std::vector<int32_t>& kinds) const {
    for (int32_t kind = 0; kind < kNoReinforcements; ++kind)
        if (std::any_of(m_reinforcementSchedules.begin(), m_reinforcementSchedules.end(),
                        [kind](const CKepIDPtr<ScenReinforcementSchedule>& schedule) {
                            return schedule.Get() && schedule->GetKind() == kind;
                        }))
            kinds.push_back(kind);
    if (std::any_of(m_forces.begin(), m_forces.end(),
                    [](const CKepIDPtr<ScenRealForce>& force) { return force.Get() && force->IsOnMap(); }))
        kinds.push_back(kNoReinforcements);
}

// Both machines of a two-player game make the same choice: with no schedule of the kind neither
// draws.
void ScenSide::ChooseReinforcementSchedule(int32_t kind) {
    // Candidates keep the order of the stored list, so the same draw picks the same schedule on
    // two machines only if their lists agree in order.
    std::vector<ScenReinforcementSchedule*> candidates;
    if (kind != kNoReinforcements)
        for (const CKepIDPtr<ScenReinforcementSchedule>& entry : m_reinforcementSchedules)
            if (ScenReinforcementSchedule* schedule = entry.Get(); schedule && schedule->GetKind() == kind)
                candidates.push_back(schedule);
    ScenReinforcementSchedule* chosen = nullptr;
    // The bound passed is the last valid index, so an empty list must not get here: it would ask
    // for a draw up to -1.
    if (!candidates.empty())
        chosen = candidates[static_cast<size_t>(RandomInt(static_cast<int32_t>(candidates.size()) - 1))];
    // Also runs with null, which clears a schedule chosen earlier.
    SetCurrentReinforcementSchedule(chosen);
}

void ScenSide::AddWithdrawalSchedule(ScenWithdrawalSchedule* schedule) {
    m_withdrawalSchedules.emplace_back(schedule);
    Changed();
}

ScenWithdrawalSchedule* ScenSide::GetCurrentWithdrawalSchedule() const {
    return m_currentWithdrawalSchedule.Get();
}

void ScenSide::SetCurrentWithdrawalSchedule(ScenWithdrawalSchedule* schedule) {
    StoreField(m_currentWithdrawalSchedule, schedule);
}

// Takes the level as given; GetResupplyFactor does the range check when it is used.
void ScenSide::SetSupplyLevel(int32_t level) {
    StoreField(m_supplyLevel, level);
}

CKepFloat ScenSide::GetResupplyFactor() const {
    struct Factors {
        int32_t axis;
        int32_t other;
    };
    // 0.75/0.5, 0.95/0.75 and 0.5/0.35 in 20.12.
    static constexpr std::array<Factors, 3> kFactors{{{3072, 2048}, {3891, 3072}, {2048, 1434}}};
    // The level is about to index the table, and neither the setter nor loading limits it.
    if (m_supplyLevel < kSupplyHistorical || m_supplyLevel > kSupplyLess)
        return CKepFloat();
    // The rows follow the order of SupplyLevel and must be kept in step with it. Level 1 for the
    // Axis side reads 3891, and 3891 / 4096 is about 0.95.
    const Factors& factors = kFactors[static_cast<size_t>(m_supplyLevel)];
    return CKepFloat::FromRaw(IsNotAxis() ? factors.other : factors.axis);
}

// The intelligence grids, the air-support lists and the control grid join the minute pass with
// the side's minute and day processing; the surrender countdown and the objectives already run in
// their places.
void ScenSide::MinuteUpdate() {
    SwapIntelGrids();
    ExpireTimedLists();
    CountDownSurrenderOffer();
    Changed();
    UpdateControlGrid();
    UpdateVictoryConditions();
}

// A well seen force shows its own template, or for a marked template one of the side's marked
// battalions; a fairly seen one a template of its branch; anything less an infantry company or
// battalion by its men.
EstabForce* ScenSide::PickIntelEstabForce(const ScenIntelEnemyForce& record) const {
    const ScenRealForce* force = record.GetRealForce();
    EstabForce* own = force ? force->GetEstabForce() : record.GetEstabForce();
    // With no real force behind the record, its own template is all there is to show. The result
    // is null when no template is known, so callers have to allow for that.
    if (!force || !own || record.IsIdentified())
        return own;
    // A force of 199 men counts as a company, one of 200 as a battalion.
    const int32_t shownAs = force->GetCount() < kBattalionMen ? kEchelonCompany : kEchelonBattalion;
    const EstabService* service = own->GetService();
    const bool marked = own->GetIcon().flag;
    const CKepFloat quality = record.GetQuality();
    EstabForce* picked = nullptr;
    // Tested from the best quality down, so the next branch covers only the band from kPoorQuality
    // up to just below kGoodQuality. Where templates are drawn, each call draws afresh and may
    // answer differently for the same record.
    if (quality >= ScenIntelEnemyForce::kGoodQuality) {
        if (!marked)
            return own;
        const CKepIDPtrVector<EstabForce>& markedList = GetEstabForceList(kMarkedTemplates);
        // Tries the force's own service first and then any service. If the template has no
        // service, the first search already covers them all.
        picked = PickTemplate(markedList, service, kEchelonBattalion);
        if (!picked)
            picked = PickTemplate(markedList, nullptr, kEchelonBattalion);
    } else if (quality >= ScenIntelEnemyForce::kPoorQuality) {
        // A marked template is looked up by the echelon its number of men suggests; an unmarked
        // one keeps its real echelon.
        picked = PickTemplate(GetEstabForceList(ListForBranch(own->GetFigures().branch)), service,
                              marked ? shownAs : own->GetFigures().echelon);
    }
    // Reached with nothing picked either because the sighting is poor or because the lists above
    // had no match, so a better seen force can also end up shown as infantry.
    if (!picked)
        picked = PickTemplate(GetEstabForceList(kInfantryTemplates), service, shownAs);
    if (!picked)
        picked = PickTemplate(GetEstabForceList(kInfantryTemplates), nullptr, shownAs);
    // When even the infantry list has nothing of that echelon, the true template is shown, so from
    // here on the result is not null.
    return picked ? picked : own;
}
