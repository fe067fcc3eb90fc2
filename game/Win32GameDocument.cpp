/*
 * Opens a game from its scenario database, manages the map views and handles saving on quit.
 * CreateForKind builds the document, opens the scenario, then checks versions and file kind; the
 * map and establishment databases come from files the scenario names unless the locations give
 * them. AddMapView and RemoveMapView load and store a view's options as it comes and goes. The
 * destructor stops the game first, then closes the views, and the databases last.
 */
#include "game/Win32GameDocument.h"

#include "foundation/KSAlert.h"
#include "game/DataFileName.h"
#include "game/GameStartupException.h"
#include "game/ScenarioValidation.h"
#include "game/ScenarioVersion.h"
#include "game/ViewOptionsStore.h"
#include "interface/ToolSelections.h"
#include "mapview/GameAnimManager.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32GameViewFrame.h"
#include "mapview/Win32MapDrawConfig.h"
#include "mapview/Win32MapView.h"
#include "mapview/Win32ScenarioView.h"
#include "platform/settings/ProfileStore.h"

#include <algorithm>

#include <system_error>

namespace {

constexpr int kMapText = 0;
constexpr int kEstablishmentText = 1;

// Opens the given file, or else the file the scenario names in the folder.
template <class NoFolder, class NoDatabase>
void OpenNamedDatabase(CKepDatabase& database, const std::filesystem::path& folder,
                       const std::optional<std::filesystem::path>& given, const std::string& name) {
    std::optional<std::filesystem::path> path = given;
    if (!path) {
        std::error_code error;
        // The folder matters only when no file was given. The error_code overload answers false
        // for a folder that cannot be examined, so the caller gets NoFolder rather than a
        // filesystem error.
        if (!std::filesystem::is_directory(folder, error)) {
            throw NoFolder();
        }
        path = DataFileName::Find(folder, name);
    }
    // A name that was not found and a file that does not open end in the same exception.
    if (!path || !database.Open(path->string(), CKepDatabase::kReadOnly)) {
        throw NoDatabase();
    }
}

} // namespace

Win32GameDocument::Win32GameDocument(GameFileLocations locations) : m_locations(std::move(locations)) {}

// The event thread reads the databases: it stops before they close.
Win32GameDocument::~Win32GameDocument() {
    StopGame();
    // Inside the destructor this call reaches this class's Close, not an override further down,
    // while the view list still exists.
    Close();
    // The map's animation and the player's selections belong to the game that ends here.
    SetGameTaskHandler(nullptr);
    GameAnimManager::DestroyInstance();
    ToolSelections::Destroy();
    GetScenarioDatabase().Close();
    GetEstablishmentDatabaseRef().Close();
    GetMapDatabaseRef().Close();
}

std::unique_ptr<Win32GameDocument> Win32GameDocument::Create(const std::string& fileName,
                                                             const GameFileLocations& locations) {
    return CreateForKind(fileName, ScenarioValidation::kScenario, locations);
}

std::unique_ptr<Win32GameDocument> Win32GameDocument::CreateForKind(const std::string& fileName, int32_t kind,
                                                                    const GameFileLocations& locations) {
    // A throw below destroys the document through this pointer, so its destructor closes what was
    // opened.
    auto document = std::make_unique<Win32GameDocument>(locations);
    const bool savedGame = kind != ScenarioValidation::kScenario;
    if (!document->GetScenarioDatabase().Open(fileName, CKepDatabase::kReadOnly)) {
        throw KSNoScenarioDBException(savedGame);
    }
    if (document->GetScenario() == nullptr) {
        throw KSNoScenarioException(savedGame);
    }
    document->CheckVersionsAndAttachMap();
    document->CheckFileKind(kind);
    document->SetOpenedAsSavedGame(kind != ScenarioValidation::kScenario);
    return document;
}

std::string Win32GameDocument::NamedFile(int which) const {
    ScenarioVersion version;
    // Names are taken only from a playable scenario; otherwise the empty name goes on to
    // OpenNamedDatabase, which ignores it when a file was given outright.
    if (!version.CheckPlayable(const_cast<Win32GameDocument*>(this)->GetScenarioDatabase())) {
        return {};
    }
    return which == kMapText ? version.firstText : version.secondText;
}

void Win32GameDocument::OpenMapDatabase() {
    OpenNamedDatabase<KSNoMapDirException, KSNoMapDBException>(
        GetMapDatabaseRef(), m_locations.dataFolder / kMapFolder, m_locations.map, NamedFile(kMapText));
}

