/*
 * Keeps the open scenario's databases, its lazily loaded roots and the local game plan together,
 * and tracks which document is current. Opening runs through CheckVersionsAndAttachMap, which
 * binds scenario, map and establishment, while Initialise prepares the sides. Close and the
 * destructor both let the roots go through ReleaseRoots. Export and import park and restore the
 * current document along with its platform side, map and scenario. Display setters store their
 * value and then notify observers or redraw the tool views.
 */
#include "game/ScenarioDocument.h"

#include "data/map/Map.h"
#include "data/map/MapSettings.h"
#include "foundation/KSNamedObjectTable.h"
#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/GameStartupException.h"
#include "game/GameTask.h"
#include "game/ScenarioValidation.h"
#include "game/TestFile.h"
#include "game/Win32ScenarioDocument.h"
#include "interface/ToolView.h"
#include "mapview/GameAnimObjectBuilder.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"

namespace {

constexpr int32_t kRootObjectID = 1;
constexpr const char* kProductName = "Corvane Ridge";

// Documents are deleted in any order; the list keeps the newest that still exists current.
constinit KSInstallList<ScenarioDocument> g_current;
// Stands at the top of the list after a hand-over in which no document was parked.
constinit KSInstallList<ScenarioDocument>::Entry g_noDocument;
constexpr const char* kCurrentDocumentName = "ScenarioDocument";

// Built on first call, so a callback can be added during static initialisation of another source
// file.
std::vector<ScenarioDocument::Callback>& GlobalCallbacks() {
    static std::vector<ScenarioDocument::Callback> callbacks;
    return callbacks;
}

void RefuseNewer(const CKepDatabase& database, int32_t firstNewer, const char* what) {
    // The limit itself is refused: with 49 as firstNewer, version 48 passes and 49 throws.
    if (database.GetDataVersion() >= firstNewer) {
        throw GameStartupException(std::string("The ") + what + " file requires a newer version of " +
                                   kProductName + ".");
    }
}

} // namespace

ScenarioDocument::ScenarioDocument() : m_gamePlan(std::make_unique<GamePlan>()) {
    g_current.Install(m_installed, this);
    KSSymbolSettingsKeeper::Install(this);
}

ScenarioDocument::~ScenarioDocument() {
    ReleaseRoots();
    m_gamePlan.reset();
    // Must come before GetCurrent is asked below, or this dying document could be handed the
    // symbol settings again. With no other document left, Install receives null.
    g_current.Withdraw(m_installed);
    // The symbol settings go to the document that is current now, never back to one already gone.
    if (KSSymbolSettingsKeeper::GetCurrent() == this) {
        KSSymbolSettingsKeeper::Install(g_current.GetCurrent());
    }
}

ScenarioDocument* ScenarioDocument::GetCurrent() {
    return g_current.GetCurrent();
}

void ScenarioDocument::ExportCurrentDocument() {
    // Parks null when no document is open, which the import then treats like a missing entry.
    KSNamedObjectTable::Set(kCurrentDocumentName, GetCurrent());
    Win32ScenarioDocument::ExportCurrent();
    Map::SaveCurrent();
    ScenScenario::SaveCurrent();
}

void ScenarioDocument::ImportCurrentDocument() {
    void* stored = nullptr;
    auto* document = KSNamedObjectTable::Get(kCurrentDocumentName, stored)
                         ? static_cast<ScenarioDocument*>(stored)
                         : nullptr;
    g_current.Reinstate(g_noDocument, document ? &document->m_installed : nullptr);
    if (document != nullptr) {
        document->MakeCurrentServices();
    }
    Win32ScenarioDocument::ImportCurrent();
    Map::RestoreCurrent();
    ScenScenario::RestoreCurrent();
}

void ScenarioDocument::AddGlobalCallback(Callback callback) {
    GlobalCallbacks().push_back(std::move(callback));
}

// Only a successful load is remembered. A missing root, or an object of another class, gives null
// and is looked up again on the next call.
ScenScenario* ScenarioDocument::GetScenario() {
    if (m_scenario == nullptr && m_scenarioDatabase.IsOpen()) {
        m_scenario =
            dynamic_cast<ScenScenario*>(m_scenarioDatabase.LoadByID(ScenScenario::kClassID, kRootObjectID));
    }
    return m_scenario;
}

Map* ScenarioDocument::GetMap() {
    if (m_map == nullptr && m_mapDatabase.IsOpen()) {
        m_map = dynamic_cast<Map*>(m_mapDatabase.LoadByID(Map::kClassID, kRootObjectID));
    }
    return m_map;
}

