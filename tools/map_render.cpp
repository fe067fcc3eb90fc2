// Draws a map file as the game's map view shows it, on the headless back end, and saves the view as a
// .png file for a person to look at; with --cache it draws through the map's tile file beside it,
// reading it or (write) also storing the tiles it draws there. It tells how many tiles it drew
// from the map and how many it read from the file.
//
//   map_render MAP.crm --zoom S --png FILE [--size W H] [--centre X Y] [--cache read|write]

#include "data/map/Map.h"
#include "foundation/KSMapViewOptions.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/Win32MapView.h"
#include "mapview/icons/GameArtFiles.h"
#include "persistence/CKepDatabase.h"
#include "persistence/KepTrace.h"
#include "platform/backend/Backend.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RenderOptions {
    fs::path map;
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
        } else if (word.rfind("--", 0) != 0 && options.map.empty()) {
            options.map = word;
        } else {
            std::cerr << "map_render: cannot use \"" << word << "\" here\n";
            return std::nullopt;
        }
    }
    if (options.map.empty() || options.png.empty() || zoom < Win32MapView::kNearestShift ||
        zoom > Win32MapView::kWidestShift || options.width < 1 || options.height < 1 ||
        options.width > 8192 || options.height > 8192) {
        std::cerr << "map_render: a map, --zoom 1 to 6, --png and a size of 1 to 8192 pixels are needed\n";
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

} // namespace

int main(int argc, char** argv) {
    const std::optional<RenderOptions> options = ParseArguments(argc, argv);
    if (!options)
        return 2;
    SetKepTraceSink([](const std::string& line) { std::cerr << line; });
    const fs::path mapPath = fs::absolute(options->map);
    const fs::path pngPath = fs::absolute(options->png);
    CKepDatabase database;
    Map* map = OpenMap(database, mapPath);
    if (!map)
        return 1;

    // The pictures the map is drawn with lie in the program's folder.
    std::error_code error;
    fs::current_path(fs::read_symlink("/proc/self/exe", error).parent_path(), error);
    platform::SetBackend(platform::CreateBackend("headless"));
    GameArtFiles::RegisterResources();

    KSMapViewOptions viewOptions;
    MapOffscreenCache cache;
    cache.SetMap(map, options->cacheMode);
    CWnd frame;
    frame.CreateEx(0, nullptr, "map_render", WS_POPUP | WS_VISIBLE, 0, 0, options->width, options->height,
                   nullptr, nullptr);
    Win32MapView view(&viewOptions);
    view.SetCache(&cache);
    if (!view.Create(CRect(0, 0, options->width, options->height), &frame)) {
        std::cerr << "map_render: cannot make the view\n";
        return 1;
    }
    const KSSize<int32_t>& size = map->GetSize();
    view.CentreOn(options->zoom,
                  options->centre.value_or(KSPoint<int32_t>(size.GetCX() / 2, size.GetCY() / 2)));
    platform::test::MessagePump::UntilIdle();
    if (!platform::test::ScreenCapture::SaveWindow(frame, pngPath.string())) {
        std::cerr << "map_render: cannot write " << pngPath.string() << "\n";
        return 1;
    }
    std::cout << "tiles drawn: " << cache.GetTilesDrawn() << "\n";
    std::cout << "tiles read: " << cache.GetTilesRead() << "\n";
    return 0;
}
