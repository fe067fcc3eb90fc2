#pragma once

#include "foundation/KSObserver.h"
#include "game/GameStepper.h"
#include "tools/run_scenario/AssaultWatch.h"
#include "tools/run_scenario/BattleAudit.h"
#include "tools/run_scenario/RunScenarioOptions.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class GNSinglePlayerNetwork;
class NetworkGame;
class ScenScenario;
class Win32GameDocument;

// A game played without a front end on the game's own stack: a single-player network owns the
// game document, which opens the scenario or saved game with its map and establishment; the person
// at the machine has the first command with the staff's support, so that the staff AI plays both
// sides; the game clock runs it at the fastest speed. This thread is the interface thread: it takes
// the clock's notifications of each minute's end, while the clock waits, and prints as the minutes
// end; with no animation to keep in step, the clock does not wait for it after every sub-step.
class GameRun : public KSObserver {
public:
    // How long the end of the run waits for the game clock to stop.
    static constexpr uint32_t kStopLimitMilliseconds = 30000;

    GameRun(const RunScenarioOptions& options, std::ostream& out, std::ostream& err);
    ~GameRun() override;

    // Opens the game file and checks it, and every object of its three files; false, with the reason
    // told on the error stream.
    bool Open();
    // Gives the players and starts the game, paused; false, with the reason told, when it cannot.
    bool Start();
    // Plays the game to its end or for the minutes asked for, then prints how it finished; false
    // when anything failed on the way.
    bool Play();

    int32_t GetMinutesPlayed() const { return m_minutesPlayed; }

    void ReceiveNotification(int32_t code, void* data) override;
    // The minute's end, a refresh tick (which tells the end of the game) and a stop: a sub-step's
    // end is no concern of a run without animation, and the clock need not wait for it.
    bool TakesQueued(int32_t code) const override;

private:
    bool Fail(const std::string& reason);
    bool CheckEveryObject();
    bool StartGame();
    // One person's game, or a saved one, played alone.
    void StartAlone();
    bool StartNetworkGame();
    void ObserveTheGame();
    void RunUntilFinished();
    bool Stop();
    bool Finish();
    void OnMinuteEnded();
    // The staff lines of the hour, from the events run since the last, and the assaults taken in it.
    void PrintStaffHour(const GameStepper::EventCounts& events);
    void SaveGame();
    // Pauses the clock by the hand-shake: it runs no further sub-step until it is told to go on.
    void Pause();
    // A game for two: this machine leaves after its last minute, the other playing on to its own;
    // a pause would be asked of both.
    void Leave();
    // The network stopped the game: the finish line tells the document's message, and the run fails.
    void ReportNetworkStop(const std::string& message);
    void EndRun();
    ScenScenario& Scenario() const;

    const RunScenarioOptions& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<GNSinglePlayerNetwork> m_network;
    std::unique_ptr<NetworkGame> m_networkGame;
    Win32GameDocument* m_document = nullptr;
    int32_t m_minutesPlayed = 0;
    int64_t m_eventsAtHour = 0;
    GameStepper::EventCounts m_staffEventsAtHour;
    // Holds tasks of the document's scenario: declared after the network that owns the document, so
    // that it is destroyed first.
    AssaultWatch m_assaultWatch;
    BattleAudit m_audit;
    std::string m_stopMessage;
    bool m_finished = false;
    bool m_failed = false;
};

// The program: parses the arguments, opens and plays the game and prints its lines; a bad argument,
// an unreadable file or a failure on the way is told in one line on the error stream. The exit code:
// 0 only for a clean run.
int RunScenario(const std::vector<std::string>& arguments, const std::filesystem::path& dataFolder,
                std::ostream& out, std::ostream& err);
