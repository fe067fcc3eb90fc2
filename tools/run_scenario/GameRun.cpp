#include "tools/run_scenario/GameRun.h"

#include "foundation/KSRandom.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "game/GameEventThread.h"
#include "game/GameResumeState.h"
#include "game/GameSpeedManager.h"
#include "game/GameStartupException.h"
#include "game/ScenarioValidation.h"
#include "game/Win32GameDocument.h"
#include "mapview/GameAnimManager.h"
#include "network/events/NetEvent.h"
#include "network/game/GNMultiPlayerNetwork.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "platform/window/User.h"
#include "scenario/core/ScenScenario.h"
#include "tools/run_scenario/GameSetup.h"
#include "tools/run_scenario/NetworkGame.h"
#include "tools/run_scenario/RunDumps.h"
#include "tools/run_scenario/RunRecording.h"
#include "tools/run_scenario/RunReport.h"
#include "tools/run_scenario/ScenarioChecksum.h"
#include "tools/run_scenario/WholeDatabase.h"

#include <cstdlib>
#include <exception>

namespace {} // namespace

GameRun::GameRun(const RunScenarioOptions& options, std::ostream& out, std::ostream& err)
    : m_options(options), m_out(out), m_err(err) {}

GameRun::~GameRun() {
    if (m_document)
        m_document->Detach(this);
}

namespace {

// The files of a game for two are found from the data folder, which the run makes current.
void MakePathsAbsolute(RunScenarioOptions& options) {
    for (std::filesystem::path* path : {&options.scenario, &options.dataFolder, &options.dumpFolder})
        *path = std::filesystem::absolute(*path);
    for (std::optional<std::filesystem::path>* path : {&options.map, &options.establishment})
        if (*path)
            **path = std::filesystem::absolute(**path);
}

} // namespace

// Told on one line: a reason of several lines, as the game's texts may be, has its lines joined.
bool GameRun::Fail(const std::string& reason) {
    std::string line;
    for (const char c : reason) {
        if (c != '\n')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    m_err << "run_scenario: " << line << '\n';
    m_failed = true;
    return false;
}

ScenScenario& GameRun::Scenario() const {
    return *m_document->GetScenario();
}

bool GameRun::Open() {
    if (m_options.IsNetworkGame()) {
        m_networkGame = std::make_unique<NetworkGame>(m_options, m_out);
        std::string error;
        if (!m_networkGame->Open(error))
            return Fail(error);
        m_document = m_networkGame->GetDocument();
        return m_document == nullptr || CheckEveryObject();
    }
    m_network = GNSinglePlayerNetwork::Create();
    const std::string file = m_options.GameFile().string();
    m_network->SetGameFileName(file);
    const GameFileLocations locations{m_options.dataFolder, m_options.map, m_options.establishment};
    const int32_t kind =
        m_options.resume ? ScenarioValidation::kSinglePlayerGame : ScenarioValidation::kScenario;
    try {
        m_network->SetDocument(Win32GameDocument::CreateForKind(file, kind, locations));
    } catch (const KSNoMapDBException& problem) {
        return Fail(m_options.map.value_or(file).string() + ": " + problem.what());
    } catch (const KSNoEstabDBException& problem) {
        return Fail(m_options.establishment.value_or(file).string() + ": " + problem.what());
    } catch (const std::exception& problem) {
        return Fail(file + ": " + problem.what());
    }
    m_document = m_network->GetDocument();
    return CheckEveryObject();
}

// A damaged object is found before the game starts, not by the game clock halfway through.
bool GameRun::CheckEveryObject() {
    for (CKepDatabase* database :
         {&m_document->GetScenarioDatabase(), &m_document->GetEstablishmentDatabaseRef(),
          &m_document->GetMapDatabaseRef()}) {
        std::string error;
        if (!LoadEveryObject(*database, database->GetFileName(), error))
            return Fail(error);
    }
    return true;
}

bool GameRun::Start() {
    try {
        return StartGame();
    } catch (const std::exception& problem) {
        return Fail(m_options.GameFile().string() + ": " + problem.what());
    }
}

bool GameRun::Play() {
    try {
        if (m_options.minutes != 0 && !Scenario().IsEnded())
            m_document->SetGameSpeed(GameSpeedManager::kFastest);
        else
            EndRun();
        RunUntilFinished();
    } catch (const std::exception& problem) {
        Fail(m_options.GameFile().string() + ": " + problem.what());
    }
    const bool finished = Stop() && Finish() && !m_failed;
    if (!finished || !m_networkGame)
        return finished;
    std::string error;
    return m_networkGame->FinishPlaying(Scenario().GetCurrentTime(), error) || Fail(error);
}

bool GameRun::StartGame() {
    // The clock's notifications wake this thread through its message queue, which must exist first.
    MSG message;
    PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);
    if (m_networkGame)
        return StartNetworkGame();
    const uint8_t mode = GameSetup::SeedRandom(m_options.seed);
    if (m_options.asTwo)
        GameSetup::SettingsOfTwo(Scenario(), m_options.seed).StartGame(*m_document);
    else
        StartAlone();
    KSRandom::SetMode(mode);
    std::string error;
    if (m_options.record && !RunRecording::Start(*m_options.record, Scenario(), m_options.GameFile(), error))
        return Fail(error);
    ObserveTheGame();
    return true;
}

