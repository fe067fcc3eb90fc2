// Draws the game's pictures into the files the program reads: the unit-symbol and task-icon sheets,
// the crossing-point strip and the map's terrain patterns under "Resources/", the explosion frames under
// "Graphics/Expl/", the start window's pictures, nameplate and icon under "Graphics/Startup/" and
// "Resources/" and the map tools' cursors under "Graphics/Cursors/", below the program's folder. With a
// second folder it also saves the sheets and contact sheets of the explosions and the cursors there as .png
// files for a person to look at.
//
//   make_game_art <program folder> [<picture folder>]

#include "datawindows/DataWindowArt.h"
#include "interface/sidebar/ToolButtonArt.h"
#include "mapview/icons/GameArtFiles.h"
#include "tools/art/CrossingStrip.h"
#include "tools/art/DataButtons.h"
#include "tools/art/ExplosionFrames.h"
#include "tools/art/MapPatterns.h"
#include "tools/art/PaneArt.h"
#include "tools/art/PresentationArt.h"
#include "tools/art/SideBarArt.h"
#include "tools/art/StartupArt.h"
#include "tools/art/SymbolSheet.h"
#include "tools/art/TaskSheet.h"
#include "tools/art/ToolCursors.h"
#include "tools/art/ToolPaletteIcons.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

bool Write(const SkinCanvas& canvas, const fs::path& path) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (canvas.Save(path.string()))
        return true;
    std::fprintf(stderr, "make_game_art: cannot write %s\n", path.string().c_str());
    return false;
}

std::string FrameName(const std::string& basePath, int frame, const char* suffix) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", frame);
    return basePath + number + suffix + ".bmp";
}

// Every sequence in a row of its frames, each blended over a field green and a ploughed brown.
SkinCanvas ExplosionContactSheet() {
    const std::vector<ExplosionSequence> sequences = ExplosionSequences();
    SkinCanvas sheet(16 * 52 + 4, int(sequences.size()) * 52 * 2 + 4, {40, 40, 40});
    const SkinColour grounds[2] = {{104, 132, 72}, {150, 122, 84}};
    for (int row = 0; row < int(sequences.size()); ++row) {
        const ExplosionSequence& sequence = sequences[std::size_t(row)];
        for (int frame = 0; frame < sequence.frames; ++frame) {
            const ExplosionFrame picture = PaintExplosionFrame(sequence, frame);
            for (int ground = 0; ground < 2; ++ground) {
                const int left = 4 + frame * 52;
                const int top = 4 + (row * 2 + ground) * 52;
                sheet.Fill(left, top, left + 50, top + 50, grounds[ground]);
                for (int y = 0; y < sequence.size; ++y) {
                    for (int x = 0; x < sequence.size; ++x) {
                        const int alpha = picture.alpha.Get(x, y).red;
                        const SkinColour over = picture.image.Get(x, y);
                        const SkinColour under = grounds[ground];
                        sheet.Set(left + x, top + y,
                                  {(over.red * alpha + under.red * (255 - alpha)) / 255,
                                   (over.green * alpha + under.green * (255 - alpha)) / 255,
                                   (over.blue * alpha + under.blue * (255 - alpha)) / 255});
                    }
                }
            }
        }
    }
    return sheet;
}

// The data windows' tool-bar buttons and placeholder symbol beside the program, and a contact sheet
// of the buttons among the pictures for a person.
bool WriteDataWindowArt(const fs::path& folder, const fs::path* pictures) {
    bool written = Write(PaintPlaceholderSymbol(), folder / DataWindowArt::PlaceholderFile());
    for (const char* name : DataWindowArt::kButtonNames)
        for (const char state : DataWindowArt::kButtonStates)
            written &= Write(PaintDataButton(name, state), folder / DataWindowArt::ButtonFile(name, state));
    if (pictures) {
        std::error_code error;
        fs::create_directories(*pictures, error);
        written &= DataButtonContactSheet().SavePng((*pictures / "data_buttons.png").string());
        written &= PaintPlaceholderSymbol().SavePng((*pictures / "placeholder_symbol_4008.png").string());
    }
    return written;
}

