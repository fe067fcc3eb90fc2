#pragma once

#include "persistence/CKepDatabase.h"
#include "tools/run_scenario/HeadlessGameLoop.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Map;
class ScenHeadlessDocument;
class ScenScenario;
struct RunScenarioOptions;

// A scenario opened from its three files for a game without the game documents, for tests and
// tools that play it minute by minute themselves: the databases read-only (nothing is ever written
// back), the headless document installed, the scenario bound to its map and establishment.
class ScenarioRun {
public:
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    // Null, with the reason in one line, when a file cannot be opened, is damaged or is not the
    // kind of database it should be.
    static std::unique_ptr<ScenarioRun> Open(const RunScenarioOptions& options, std::string& error);

    ScenScenario& GetScenario() const { return *m_root; }
    CKepDatabase& GetScenarioDatabase() { return m_scenario; }
    // Seeds the game's random generator, gives the commands their players as the game's set-up
    // would, and turns the scenario into a game.
    void Start(int32_t seed);

private:
    ScenarioRun();

    bool OpenDatabases(const RunScenarioOptions& options, std::string& error);
    bool Bind(std::string& error);

    CKepDatabase m_establishment;
    CKepDatabase m_map;
    std::unique_ptr<ScenHeadlessDocument> m_document;
    CKepDatabase m_scenario;
    Map* m_mapRoot = nullptr;
    ScenScenario* m_root = nullptr;
};