void GameRun::StartAlone() {
    const bool savedGame =
        GameSetup::GivePlayerTheFirstCommand(m_document->GetScenarioDatabase(), Scenario());
    m_document->StartSinglePlayer(savedGame);
    // A saved game draws on, and its forces and sides see, from where it was saved.
    if (savedGame) {
        m_document->RestoreRandomState();
        GameResumeState::Restore(m_document->GetScenarioDatabase());
    }
}

bool GameRun::StartNetworkGame() {
    std::string error;
    if (!m_networkGame->Start(error))
        return Fail(error);
    m_document = m_networkGame->GetDocument();
    ObserveTheGame();
    return true;
}

void GameRun::ObserveTheGame() {
    // Nothing shows the animations: keeping them in step would only make the clock wait for this
    // thread after every sub-step.
    m_document->Detach(&GameAnimManager::Instance());
    m_document->Attach(this);
}

void GameRun::RunUntilFinished() {
    while (!m_finished) {
        MSG message;
        if (m_networkGame)
            NetworkGame::WaitForNetworkEvents();
        else
            GetMessage(&message, nullptr, 0, 0);
        KSObserver::DrainQueue();
    }
}

// Only the notifications the clock sends before it waits for the hand-over are acted on: the
// scenario holds still while they are handled.
void GameRun::ReceiveNotification(int32_t code, void* data) {
    if (m_finished)
        return;
    switch (code) {
    case GameEventThread::kAfterMinute:
        ++m_minutesPlayed;
        // The watch looks at each minute's end, and once more when the clock has stopped.
        if (m_options.staff)
            m_assaultWatch.Observe(Scenario());
        if (m_options.audit)
            m_audit.Observe(Scenario());
        OnMinuteEnded();
        if (m_options.saveAtMinute == m_minutesPlayed)
            SaveGame();
        if (m_options.desyncAt == m_minutesPlayed)
            KSRandom::Next();
        break;
    case GameDocument::kGameEnded:
        if (m_networkGame && data != nullptr)
            ReportNetworkStop(*static_cast<const std::string*>(data));
        return;
    case GameEventThread::kGameStopped:
        if (data != nullptr && m_networkGame) {
            ReportNetworkStop(*static_cast<const std::string*>(data));
        } else if (data != nullptr) {
            Fail(m_options.GameFile().string() + ": " + *static_cast<const std::string*>(data));
            EndRun();
        }
        return;
    case GameEventThread::kRefreshTick:
        break;
    default:
        return;
    }
    if (m_finished)
        return;
    if (Scenario().IsEnded()) {
        // The clock stands at the minute in which the game ended, which no minute's end has told.
        if (code != GameEventThread::kAfterMinute)
            OnMinuteEnded();
        EndRun();
    } else if (code == GameEventThread::kAfterMinute && m_options.minutes == m_minutesPlayed) {
        if (m_networkGame)
            Leave();
        else
            Pause();
        EndRun();
    }
}

