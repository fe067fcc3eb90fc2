/*
 * Holds the state of the running game, from the clock, event queue and sides to the weather and
 * dug-in cells, and answers questions that combine it with the map and the database. Each scenario
 * enters a shared install list when constructed and leaves it when destroyed; the static functions
 * work on whichever is current there. Weather queries start from the chosen region and the current
 * time, then turn the resulting indices into factors through the map. Searches for forces and
 * crossings walk the stored objects anew on each call, so they keep no index that could go stale.
 */
#include "scenario/core/ScenScenario.h"

#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabLoops.h"
#include "data/map/Map.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSNamedObjectTable.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>

KEP_IMPLEMENT_PERSISTENT(ScenScenario, ScenScenario::kClassID, kKepDirectPersistentParent)

namespace {
// Set up at compile time by constinit, so a scenario constructed during static initialisation
// already finds a usable list.
constinit KSInstallList<ScenScenario> g_current;
// Installed on top of the list while the named-object table gives back no scenario, so that none
// is current until a new one is made.
constinit KSInstallList<ScenScenario>::Entry g_noScenario;

constexpr const char* kTableName = "scenario";
constexpr int32_t kSunStateHighSun = 3;
constexpr int32_t kSunStateSetting = 4;
constexpr int32_t kNearestSearchStart = 99999;
constexpr int32_t kFirstText = 2;
constexpr int32_t kLastText = 6;

// A byte held in a 32-bit field: the low byte written, read back zero-extended.
void SerializeByteField(CKepArchive& archive, int32_t& field) {
    // A field of 300 is written as 44 and reads back as 44; -1 is written as 255 and comes back as
    // 255, not -1.
    uint8_t byte = archive.IsStoring() ? static_cast<uint8_t>(field) : 0;
    archive.SerializeByte(byte);
    if (!archive.IsStoring())
        field = byte;
}

template <class Visit>
void ForEachForceOnMap(CKepDatabase* database, Visit visit) {
    ForEachStored<ScenRealForce>(database, ScenRealForce::kClassID, [&visit](ScenRealForce& force) {
        if (force.IsOnMap())
            visit(force);
    });
}
} // namespace

ScenScenario::ScenScenario() {
    g_current.Install(m_installed, this);
}

ScenScenario::~ScenScenario() {
    g_current.Withdraw(m_installed);
}

ScenScenario* ScenScenario::Get() {
    return g_current.GetCurrent();
}

KSDateTime ScenScenario::Now() {
    const ScenScenario* scenario = Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}

KSDateTime ScenScenario::NowOrStart() {
    const ScenScenario* scenario = Get();
    // Differs from Now only when no scenario is current: the result is then minute 0 instead of a
    // default-constructed time.
    return scenario ? scenario->GetCurrentTime() : KSDateTime::FromMinutes(0);
}

void ScenScenario::SaveCurrent() {
    // Stores null as well when no scenario is current. RestoreCurrent reads the same name, so this
    // has to run first for a scenario to be found there.
    KSNamedObjectTable::Set(kTableName, Get());
}

void ScenScenario::RestoreCurrent() {
    void* stored = nullptr;
    // A missing name and a stored null end alike, with no entry to reinstate. The cast back is
    // valid because SaveCurrent stored exactly a ScenScenario pointer.
    auto* scenario =
        KSNamedObjectTable::Get(kTableName, stored) ? static_cast<ScenScenario*>(stored) : nullptr;
    g_current.Reinstate(g_noScenario, scenario ? &scenario->m_installed : nullptr);
}

