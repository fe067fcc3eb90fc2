/*
 * Opens the establishment, map and scenario files in that order, loads each one whole, ties the
 * scenario to the other two and can then turn it into a running game. Open drives OpenDatabases
 * and then Bind, and hands out a run only if both succeed; Start is a separate later step for the
 * caller. The first failure stops the work and leaves its reason in the error string.
 */
#include "tools/run_scenario/ScenarioRun.h"

#include "data/estab/EstabSide.h"
#include "data/map/Map.h"
#include "foundation/KSRandom.h"
#include "game/GameDocument.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenHeadlessDocument.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "tools/run_scenario/GameSetup.h"
#include "tools/run_scenario/RunScenarioOptions.h"
#include "tools/run_scenario/WholeDatabase.h"

#include <exception>
#include <utility>
#include <vector>

namespace {
constexpr int32_t kRootObjectID = 1;

bool OpenReadOnly(CKepDatabase& database, const std::filesystem::path& file, std::string& error) {
    if (database.Open(file.string(), CKepDatabase::kReadOnly))
        return true;
    error = "cannot open " + file.string();
    return false;
}

bool OpenWhole(CKepDatabase& database, const std::filesystem::path& file, std::string& error) {
    return OpenReadOnly(database, file, error) && LoadEveryObject(database, file, error);
}

// A null from LoadByID and an object of another class both end as null here, so a database of the
// wrong kind gets the same "holds no ..." message.
template <class Root>
Root* LoadRoot(CKepDatabase& database, const std::filesystem::path& file, const char* what,
               std::string& error) {
    auto* root = dynamic_cast<Root*>(database.LoadByID(Root::kClassID, kRootObjectID));
    if (!root)
        error = file.string() + " holds no " + what;
    return root;
}
} // namespace

// Defined here, like the destructor, because the unique_ptr member needs the complete
// ScenHeadlessDocument, which the header only declares.
ScenarioRun::ScenarioRun() = default;

// The scenario lets go of the map before the databases close.
ScenarioRun::~ScenarioRun() {
    // Null when opening failed before the scenario's root was loaded; the destructor runs for such
    // half-opened runs too.
    if (m_root)
        m_root->SetMap(nullptr);
    m_scenario.Close();
}

std::unique_ptr<ScenarioRun> ScenarioRun::Open(const RunScenarioOptions& options, std::string& error) {
    std::unique_ptr<ScenarioRun> run(new ScenarioRun);
    try {
        // Bind relies on the roots that OpenDatabases has set, so it must come second. On failure
        // the run is destroyed on the way out.
        if (run->OpenDatabases(options, error) && run->Bind(error))
            return run;
    } catch (const std::exception& problem) {
        error = problem.what();
    }
    return nullptr;
}

bool ScenarioRun::OpenDatabases(const RunScenarioOptions& options, std::string& error) {
    const std::filesystem::path establishment = options.EstablishmentFile();
    const std::filesystem::path map = options.MapFile();
    if (!OpenWhole(m_establishment, establishment, error) || !OpenWhole(m_map, map, error))
        return false;
    // The establishment is recognised by having at least one side, not by a root object as the
    // other two are.
    if (m_establishment.GetObjectCount(EstabSide::kClassID) == 0) {
        error = establishment.string() + " holds no establishment";
        return false;
    }
    m_mapRoot = LoadRoot<Map>(m_map, map, "map", error);
    if (!m_mapRoot)
        return false;
    m_document = std::make_unique<ScenHeadlessDocument>(&m_establishment, &m_map);
    if (!OpenWhole(m_scenario, options.scenario, error))
        return false;
    m_root = LoadRoot<ScenScenario>(m_scenario, options.scenario, "scenario", error);
    return m_root != nullptr;
}

// Reports no failure of its own; an exception from these calls becomes the error text in Open.
bool ScenarioRun::Bind(std::string&) {
    m_root->SetMap(m_mapRoot);
    m_root->FitToEstablishment(m_establishment);
    m_root->ComputeFireValueScale();
    for (const CKepIDPtr<ScenSide>& side : m_root->GetSides())
        if (ScenSide* loaded = side.Get())
            loaded->ResizeIntelGrids();
    return true;
}

void ScenarioRun::Start(int32_t seed) {
    const uint8_t mode = GameSetup::SeedRandom(seed);
    // Besides assigning the player, this tells a saved game from a fresh scenario, which decides
    // between restoring plans and starting the game below.
    const bool savedGame = GameSetup::GivePlayerTheFirstCommand(m_scenario, *m_root);
    GameDocument::GiveComputerPlayers(m_scenario);
    if (savedGame)
        m_root->RestorePlayerPlans();
    else
        m_root->StartGame();
    // The mode that SeedRandom returned is applied only now, after the set-up above has run.
    KSRandom::SetMode(mode);
    m_document->SetGameRunning(true);
}
