/*
 * Runs one game on top of a scenario document: binds the local player, starts and stops the thread
 * that steps the game, saves it, and carries the player's orders and speed requests. BeginGame
 * sets everything up and starts the event thread near its end; from then on that thread shares the
 * scenario with the interface thread under m_stepLock. Orders leave as network actions through
 * Send, while speeds go to the speed manager, which is created in BeginGame and let go in
 * StopGame. Reports of the thread and of the speed manager reach the interface as notifications of
 * this document.
 */
#include "game/GameDocument.h"

#include "foundation/KSAlert.h"
#include "foundation/KSFilePath.h"
#include "foundation/KSRandom.h"
#include "game/DatabaseObjects.h"
#include "game/GameEventThread.h"
#include "game/GamePlan.h"
#include "game/GameResumeState.h"
#include "game/GameSpeedManager.h"
#include "game/GameStartupException.h"
#include "game/GameTask.h"
#include "game/TestFile.h"
#include "interface/ToolPalette.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimManager.h"
#include "mapview/WindowFactory.h"
#include "network/actions/GNPlayerAction.h"
#include "network/game/GNNetwork.h"
#include "persistence/CKepBlob.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenTask.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Held while the interface thread changes the unit icons: no step may run, as the game thread
// refreshes the same icons from its forces, and no other walk of the animation objects. The step
// lock comes first, in the order the game thread takes the two.
class GameDocumentIconLock {
public:
    explicit GameDocumentIconLock(ThreadResource& stepLock)
        : m_step(stepLock), m_animation(GameAnimManager::Instance().GetLock()) {}

private:
    // Members are constructed in the order they are declared, whatever the initialiser list says,
    // so swapping these two would reverse the order in which the locks are taken. They are
    // released in the opposite order.
    ThreadResourceLock m_step;
    ThreadResourceLock m_animation;
};

// Sends an action of the local player through the current game network.
void Send(GNPlayerAction& action) {
    action.SetLocalPlayer();
    if (GNNetwork* network = GNNetwork::GetCurrent()) {
        network->SendAction(action);
    }
}

} // namespace

GameDocument::GameDocument() {
    // SendOrders is virtual and is looked up when the handler runs, so a derived document's own
    // version is the one called.
    GetGamePlan().SetOnOverdueTasksChanged([this] { SendOrders(); });
}

GameDocument::~GameDocument() {
    // In a destructor the call reaches this class's StopGame even if a derived class overrides it.
    // Without a limit it returns only once the thread has ended, so the thread never outlives the
    // members it refers to.
    StopGame();
}

void GameDocument::MinuteStatistics::ReceiveNotification(int32_t code, void*) {
    if (code == GameEventThread::kAfterMinute) {
        TestFile::Instance().UpdateMinuteStatistics();
        TestFile::Instance().FlushHeader();
    }
}

bool GameDocument::MinuteStatistics::TakesQueued(int32_t code) const {
    return code == GameEventThread::kAfterMinute;
}

void GameDocument::BindLocalPlayer(ScenHumanPlayer* player) {
    // Side and command fall back to null together with the player, so a test of m_localSide alone
    // is enough before the side is used.
    m_localPlayer = player;
    m_localCommand = player ? player->GetCommand() : nullptr;
    m_localSide = m_localCommand ? m_localCommand->GetSide() : nullptr;
}

bool GameDocument::Save() {
    if (!m_savedGame) {
        return false;
    }
    StoreResumeState();
    CKepDatabase& database = GetScenarioDatabase();
    // Calls the base class directly: m_savedGame already tells that the database's present file is
    // a saved game, so the test against the scenario file is not needed here.
    return ScenarioDocument::SaveAs(database.GetFileName());
}

