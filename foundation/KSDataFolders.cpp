/*
 * Maps a kind number to a row of a constant table and runs the platform's file dialog with that
 * row's settings. ChooseDataFile looks up the row, enters its folder, prepares the filter and a
 * path buffer, and copies the chosen path out only after the dialog succeeds.
 */
#include "foundation/KSDataFolders.h"

#include "foundation/KSApplication.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "platform/framework/CWnd.h"
#include "platform/window/CommonDialogs.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The position in this table is the kind number callers pass, so reordering rows changes what each
// kind means. Kinds 2 and 4 share a folder and differ only in their filters.
constexpr std::array<KSDataFolder, 6> kDataFolders{{
    {"Maps", "Corvane Ridge Maps (*.crm)|*.crm|All Files (*.*)|*.*||", ".CRM"},
    {"Estabs", "Corvane Ridge Estabs (*.cre)|*.cre|All Files (*.*)|*.*||", ".CRE"},
    {"Scenarios", "Corvane Ridge Scenarios (*.crs)|*.crs|All Files (*.*)|*.*||", ".CRS"},
    {"Saved Games", "Corvane Ridge Saved Games (*.crg)|*.crg|All Files (*.*)|*.*||", ".CRG"},
    {"Scenarios",
     "Corvane Ridge Scenarios (*.crs)|*.crs|Corvane Ridge Saved Games (*.crg)|*.crg|All Files (*.*)|*.*||",
     ".CRS"},
    {".", "Corvane Ridge Recorded Games (*.crr)|*.crr|All Files (*.*)|*.*||", ".CRR"},
}};

// Room for a full path on this system.
constexpr std::size_t kPathBufferSize = 4096;

HWND MainWindowHandle() {
    const CWnd* window = GetMainWindow();
    return window ? window->GetSafeHwnd() : nullptr;
}

// Saving also asks before replacing an existing file and refuses a read-only one.
DWORD DialogFlags(bool open) {
    const DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    return open ? flags : flags | OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN;
}

} // namespace

const KSDataFolder* GetDataFolder(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kDataFolders.size()))
        return nullptr;
    return &kDataFolders[static_cast<std::size_t>(kind)];
}

std::string ToPlatformFilter(const char* filter) {
    // A std::string carries its own length, so the NULs put inside it do not cut it short when it
    // is returned.
    std::string converted = filter;
    std::replace(converted.begin(), converted.end(), '|', '\0');
    return converted;
}

bool ChooseDataFile(std::string& result, const std::string& title, int kind, bool open,
                    const std::string& initialName) {
    const KSDataFolder* dataFolder = GetDataFolder(kind);
    if (!dataFolder)
        return false;
    // Must be in place before the dialog opens, because the initial directory "." below is meant
    // relative to this folder.
    const ScopedCurrentDirectory inDataFolder(dataFolder->folder);
    const std::string filter = ToPlatformFilter(dataFolder->filter);
    std::vector<char> file(kPathBufferSize, '\0');
    // Copies at most 4095 characters and adds no terminator itself; the zero fill of the buffer
    // supplies it.
    initialName.copy(file.data(), file.size() - 1);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = MainWindowHandle();
    // The structure holds bare pointers, so filter, file and title must stay alive and unmoved
    // until the dialog call returns.
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = ".";
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.Flags = DialogFlags(open);
    ofn.lpstrDefExt = dataFolder->extension;
    if (!(open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn)))
        return false;
    result = file.data();
    return true;
}
