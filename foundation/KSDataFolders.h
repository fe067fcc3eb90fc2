#pragma once

// The data folders beside the program, each with the file types its dialogs offer, and the file
// dialog that chooses a file in one of them.

#include <string>

// A data folder kind: its folder relative to the program folder (the current directory), its filter
// ("description|pattern|...||") and its default extension.
struct KSDataFolder {
    const char* folder;
    const char* filter;
    const char* extension;
};

// The kinds 0 to 5: maps, establishments, scenarios, saved games, scenarios with saved games, and
// recorded games in the program folder itself. Null for any other kind.
const KSDataFolder* GetDataFolder(int kind);

// The filter in the platform's layout: each vertical bar becomes a NUL, so the two closing bars end
// the list with two NULs.
std::string ToPlatformFilter(const char* filter);

// Shows the open (open true) or save dialog of the kind's folder, with the kind's file types and
// default extension, the initial name, the title (an empty one gives the dialog's own) and the main
// window as owner. The kind's folder is the current directory while the dialog shows; a folder that
// cannot be entered leaves the current directory as it is, and the dialog opens there. True with the
// chosen full path in result; false on Cancel, on failure and for an unknown kind, with result
// unchanged.
bool ChooseDataFile(std::string& result, const std::string& title, int kind, bool open,
                    const std::string& initialName);
