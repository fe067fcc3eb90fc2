/*
 * Keeps one force's list of enemy threats in step with what its side knows. An update first
 * settles which records belong in the list, then checks the light and the force's grid cell,
 * resets every threat if either calls for it, and finally refreshes the levels and sorts. Threats
 * that still qualify keep their objects, and so their state, from one update to the next. The
 * noticing rolls work on the list as the last update left it.
 */
#include "scenario/forces/ScenVisibleThreats.h"

#include "data/map/MapTerrainTable.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepException.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

namespace {
// Once the light has changed, each update re-evaluates with this chance.
constexpr CKepFloat kLightChangeChance = CKepFloat::FromRaw(410);
} // namespace

void ScenVisibleThreats::Update(int32_t range) {
    RefreshMembers(range);
    // Both checks run before their results are combined, because each also updates its own state:
    // joined directly by ||, a successful light roll would skip recording the force's new cell.
    const bool lightChanged = CheckLightChange();
    const bool ownerMoved = CheckOwnerMoved();
    if (lightChanged || ownerMoved) {
        // A move settles a waiting light change too, since the reset below covers both.
        m_lightChangePending = false;
        for (ScenUnitThreat& threat : m_threats)
            threat.Reset();
    }
    for (ScenUnitThreat& threat : m_threats)
        threat.UpdateLevel();
    m_threats.sort([](const ScenUnitThreat& a, const ScenUnitThreat& b) { return a.IsMoreThreatening(b); });
    m_force->Changed();
}

bool ScenVisibleThreats::Qualifies(ScenIntelEnemyForce& record, int32_t range) const {
    const ScenRealForce* real = record.GetRealForce();
    return real && record.GetAgeState() == IntelAgeState::Fresh && real->IsOnMap() &&
           (record.GetLocation() - m_referencePoint).IsShorterThan(range);
}

// Every force refreshes its threats each pass against the side's whole list: each record is
// judged once, and membership is looked up in sorted pointers, never by walking either list.
void ScenVisibleThreats::RefreshMembers(int32_t range) {
    const ScenSide* side = m_force->GetSide();
    if (!side) {
        m_threats.clear();
        return;
    }
    std::vector<ScenIntelEnemyForce*> qualifying;
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : side->GetKnownEnemies())
        if (ScenIntelEnemyForce* record = entry.Get(); record && Qualifies(*record, range))
            qualifying.push_back(record);
    // Sorted copy for the lookups only; qualifying keeps the side's order for the additions below.
    std::vector<const ScenIntelEnemyForce*> members(qualifying.begin(), qualifying.end());
    std::sort(members.begin(), members.end());
    m_threats.remove_if([&members](const ScenUnitThreat& threat) {
        return !std::binary_search(members.begin(), members.end(), threat.GetForce());
    });
    members.clear();
    for (const ScenUnitThreat& threat : m_threats)
        members.push_back(threat.GetForce());
    std::sort(members.begin(), members.end());
    // New threats are appended in the side's order, not in pointer order, so the list does not
    // depend on memory addresses. Inserting at the place found keeps members sorted and stops a
    // record listed twice from being added twice.
    for (ScenIntelEnemyForce* record : qualifying) {
        const auto place = std::lower_bound(members.begin(), members.end(), record);
        if (place != members.end() && *place == record)
            continue;
        members.insert(place, record);
        m_threats.emplace_back(m_force, record);
    }
}

bool ScenVisibleThreats::CheckLightChange() {
    // While a change is waiting the light is not read again, so a further change is noticed only
    // after the waiting one has been settled.
    if (!m_lightChangePending) {
        int32_t weatherIndex = 0;
        int32_t lightIndex = kInitialLightIndex;
        if (const ScenScenario* scenario = ScenScenario::Get())
            scenario->GetWeatherIndicesNow(weatherIndex, lightIndex);
        if (lightIndex != m_lightIndex) {
            m_lightChangePending = true;
            m_lightIndex = lightIndex;
        }
    }
    // Nothing is drawn unless a change is waiting. The chance is 410 of 4096, about a tenth, so
    // forces react to the same change at different updates.
    return m_lightChangePending && RandomFixed(CKepFloat(1)) < kLightChangeChance;
}

// The null reference point falls into the first cell, like any point there.
bool ScenVisibleThreats::CheckOwnerMoved() {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t cellSize = table ? table->GetCellSize() : 0;
    // Covers a missing scenario or table as well, and keeps the divisions below from dividing by
    // zero.
    if (cellSize < 1)
        return false;
    const KSPoint<int32_t> location = m_force->GetLocation();
    // Cells are compared, not points: with cells of 100, going from 1950 to 1999 stays in cell 19
    // and leaves the reference point alone, while 2000 is cell 20 and moves it.
    if (m_referencePoint.GetX() / cellSize == location.GetX() / cellSize &&
        m_referencePoint.GetY() / cellSize == location.GetY() / cellSize)
        return false;
    m_referencePoint = location;
    return true;
}

// Each call rolls anew, so two calls between updates can give different answers.
void ScenVisibleThreats::GetSeenThreats(std::vector<CKepPtr<ScenIntelEnemyForce>>& seen) const {
    seen.clear();
    for (const ScenUnitThreat& threat : m_threats)
        if (threat.RollThreat())
            seen.emplace_back(threat.GetForce());
}

void ScenVisibleThreats::SerializeState(CKepArchive& archive) {
    archive.SerializeByte(m_lightChangePending);
    archive.SerializeLong(m_lightIndex);
    archive.SerializeStorable(m_referencePoint);
    int32_t count = static_cast<int32_t>(m_threats.size());
    archive.SerializeLong(count);
    if (!archive.IsStoring()) {
        // Each threat takes at least a byte, so a count beyond what is left is damage.
        const int64_t left = archive.GetBytesRemaining();
        // Checked before the list is resized, so a damaged count never sets its size. With 50
        // bytes left a count of 60 is refused; when the bytes left are given as negative, only a
        // negative count is.
        if (count < 0 || (left >= 0 && count > left))
            throw CKepBadDataException("a damaged list of visible threats");
        // Emptied first so that every threat read starts from a default one, with nothing left
        // over from the old list.
        m_threats.clear();
        m_threats.resize(static_cast<size_t>(count));
    }
    for (ScenUnitThreat& threat : m_threats)
        threat.Serialize(archive);
}