bool GameRun::TakesQueued(int32_t code) const {
    return code == GameEventThread::kAfterMinute || code == GameEventThread::kRefreshTick ||
           code == GameEventThread::kGameStopped;
}

void GameRun::OnMinuteEnded() {
    ScenScenario& scenario = Scenario();
    if (m_options.checksum) {
        PrintChecksumLine(m_out, scenario.GetCurrentTime(),
                          ComputeScenarioChecksum(m_document->GetScenarioDatabase()));
        // A script that watches the run, to stop a machine of a game for two at a given minute,
        // reads the minute as it ends, not a buffer's worth of minutes later.
        m_out.flush();
    }
    if (scenario.GetCurrentTime().GetMinutes() % kMinutesPerHour == 0) {
        const GameEventThread& thread = *m_document->GetEventThread();
        const int64_t events = thread.GetEventsRun();
        PrintHourLine(m_out, scenario, events - m_eventsAtHour);
        m_eventsAtHour = events;
        if (m_options.staff)
            PrintStaffHour(thread.GetEventsRunByKind());
    }
}

void GameRun::PrintStaffHour(const GameStepper::EventCounts& events) {
    GameStepper::EventCounts inHour = events;
    for (auto& [kind, count] : inHour)
        if (const auto before = m_staffEventsAtHour.find(kind); before != m_staffEventsAtHour.end())
            count -= before->second;
    PrintStaffLines(m_out, Scenario(), inHour);
    PrintTakenAssaults(m_out, m_assaultWatch.DrainTaken());
    m_staffEventsAtHour = events;
}

void GameRun::SaveGame() {
    Pause();
    if (!m_document->SaveAs(m_options.saveFile.string())) {
        Fail("cannot save the game as " + m_options.saveFile.string());
        EndRun();
        return;
    }
    m_document->SetGameSpeed(GameSpeedManager::kFastest);
}

void GameRun::Pause() {
    m_document->SetGameSpeed(0);
}

void GameRun::Leave() {
    m_document->MarkLeaving();
    m_document->SetPlayerSpeed(GNNetwork::GetCurrent()->GetLocalPlayerKey(), 0);
}

void GameRun::ReportNetworkStop(const std::string& message) {
    m_stopMessage = message;
    m_failed = true;
    EndRun();
}

void GameRun::EndRun() {
    m_finished = true;
}

bool GameRun::Stop() {
    if (m_document->StopGame(kStopLimitMilliseconds))
        return true;
    // The clock still reads the game's objects, so nothing may be let go: the process ends here.
    m_err << "run_scenario: the game clock does not stop" << std::endl;
    m_out.flush();
    std::_Exit(EXIT_FAILURE);
}

bool GameRun::Finish() {
    ScenScenario& scenario = Scenario();
    // The clock has stopped: the assaults taken since the last hour are told too.
    if (m_options.staff) {
        m_assaultWatch.Observe(scenario);
        PrintTakenAssaults(m_out, m_assaultWatch.DrainTaken());
    }
    PrintOutcomeLines(m_out, scenario);
    PrintLossLines(m_out, scenario);
    PrintObjectiveLines(m_out, scenario);
    PrintFinishLine(m_out, scenario, m_stopMessage);
    const bool dumped = WriteRunDumps(scenario, m_options, m_err);
    if (m_options.record)
        RunRecording::Finish(scenario);
    if (!m_options.audit)
        return dumped;
    m_audit.Print(m_out);
    if (!m_audit.Passed())
        m_err << "run_scenario: the battle audit failed\n";
    return dumped && m_audit.Passed();
}

int RunScenario(const std::vector<std::string>& arguments, const std::filesystem::path& dataFolder,
                std::ostream& out, std::ostream& err) {
    RunScenarioOptions options;
    std::string error;
    if (!ParseRunScenarioOptions(arguments, dataFolder, options, error)) {
        err << "run_scenario: " << error << '\n';
        return 1;
    }
    std::optional<ScopedCurrentDirectory> folder;
    if (options.IsNetworkGame()) {
        MakePathsAbsolute(options);
        folder.emplace(options.dataFolder.string());
    }
    GameRun run(options, out, err);
    return run.Open() && run.Start() && run.Play() ? 0 : 1;
}
