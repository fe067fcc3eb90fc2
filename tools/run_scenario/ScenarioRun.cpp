#include "tools/run_scenario/ScenarioRun.h"

#include "data/estab/EstabSide.h"
#include "data/map/Map.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenHeadlessDocument.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "tools/run_scenario/RunRecording.h"
#include "tools/run_scenario/RunDumps.h"
#include "tools/run_scenario/RunReport.h"
#include "tools/run_scenario/RunScenarioOptions.h"
#include "tools/run_scenario/ScenarioChecksum.h"

#include <exception>
#include <utility>
#include <vector>

namespace {
constexpr int32_t kRootObjectID = 1;
constexpr int32_t kMinutesPerHour = 60;

bool OpenReadOnly(CKepDatabase& database, const std::filesystem::path& file, std::string& error) {
    if (database.Open(file.string(), CKepDatabase::kReadOnly))
        return true;
    error = "cannot open " + file.string();
    return false;
}

// Every stored object read now, so that a damaged file is found before the game starts.
bool LoadEveryObject(CKepDatabase& database, const std::filesystem::path& file, std::string& error) {
    std::vector<std::pair<int32_t, int32_t>> objects;
    for (CKepDatabaseIterator entry(database, false); !entry.AtEnd(); entry.Next())
        objects.emplace_back(entry.GetClassID(), entry.GetObjectID());
    const std::string damaged = file.string() + " is damaged: ";
    for (auto [classID, objectID] : objects) {
        try {
            if (database.LoadByID(classID, objectID))
                continue;
            error = damaged + "object " + std::to_string(objectID) + " cannot be read";
        } catch (const std::exception& problem) {
            error = damaged + problem.what();
        }
        return false;
    }
    return true;
}

bool OpenWhole(CKepDatabase& database, const std::filesystem::path& file, std::string& error) {
    return OpenReadOnly(database, file, error) && LoadEveryObject(database, file, error);
}

template <class Root>
Root* LoadRoot(CKepDatabase& database, const std::filesystem::path& file, const char* what,
               std::string& error) {
    auto* root = dynamic_cast<Root*>(database.LoadByID(Root::kClassID, kRootObjectID));
    if (!root)
        error = file.string() + " holds no " + what;
    return root;
}
} // namespace

ScenarioRun::ScenarioRun() = default;

// The scenario lets go of the map before the databases close.
ScenarioRun::~ScenarioRun() {
    if (m_root)
        m_root->SetMap(nullptr);
    m_scenario.Close();
}

std::unique_ptr<ScenarioRun> ScenarioRun::Open(const RunScenarioOptions& options, std::string& error) {
    std::unique_ptr<ScenarioRun> run(new ScenarioRun);
    try {
        if (run->OpenDatabases(options, error) && run->Bind(error))
            return run;
    } catch (const std::exception& problem) {
        error = problem.what();
    }
    return nullptr;
}

bool ScenarioRun::OpenDatabases(const RunScenarioOptions& options, std::string& error) {
    if (!OpenWhole(m_establishment, options.establishment, error) || !OpenWhole(m_map, options.map, error))
        return false;
    if (m_establishment.GetObjectCount(EstabSide::kClassID) == 0) {
        error = options.establishment.string() + " holds no establishment";
        return false;
    }
    m_mapRoot = LoadRoot<Map>(m_map, options.map, "map", error);
    if (!m_mapRoot)
        return false;
    m_document = std::make_unique<ScenHeadlessDocument>(&m_establishment, &m_map);
    if (!OpenWhole(m_scenario, options.scenario, error))
        return false;
    m_root = LoadRoot<ScenScenario>(m_scenario, options.scenario, "scenario", error);
    return m_root != nullptr;
}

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
    KSRandom::Seed(seed);
    m_root->StartGame();
    m_document->SetGameRunning(true);
}

namespace {
// Plays the game to its end or for the minutes asked, printing as it goes; false when a dump asked
// for could not be written.
bool Play(ScenarioRun& run, const RunScenarioOptions& options, std::ostream& out, std::ostream& err) {
    ScenScenario& scenario = run.GetScenario();
    HeadlessGameLoop loop(scenario, run.GetScenarioDatabase(), err);
    int64_t eventsAtHour = 0;
    for (int32_t minute = 0; !scenario.IsEnded() && (!options.minutes || minute < *options.minutes);
         ++minute) {
        loop.PlayMinute();
        if (options.checksum)
            PrintChecksumLine(out, scenario.GetCurrentTime(),
                              ComputeScenarioChecksum(run.GetScenarioDatabase()));
        if (scenario.GetCurrentTime().GetMinutes() % kMinutesPerHour == 0) {
            PrintHourLine(out, scenario, loop.GetEventsRun() - eventsAtHour);
            eventsAtHour = loop.GetEventsRun();
        }
    }
    if (scenario.IsEnded())
        scenario.UpdateAllVictoryRatios();
    PrintOutcomeLines(out, scenario);
    PrintLossLines(out, scenario);
    PrintFinishLine(out, scenario);
    return WriteRunDumps(scenario, options, err);
}
} // namespace

int RunScenario(const std::vector<std::string>& arguments, const std::filesystem::path& dataFolder,
                std::ostream& out, std::ostream& err) {
    RunScenarioOptions options;
    std::string error;
    if (!ParseRunScenarioOptions(arguments, dataFolder, options, error)) {
        err << "run_scenario: " << error << '\n';
        return 1;
    }
    std::unique_ptr<ScenarioRun> run = ScenarioRun::Open(options, error);
    if (!run) {
        err << "run_scenario: " << error << '\n';
        return 1;
    }
    try {
        run->Start(options.seed);
        if (options.record &&
            !RunRecording::Start(*options.record, run->GetScenario(), options.scenario, error)) {
            err << "run_scenario: " << error << '\n';
            return 1;
        }
        const bool played = Play(*run, options, out, err);
        if (options.record)
            RunRecording::Finish(run->GetScenario());
        if (!played)
            return 1;
    } catch (const std::exception& problem) {
        err << "run_scenario: " << options.scenario.string() << ": " << problem.what() << '\n';
        return 1;
    }
    return 0;
}