bool GameDocument::SaveAs(const std::string& fileName) {
    // Only before the first save does the database still carry the name of the scenario file, so
    // it is noted now; once a save has succeeded, the database is on the new file. A document
    // opened from a saved game notes nothing, and no name is refused to it.
    if (m_scenarioFile.empty() && !m_savedGame) {
        m_scenarioFile = GetScenarioDatabase().GetFileName();
    }
    if (IsOwnScenarioFile(fileName)) {
        return false;
    }
    StoreResumeState();
    const bool saved = ScenarioDocument::SaveAs(fileName);
    // A save the system did not confirm as durable still moved the database to the new file, so
    // later saves must go there too; the caller is told it was not a clean save.
    if (saved || GetScenarioDatabase().GetLastSaveResult() == CKepDatabase::SaveResult::kSavedNotDurable) {
        m_savedGame = true;
    }
    return saved;
}

bool GameDocument::IsOwnScenarioFile(const std::string& fileName) const {
    if (m_scenarioFile.empty()) {
        return false;
    }
    return KSFilePath(fileName).NamesTheSameFileAs(m_scenarioFile);
}

void GameDocument::StoreResumeState() {
    const int32_t state = KSRandom::GetState();
    CKepBlob blob;
    blob.Resize(sizeof state);
    uint8_t* bytes = blob.Lock();
    for (size_t i = 0; i < sizeof state; ++i) {
        // The lowest byte goes first whatever the machine's byte order, and the cast to unsigned
        // makes the shift work on the plain bit pattern. A state of -2 is 0xFFFFFFFE and is stored
        // as FE FF FF FF; RestoreRandomState puts the bytes together in the same order.
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(state) >> (8 * i));
    }
    blob.Unlock();
    GetScenarioDatabase().SetMetaData(kRandomStateKey, blob);
    GameResumeState::Store(GetScenarioDatabase());
}

bool GameDocument::RestoreRandomState() {
    const CKepBlob* blob = GetScenarioDatabase().GetMetaData(kRandomStateKey);
    // A blob of any other size was not written by StoreResumeState; the generator then keeps the
    // state it has.
    if (blob == nullptr || blob->GetSize() != static_cast<int32_t>(sizeof(int32_t))) {
        return false;
    }
    uint32_t state = 0;
    for (size_t i = 0; i < sizeof state; ++i) {
        state |= static_cast<uint32_t>(blob->GetData()[i]) << (8 * i);
    }
    KSRandom::SetState(static_cast<int32_t>(state));
    return true;
}

void GameDocument::SetRestAfterBombard(bool rest) {
    m_restAfterBombard = rest ? 1 : 0;
    GetGamePlan().SetRestAfterBombard(rest);
}

bool GameDocument::CanGiveOrders() {
    // A side whose surrender offer is pending gives no orders; a surrendered side ends the scenario.
    // A player who handed his whole command to his staff gives none either: the staff does.
    if ((m_localSide != nullptr && m_localSide->GetSurrenderState() == ScenSide::kSurrenderOffered) ||
        m_ended ||
        (m_localPlayer != nullptr &&
         m_localPlayer->GetStaffSupport() == ScenHumanPlayer::kTotalStaffManagement)) {
        return false;
    }
    const ScenScenario* scenario = GetScenario();
    return scenario == nullptr || !scenario->IsEnded();
}

void GameDocument::StartSinglePlayer(bool savedGame) {
    const std::vector<ScenHumanPlayer*> players = ObjectsOf<ScenHumanPlayer>(GetScenarioDatabase());
    // Thrown before BeginGame, so nothing has been bound, attached or started yet.
    if (players.empty()) {
        throw GameStartupException("No human players found, can't start the game!");
    }
    BeginGame(players.front(), savedGame);
}

void GameDocument::StartMultiPlayer(ScenHumanPlayer* player, bool savedGame) {
    BeginGame(player, savedGame);
}

