/*
 * Runs a modal dialog for picking a file to open or save, built from an in-memory template. The
 * window procedure finds its object through the dialog's user data and passes commands on to
 * handlers. Typed names and double-clicked files meet in one routine, which filters the list,
 * enters a folder or ends the dialog with a choice. The current folder, the patterns and the
 * entries behind the list box are shared state; a folder that cannot be listed leaves all three as
 * they were.
 */
#include "platform/window/FileDialog.h"

#include "platform/window/CommonDialogs.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "platform/window/WindowText.h"

#include <system_error>
#include <utility>

namespace user {

namespace {

// Shared by the fixed labels, which no code here looks up by id.
constexpr WORD kNoId = 0xFFFF;

// Both list controls are created without a sort style, so their row numbers match the order in
// which rows are added. The handlers use those numbers directly as indices into the entries and
// the file types. LBS_NOTIFY is what makes the list box report selections and double clicks.
platform::DialogTemplate FileDialogTemplate(const std::string& caption, bool save) {
    constexpr DWORD kControl = WS_CHILD | WS_VISIBLE;
    constexpr DWORD kTabStop = kControl | WS_TABSTOP;
    // Template order is tab order: the name field comes first and takes the focus.
    return platform::DialogTemplate{.caption = caption,
                                    .cx = 262,
                                    .cy = 156,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                             DS_CENTER,
                                    .items =
                                        {
                                            {.id = kNoId,
                                             .className = "Static",
                                             .style = kControl,
                                             .text = "Look in:",
                                             .x = 7,
                                             .y = 8,
                                             .cx = 40,
                                             .cy = 8},
                                            {.id = stc1,
                                             .className = "Static",
                                             .style = kControl | SS_NOPREFIX,
                                             .x = 50,
                                             .y = 8,
                                             .cx = 205,
                                             .cy = 8},
                                            {.id = kNoId,
                                             .className = "Static",
                                             .style = kControl,
                                             .text = "File name:",
                                             .x = 7,
                                             .y = 120,
                                             .cx = 48,
                                             .cy = 8},
                                            {.id = edt1,
                                             .className = "Edit",
                                             .style = kTabStop | WS_BORDER | ES_AUTOHSCROLL,
                                             .x = 58,
                                             .y = 118,
                                             .cx = 142,
                                             .cy = 12},
                                            {.id = lst1,
                                             .className = "ListBox",
                                             .style = kTabStop | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                                             .x = 7,
                                             .y = 21,
                                             .cx = 248,
                                             .cy = 92},
                                            {.id = kNoId,
                                             .className = "Static",
                                             .style = kControl,
                                             .text = "Files of type:",
                                             .x = 7,
                                             .y = 138,
                                             .cx = 48,
                                             .cy = 8},
                                            {.id = cmb1,
                                             .className = "ComboBox",
                                             .style = kTabStop | CBS_DROPDOWNLIST,
                                             .x = 58,
                                             .y = 136,
                                             .cx = 142,
                                             .cy = 70},
                                            {.id = IDOK,
                                             .className = "Button",
                                             .style = kTabStop | BS_DEFPUSHBUTTON,
                                             .text = save ? "Save" : "Open",
                                             .x = 207,
                                             .y = 117,
                                             .cx = 48,
                                             .cy = 14},
                                            {.id = IDCANCEL,
                                             .className = "Button",
                                             .style = kTabStop | BS_PUSHBUTTON,
                                             .text = "Cancel",
                                             .x = 207,
                                             .y = 135,
                                             .cx = 48,
                                             .cy = 14},
                                        },
                                    .exStyle = WS_EX_DLGMODALFRAME};
}

// Lexically normal and without a trailing separator, so that its parent is the folder above.
std::filesystem::path FolderPath(const std::filesystem::path& path) {
    // "/a/b/" has an empty filename and becomes "/a/b", whose parent is "/a"; with the separator
    // left on, the parent would be "/a/b" again. A bare root such as "/" has no relative part and
    // is kept whole.
    const std::filesystem::path normal = path.lexically_normal();
    return normal.has_relative_path() && !normal.has_filename() ? normal.parent_path() : normal;
}

// True only when owner, group and others all lack write permission. If the status cannot be read,
// the file counts as writable and is not refused on this ground.
bool IsReadOnly(const std::filesystem::path& path) {
    using std::filesystem::perms;
    std::error_code error;
    const perms permissions = std::filesystem::status(path, error).permissions();
    return !error &&
           (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

// Without types every name is let through by "*". Otherwise typeIndex must be a valid index into
// types, as it is not checked here.
std::vector<std::string> PatternsOf(const FileDialogRequest& request) {
    return request.types.empty() ? std::vector<std::string>{"*"} : request.types[request.typeIndex].patterns;
}

} // namespace

FileDialog::FileDialog(FileDialogRequest request) : m_request(std::move(request)) {
    // Reads the member, since the parameter has already been moved from. The patterns must be in
    // place before the first listing, which happens while the dialog initializes.
    m_patterns = PatternsOf(m_request);
}

// Blocks until EndDialog and returns the value given there: IDOK once a choice is stored, IDCANCEL
// otherwise. The template and this object must outlive the call, which holds for the local and for
// the object being run.
INT_PTR FileDialog::Run(HWND owner) {
    const platform::DialogTemplate dialog = FileDialogTemplate(m_request.caption, m_request.save);
    return DialogBoxIndirectParam(nullptr, &dialog, owner, &FileDialog::Procedure,
                                  reinterpret_cast<LPARAM>(this));
}

INT_PTR FileDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored before Initialize, because filling the controls may already send WM_COMMAND back
        // to this procedure.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        reinterpret_cast<FileDialog*>(lParam)->Initialize(dialog);
        // TRUE lets the dialog manager set the focus to the first tab stop.
        return TRUE;
    }
    // Null for messages that arrive before WM_INITDIALOG; those get the default handling.
    auto* self = reinterpret_cast<FileDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message != WM_COMMAND || !self)
        return FALSE;
    self->OnCommand(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
}

void FileDialog::Initialize(HWND dialog) {
    // Set first, since the helpers called below reach the controls through m_dialog.
    m_dialog = dialog;
    for (const FileType& type : m_request.types)
        SendDlgItemMessage(dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.description.c_str()));
    SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, m_request.typeIndex, 0);
    SetNameText(m_request.name);
    // A folder that cannot be read still shows, with nothing in it.
    if (!ShowFolder(m_request.folder))
        SetDlgItemText(dialog, stc1, m_request.folder.string().c_str());
}

