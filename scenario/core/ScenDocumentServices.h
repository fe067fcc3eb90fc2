#pragma once

#include "foundation/KSInstallList.h"

#include <cstdint>

class CKepDatabase;
class CKepDatabaseSource;
class KSSubject;
class ScenForceGroup;
class ScenHumanPlayer;

// What the simulation needs of the document that holds the open scenario: whether it is a game or
// the scenario editor, the establishment and map databases it opened, its subject and the
// statistics counters of its test file. The scenario may not know the game documents, so a
// document installs one of these: its constructor makes it the process-wide one, and its
// destructor gives the place back to the one it replaced.
class ScenDocumentServices {
public:
    // The statistics kinds 0-6 of the test file.
    static constexpr int32_t kEventKinds = 7;

    ScenDocumentServices();
    virtual ~ScenDocumentServices();
    ScenDocumentServices(const ScenDocumentServices&) = delete;
    ScenDocumentServices& operator=(const ScenDocumentServices&) = delete;

    // Null while no document is installed.
    static ScenDocumentServices* GetCurrent();
    // Makes this document the current one again, as when another game's was parked.
    void MakeCurrentServices();

    virtual bool IsGame() const = 0;
    virtual bool IsEditor() const = 0;
    virtual CKepDatabase* GetEstablishmentDatabase() const = 0;
    virtual CKepDatabase* GetMapDatabase() const = 0;
    // The document's own subject, which the game's notifications go to.
    virtual KSSubject& GetSubject() = 0;
    // The player at this machine; null where nobody plays.
    virtual ScenHumanPlayer* GetLocalPlayer() const = 0;
    // Counts one event of a kind 0-6 in the test file's statistics.
    virtual void CountEvent(int32_t kind) = 0;
    // Brings the local player's game plan into line with the forces of his plan: tasks of forces
    // that left the group go.
    virtual void PruneGamePlan(ScenForceGroup* group) = 0;
    // Removes every game task of the local player's game plan.
    virtual void ClearGamePlan() = 0;
    // Whether the game's events are being played now: set once play has begun, cleared when the
    // game stops.
    virtual bool IsGameRunning() const = 0;
    // The value of the process-wide game-task id counter, which then moves on; the counter starts
    // at 1 with each game.
    virtual int32_t NextGameTaskId() = 0;

private:
    KSInstallList<ScenDocumentServices>::Entry m_installed;
};

// The questions the simulation asks of the current document. With none installed neither answer
// is true, there are no databases, and notifications and counts go nowhere.
bool CurrentDocumentIsGame();
bool CurrentDocumentIsEditor();
bool CurrentGameIsRunning();
// 0, which no game task takes, without a document.
int32_t NextCurrentGameTaskId();
CKepDatabase* GetCurrentEstablishmentDatabase();
CKepDatabase* GetCurrentMapDatabase();
void NotifyCurrentDocument(int32_t code, void* data);
// A kind outside 0-6 is not counted.
void CountCurrentDocumentEvent(int32_t kind);

// Makes an ID pointer find its object in the current document's establishment database, whatever
// database the pointer was read from: a scenario names the templates of its forces by ID.
void ResolveInCurrentEstablishment(CKepDatabaseSource& source);
// The same for the current document's map database: crossing points name the lines of the map.
void ResolveInCurrentMap(CKepDatabaseSource& source);
