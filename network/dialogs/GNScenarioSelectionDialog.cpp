/*
 * Finds the scenario files of a folder, reads each playable one into an entry and lets the player
 * choose among them. OnInitDialog adds the names to the list in the order of m_entries, so a row's
 * index is also its entry's index. ShowSelection depends on that when it shows the description and
 * duration and keeps the path, which the caller reads once the dialog has closed with OK.
 */
#include "network/dialogs/GNScenarioSelectionDialog.h"

#include "game/ScenarioVersion.h"
#include "network/dialogs/GNDialogItems.h"
#include "network/setup/GNScenarioDetails.h"
#include "persistence/CKepDatabase.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "scenario/core/ScenScenario.h"
#include "wgui/controls/WGControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGNotification.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* kNoDescription = "No description available.";
constexpr const char* kNothingChosen = "No scenario chosen.";
// Kept in lower case, because IsScenarioFile compares it with a lowered extension.
constexpr const char* kScenarioExtension = ".crs";

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

platform::DialogTemplate SelectionTemplate() {
    using Dialog = GNScenarioSelectionDialog;
    return platform::DialogTemplate{
        .caption = "Select Scenario",
        .cx = 342,
        .cy = 134,
        .fontName = "MS Sans Serif",
        .pointSize = 8,
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
        .items = {
            GNDialogItem(Dialog::kScenarioListId, "ListBox", LBS_NOTIFY | WS_BORDER | WS_TABSTOP, "", 7, 7,
                         180, 120),
            GNDialogItem(Dialog::kDescriptionId, "Edit", WS_BORDER | ES_MULTILINE | ES_READONLY, "", 194, 7,
                         141, 72),
            GNDialogLabel("Scenario Duration:", 194, 84, 141),
            GNDialogLabel("No scenario chosen", 194, 95, 141, SS_LEFT, Dialog::kDurationId),
            GNDialogItem(IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 222, 113, 55, 14),
            GNDialogItem(IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 280, 113, 55, 14),
        }};
}

bool IsScenarioFile(const std::filesystem::directory_entry& file) {
    std::error_code error;
    // With the error code, a file whose state cannot be read counts as no regular file instead of
    // throwing and ending the whole listing.
    return file.is_regular_file(error) && Lowered(file.path().extension().string()) == kScenarioExtension;
}

// The entry of a playable scenario file; none for any other file. A database whose scenario reads
// well may still be damaged further in, where only its integrity check looks: such a file would be
// offered and then fail, so it is left out as well.
std::optional<GNScenarioSelectionDialog::Entry> ReadEntry(const std::filesystem::path& file) {
    CKepDatabase database;
    try {
        // The integrity check runs only on a database that did open.
        if (!database.Open(file.string(), CKepDatabase::kReadOnly) || !database.CheckIntegrity())
            return std::nullopt;
        ScenarioVersion version;
        std::string reason;
        // The cast gives null when the object is missing or of another class, and the test below
        // then rejects the file.
        const auto* scenario =
            dynamic_cast<const ScenScenario*>(database.LoadByID(ScenScenario::kClassID, 1));
        if (!version.CheckPlayable(database) || !version.IsPlayable(reason) || scenario == nullptr) {
            database.Close();
            return std::nullopt;
        }
        // The absolute path stays good if the working directory changes later. The duration is the
        // end less the start, so 06:00 to 18:00 of one day gives twelve hours.
        GNScenarioSelectionDialog::Entry entry{std::filesystem::absolute(file).string(), scenario->GetName(),
                                               ScenarioDescription(*scenario),
                                               scenario->GetEndTime() - scenario->GetStartTime()};
        // A nameless scenario in "Bridge.crs" is listed as "Bridge".
        if (entry.name.empty())
            entry.name = file.stem().string();
        if (entry.description.empty())
            entry.description = kNoDescription;
        database.Close();
        return entry;
    } catch (const std::exception&) {
        // A damaged file is left out like any other that cannot be played.
        return std::nullopt;
    }
}

} // namespace

void GNScenarioSelectionDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), kDialogId, SelectionTemplate());
}

std::vector<GNScenarioSelectionDialog::Entry>
GNScenarioSelectionDialog::ListScenarios(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that is missing or cannot be opened sets the error and gives no files, so the list
    // is simply empty.
    for (const auto& file : std::filesystem::directory_iterator(folder, error))
        if (IsScenarioFile(file))
            files.push_back(file.path());
    // Directory order is unspecified. Sorting by path first lets the stable sort below keep a
    // fixed order for equal names: a.crs and b.crs, both named "Test", stay in that order.
    std::sort(files.begin(), files.end());
    std::vector<Entry> entries;
    for (const auto& file : files)
        if (std::optional<Entry> entry = ReadEntry(file))
            entries.push_back(std::move(*entry));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return Lowered(a.name) < Lowered(b.name); });
    return entries;
}

GNScenarioSelectionDialog::GNScenarioSelectionDialog(CWnd* parent) : WGDialog(kDialogId, parent) {}

void GNScenarioSelectionDialog::OnInitDialog() {
    CWinApp* application = AfxGetApp();
    if (application)
        application->BeginWaitCursor();
    // Every file is opened and checked here, before the dialog can be used, hence the wait cursor
    // around it.
    m_entries = ListScenarios(kScenarioFolder);
    if (auto* list = dynamic_cast<WGListBoxControl*>(GetControl(kScenarioListId)))
        for (const Entry& entry : m_entries)
            list->AddItem(entry.name.c_str());
    // With nothing selected m_selectedPath is empty, so OK must wait for ShowSelection.
    if (WGControl* ok = GetControl(IDOK))
        ok->Enable(false);
    if (WGControl* description = GetControl(kDescriptionId))
        description->SetControlText(kNothingChosen);
    // Clears the template's own text, since the description already says that nothing is chosen.
    if (WGControl* duration = GetControl(kDurationId))
        duration->SetControlText("");
    if (application)
        application->EndWaitCursor();
}

void GNScenarioSelectionDialog::ShowSelection(int index) {
    // An index outside the entries, such as -1, leaves the earlier choice and its texts as they
    // are.
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    const Entry& entry = m_entries[static_cast<size_t>(index)];
    m_selectedPath = entry.path;
    if (WGControl* ok = GetControl(IDOK))
        ok->Enable(true);
    if (WGControl* description = GetControl(kDescriptionId))
        description->SetControlText(entry.description.c_str());
    std::string duration;
    entry.duration.Format(duration);
    if (WGControl* durationText = GetControl(kDurationId))
        durationText->SetControlText(duration.c_str());
}

void GNScenarioSelectionDialog::ReceiveNotification(int code, WGControl* sender) {
    const bool fromList = sender != nullptr && sender->GetControlID() == kScenarioListId;
    if (fromList && code == kWGNotify_ListItemClicked) {
        ShowSelection(static_cast<WGListBoxControl*>(sender)->GetSelectedItem());
        return;
    }
    if (fromList && code == kWGNotify_ListItemDoubleClicked) {
        // A double-click accepts the path that an earlier click stored; it does not read the
        // selection itself, so without a stored path it does nothing.
        if (!m_selectedPath.empty())
            CloseOK();
        return;
    }
    WGDialog::ReceiveNotification(code, sender);
}