// The order matters: the speed manager and the scenario must exist before the event thread, which
// keeps references to both, and the objects are loaded while no other thread of the game is
// running. Both ways of starting a game meet here; a saved game differs in that its player plans
// are restored instead of the scenario being started afresh.
void GameDocument::BeginGame(ScenHumanPlayer* player, bool savedGame) {
    BindLocalPlayer(player);
    GiveComputerPlayers(GetScenarioDatabase());
    if (ToolPalette* palette = ToolPalette::GetCurrent()) {
        palette->SetCommand(m_localCommand);
        palette->AttachToDocument();
    }
    SetResumingGame(savedGame);
    Initialise();
    Attach(&GetGamePlan());
    Attach(&m_minuteStatistics);
    ScenScenario* scenario = GetScenario();
    if (savedGame) {
        scenario->RestorePlayerPlans();
    } else {
        scenario->StartGame();
    }
    BuildAnimations();
    Attach(&GameAnimManager::Instance());
    GameTask::ResetGameTaskIds();
    if (GameAnimRealForceHandler* icons = m_localSide ? m_localSide->GetForceAnimHandler() : nullptr) {
        icons->UpdateAll(false);
    }
    LoadEveryObject();
    GNNetwork* network = GNNetwork::GetCurrent();
    m_speedManager = std::make_unique<GameSpeedManager>(network ? network->GetLocalPlayerKey() : 0);
    m_speedManager->Attach(this);
    std::vector<int32_t> keys;
    if (network) {
        network->GetPlayerKeys(keys);
    } else {
        // The same key that LocalKey gives without a network, so that the local player's speed
        // requests reach the player registered here.
        keys.push_back(0);
    }
    for (int32_t key : keys) {
        m_speedManager->AddPlayer(key);
    }
    m_eventThread = std::make_unique<GameEventThread>(*m_speedManager, *this, m_stepLock, *scenario,
                                                      GetScenarioDatabase());
    m_eventThread->Start();
    m_running = 1;
}

void GameDocument::GiveComputerPlayers(CKepDatabase& database) {
    // ObjectsOf returns a finished list, so the players added in the loop cannot disturb the walk
    // over the database. A command that already has a player, human or computer, is left alone.
    for (ScenCommand* command : ObjectsOf<ScenCommand>(database)) {
        if (command->GetPlayer() == nullptr) {
            auto* player = new ScenComputerPlayer;
            database.Add(player);
            player->SetCommand(command);
        }
    }
}

// From here on every object is resident: the event thread never waits on the files.
void GameDocument::LoadEveryObject() {
    for (CKepDatabase* database :
         {&GetScenarioDatabase(), &GetEstablishmentDatabaseRef(), &GetMapDatabaseRef()}) {
        // The identifiers are collected first and the objects loaded afterwards, so that nothing
        // is loaded while the iterator is still walking the database.
        std::vector<std::pair<int32_t, int32_t>> objects;
        for (CKepDatabaseIterator entry(*database, false); !entry.AtEnd(); entry.Next()) {
            objects.emplace_back(entry.GetClassID(), entry.GetObjectID());
        }
        for (const auto& [classID, objectID] : objects) {
            database->LoadByID(classID, objectID);
        }
    }
}

bool GameDocument::StopGame(std::optional<uint32_t> maxMilliseconds) {
    if (m_eventThread) {
        // On a timeout everything is kept: the thread may still be using the speed manager, the
        // lock and the scenario, so none of them may go yet. The caller can call again later.
        if (!m_eventThread->Stop(maxMilliseconds)) {
            return false;
        }
        m_eventThread.reset();
    }
    // Let go only after the thread, which holds a reference to it.
    m_speedManager.reset();
    m_running = 0;
    TestFile::Instance().NoteGameEnded();
    return true;
}

void GameDocument::SendOrders() {
    GamePlan& plan = GetGamePlan();
    // The plan is tidied before the action takes it, so that tasks of forces no longer on the map
    // are not sent. The modified marks are cleared last, once the action has been handed on.
    plan.DropTasksOfForcesNotOnMap();
    plan.RefreshOverdueTasks();
    GNSendOrdersAction action;
    action.SetPlan(plan);
    Send(action);
    plan.ClearAllModified();
}