void ScenScenario::Serialize(CKepArchive& archive) {
    // The sequence of calls is the stored format, for writing and reading alike. Texts 2 to 5 come
    // before the map revision and text 6 after it, which is why the sixth has a field of its own
    // here.
    archive.SerializeByte(m_ended);
    archive.SerializeStorable(m_currentTime);
    archive.SerializeLong(m_day);
    archive.SerializeStorable(m_eventQueue);
    archive.SerializeString(m_name);
    for (std::string& text : m_texts)
        archive.SerializeString(text);
    archive.SerializeLong(m_mapRevision);
    archive.SerializeString(m_text6);
    archive.SerializeLong(m_establishmentRevision);
    archive.SerializeStorable(m_startTime);
    archive.SerializeStorable(m_endTime);
    SerializeByteField(archive, m_optionByte);
    // A signed test: an archive without a data version (-1) has no orders delay.
    if (archive.GetVersion() >= kOrdersDelayVersion)
        m_ordersDelay.Serialize(archive);
    archive.SerializeStorable(m_commands);
    archive.SerializeStorable(m_sides);
    archive.SerializeStorable(m_weatherRegions);
    archive.SerializeStorable(m_weatherRegion);
    SerializeByteField(archive, m_weatherSetting);
    archive.SerializeStorable(m_digInMap);
    m_fireValueScale.Serialize(archive);
    // Comes last, when the queue and every other field have been read; storing leaves the queue as
    // it is.
    if (!archive.IsStoring())
        DropUnloadableEvents();
}

void ScenScenario::SetCurrentTime(const KSDateTime& time) {
    StoreField(m_currentTime, time);
}

void ScenScenario::SetStartTime(const KSDateTime& time) {
    StoreField(m_startTime, time);
}

void ScenScenario::SetEndTime(const KSDateTime& time) {
    StoreField(m_endTime, time);
}

void ScenScenario::SetDay(int32_t day) {
    StoreField(m_day, day);
}

void ScenScenario::SetName(std::string name) {
    StoreField(m_name, std::move(name));
}

const std::string& ScenScenario::GetText(int32_t number) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    if (number == kLastText)
        return m_text6;
    if (number < kFirstText || number > kLastText)
        return kNone;
    // Number 2 is the first array element and 5 the fourth; 6 was answered above and every other
    // number gives the empty text.
    return m_texts[static_cast<size_t>(number - kFirstText)];
}

void ScenScenario::SetText(int32_t number, std::string text) {
    // Numbers outside 2 to 6 are ignored and the text passed in is dropped.
    if (number == kLastText)
        StoreField(m_text6, std::move(text));
    else if (number >= kFirstText && number < kLastText)
        StoreField(m_texts[static_cast<size_t>(number - kFirstText)], std::move(text));
}

// The file may come from either system, so a backslash separates folders as a slash does.
std::string ScenScenario::GetDisplayName() const {
    if (!m_name.empty())
        return m_name;
    const CKepDatabase* database = GetDatabase();
    std::string path = database ? database->GetFileName() : std::string();
    // "maps\a.crs" becomes "maps/a.crs", from which filename() takes "a.crs" on either system.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string name = std::filesystem::path(path).filename().string();
    HasExtension(name, ".crs");
    return name;
}

void ScenScenario::SetOptionByte(int32_t value) {
    StoreField(m_optionByte, value);
}

void ScenScenario::SetOption1(CKepFloat ordersDelay) {
    StoreField(m_ordersDelay, ordersDelay);
}

void ScenScenario::SetOption2(int32_t weatherSetting) {
    StoreField(m_weatherSetting, weatherSetting);
}

void ScenScenario::AddCommand(ScenCommand* command) {
    m_commands.emplace_back(command);
    Changed();
}

void ScenScenario::RemoveCommand(ScenCommand* command) {
    // Only the first entry naming the command goes, and Changed is called only if there was one;
    // AddCommand does not look for duplicates.
    if (EraseFirstReference(m_commands, command))
        Changed();
}

void ScenScenario::AddSide(ScenSide* side) {
    m_sides.emplace_back(side);
    Changed();
}

void ScenScenario::AddWeatherRegion(ScenWeatherRegion* region) {
    m_weatherRegions.emplace_back(region);
    Changed();
}

ScenWeatherRegion* ScenScenario::GetWeatherRegion() const {
    return m_weatherRegion.Get();
}

void ScenScenario::SetWeatherRegion(ScenWeatherRegion* region) {
    StoreField(m_weatherRegion, region);
}

