// Draws a map file as the game's map view shows it, on the headless back end, and saves the view as a
// .png file for a person to look at; with --cache it draws through the map's tile file beside it,
// reading it or (write) also storing the tiles it draws there. It tells how many tiles it drew
// from the map and how many it read from the file.
//
// With --scenario in place of the map it opens the game as a game load does (the map the scenario
// names, from the Maps folder beside the program), builds the units on the map, selects the named
// force of the player's side and draws the map with the units over it, in the side display mode
// given (0 the player's side and what it knows of the enemy, 1 both sides' forces, 2 the enemy's
// side). It tells how many unit symbols it drew in the view; the view is centred on the selected
// force unless a centre is given.
//
//   map_render MAP.crm --zoom S --png FILE [--size W H] [--centre X Y] [--cache read|write]
//   map_render --scenario FILE --zoom S --png FILE [--select NAME] [--perspective 0|1|2]
//              [--size W H] [--centre X Y]

#include "data/map/Map.h"
#include "foundation/KSMapViewOptions.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimManager.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/Win32GameView.h"
#include "mapview/Win32MapView.h"
#include "mapview/icons/GameArtFiles.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "persistence/CKepDatabase.h"
#include "persistence/KepTrace.h"
#include "platform/backend/Backend.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "tools/SceneOpening.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The kind an own force is selected as.
constexpr int32_t kOwnForceSelection = 4;

struct RenderOptions {
    fs::path map;
    fs::path scenario;
    std::string select;
    int perspective = 0;
    fs::path png;
    int16_t zoom = 0;
    int width = 1024;
    int height = 768;
    std::optional<KSPoint<int32_t>> centre;
    int32_t cacheMode = MapOffscreenCache::kNoFile;
};

bool ParseInt(const char* text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!*text || *end || parsed < -1000000000L || parsed > 1000000000L)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The options of the command line; nullopt, with the reason told, when they are not sound.
std::optional<RenderOptions> ParseArguments(int argc, char** argv) {
    RenderOptions options;
    int zoom = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const int left = argc - i - 1;
        if (word == "--zoom" && left >= 1 && ParseInt(argv[i + 1], zoom)) {
            ++i;
        } else if (word == "--png" && left >= 1) {
            options.png = argv[++i];
        } else if (word == "--size" && left >= 2 && ParseInt(argv[i + 1], options.width) &&
                   ParseInt(argv[i + 2], options.height)) {
            i += 2;
        } else if (word == "--centre" && left >= 2) {
            int x = 0;
            int y = 0;
            if (!ParseInt(argv[i + 1], x) || !ParseInt(argv[i + 2], y))
                return std::nullopt;
            options.centre = KSPoint<int32_t>(x, y);
            i += 2;
        } else if (word == "--cache" && left >= 1 &&
                   (std::string(argv[i + 1]) == "read" || std::string(argv[i + 1]) == "write")) {
            options.cacheMode = std::string(argv[++i]) == "read" ? MapOffscreenCache::kReadFile
                                                                 : MapOffscreenCache::kWriteFile;
        } else if (word == "--scenario" && left >= 1) {
            options.scenario = argv[++i];
        } else if (word == "--select" && left >= 1) {
            options.select = argv[++i];
        } else if (word == "--perspective" && left >= 1 && ParseInt(argv[i + 1], options.perspective) &&
                   options.perspective >= 0 && options.perspective <= 2) {
            ++i;
        } else if (word.rfind("--", 0) != 0 && options.map.empty()) {
            options.map = word;
        } else {
            std::cerr << "map_render: cannot use \"" << word << "\" here\n";
            return std::nullopt;
        }
    }
    if (options.map.empty() == options.scenario.empty() ||
        (options.scenario.empty() && !options.select.empty()) || options.png.empty() ||
        zoom < Win32MapView::kNearestShift || zoom > Win32MapView::kWidestShift || options.width < 1 ||
        options.height < 1 || options.width > 8192 || options.height > 8192) {
        std::cerr
            << "map_render: a map or a scenario, --zoom 1 to 6, --png and a size of 1 to 8192 pixels are "
               "needed\n";
        return std::nullopt;
    }
    options.zoom = static_cast<int16_t>(zoom);
    return options;
}

// The map of the file; null, with the reason told, when the file holds none.
Map* OpenMap(CKepDatabase& database, const fs::path& path) {
    try {
        if (!database.Open(path.string(), CKepDatabase::kReadOnly)) {
            std::cerr << "map_render: cannot open " << path.string() << "\n";
            return nullptr;
        }
        auto* map = dynamic_cast<Map*>(database.LoadByID(Map::kClassID, 1));
        if (!map)
            std::cerr << "map_render: " << path.string() << " holds no map\n";
        return map;
    } catch (const std::exception& error) {
        std::cerr << "map_render: " << path.string() << " is damaged: " << error.what() << "\n";
        return nullptr;
    }
}