// The orders as the scenario has them: the player plan's group, and the local side's tasks that stand
// for game tasks.
void GameDocument::RevertOrders() {
    const ScenPlayerPlan* playerPlan = m_localPlayer ? m_localPlayer->GetPlayerPlan() : nullptr;
    std::vector<ScenTask*> tasks;
    if (m_localSide != nullptr) {
        for (const CKepIDPtr<ScenTask>& task : m_localSide->GetTasks()) {
            if (task.Get() != nullptr && task->GetGameTaskId() != 0) {
                tasks.push_back(task.Get());
            }
        }
    }
    GetGamePlan().LoadFromTasks(playerPlan ? playerPlan->GetForceGroup() : nullptr, tasks);
    ToolView::RedrawAll();
    ToolSelections::Instance().Clear(1);
}

void GameDocument::DeleteOrders() {
    GetGamePlan().DeleteAll();
}

void GameDocument::NotifyOrdersChanged() {
    if (GameAnimRealForceHandler* icons = m_localSide ? m_localSide->GetForceAnimHandler() : nullptr) {
        // The lock covers the relinking alone and is released before Notify, so observers run
        // without it and may take the step lock themselves.
        GameDocumentIconLock lock(m_stepLock);
        icons->Relink();
    }
    Notify(kOrdersChanged, nullptr);
}

void GameDocument::ChangeStaffSupport(int32_t level) {
    GNChangeStaffSupportAction action(level);
    Send(action);
}

void GameDocument::RequestStrike(const KSPoint<int32_t>& point) {
    GNRequestStrikeAction action(point);
    Send(action);
}

void GameDocument::OfferSurrender() {
    GNOfferSurrenderAction action;
    Send(action);
}

void GameDocument::AcceptSurrender() {
    GNAcceptSurrenderAction action;
    Send(action);
}

bool GameDocument::IsSurrenderOfferPending() const {
    // The offer is the enemy's, and AcceptSurrender answers it; an offer of the local side shows
    // in CanGiveOrders instead. Without a local side or an enemy there is none.
    const ScenSide* enemy = m_localSide ? m_localSide->GetEnemySide() : nullptr;
    return enemy != nullptr && enemy->GetSurrenderState() == ScenSide::kSurrenderOffered;
}

int32_t GameDocument::LocalKey() const {
    const GNNetwork* network = GNNetwork::GetCurrent();
    return network ? network->GetLocalPlayerKey() : 0;
}

void GameDocument::RequestLocalSpeed(int32_t speed) {
    // The speed manager must exist: SetGameSpeed and TogglePause test for it before they call. In
    // a network game the request also goes to the network.
    m_speedManager->SetRequestedSpeed(LocalKey(), speed);
    if (GNNetwork* network = GNNetwork::GetCurrent()) {
        network->SetGameSpeed(speed);
    }
    Notify(kRequestedSpeedChanged, nullptr);
}

void GameDocument::SetGameSpeed(int32_t speed) {
    if (!m_speedManager) {
        return;
    }
    const int32_t current = m_speedManager->GetRequestedSpeed(LocalKey());
    if (speed == current) {
        return;
    }
    // Remembered so that a pause set through this method can be undone by TogglePause: going from
    // 3 to 0 here keeps 3, and the next toggle asks for 3 again.
    m_speedBeforePause = current;
    RequestLocalSpeed(speed);
}

void GameDocument::TogglePause() {
    if (!m_speedManager) {
        return;
    }
    const int32_t current = m_speedManager->GetRequestedSpeed(LocalKey());
    if (current != 0) {
        m_speedBeforePause = current;
        RequestLocalSpeed(0);
        return;
    }
    // With no remembered speed, as in a game that has not yet run, the game goes on at speed 1.
    // Pausing at 3 stores 3; the next toggle takes 3 back and clears the memory to 0.
    const int32_t resume = m_speedBeforePause != 0 ? m_speedBeforePause : 1;
    m_speedBeforePause = 0;
    if (current != resume) {
        RequestLocalSpeed(resume);
    }
}

int32_t GameDocument::GetGameSpeed() {
    return m_speedManager ? m_speedManager->GetRequestedSpeed(LocalKey()) : 0;
}