// The orders tab's task and tool icons beside the program, and enlarged among the pictures.
bool WriteToolPaletteIcons(const fs::path& folder, const fs::path* pictures) {
    const SkinCanvas tasks = PaintTaskIconSheet();
    const SkinCanvas tools = PaintToolIconSheet();
    bool written = Write(tasks, folder / ToolButtonArt::kTaskIconFile) &&
                   Write(tools, folder / ToolButtonArt::kToolIconFile);
    if (pictures) {
        written &= tasks.SavePng((*pictures / "task_icons_2037.png").string());
        written &= tools.SavePng((*pictures / "tool_icons_2055.png").string());
    }
    return written;
}

// The pictures beside the program; with a picture folder, .png copies named by the prefix and the
// file's stem as well.
bool WriteArtFiles(const std::vector<StartupArtFile>& files, const fs::path& folder, const fs::path* pictures,
                   const std::string& prefix) {
    bool written = true;
    for (const StartupArtFile& file : files) {
        written &= Write(file.picture, folder / file.path);
        if (pictures)
            written &= file.picture.SavePng(
                (*pictures / (prefix + fs::path(file.path).stem().string() + ".png")).string());
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_game_art <program folder> [<picture folder>]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const SkinCanvas symbols = PaintSymbolSheet();
    const SkinCanvas tasks = PaintTaskSheet();
    const SkinCanvas crossings = PaintCrossingStrip();
    const std::vector<MapPatternPicture> patterns = PaintMapPatterns();
    bool written = Write(symbols, folder / GameArtFiles::kSymbolSheet) &&
                   Write(tasks, folder / GameArtFiles::kTaskSheet) &&
                   Write(crossings, folder / GameArtFiles::kCrossingStrip);
    for (const MapPatternPicture& pattern : patterns)
        written &= Write(pattern.picture, folder / GameArtFiles::MapPatternFile(pattern.resource));
    // Before the explosion frames, whose last file the build takes as the mark of all.
    const fs::path pictureFolder = argc == 3 ? fs::path(argv[2]) : fs::path();
    const fs::path* pictures = argc == 3 ? &pictureFolder : nullptr;
    if (pictures) {
        std::error_code error;
        fs::create_directories(pictureFolder, error);
    }
    written &= WriteDataWindowArt(folder, pictures);
    written &= WriteArtFiles(PaintPresentationArt(), folder, pictures, "presentation_");
    written &= WriteArtFiles(PaintStartupArt(), folder, pictures, "");
    written &= WriteArtFiles(PaintPaneArt(), folder, nullptr, "");
    written &= WriteArtFiles(PaintSideBarArt(), folder, nullptr, "");
    written &= WriteToolPaletteIcons(folder, pictures);
    for (const ExplosionSequence& sequence : ExplosionSequences()) {
        for (int frame = 0; frame < sequence.frames; ++frame) {
            const ExplosionFrame picture = PaintExplosionFrame(sequence, frame);
            written &= Write(picture.image, folder / FrameName(sequence.basePath, frame, ""));
            written &= Write(picture.alpha, folder / FrameName(sequence.basePath, frame, "A"));
        }
    }
    for (int resource = GameArtFiles::kFirstCursor; resource <= GameArtFiles::kLastCursor; ++resource)
        written &= Write(PaintToolCursor(resource), folder / GameArtFiles::CursorFile(resource));
    if (pictures) {
        written &= symbols.SavePng((pictureFolder / "symbol_sheet_4010.png").string());
        written &= tasks.SavePng((pictureFolder / "task_sheet_4012.png").string());
        written &= crossings.SavePng((pictureFolder / "crossing_strip_4047.png").string());
        written &= ExplosionContactSheet().SavePng((pictureFolder / "explosions.png").string());
        written &= MapPatternContactSheet(patterns).SavePng((pictureFolder / "map_patterns.png").string());
        written &= ToolCursorContactSheet().SavePng((pictureFolder / "cursors.png").string());
    }
    return written ? 0 : 1;
}
