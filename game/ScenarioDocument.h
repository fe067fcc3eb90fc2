#pragma once

#include "foundation/KSInstallList.h"
#include "foundation/KSMapViewOptions.h"
#include "foundation/KSObserver.h"
#include "foundation/KSSubject.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenDocumentServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameAnimGameTaskHandler;
class GamePlan;
class Map;
class MapSettings;
class ScenCommand;
class ScenScenario;
class ScenSide;

// The open scenario: its three databases, the scenario root and the map, and the local player's
// game plan. One document is current in the process; the simulation reaches it through the
// document services it installs.
class ScenarioDocument : public KSSubject,
                         public KSObserver,
                         public ScenDocumentServices,
                         public KSSymbolSettingsKeeper {
public:
    static constexpr int32_t kInitialised = 345101;
    static constexpr int32_t kZoomChanged = 345102;
    // The archive version this program writes, and the first that each kind of file may not have.
    static constexpr int32_t kSavedDataVersion = 48;
    static constexpr int32_t kSavedNodeDataSize = 128;
    static constexpr int32_t kFirstNewerScenarioVersion = 49;
    static constexpr int32_t kFirstNewerEstablishmentVersion = 49;
    static constexpr int32_t kFirstNewerMapVersion = 49;

    using Callback = std::function<void(ScenarioDocument&)>;

    ScenarioDocument();
    ~ScenarioDocument() override;

    // Null when no document is open.
    static ScenarioDocument* GetCurrent();
    // Park the current document, its platform side, map and scenario in the named-object table
    // while another game loads, and make the parked ones current again (each null when none was
    // parked).
    static void ExportCurrentDocument();
    static void ImportCurrentDocument();
    // Functions that Close runs with the document, in the order added; the list outlives documents.
    static void AddGlobalCallback(Callback callback);

    virtual void Initialise();
    virtual bool Save() = 0;
    virtual bool SaveAs(const std::string& fileName);
    virtual ScenCommand* GetLocalCommand() const { return nullptr; }
    virtual ScenSide* GetLocalSide() const { return nullptr; }
    virtual void Close();
    virtual bool Validate(std::vector<std::string>& problems);
    virtual void OpenMapDatabase() = 0;
    virtual void OpenEstabDatabase() = 0;
    // Hands the document's map settings to the map drawing.
    virtual void ApplyMapSettings() = 0;

    // The scenario root and the map, loaded on first use; null when the database has none.
    ScenScenario* GetScenario();
    Map* GetMap();
    // The layer display settings the document's map is drawn with; null until some are given, and
    // again after Close.
    MapSettings* GetDocumentMapSettings() const { return m_mapSettings.Get(); }
    void SetDocumentMapSettings(MapSettings* settings);
    CKepDatabase& GetScenarioDatabase() { return m_scenarioDatabase; }
    CKepDatabase& GetEstablishmentDatabaseRef() { return m_establishmentDatabase; }
    CKepDatabase& GetMapDatabaseRef() { return m_mapDatabase; }
    GamePlan& GetGamePlan() { return *m_gamePlan; }

    // Refuses files newer than this program, opens the map and establishment the scenario names and
    // binds the scenario to them. Throws GameStartupException or the open failures.
    void CheckVersionsAndAttachMap();

    bool GetShowAllPlans() const { return m_showAllPlans != 0; }
    // Redraws the tool views to show or hide the other plans.
    void SetShowAllPlans(bool show);
    int32_t GetZoomFirst() const { return m_zoomFirst; }
    int32_t GetZoomSecond() const { return m_zoomSecond; }
    void SetZoomFirst(int32_t value);
    void SetZoomSecond(int32_t value);
    // The map views' symbol settings, kept for the views of the document; each change notifies as
    // the zoom does.
    const KSSymbolOptions& GetSymbolOptions() const { return m_symbols; }
    void SetSymbolFlag(uint8_t flag) override;
    void SetSymbolType(int32_t value) override;

    // The document services.
    CKepDatabase* GetEstablishmentDatabase() const override;
    CKepDatabase* GetMapDatabase() const override;
    KSSubject& GetSubject() override { return *this; }
    ScenHumanPlayer* GetLocalPlayer() const override { return nullptr; }
    void CountEvent(int32_t kind) override;
    void PruneGamePlan(ScenForceGroup* group) override;
    void ClearGamePlan() override;
    bool IsGameRunning() const override { return false; }
    int32_t NextGameTaskId() override;

    void ReceiveNotification(int32_t code, void* data) override;

    // Builds the map's scene of the local side as a game loads and keeps its game-task handler.
    virtual void BuildAnimations();
    // Draws the local player's orders; null before the scene is built and after it is gone.
    GameAnimGameTaskHandler* GetGameTaskHandler() const { return m_gameTaskHandler; }
    void SetGameTaskHandler(GameAnimGameTaskHandler* handler) { m_gameTaskHandler = handler; }

protected:
    void ReleaseRoots();
    // A game resumed from a saved game was saved after its last minute's update of the sides:
    // Initialise then sizes the sides' grids without updating them again, which would count that
    // minute twice (timed lists, a surrender offer's count-down, the control grid).
    void SetResumingGame(bool resuming) { m_resumingGame = resuming; }

private:
    CKepDatabase m_scenarioDatabase;
    ScenScenario* m_scenario = nullptr;
    mutable CKepDatabase m_establishmentDatabase;
    mutable CKepDatabase m_mapDatabase;
    Map* m_map = nullptr;
    CKepPtr<MapSettings> m_mapSettings;
    int32_t m_showAllPlans = 0;
    int32_t m_zoomFirst = 0;
    int32_t m_zoomSecond = 13;
    std::unique_ptr<GamePlan> m_gamePlan;
    KSSymbolOptions m_symbols;
    KSInstallList<ScenarioDocument>::Entry m_installed;
    bool m_resumingGame = false;
    GameAnimGameTaskHandler* m_gameTaskHandler = nullptr;
};