// The dialog manager also turns Enter into IDOK and Esc into IDCANCEL, so the keys share these
// paths with the buttons.
void FileDialog::OnCommand(WORD id, WORD code) {
    switch (id) {
    case IDOK:
        OnOk();
        break;
    case IDCANCEL:
        EndDialog(m_dialog, IDCANCEL);
        break;
    case lst1:
        if (code == LBN_SELCHANGE)
            OnSelectionChange();
        else if (code == LBN_DBLCLK)
            OnDoubleClick();
        break;
    case cmb1:
        if (code == CBN_SELCHANGE)
            OnTypeChange();
        break;
    default:
        break;
    }
}

void FileDialog::OnTypeChange() {
    const LRESULT index = SendDlgItemMessage(m_dialog, cmb1, CB_GETCURSEL, 0, 0);
    // The control reports a missing selection as a negative index; the patterns then stay
    // unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= m_request.types.size())
        return;
    m_request.typeIndex = static_cast<std::size_t>(index);
    // This also drops a wildcard pattern typed earlier, which had taken the place of the type's
    // own patterns.
    m_patterns = PatternsOf(m_request);
    ShowFolder(m_request.folder);
}

// Selecting a folder leaves the name field alone, so a name already typed is not lost while
// browsing.
void FileDialog::OnSelectionChange() {
    if (const FolderEntry* entry = SelectedEntry(); entry && !entry->isFolder)
        SetNameText(entry->name);
}

void FileDialog::OnDoubleClick() {
    if (const FolderEntry* entry = SelectedEntry())
        Open(*entry);
}

// A typed name wins over the selection; without one OK enters the folder selected.
void FileDialog::OnOk() {
    // With an empty field and no folder selected, OK does nothing and the dialog stays open.
    if (const std::string name = NameText(); !name.empty())
        Choose(name);
    else if (const FolderEntry* entry = SelectedEntry(); entry && entry->isFolder)
        Open(*entry);
}

// Null when nothing is selected. The pointer leads into m_entries and is valid only until the next
// successful ShowFolder.
const FolderEntry* FileDialog::SelectedEntry() const {
    const LRESULT index = SendDlgItemMessage(m_dialog, lst1, LB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return nullptr;
    return &m_entries[static_cast<std::size_t>(index)];
}

// The entry usually lives in m_entries, which showing another folder replaces. Its name is
// therefore used to build the new path before the call, and the entry must not be read afterwards.
void FileDialog::Open(const FolderEntry& entry) {
    if (!entry.isFolder)
        Choose(entry.name);
    else if (entry.name == "..")
        EnterFolder(m_request.folder.parent_path());
    else
        EnterFolder(m_request.folder / entry.name);
}

bool FileDialog::ShowFolder(const std::filesystem::path& folder) {
    // Works on its own copy, because callers may pass m_request.folder itself, which is assigned
    // below.
    const std::filesystem::path path = FolderPath(folder);
    std::optional<std::vector<FolderEntry>> listing = ListFolder(path, m_patterns);
    if (!listing)
        return false;
    // State changes only after the listing succeeded, so a failure keeps folder, entries and list
    // box in step. Entries and rows are replaced together and in the same order, so row i stands
    // for m_entries[i].
    m_request.folder = path;
    m_entries = std::move(*listing);
    SendDlgItemMessage(m_dialog, lst1, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry& entry : m_entries)
        SendDlgItemMessage(m_dialog, lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.Label().c_str()));
    SetDlgItemText(m_dialog, stc1, path.string().c_str());
    return true;
}