// The order matters: the scenario's version is checked before the files it names are opened, and
// theirs can be checked only once they are open. A missing map and a missing scenario root end in
// the same exception.
void ScenarioDocument::CheckVersionsAndAttachMap() {
    RefuseNewer(m_scenarioDatabase, kFirstNewerScenarioVersion, "Scenario");
    OpenEstabDatabase();
    OpenMapDatabase();
    RefuseNewer(m_establishmentDatabase, kFirstNewerEstablishmentVersion, "Establishment");
    RefuseNewer(m_mapDatabase, kFirstNewerMapVersion, "Map");
    Map* map = GetMap();
    ScenScenario* scenario = GetScenario();
    if (map == nullptr || scenario == nullptr) {
        throw GameStartupException("This is not a valid Corvane Ridge scenario!");
    }
    scenario->SetMap(map);
    scenario->FitToEstablishment(m_establishmentDatabase);
    scenario->ComputeFireValueScale();
}

void ScenarioDocument::Initialise() {
    // Observers hear of this before the loop below resizes the sides' grids, so they must not
    // count on the new sizes yet.
    Notify(kInitialised, nullptr);
    for (ScenSide* side : ObjectsOf<ScenSide>(m_scenarioDatabase)) {
        side->ResizeIntelGrids();
        if (!m_resumingGame) {
            side->MinuteUpdate();
        }
    }
}

bool ScenarioDocument::SaveAs(const std::string& fileName) {
    // Files are written as version 48, one below the first version RefuseNewer turns away, so this
    // program can open what it saves. The two constants have to move together.
    return m_scenarioDatabase.SaveAs(fileName, kSavedDataVersion, kSavedNodeDataSize);
}

void ScenarioDocument::Close() {
    // The callbacks run first, while the scenario, map and game plan can still be used. A callback
    // must not add another one, because growing the vector would invalidate this loop.
    for (const Callback& callback : GlobalCallbacks()) {
        callback(*this);
    }
    ReleaseRoots();
    m_gamePlan->DeleteAll();
}

// Forgets the pointers without deleting the objects, and can be called twice, as happens when a
// closed document is destroyed. While the databases stay open, a later GetScenario or GetMap would
// load the roots again.
void ScenarioDocument::ReleaseRoots() {
    if (m_scenario != nullptr) {
        // The scenario lets go of the map while both pointers are still at hand.
        m_scenario->SetMap(nullptr);
    }
    m_scenario = nullptr;
    m_map = nullptr;
    m_mapSettings = nullptr;
}

void ScenarioDocument::SetDocumentMapSettings(MapSettings* settings) {
    m_mapSettings = settings;
}

bool ScenarioDocument::Validate(std::vector<std::string>& problems) {
    return ScenarioValidation::Validate(m_scenarioDatabase, problems);
}

void ScenarioDocument::SetShowAllPlans(bool show) {
    m_showAllPlans = show ? 1 : 0;
    ToolView::RedrawAll();
}

void ScenarioDocument::BuildAnimations() {
    // GetLocalSide is virtual and null in this class, so the side drawn is the one a derived
    // document supplies.
    m_gameTaskHandler = GameAnimObjectBuilder(GetLocalSide()).Build();
}

// Notifies even when the value is unchanged. The other zoom setter and both symbol setters send
// the same code with no data, so an observer has to read the settings back to learn what differs.
void ScenarioDocument::SetZoomFirst(int32_t value) {
    m_zoomFirst = value;
    Notify(kZoomChanged, nullptr);
}

void ScenarioDocument::SetZoomSecond(int32_t value) {
    m_zoomSecond = value;
    Notify(kZoomChanged, nullptr);
}

void ScenarioDocument::SetSymbolFlag(uint8_t flag) {
    m_symbols.militarySymbols = flag;
    Notify(kZoomChanged, nullptr);
}

void ScenarioDocument::SetSymbolType(int32_t value) {
    m_symbols.symbolType = value;
    Notify(kZoomChanged, nullptr);
}

CKepDatabase* ScenarioDocument::GetEstablishmentDatabase() const {
    // A database that is not open is reported as null, so callers need no separate open check. The
    // member is mutable so that this const method can hand out a modifiable pointer.
    return m_establishmentDatabase.IsOpen() ? &m_establishmentDatabase : nullptr;
}

CKepDatabase* ScenarioDocument::GetMapDatabase() const {
    return m_mapDatabase.IsOpen() ? &m_mapDatabase : nullptr;
}

void ScenarioDocument::CountEvent(int32_t kind) {
    TestFile::Instance().CountEvent(kind);
}

void ScenarioDocument::PruneGamePlan(ScenForceGroup* group) {
    m_gamePlan->PruneTasks(group);
}

void ScenarioDocument::ClearGamePlan() {
    m_gamePlan->DeleteAll();
}

int32_t ScenarioDocument::NextGameTaskId() {
    return GameTask::NextGameTaskId();
}

// Notifications are dropped here; a derived document that observes something has to override this.
void ScenarioDocument::ReceiveNotification(int32_t, void*) {}
