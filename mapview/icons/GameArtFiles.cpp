/*
 * Enters the picture files into the resource table under the program's module, so that code asking
 * for a bitmap or cursor by number finds them. The cursor numbers are those in Win32ToolView's
 * table, so registration has to come before the first tool cursor is loaded.
 */
#include "mapview/icons/GameArtFiles.h"

#include "mapview/icons/Win32CrossingPointIcons.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "mapview/icons/Win32TaskIcons.h"
#include "platform/window/ResourceTable.h"

void GameArtFiles::RegisterBitmapFile(int resource) {
    platform::ResourceTable::Instance().AddBitmap(platform::ProgramModule(), resource,
                                                  "Resources/" + std::to_string(resource) + ".bmp");
}

void GameArtFiles::RegisterResources() {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    table.AddBitmap(platform::ProgramModule(), int(Win32ForceIcons::kSheetResource), kSymbolSheet);
    table.AddBitmap(platform::ProgramModule(), int(Win32TaskIcons::kSheetResource), kTaskSheet);
    table.AddBitmap(platform::ProgramModule(), int(Win32CrossingPointIcons::kStripResource), kCrossingStrip);
    // Both ends are included, which makes 39 patterns, and each number needs its file.
    for (int resource = kFirstMapPattern; resource <= kLastMapPattern; ++resource)
        table.AddBitmap(platform::ProgramModule(), resource, MapPatternFile(resource));
    for (int resource = kFirstCursor; resource <= kLastCursor; ++resource) {
        // Supplies the hot spot registered with the picture: (11, 11) for 10005, (1, 1) for
        // numbers CursorOf does not list.
        const CursorArt cursor = CursorOf(resource);
        table.AddCursor(platform::ProgramModule(), resource,
                        platform::ImageResource{CursorFile(resource), POINT{cursor.hotX, cursor.hotY}});
    }
}