void Win32GameDocument::OpenEstabDatabase() {
    OpenNamedDatabase<KSNoEstabDirException, KSNoEstabDBException>(
        GetEstablishmentDatabaseRef(), m_locations.dataFolder / kEstablishmentFolder,
        m_locations.establishment, NamedFile(kEstablishmentText));
}

void Win32GameDocument::CheckFileKind(int32_t expectedKind) {
    ScenarioValidation::CheckFileKind(GetScenarioDatabase(), expectedKind);
}

std::string Win32GameDocument::GetTitle() {
    const std::string& file = GetScenarioDatabase().GetFileName();
    if (file.empty()) {
        return "Untitled";
    }
    // Only the last extension is replaced: "Ridge 1.crg" becomes "Ridge 1.CRS".
    return std::filesystem::path(file).filename().replace_extension(".CRS").string();
}

void Win32GameDocument::CreateMapDrawConfig() {
    MapOffscreenCache& cache = GetOffscreenCache();
    cache.SetDrawConfig(std::make_unique<Win32MapDrawConfig>());
    cache.SetMap(GetMap(), 1);
}

void Win32GameDocument::ApplyMapSettings() {
    // Without an off-screen cache SetMapSettings does nothing, so CreateMapDrawConfig has to run
    // first.
    SetMapSettings(GetDocumentMapSettings());
}

void Win32GameDocument::Close() {
    GameDocument::Close();
    // Closing a view's frame may destroy this document, so this call stays last and nothing may
    // touch a member after it.
    CloseAllViews();
}

std::unique_ptr<Win32GameViewFrame> Win32GameDocument::CreateViewFrame() {
    return std::make_unique<Win32GameViewFrame>(*this);
}

std::filesystem::path Win32GameDocument::FindFreeSaveName() {
    const std::filesystem::path folder = m_locations.dataFolder / kSavedGamesFolder;
    const std::string stem = std::filesystem::path(GetTitle()).stem().string();
    std::error_code error;
    for (int number = 1;; ++number) {
        std::filesystem::path candidate = folder / (stem + " " + std::to_string(number) + ".crg");
        // For the title "Ridge.CRS" with "Ridge 1.crg" present, the second round returns "Ridge
        // 2.crg". A failed lookup counts as not existing, which also ends the loop.
        if (!std::filesystem::exists(candidate, error)) {
            return candidate;
        }
    }
}

void Win32GameDocument::AddMapView(Win32ScenarioView* view) {
    m_mapViews.push_back(view);
    // Attached before the options are read, because toggling the military symbols tells the
    // document.
    view->AttachDocument(this);
    if (ProfileStore* settings = ProfileStore::Current()) {
        ViewOptionsStore::Read(*settings, *view);
    }
    MapViewSubject().Notify(Win32MapView::kDisplayOptionsChanged, static_cast<Win32MapView*>(view));
}

void Win32GameDocument::RemoveMapView(Win32MapView* view) {
    const auto entry = std::find(m_mapViews.begin(), m_mapViews.end(), view);
    // A view no longer listed writes no options, so a second call does not store them again.
    if (entry != m_mapViews.end()) {
        m_mapViews.erase(entry);
        SaveViewOptions(*view);
    }
    // A view that meanwhile belongs to another document keeps it.
    if (auto* scenarioView = dynamic_cast<Win32ScenarioView*>(view);
        scenarioView && scenarioView->GetDocument() == this) {
        scenarioView->ForgetDocument();
    }
}

void Win32GameDocument::SaveViewOptions(const Win32MapView& view) {
    if (ProfileStore* settings = ProfileStore::Current()) {
        ViewOptionsStore::Save(*settings, *view.GetOptions());
    }
}

bool Win32GameDocument::ConfirmQuit() {
    // With another view still open, closing this one does not quit the game.
    if (m_mapViews.size() >= 2) {
        return true;
    }
    // Starting at Cancel means a prompt that sets no answer keeps the game open.
    int answer = KSAskSave::kCancel;
    KSAskSave("This will quit the game - do you wish to save your game?", answer);
    if (answer == KSAskSave::kNo) {
        return true;
    }
    if (answer != KSAskSave::kYes) {
        return false;
    }
    if (IsSavedGame()) {
        return Save();
    }
    std::error_code error;
    // A folder that cannot be created raises no filesystem error here; the result of SaveAs
    // decides whether the game may close.
    std::filesystem::create_directories(m_locations.dataFolder / kSavedGamesFolder, error);
    return SaveAs(FindFreeSaveName().string());
}