// Counts the calendar days the scenario touches by stepping from 00:01 on the starting date. From
// 18:00 on day 1 to 09:00 on day 3 gives 3, although less than two full days pass. An end at 00:00
// on day 3 gives 2, because that day's 00:01 is already past the end.
int32_t ScenScenario::GetDayCount() const {
    KSDateTimeParts parts;
    m_startTime.GetParts(parts);
    parts.hour = 0;
    parts.minute = 1;
    KSDateTime day;
    day.SetFromParts(parts);
    int32_t count = 0;
    for (; day <= m_endTime; day += kOneDay)
        ++count;
    return count;
}

KSDateTime ScenScenario::GetHighSunTime() const {
    return FindSunTime(kSunStateHighSun);
}

KSDateTime ScenScenario::GetSunSettingTime() const {
    return FindSunTime(kSunStateSetting);
}

// Tries the current time and the 23 hourly steps after it, and returns the first with the wanted
// sun state. The result keeps the minutes of the clock: asked at 10:20, it may answer 14:20 but
// not 14:00. Without a region, or when no step matches, the answer is one day from now, so callers
// cannot tell a failed search from the time alone.
KSDateTime ScenScenario::FindSunTime(int32_t sunState) const {
    const ScenWeatherRegion* region = GetWeatherRegion();
    KSDateTime hour = m_currentTime;
    for (int32_t step = 0; region && step < 24; ++step, hour += kOneHour) {
        HourlyWeather weather;
        region->GetWeatherAt(hour, weather);
        if (weather.sunState == sunState)
            return hour;
    }
    return m_currentTime + kOneDay;
}

void ScenScenario::GetWeatherIndicesNow(int32_t& weatherIndex, int32_t& lightIndex) const {
    // These values stand when no region is chosen, so callers can use both indices without a check
    // of their own.
    weatherIndex = 0;
    lightIndex = ScenWeatherRegion::kFullLightIndex;
    const ScenWeatherRegion* region = GetWeatherRegion();
    if (!region)
        return;
    HourlyWeather weather;
    region->GetWeatherNow(weather);
    weatherIndex = region->GetWeatherIndex(weather);
    // The light index depends on the moon phase as well as on the hour's weather, whereas the
    // weather index needs the weather alone.
    lightIndex = region->GetLightIndex(weather, region->GetMoonPhase());
}

// Without a map nothing limits sight.
CKepFloat ScenScenario::GetVisibilityFactor() const {
    if (!m_map)
        return CKepFloat(1);
    int32_t weatherIndex = 0;
    int32_t lightIndex = 0;
    GetWeatherIndicesNow(weatherIndex, lightIndex);
    return m_map->GetVisibilityFactor(weatherIndex) * m_map->GetWeatherFactor(lightIndex);
}

int32_t ScenScenario::GetVisibilityRange() const {
    if (!m_map)
        return 0;
    int32_t weatherIndex = 0;
    int32_t lightIndex = 0;
    GetWeatherIndicesNow(weatherIndex, lightIndex);
    constexpr CKepFloat kClearVisibility = CKepFloat(9999);
    // With both factors at 1 the range is 9999. Without a map it is 0, although
    // GetVisibilityFactor answers 1 in that case, so the two cannot stand in for each other there.
    return ToInt((kClearVisibility * m_map->GetWeatherFactor(lightIndex)) *
                 m_map->GetVisibilityFactor(weatherIndex));
}

MapMovementTable* ScenScenario::GetMovementTable(int32_t movementClass) const {
    return m_terrainTable ? m_terrainTable->GetMovementTable(movementClass) : nullptr;
}

CKepFloat ScenScenario::GetMovementFactorAt(int32_t movementClass, const KSPoint<int32_t>& point) const {
    const MapMovementTable* table = GetMovementTable(movementClass);
    if (!table)
        return {};
    // The table holds percentages: an entry of 75 gives a factor of 0.75.
    return FixedRatio(table->GetAtPoint(point.GetX(), point.GetY()), 100);
}