// The pictures are drawn with lie in the program's folder, beside its data folders; the headless
// screen and the pictures' resources are set up there.
void UseProgramFolder() {
    std::error_code error;
    fs::current_path(fs::read_symlink("/proc/self/exe", error).parent_path(), error);
    platform::SetBackend(platform::CreateBackend("headless"));
    GameArtFiles::RegisterResources();
}

void MakeFrame(CWnd& frame, const RenderOptions& options) {
    frame.CreateEx(0, nullptr, "map_render", WS_POPUP | WS_VISIBLE, 0, 0, options.width, options.height,
                   nullptr, nullptr);
}

bool Save(CWnd& frame, const fs::path& pngPath) {
    if (platform::test::ScreenCapture::SaveWindow(frame, pngPath.string()))
        return true;
    std::cerr << "map_render: cannot write " << pngPath.string() << "\n";
    return false;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The icon of the player's side's force of that short name, in any letter case.
GameAnimForce* FindOwnIcon(const Win32GameDocument& document, const std::string& name) {
    const ScenSide* side = document.GetLocalSide();
    if (side == nullptr)
        return nullptr;
    for (const auto& force : side->GetForces()) {
        if (force.Get() != nullptr && SameName(force->GetShortName(), name))
            return force->GetAnimationObject();
    }
    return nullptr;
}

// The map file alone, through the map view and its tile cache.
int RenderMap(const RenderOptions& options, const fs::path& pngPath) {
    CKepDatabase database;
    Map* map = OpenMap(database, fs::absolute(options.map));
    if (!map)
        return 1;
    UseProgramFolder();
    KSMapViewOptions viewOptions;
    MapOffscreenCache cache;
    cache.SetMap(map, options.cacheMode);
    CWnd frame;
    MakeFrame(frame, options);
    Win32MapView view(&viewOptions);
    view.SetCache(&cache);
    if (!view.Create(CRect(0, 0, options.width, options.height), &frame)) {
        std::cerr << "map_render: cannot make the view\n";
        return 1;
    }
    const KSSize<int32_t>& size = map->GetSize();
    view.CentreOn(options.zoom,
                  options.centre.value_or(KSPoint<int32_t>(size.GetCX() / 2, size.GetCY() / 2)));
    platform::test::MessagePump::UntilIdle();
    if (!Save(frame, pngPath))
        return 1;
    std::cout << "tiles drawn: " << cache.GetTilesDrawn() << "\n";
    std::cout << "tiles read: " << cache.GetTilesRead() << "\n";
    return 0;
}

// The scenario as a game load opens it, the scene built and the named force selected.
int RenderScenario(const RenderOptions& options, const fs::path& pngPath) {
    const fs::path scenarioPath = fs::absolute(options.scenario);
    UseProgramFolder();
    std::unique_ptr<Win32GameDocument> document;
    try {
        document = SceneOpening::Open(scenarioPath, fs::current_path());
    } catch (const std::exception& error) {
        std::cerr << "map_render: cannot open " << scenarioPath.string() << ": " << error.what() << "\n";
        return 1;
    }
    GameAnimForce* selected = nullptr;
    if (!options.select.empty()) {
        selected = FindOwnIcon(*document, options.select);
        if (selected == nullptr) {
            std::cerr << "map_render: the player's side has no force \"" << options.select << "\"\n";
            return 1;
        }
        ToolSelections::Instance().Select(ToolSelectedForce(selected, kOwnForceSelection));
    }
    CWnd frame;
    MakeFrame(frame, options);
    Win32GameView view;
    if (!view.Create(CRect(0, 0, options.width, options.height), &frame)) {
        std::cerr << "map_render: cannot make the view\n";
        return 1;
    }
    document->AddMapView(&view);
    view.SetPerspective(options.perspective);
    const KSSize<int32_t>& size = view.GetMap()->GetSize();
    const KSPoint<int32_t> middle(size.GetCX() / 2, size.GetCY() / 2);
    view.CentreOn(options.zoom, options.centre.value_or(selected ? selected->GetDrawPosition() : middle));
    platform::test::MessagePump::UntilIdle();
    // One paint of the whole view counts the symbols it shows.
    Win32ForceIcons::Instance().ResetSymbolsDrawn();
    view.InvalidateAll();
    view.UpdateWindow();
    platform::test::MessagePump::UntilIdle();
    const int shown = Win32ForceIcons::Instance().GetSymbolsDrawn();
    const bool saved = Save(frame, pngPath);
    document->RemoveMapView(&view);
    view.DestroyWindow();
    ToolSelections::Destroy();
    GameAnimManager::DestroyInstance();
    if (!saved)
        return 1;
    std::cout << "units shown: " << shown << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<RenderOptions> options = ParseArguments(argc, argv);
    if (!options)
        return 2;
    SetKepTraceSink([](const std::string& line) { std::cerr << line; });
    const fs::path pngPath = fs::absolute(options->png);
    return options->scenario.empty() ? RenderMap(*options, pngPath) : RenderScenario(*options, pngPath);
}