int32_t GameDocument::GetEffectiveSpeed() {
    // The slowest request counts: with players asking for 3 and 1 the answer is 1, while
    // GetGameSpeed still gives the local player's own wish.
    return m_speedManager ? m_speedManager->GetMinimumRequestedSpeed() : 0;
}

bool GameDocument::IsPaused() {
    // One player asking for 0 is enough to pause the game for everyone; without a speed manager no
    // game is running, which counts as paused too.
    return !m_speedManager || m_speedManager->GetMinimumRequestedSpeed() == 0;
}

void GameDocument::SetRunFastUntil(const KSDateTime& time) {
    if (m_speedManager) {
        m_speedManager->SetRunFastUntil(LocalKey(), time);
    }
}

KSDateTime GameDocument::GetRunFastUntil() {
    return m_speedManager ? m_speedManager->GetRunFastUntil(LocalKey()) : KSDateTime::FromMinutes(0);
}

void GameDocument::SetPlayerSpeed(int32_t key, int32_t speed) {
    if (m_speedManager) {
        m_speedManager->SetRequestedSpeed(key, speed);
    }
}

bool GameDocument::ShowEndOfGame() {
    if (m_localSide == nullptr) {
        return false;
    }
    std::array<EndGameResult, 2> results;
    std::string title;
    std::string text;
    m_localSide->GetEndGameLetter(title, text);
    size_t next = 0;
    for (const CKepIDPtr<ScenSide>& side : GetScenario()->GetSides()) {
        // An empty reference takes up no slot, and the bound on next keeps a third side from
        // writing past the two results.
        if (side.Get() != nullptr && next < results.size()) {
            side->FillEndGameResult(results[next++]);
        }
    }
    if (GameAnimEnemyForceHandler* enemy = m_localSide->GetEnemyAnimHandler()) {
        // Released before the notification and the dialog, which may stay open for long; holding
        // it there would keep the event thread from its steps.
        GameDocumentIconLock lock(m_stepLock);
        enemy->RevealAll();
    }
    TestFile::Instance().NoteGameEnded();
    Notify(kEndOfGameShown, nullptr);
    WindowFactory* factory = WindowFactory::GetCurrent();
    return factory != nullptr && factory->RunEndGameDialog(title, text, m_localSide->GetResultLevel(),
                                                           !m_localSide->IsNotAxis(), results);
}

void GameDocument::EndGame(const std::string& message) {
    if (m_endShown) {
        return;
    }
    // When the game was already marked as ended, by SetEnded or by a network error, the speed and
    // kGameStopped are skipped, but the message and kGameEnded still follow. Only MarkEndShown
    // makes further calls do nothing.
    if (!m_ended) {
        m_ended = 1;
        if (m_speedManager) {
            m_speedManager->SetRequestedSpeed(LocalKey(), 0);
        }
        Notify(kGameStopped, nullptr);
    }
    // Kept in a member because observers receive its address, which must stay valid after this
    // call for those that handle the notification later.
    m_endMessage = message;
    TestFile::Instance().NoteGameEnded();
    KSAlert{message};
    Notify(kGameEnded, &m_endMessage);
}

void GameDocument::EndGameOnNetworkError(const std::string& message) {
    if (m_endShown || m_ended || m_leaving) {
        return;
    }
    // Set before the warning appears, so that a further network error reported meanwhile returns
    // at once. m_endShown stays untouched, so EndGame can still deliver its own message
    // afterwards.
    m_ended = 1;
    if (m_speedManager) {
        m_speedManager->SetRequestedSpeed(LocalKey(), 0);
    }
    m_endMessage = message;
    TestFile::Instance().NoteGameEnded();
    if (!message.empty()) {
        KSWarning{message};
    }
    Notify(kGameStopped, &m_endMessage);
}

void GameDocument::ReceiveNotification(int32_t code, void* data) {
    // BeginGame attaches the document to the speed manager; passing the change on lets observers
    // of the document hear of it without knowing the manager.
    if (code == GameSpeedManager::kEffectiveSpeedChanged) {
        Notify(code, data);
    }
    ScenarioDocument::ReceiveNotification(code, data);
}
