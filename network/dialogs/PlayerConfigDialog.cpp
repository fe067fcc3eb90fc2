/*
 * Builds the two small set-up dialogs and moves their entries between the profile and the edit
 * fields. OnInitDialog loads the stored values and then sets the OK button; each key in a field
 * tests the entry again, and OnOK saves only while that button is enabled. Load, Save and IsValid
 * are virtual: the client dialog extends each one by calling the base version first and then
 * handling its host field. Both dialogs register a template under the same id that their
 * constructor passes on.
 */
#include "network/dialogs/PlayerConfigDialog.h"

#include "network/dialogs/GNDialogItems.h"
#include "platform/base/UserName.h"
#include "platform/framework/CWinApp.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGTextFieldControl.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr DWORD kNameEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
// The platform's user name buffer.
constexpr DWORD kUserNameLength = 257;

// Adds OK and Cancel below the caller's fields. The height follows the button row: row 27 gives a
// dialog 48 units high, row 45 gives 66.
platform::DialogTemplate ConfigTemplate(const char* caption, std::vector<platform::DialogItemTemplate> fields,
                                        short buttonRow) {
    fields.push_back(
        GNDialogItem(IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 90, buttonRow, 50, 14));
    fields.push_back(
        GNDialogItem(IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 145, buttonRow, 50, 14));
    return platform::DialogTemplate{.caption = caption,
                                    .cx = 202,
                                    .cy = static_cast<short>(buttonRow + 21),
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
                                    .items = std::move(fields)};
}

std::vector<platform::DialogItemTemplate> NameRow() {
    return {GNDialogLabel("Name:", 7, 9, 45),
            GNDialogItem(PlayerConfigDialog::kNameId, "Edit", kNameEdit, "", 55, 7, 140, 12)};
}

// The base() of the reverse search points one past the last character that is not white space, so
// " a b " becomes "a b". For blank text the first search ends at end() and the second at begin(),
// so first < last fails and the result is empty.
std::string Trimmed(const std::string& text) {
    // isspace is undefined for negative values, which a plain char can hold for accented letters,
    // hence the cast.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// GetUserName takes the buffer's size in and needs room for the terminating null. A failure gives
// an empty name, which leaves OK disabled until something is typed.
std::string LoggedOnUserName() {
    char name[kUserNameLength] = {};
    DWORD size = kUserNameLength;
    return GetUserName(name, &size) ? std::string(name) : std::string();
}

// A missing application and a missing value both give an empty string, so Load needs just one test
// before it falls back to the user name.
std::string ProfileText(const char* value) {
    CWinApp* application = AfxGetApp();
    return application ? std::string(application->GetProfileString(PlayerConfigDialog::kSection, value, ""))
                       : std::string();
}

void WriteProfileText(const char* value, const std::string& text) {
    if (CWinApp* application = AfxGetApp())
        application->WriteProfileString(PlayerConfigDialog::kSection, value, text.c_str());
}

} // namespace

PlayerConfigDialog::PlayerConfigDialog(UINT resourceId, CWnd* parent) : WGDialog(resourceId, parent) {}

bool PlayerConfigDialog::IsValidName(const std::string& name) {
    const auto allowed = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isalnum(byte) || std::ispunct(byte) || c == ' ';
    };
    // all_of is true for an empty string; the any_of test is what refuses both an empty name and
    // one of spaces alone.
    return std::all_of(name.begin(), name.end(), allowed) &&
           std::any_of(name.begin(), name.end(), [](char c) { return c != ' '; });
}

bool PlayerConfigDialog::IsValid() {
    return IsValidName(TextOf(kNameId));
}

void PlayerConfigDialog::Load() {
    m_name = ProfileText(kPlayerNameValue);
    if (m_name.empty())
        m_name = LoggedOnUserName();
    // Neither source is held to the limit, since the user name buffer alone is far larger. A name
    // of 40 characters loses its last 8 here.
    m_name = m_name.substr(0, kNameLimit);
    SetText(kNameId, m_name);
}

void PlayerConfigDialog::Save() {
    m_name = TextOf(kNameId);
    WriteProfileText(kPlayerNameValue, m_name);
}