const char* ScenScenario::FindDigInCell(const GridLoc& cell) const {
    // Without a terrain table there are 0 columns, so the test below rejects every cell.
    const int32_t columns = m_terrainTable ? m_terrainTable->GetGridColumns() : 0;
    if (cell.GetX() < 0 || cell.GetX() >= columns || cell.GetY() < 0)
        return nullptr;
    // Cells lie row by row: with 100 columns, cell (3, 2) is at index 203. The column has to be
    // checked beforehand, since (100, 0) would otherwise land on cell (0, 1). A row too far down
    // shows up as an index past the end of the map.
    const size_t index =
        static_cast<size_t>(cell.GetY()) * static_cast<size_t>(columns) + static_cast<size_t>(cell.GetX());
    return index < m_digInMap.size() ? &m_digInMap[index] : nullptr;
}

int32_t ScenScenario::GetCellDigInLevel(const GridLoc& cell) const {
    const char* level = FindDigInCell(cell);
    // The cast makes the level signed on every platform, whether or not plain char is. Cells
    // outside the grid count as level 0.
    return level ? static_cast<signed char>(*level) : 0;
}

void ScenScenario::RaiseCellDigInLevel(const GridLoc& cell, int32_t level) {
    // Casting const away is valid here because this method is not const, so the map it reaches may
    // be modified.
    auto* stored = const_cast<char*>(FindDigInCell(cell));
    // Levels only go up: raising a cell at 3 to 2 does nothing. The new level is compared as the
    // signed byte it will be stored as.
    if (!stored || static_cast<signed char>(*stored) >= static_cast<signed char>(level))
        return;
    StoreField(*stored, static_cast<char>(level));
}

ScenCrossingPoint* ScenScenario::FindCrossingPointAt(const KSPoint<int32_t>& point) const {
    ScenCrossingPoint* nearest = nullptr;
    // Also the limit of the search: a crossing farther away than this is not found, and with none
    // nearer the result is null.
    int32_t best = kNearestSearchStart;
    ForEachStored<ScenCrossingPoint>(GetDatabase(), ScenCrossingPoint::kClassID,
                                     [&](ScenCrossingPoint& crossing) {
                                         const KSSize<int32_t> offset = crossing.GetMidPoint() - point;
                                         if (offset.IsShorterThan(best)) {
                                             // From here on a crossing has to be closer than this
                                             // one to replace it.
                                             best = offset.GetLength();
                                             nearest = &crossing;
                                         }
                                     });
    return nearest;
}

void ScenScenario::FindForcesInArea(const KSRect<int32_t>& area, std::vector<ForceInArea>& found) const {
    ForEachForceOnMap(GetDatabase(), [&](ScenRealForce& force) {
        const KSRect<int32_t> bounds = force.GetFootprintBounds();
        // Strict comparisons leave out rectangles that only touch: an area from 0 to 100 across
        // does not meet a footprint from 100 to 150. Matches are appended, so entries already in
        // the vector stay.
        if (area.GetLeft() < bounds.GetRight() && bounds.GetLeft() < area.GetRight() &&
            area.GetTop() < bounds.GetBottom() && bounds.GetTop() < area.GetBottom()) {
            ForceInArea entry;
            entry.force = &force;
            entry.footprint = bounds;
            found.push_back(entry);
        }
    });
}

void ScenScenario::FindForcesNear(const KSPoint<int32_t>& point, int32_t radius,
                                  std::vector<ScenRealForce*>& found) const {
    ForEachForceOnMap(GetDatabase(), [&](ScenRealForce& force) {
        // Measured to the force's location, not its footprint, so a force whose edge reaches into
        // the circle can be left out while FindForcesInArea would report it for the same ground.
        if ((force.GetLocation() - point).IsShorterThan(radius))
            found.push_back(&force);
    });
}

void ScenScenario::UpdateAllVictoryRatios() {
    for (const CKepIDPtr<ScenSide>& side : m_sides)
        if (ScenSide* loaded = side.Get())
            loaded->UpdateVictoryRatio();
    // Sent after the loop, so whoever reacts to it finds the ratios of all loaded sides already
    // updated.
    NotifyCurrentDocument(kGameEnded, nullptr);
}
