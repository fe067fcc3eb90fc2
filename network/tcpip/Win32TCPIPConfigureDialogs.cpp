/*
 * Builds the server and client dialogs in memory and moves their entries between the controls and
 * the members. Constructing a dialog registers both templates before the base class gets the
 * template's number. OK runs the data exchange, which parses the text of each combo box; a bad
 * entry shows a message and fails the exchange, so neither the saving of histories nor the end of
 * the dialog is reached. The parsing functions do not depend on a window and change their output
 * only on success.
 */
#include "network/tcpip/Win32TCPIPConfigureDialogs.h"

#include "platform/window/ResourceTable.h"
#include "platform/window/WindowText.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

constexpr const char* kHistorySection = "TCP/IP";
constexpr const char* kPortMessage = "The port must be a whole number from 1 to 65535.";
constexpr const char* kAddressMessage =
    "Please enter the address of the server: a host name such as \"localhost\" or an IP address such as "
    "\"192.168.0.2\", without spaces.";
// The length of "65535". It also bounds the value given to std::stoi at 99999, which fits an int,
// so the conversion cannot overflow. Leading zeros count: "00080" gives 80, while "000080" is
// refused.
constexpr int kLongestPortText = 5;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kComboStyle = kControlStyle | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;

platform::DialogItemTemplate Label(const char* text, short x, short y, short width) {
    // Labels share this number because no code looks them up by it.
    return {.id = 0xFFFF,
            .className = "Static",
            .style = kControlStyle | SS_LEFT,
            .text = text,
            .x = x,
            .y = y,
            .cx = width,
            .cy = 8};
}

platform::DialogItemTemplate Combo(WORD id, short x, short y, short width) {
    // The height of a drop-down combo box includes its opened list, so 80 is far more than the
    // closed control shows.
    return {.id = id, .className = "ComboBox", .style = kComboStyle, .x = x, .y = y, .cx = width, .cy = 80};
}

platform::DialogItemTemplate Button(WORD id, const char* text, short x, short y, DWORD kind) {
    return {.id = id,
            .className = "Button",
            .style = kControlStyle | WS_TABSTOP | kind,
            .text = text,
            .x = x,
            .y = y,
            .cx = 50,
            .cy = 14};
}

// Both dialogs: the entries on one row, OK and Cancel under their right end.
platform::DialogTemplate ConfigureTemplate(const char* caption, short width,
                                           std::vector<platform::DialogItemTemplate> entries) {
    // The buttons are 14 high, so they end at 57 and leave a margin of 7 in the dialog's height of
    // 64.
    constexpr short kButtonsTop = 43;
    // Both offsets count back from the right edge. At width 164, OK spans 53 to 103 and Cancel 107
    // to 157, which leaves a gap of 4 and a margin of 7.
    entries.push_back(Button(IDOK, "OK", static_cast<short>(width - 111), kButtonsTop, BS_DEFPUSHBUTTON));
    entries.push_back(Button(IDCANCEL, "Cancel", static_cast<short>(width - 57), kButtonsTop, BS_PUSHBUTTON));
    return platform::DialogTemplate{.caption = caption,
                                    .cx = width,
                                    .cy = 64,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = kDialogStyle,
                                    .items = std::move(entries)};
}

platform::DialogTemplate ServerTemplate() {
    return ConfigureTemplate("Configure TCP/IP Server", 164,
                             {Label("Select the port to use:", 7, 7, 150),
                              Combo(Win32TCPIPConfigureDialog::kPortComboId, 7, 18, 70)});
}

platform::DialogTemplate ClientTemplate() {
    return ConfigureTemplate("Configure TCP/IP Client", 212,
                             {Label("Address of server:", 7, 7, 140),
                              Combo(Win32TCPIPClientConfigureDialog::kAddressComboId, 7, 18, 140),
                              Label("Port", 155, 7, 50),
                              Combo(Win32TCPIPConfigureDialog::kPortComboId, 155, 18, 50)});
}

// The templates live with the network library, registered once before the first dialog opens.
UINT RegisteredTemplate(UINT id) {
    // A static local is initialized once, even when several threads arrive together, so later
    // dialogs skip the registration. The returned true only gives the variable a value to hold.
    [[maybe_unused]] static const bool registered = [] {
        platform::ResourceTable& resources = platform::ResourceTable::Instance();
        const HINSTANCE module = platform::LibraryModule("cr_net");
        resources.AddDialog(module, static_cast<int>(Win32TCPIPServerConfigureDialog::IDD), ServerTemplate());
        resources.AddDialog(module, static_cast<int>(Win32TCPIPClientConfigureDialog::IDD), ClientTemplate());
        return true;
    }();
    return id;
}

std::string Trimmed(const std::string& text) {
    // The cast keeps characters above 127 from reaching std::isspace as negative values, for which
    // its behaviour is undefined.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For text that is empty or all blanks, first is the end and last is the beginning, so the
    // comparison fails and the result is empty. Without it the range would run backwards.
    return first < last ? std::string(first, last) : std::string();
}

