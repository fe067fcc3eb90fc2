#pragma once

#include "game/GameDocument.h"
#include "game/Win32ScenarioDocument.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class Win32GameViewFrame;
class Win32MapView;
class Win32ScenarioView;

// Where a game document finds the files a scenario names: the Maps and Estabs folders of the data
// folder, unless a file is given outright (it then passes the same checks).
struct GameFileLocations {
    std::filesystem::path dataFolder = ".";
    std::optional<std::filesystem::path> map;
    std::optional<std::filesystem::path> establishment;
};

// The platform side of a game document: it opens a game file with its map and establishment, names
// the document, and asks whether to save when the game is quit.
class Win32GameDocument : public GameDocument, public Win32ScenarioDocument {
public:
    static constexpr const char* kMapFolder = "Maps";
    static constexpr const char* kEstablishmentFolder = "Estabs";
    static constexpr const char* kSavedGamesFolder = "Saved Games";

    // Opens a scenario (kind 0) or a saved game (kind 1 single-player, 2 multiplayer) and checks
    // it; throws the reason, having let go of the half-built document.
    static std::unique_ptr<Win32GameDocument> Create(const std::string& fileName,
                                                     const GameFileLocations& locations = {});
    static std::unique_ptr<Win32GameDocument> CreateForKind(const std::string& fileName, int32_t kind,
                                                            const GameFileLocations& locations = {});

    explicit Win32GameDocument(GameFileLocations locations);
    ~Win32GameDocument() override;

    void OpenMapDatabase() override;
    void OpenEstabDatabase() override;

    // The file's name without its folder and with the extension ".CRS"; "Untitled" without a file.
    std::string GetTitle();
    void CheckFileKind(int32_t expectedKind);

    // The map views the document shows (not owned), in the order added. Quitting asks about saving
    // only when the last view closes. A view added takes the options kept in the per-user settings;
    // a view removed (its window has gone) leaves its options there for the next one.
    void AddMapView(Win32ScenarioView* view);
    void RemoveMapView(Win32MapView* view);
    // Writes the view's options to the per-user settings, when the program has opened them.
    static void SaveViewOptions(const Win32MapView& view);
    // Whether a view frame may close: Yes saves first (a failed save keeps the game open), No
    // closes without saving, Cancel keeps the game open.
    bool ConfirmQuit();
    // The first "<title> n.crg" in the Saved Games folder that does not exist yet.
    std::filesystem::path FindFreeSaveName();
    // The frame of the document's in-game views.
    std::unique_ptr<Win32GameViewFrame> CreateViewFrame();

    // Preparing the map drawing gives the off-screen cache a new drawing configuration and the map.
    void CreateMapDrawConfig();
    // The document's map settings go to the drawing configuration.
    void ApplyMapSettings() override;
    // The game document's close, then every map view closes with its frame.
    void Close() override;

private:
    std::string NamedFile(int which) const;

    GameFileLocations m_locations;
};