void PlayerConfigDialog::OnOK(bool& keepOpen) {
    const WGControl* ok = GetControl(IDOK);
    // A disabled button means the last test of the entry failed, so nothing is saved and the
    // dialog stays open.
    if (ok != nullptr && !ok->IsEnabled()) {
        keepOpen = true;
        return;
    }
    Save();
}

void PlayerConfigDialog::OnInitDialog() {
    if (auto* field = dynamic_cast<WGTextFieldControl*>(GetControl(kNameId)))
        field->SetTextLimit(kNameLimit);
    // Load must come before EnableOK, which judges the text in the controls and not the members.
    // Both reach the derived class through virtual calls, so the client's host field is filled and
    // tested too.
    Load();
    EnableOK();
}

void PlayerConfigDialog::ReceiveNotification(int code, WGControl* sender) {
    if (sender != nullptr && sender->GetControlID() == kNameId && HandleFieldNotification(code))
        return;
    WGDialog::ReceiveNotification(code, sender);
}

bool PlayerConfigDialog::HandleFieldNotification(int code) {
    if (code == kWGNotify_TextFieldKey) {
        EnableOK();
        return true;
    }
    if (code == kWGNotify_TextFieldEnter) {
        // Enter makes no test of its own; the check of the OK button in OnOK covers it.
        CloseOK();
        return true;
    }
    return false;
}

std::string PlayerConfigDialog::TextOf(UINT id) {
    const WGControl* control = GetControl(id);
    return control ? std::string(control->GetControlText()) : std::string();
}

void PlayerConfigDialog::SetText(UINT id, const std::string& text) {
    if (WGControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

void PlayerConfigDialog::EnableOK() {
    if (WGControl* ok = GetControl(IDOK))
        ok->Enable(IsValid());
}

void MultiplayerHostConfigDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), kDialogId,
                                                  ConfigTemplate("Multiplayer Host Setup", NameRow(), 27));
}

MultiplayerHostConfigDialog::MultiplayerHostConfigDialog(CWnd* parent)
    : PlayerConfigDialog(kDialogId, parent) {}

// The host row sits 18 units below the name row, at 25 instead of 7, and the buttons move down by
// the same 18, from 27 to 45.
void MultiplayerSlaveConfigDialog::RegisterTemplate() {
    std::vector<platform::DialogItemTemplate> fields = NameRow();
    fields.push_back(GNDialogLabel("Host Address:", 7, 27, 45));
    fields.push_back(GNDialogItem(kHostId, "Edit", kNameEdit, "", 55, 25, 140, 12));
    platform::ResourceTable::Instance().AddDialog(
        platform::ProgramModule(), kDialogId,
        ConfigTemplate("Multiplayer Client Setup", std::move(fields), 45));
}

MultiplayerSlaveConfigDialog::MultiplayerSlaveConfigDialog(CWnd* parent)
    : PlayerConfigDialog(kDialogId, parent) {}

bool MultiplayerSlaveConfigDialog::IsValidHostAddress(const std::string& address) {
    const std::string trimmed = Trimmed(address);
    const auto allowed = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    };
    return std::all_of(trimmed.begin(), trimmed.end(), allowed) &&
           std::any_of(trimmed.begin(), trimmed.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool MultiplayerSlaveConfigDialog::IsValid() {
    return PlayerConfigDialog::IsValid() && IsValidHostAddress(TextOf(kHostId));
}

// There is no fallback for the host as there is for the name: with nothing stored the field stays
// empty and OK disabled.
void MultiplayerSlaveConfigDialog::Load() {
    PlayerConfigDialog::Load();
    m_host = ProfileText(kRemoteHostValue);
    SetText(kHostId, m_host);
}

void MultiplayerSlaveConfigDialog::Save() {
    PlayerConfigDialog::Save();
    // Trimmed as in IsValidHostAddress, so the text kept is the text that was tested.
    m_host = Trimmed(TextOf(kHostId));
    WriteProfileText(kRemoteHostValue, m_host);
}

void MultiplayerSlaveConfigDialog::ReceiveNotification(int code, WGControl* sender) {
    if (sender != nullptr && sender->GetControlID() == kHostId && HandleFieldNotification(code))
        return;
    PlayerConfigDialog::ReceiveNotification(code, sender);
}