void FileDialog::EnterFolder(const std::filesystem::path& folder) {
    if (!ShowFolder(folder))
        Tell(FolderPath(folder).string() + "\nThe folder cannot be opened.");
}

// The typed pattern stays in force in the folders entered later, until another pattern is typed or
// a type is picked. typeIndex does not change, so the choice still reports the type shown in the
// combo box.
void FileDialog::ShowPattern(const std::string& pattern) {
    m_patterns = {pattern};
    ShowFolder(m_request.folder);
    SetNameText("");
}

// Tries the name as a wildcard, then as a folder, then as a file. In "/a/b", "*.txt" filters the
// list, ".." enters "/a", and "notes" with default extension "txt" becomes "/a/b/notes.txt".
void FileDialog::Choose(const std::string& name) {
    if (HasWildcard(name)) {
        ShowPattern(name);
        return;
    }
    // An absolute name replaces the folder.
    const std::filesystem::path typed = (m_request.folder / name).lexically_normal();
    std::error_code error;
    // Tested before the extension is added, or a folder "sub" would be taken for a file such as
    // "sub.txt".
    if (const std::filesystem::path folder = WithNameOnDisk(typed);
        std::filesystem::is_directory(folder, error)) {
        EnterFolder(folder);
        SetNameText("");
        return;
    }
    // The extension goes on before the name on disk is looked up, so that a new "Game" beside a file
    // "game" stays "Game.CRG".
    const std::filesystem::path chosen = WithNameOnDisk(WithDefaultExtension(typed));
    // The user has been told or asked by now; the dialog stays open with the name still in the
    // field for correction.
    if (Refuses(chosen))
        return;
    // Stored before the dialog ends, so that a caller who gets IDOK finds the choice in place.
    m_choice = FileDialogChoice{chosen, m_request.typeIndex};
    EndDialog(m_dialog, IDOK);
}

// defaultExtension is held without its dot. Any extension already present counts, so "v1.2" is
// left as it is.
std::filesystem::path FileDialog::WithDefaultExtension(std::filesystem::path path) const {
    if (!path.has_extension() && !m_request.defaultExtension.empty())
        path += "." + m_request.defaultExtension;
    return path;
}

// Returns true to keep the dialog open. With neither must-exist flag set, a name that does not
// exist yet is accepted, even in a missing folder.
bool FileDialog::Refuses(const std::filesystem::path& path) const {
    std::error_code error;
    const std::filesystem::path folder = path.parent_path();
    // Either flag demands the folder, and it is checked first so that the message names the
    // missing folder and not the file.
    if ((m_request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) &&
        !std::filesystem::is_directory(folder, error)) {
        Tell(folder.string() + "\nThe folder does not exist.\nCheck the path and try again.");
        return true;
    }
    // An error while checking counts as not existing.
    if (std::filesystem::exists(path, error))
        return RefusesExisting(path);
    if (m_request.flags & OFN_FILEMUSTEXIST) {
        Tell(path.filename().string() + "\nFile not found.\nCheck the file name and try again.");
        return true;
    }
    return false;
}

bool FileDialog::RefusesExisting(const std::filesystem::path& path) const {
    const std::string name = path.filename().string();
    // Applies to opening as well as saving, and comes before the overwrite question so that the
    // user is not asked about replacing a file that is then refused.
    if ((m_request.flags & OFN_NOREADONLYRETURN) && IsReadOnly(path)) {
        Tell(name + "\nThis file is set to read-only.\nTry again with a different file name.");
        return true;
    }
    if (!m_request.save || !(m_request.flags & OFN_OVERWRITEPROMPT))
        return false;
    const std::string question = name + " already exists.\nDo you want to replace it?";
    // Anything but Yes refuses, including a message box that could not be shown.
    return MessageBox(m_dialog, question.c_str(), m_request.caption.c_str(), MB_YESNO | MB_ICONWARNING) !=
           IDYES;
}

// The dialog owns the message box and so stays disabled until it is answered.
void FileDialog::Tell(const std::string& text) const {
    MessageBox(m_dialog, text.c_str(), m_request.caption.c_str(), MB_OK | MB_ICONWARNING);
}

// Returns a separate string, so clearing the field later does not affect the name being processed.
std::string FileDialog::NameText() const {
    return platform::WindowText(GetDlgItem(m_dialog, edt1));
}

// Changing the text makes the edit control notify the dialog; OnCommand ignores that id, so no
// handler runs again.
void FileDialog::SetNameText(const std::string& text) const {
    SetDlgItemText(m_dialog, edt1, text.c_str());
}

} // namespace user