// Letters, digits and the marks of host names and IPv4 and IPv6 addresses.
bool IsAddressCharacter(char c) {
    // Only the characters are judged, not their arrangement: "1.2.3" passes, while "my server"
    // fails on the space.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == ':';
}

} // namespace

bool ParsePortText(const std::string& text, int& port) {
    const std::string digits = Trimmed(text);
    // Signs, inner blanks and decimal points fail the digit test, so "-1" and "80 81" never reach
    // the conversion.
    if (digits.empty() || digits.size() > kLongestPortText ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int value = std::stoi(digits);
    if (value < 1 || value > 65535)
        return false;
    // Written only after every check, so a refused text leaves the caller's earlier port in place.
    port = value;
    return true;
}

bool ParseAddressText(const std::string& text, std::string& address) {
    const std::string trimmed = Trimmed(text);
    // The limit applies after trimming, so surrounding blanks do not count towards the 253
    // characters.
    if (trimmed.empty() || trimmed.size() > Win32TCPIPClientConfigureDialog::kLongestAddress ||
        !std::all_of(trimmed.begin(), trimmed.end(), &IsAddressCharacter))
        return false;
    address = trimmed;
    return true;
}

Win32TCPIPConfigureDialog::Win32TCPIPConfigureDialog(UINT templateId)
    : CDialog(RegisteredTemplate(templateId)) {}

void Win32TCPIPConfigureDialog::OnOK() {
    // UpdateData(TRUE) runs DoDataExchange in the saving direction; false means an entry was
    // refused, and the dialog stays open for another try.
    if (!UpdateData(TRUE))
        return;
    // The histories are saved while the combo boxes still exist, before the dialog is ended.
    SaveHistories();
    EndDialog(IDOK);
}

void Win32TCPIPConfigureDialog::RejectEntry(CDataExchange* exchange, int id, const char* message) {
    CString caption;
    GetWindowText(caption);
    ::MessageBox(m_hWnd, message, caption, MB_OK | MB_ICONEXCLAMATION);
    // PrepareCtrl makes this the exchange's current control, so it has to come before Fail.
    exchange->PrepareCtrl(id);
    exchange->Fail();
}

// Loading puts the number into the combo box; saving parses its text into the same variable.
void Win32TCPIPConfigureDialog::ExchangePort(CDataExchange* exchange, int& port) {
    HWND combo = exchange->PrepareCtrl(kPortComboId);
    if (!exchange->m_bSaveAndValidate)
        ::SetWindowText(combo, std::to_string(port).c_str());
    else if (!ParsePortText(platform::WindowText(combo), port))
        RejectEntry(exchange, kPortComboId, kPortMessage);
}

// The port to listen on and the port to join have separate history entries, "ListenPort" and
// "RemotePort", so neither list fills with the other's numbers.
Win32TCPIPServerConfigureDialog::Win32TCPIPServerConfigureDialog()
    : Win32TCPIPConfigureDialog(IDD), m_portCombo(kHistorySection, "ListenPort") {}

void Win32TCPIPServerConfigureDialog::DoDataExchange(CDataExchange* exchange) {
    // The exchange runs when the dialog loads and again on OK, but the control may be subclassed
    // only once; a window handle shows that this is done.
    if (!m_portCombo.m_hWnd)
        m_portCombo.SubclassDlgItem(kPortComboId, this);
    ExchangePort(exchange, m_port);
}

void Win32TCPIPServerConfigureDialog::SaveHistories() {
    m_portCombo.SaveHistory();
}

Win32TCPIPClientConfigureDialog::Win32TCPIPClientConfigureDialog()
    : Win32TCPIPConfigureDialog(IDD), m_addressCombo(kHistorySection, "RemoteAddress"),
      m_portCombo(kHistorySection, "RemotePort") {}

void Win32TCPIPClientConfigureDialog::DoDataExchange(CDataExchange* exchange) {
    // Both combo boxes are attached together, so testing one handle covers the two.
    if (!m_addressCombo.m_hWnd) {
        m_addressCombo.SubclassDlgItem(kAddressComboId, this);
        m_portCombo.SubclassDlgItem(kPortComboId, this);
    }
    HWND address = exchange->PrepareCtrl(kAddressComboId);
    if (!exchange->m_bSaveAndValidate)
        ::SetWindowText(address, m_address.c_str());
    else if (!ParseAddressText(platform::WindowText(address), m_address)) {
        RejectEntry(exchange, kAddressComboId, kAddressMessage);
        // Leaves the port unchecked once the address is refused, so the player gets one message at
        // a time.
        return;
    }
    // The new address is already in m_address if the port is now refused, so the members are a
    // matched pair only after the dialog returns IDOK.
    ExchangePort(exchange, m_port);
}

void Win32TCPIPClientConfigureDialog::SaveHistories() {
    m_addressCombo.SaveHistory();
    m_portCombo.SaveHistory();
}
