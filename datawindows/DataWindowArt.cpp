/*
 * Enters each button and state pair, and the placeholder, in the program's resource table.
 */
#include "datawindows/DataWindowArt.h"

#include "platform/window/ResourceTable.h"

void DataWindowArt::RegisterResources(const std::string& folder) {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    // With the folder "Art", button "_OK_" in state 'U' is registered as "_OK_U" with the path
    // "Art/Resources/_OK_U.bmp".
    for (const char* name : kButtonNames)
        for (const char state : kButtonStates)
            table.AddBitmap(platform::ProgramModule(), std::string(name) + state,
                            prefix + ButtonFile(name, state));
    table.AddBitmap(platform::ProgramModule(), kPlaceholderSymbol, prefix + PlaceholderFile());
}
