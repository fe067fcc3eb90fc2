/*
 * Shows the set-up of a network game and keeps it in step with the network object. OnInitDialog
 * attaches the dialog as an observer and replays what happened before; from then on the
 * ReceiveNotification that takes data updates names, sides, scenario, chat and status. The one
 * that takes a control turns button presses into requests to the network. m_opponentId is -1 while
 * there is no opponent, and m_closing makes the dialog ignore network notifications once it is
 * leaving.
 */
#include "network/dialogs/MultiplayerGameSetupDialog.h"

#include "foundation/CopyTextToClipboard.h"
#include "foundation/KSAlert.h"
#include "foundation/KSSystem.h"
#include "network/dialogs/ChatEditControl.h"
#include "network/dialogs/GNDialogItems.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/NetEventWindow.h"
#include "network/game/GNMasterNetwork.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "network/multiplayer/GNClientGameSetupManager.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "platform/framework/CWinApp.h"
#include "platform/net/WinSock.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGTextFieldControl.h"

#include <cstdio>

namespace {

constexpr short kRightColumn = 300;
constexpr short kRightWidth = 173;
constexpr short kAddressRow = ScenarioSetupDialog::kScenarioPartBottom;
// Leaves room for the address caption and, 10 units below it, the list with its height of 30,
// which stands left of the buttons.
constexpr short kButtonRow = kAddressRow + 34;

// Each player's side button has a row of its own under the name: a side item names the side and its
// top command, which does not fit beside the name.
std::vector<platform::DialogItemTemplate> PlayerAndChatItems() {
    using Dialog = MultiplayerGameSetupDialog;
    constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
    return {
        GNDialogItem(Dialog::kChooseScenarioId, "Button", kButton, "Choose Scenario", 7, 5, 80, 14),
        GNDialogItem(Dialog::kChooseSavedGameId, "Button", kButton, "Choose Saved Game", 92, 5, 80, 14),
        GNDialogLabel("Player 1", kRightColumn, 5, kRightWidth, SS_LEFT, Dialog::kLocalNameId),
        GNDialogItem(Dialog::kLocalSideId, "Button", kButton, "-", kRightColumn, 15, kRightWidth, 14),
        GNDialogLabel("Player 2", kRightColumn, 33, kRightWidth, SS_LEFT, Dialog::kOpponentNameId),
        GNDialogItem(Dialog::kOpponentSideId, "Button", kButton, "-", kRightColumn, 43, kRightWidth, 14),
        GNDialogLabel("Chat:", kRightColumn, 62, 40),
        GNDialogItem(Dialog::kChatLogId, "Edit", WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL, "",
                     kRightColumn, 72, kRightWidth, 83),
        GNDialogItem(Dialog::kChatEntryId, "Edit", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, "", kRightColumn,
                     158, kRightWidth, 12),
        GNDialogItem(Dialog::kStatusId, "Static", SS_LEFT, "Waiting for an opponent...", kRightColumn, 176,
                     kRightWidth, 56),
    };
}

std::vector<platform::DialogItemTemplate> AddressAndButtonItems() {
    using Dialog = MultiplayerGameSetupDialog;
    return {
        GNDialogLabel(Dialog::kAddressesText, 7, kAddressRow, 120, SS_LEFT, Dialog::kAddressCaptionId),
        GNDialogItem(Dialog::kAddressListId, "ListBox", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, "", 7,
                     kAddressRow + 10, 120, 30),
        GNDialogItem(Dialog::kCopyAddressId, "Button", BS_PUSHBUTTON | WS_TABSTOP, "Copy to Clipboard", 132,
                     kAddressRow + 10, 70, 14),
        GNDialogItem(Dialog::kBeginGameId, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, "Begin Game", 360,
                     kButtonRow, 55, 14),
        GNDialogItem(IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 418, kButtonRow, 55, 14),
    };
}

platform::DialogTemplate SetupTemplate() {
    std::vector<platform::DialogItemTemplate> items = PlayerAndChatItems();
    for (platform::DialogItemTemplate& item :
         ScenarioSetupDialog::ScenarioPartItems(ScenarioSetupDialog::kScenarioPartTop))
        items.push_back(std::move(item));
    for (platform::DialogItemTemplate& item : AddressAndButtonItems())
        items.push_back(std::move(item));
    // The width is 300 + 173 + 7 = 480 units. The height adds 21 to the button row: 14 for the
    // buttons and a margin of 7.
    return platform::DialogTemplate{.caption = "Network Game Setup",
                                    .cx = kRightColumn + kRightWidth + 7,
                                    .cy = kButtonRow + 21,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
                                    .items = std::move(items)};
}

std::string AddressText(const char* address) {
    // The address holds four bytes in network order. Read as signed char, 192 would print as -64.
    const auto* bytes = reinterpret_cast<const unsigned char*>(address);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

std::string Joined(const std::vector<std::string>& texts, const char* separator) {
    std::string joined;
    // The separator goes in only once there is text before it, so two reasons get one separator
    // between them and a single reason gets none.
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : separator) + text;
    return joined;
}

// Shows the wait cursor for as long as the object lives, so that each way out of a scope ends it,
// an exception included.
class ScopedWaitCursor {
public:
    ScopedWaitCursor() : m_application(AfxGetApp()) {
        if (m_application)
            m_application->BeginWaitCursor();
    }
    ~ScopedWaitCursor() {
        if (m_application)
            m_application->EndWaitCursor();
    }
    // A copy would end the wait cursor a second time.
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    CWinApp* m_application;
};

} // namespace

void MultiplayerGameSetupDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), kDialogId, SetupTemplate());
}

MultiplayerGameSetupDialog::MultiplayerGameSetupDialog(GNMultiPlayerNetwork& network, CWnd* parent)
    : ScenarioSetupDialog(kDialogId, parent), m_network(network) {
    // Kept as the name already known, so that OnUserLoggedOn can tell whether the log-on brought a
    // different one.
    m_local.name = network.GetPlayerName();
    SetReadOnly(network.IsJoining());
}

MultiplayerGameSetupDialog::~MultiplayerGameSetupDialog() {
    KSDialogParent::Restore();
    m_eventWindow.reset();
    // A dialog destroyed before OnInitDialog ran was never attached. The network must outlive the
    // dialog, which uses it here.
    if (m_attached)
        m_network.Detach(this);
}

bool MultiplayerGameSetupDialog::IsJoining() const {
    return m_network.IsJoining();
}

bool MultiplayerGameSetupDialog::CreateReplacementControl(UINT controlId, WGControl** result) {
    // Only the chat entry gets a class of its own, the one that sends its line on Enter through
    // the network.
    if (controlId != kChatEntryId)
        return false;
    *result = new ChatEditControl(m_network);
    return true;
}

void MultiplayerGameSetupDialog::OnInitDialog() {
    ScenarioSetupDialog::OnInitDialog();
    // The joining player cannot choose the game or change sides, so those controls are disabled or
    // hidden.
    if (IsJoining()) {
        for (const UINT id : {kLocalSideId, kOpponentSideId})
            if (WGControl* button = GetControl(id))
                button->Enable(false);
        ShowControl(kChooseScenarioId, false);
        ShowControl(kChooseSavedGameId, false);
    }
    KSDialogParent::Save(GetWindow());
    // Hidden before the replay below, which shows them again if an opponent is already logged on.
    ShowControl(kOpponentNameId, false);
    ShowControl(kOpponentSideId, false);
    // Attached before the replay, so no change falls between the two. A user seen both ways is
    // announced once, since OnUserLoggedOn writes a line only for a new opponent or a changed
    // local name.
    m_network.Attach(this);
    m_attached = true;
    CatchUpWithClient();
    auto eventWindow = std::make_unique<NetEventWindow>();
    // The window is kept only if it could be created; otherwise m_eventWindow stays empty.
    if (eventWindow->Create(GetWindow()))
        m_eventWindow = std::move(eventWindow);
    FillAddresses();
    UpdateStatus();
}

void MultiplayerGameSetupDialog::AfterDestroyed() {
    KSDialogParent::Restore();
}

// What happened before the dialog observed the client: who is logged on and the game chosen.
void MultiplayerGameSetupDialog::CatchUpWithClient() {
    // Comes before the users, because the local user's own entry may replace this name.
    SetControlText(kLocalNameId, m_local.name);
    for (const auto& [id, user] : m_network.GetUsers().GetUsers())
        if (user.IsLoggedIn())
            OnUserLoggedOn(id, user.settings.name);
    const GNClientGameSetupManager* manager = m_network.GetClientSetupManager();
    // Without details no game has been chosen yet, and a later notification will bring it.
    if (manager != nullptr && manager->HasDetails()) {
        const GNGameSettings& settings = m_network.GetSettings();
        OnScenarioChosen(manager->GetDetails(), settings.options, settings.resuming != 0);
    }
}

void MultiplayerGameSetupDialog::FillAddresses() {
    // One byte longer than the length passed on and filled with zeros, so even a name that fills
    // that length ends in a terminator.
    char hostName[kHostNameLength + 1] = {};
    if (gethostname(hostName, kHostNameLength) != 0)
        return;
    const hostent* host = gethostbyname(hostName);
    auto* list = dynamic_cast<WGListBoxControl*>(GetControl(kAddressListId));
    if (host == nullptr || list == nullptr)
        return;
    int count = 0;
    // A null pointer ends the address list, so a host without addresses leaves the count at 0.
    for (char** address = host->h_addr_list; *address != nullptr; ++address, ++count)
        list->AddItem(AddressText(*address).c_str());
    // The last address is preselected, ready for the copy button: of three addresses, that is
    // index 2. With none there is nothing to copy.
    if (count > 0)
        list->SetSelectedItem(count - 1);
    else if (WGControl* copy = GetControl(kCopyAddressId))
        copy->Enable(false);
    SetControlText(kAddressCaptionId, count == 1 ? kOneAddressText : kAddressesText);
}

void MultiplayerGameSetupDialog::UpdateStatus() {
    std::vector<std::string> reasons;
    bool ready = false;
    // Only a GNMasterNetwork can judge whether the game may start; for another network ready stays
    // false and Begin Game disabled.
    if (auto* host = dynamic_cast<GNMasterNetwork*>(&m_network)) {
        ready = host->GetServerSetupManager().CanStartGame(reasons);
        // Takes the place of the reasons, so the status shows either what is still lacking or that
        // all is ready.
        if (ready)
            reasons = {kReadyText};
    }
    if (WGControl* begin = GetControl(kBeginGameId))
        begin->Enable(ready && !IsJoining());
    SetControlText(kStatusId, IsJoining() ? "" : Joined(reasons, "\n\n"));
    // The addresses matter only while the host waits for someone to join. They return when the
    // opponent leaves, because that change also ends in this method.
    const bool showAddresses = !IsJoining() && m_opponentId == -1;
    for (const UINT id : {kAddressCaptionId, kAddressListId, kCopyAddressId})
        ShowControl(id, showAddresses);
}

void MultiplayerGameSetupDialog::OnOptionsChanged() {
    m_network.SetScenarioOptions(GetOptions());
}

void MultiplayerGameSetupDialog::ReceiveNotification(std::int32_t code, void* data) {
    if (m_closing)
        return;
    // The code fixes the type behind data, so each cast must match what is sent with that code.
    // The data is used at once and no pointer to it is kept.
    switch (code) {
    case GNClient::kChatLine:
        AppendToChat(*static_cast<const std::string*>(data));
        break;
    case GNClient::kUserChanged: {
        const auto& change = *static_cast<const GNUserChange*>(data);
        if (change.state == GNUser::kLoggedIn)
            OnUserLoggedOn(change.key, change.name);
        else if (change.state == GNUser::kDisconnected)
            OnUserGone(change.key, change.name);
        UpdateStatus();
        break;
    }
    case GNClient::kConnectionClosed:
        // Only a zero byte ends the dialog with the disconnected text; another value changes
        // nothing here.
        if (*static_cast<const uint8_t*>(data) == 0)
            LeaveWith(kDisconnectedText);
        break;
    case GNClient::kRefused:
        LeaveWith(*static_cast<const std::string*>(data));
        break;
    case GNClient::kScenarioChosen: {
        const auto& choice = *static_cast<const GNScenarioChoice*>(data);
        OnScenarioChosen(*choice.details, *choice.options, choice.savedGame);
        break;
    }
    case GNClient::kOptionsChanged:
        SetOptions(*static_cast<const GNScenarioOptions*>(data));
        break;
    case GNClient::kPlayerUpdated:
        OnPlayerUpdated(*static_cast<const GNUpdatePlayerMessage*>(data));
        break;
    case GNClient::kGameStarted:
        // Set before closing, so notifications that still arrive do not touch a dialog on its way
        // out.
        m_closing = true;
        CloseOK();
        break;
    default:
        break;
    }
}

void MultiplayerGameSetupDialog::OnScenarioChosen(const GNScenarioDetails& details,
                                                  const GNScenarioOptions& options, bool savedGame) {
    SetDetails(details, options);
    // A saved game is read-only for the host as well; a new scenario only for the joining player.
    SetReadOnly(IsJoining() || savedGame);
    UpdateStatus();
}

void MultiplayerGameSetupDialog::OnUserLoggedOn(int32_t id, const std::string& name) {
    bool announce = false;
    if (id == m_network.GetUserKey()) {
        // Logging on under the name already shown adds no chat line. If "Player" comes back as
        // "Player 2", the new name is stored, shown and announced.
        announce = name != m_local.name;
        m_local.name = name;
        SetControlText(kLocalNameId, name);
    } else {
        // The first other user takes the opponent's place. One who logs on while it is taken is
        // neither shown nor announced.
        if (m_opponentId == -1) {
            m_opponentId = id;
            announce = true;
        }
        // Also reached when the opponent is reported again, which refreshes the name without a
        // second chat line.
        if (id == m_opponentId) {
            ShowControl(kOpponentNameId, true);
            ShowControl(kOpponentSideId, true);
            SetControlText(kOpponentNameId, name);
        }
    }
    if (announce)
        AppendToChat(name + " has just logged on");
}

void MultiplayerGameSetupDialog::OnUserGone(int32_t id, const std::string& name) {
    if (id == m_opponentId) {
        ShowControl(kOpponentNameId, false);
        ShowControl(kOpponentSideId, false);
        // Frees the place for the next user who logs on. The chat line below is written for other
        // users too.
        m_opponentId = -1;
    }
    AppendToChat(name + " has disconnected");
}

void MultiplayerGameSetupDialog::OnPlayerUpdated(const GNUpdatePlayerMessage& message) {
    UINT button = 0;
    if (message.userId == m_network.GetUserKey()) {
        // The local choice is kept in m_local, while the opponent's is only shown on the button.
        m_local.command = message.command;
        m_local.playerOption = message.playerOption;
        m_local.staffSupport = message.staffSupport;
        button = kLocalSideId;
    } else if (message.userId == m_opponentId) {
        button = kOpponentSideId;
    } else {
        return;
    }
    SetControlText(button, SideButtonText(message.command));
    UpdateStatus();
}

std::string MultiplayerGameSetupDialog::SideButtonText(int32_t command) const {
    const int side = SideOfCommand(command);
    const std::vector<std::string> items = SideItems();
    // With two side items, sides 0 and 1 give their texts, while -1 or 2 gives the text for no
    // side.
    return side >= 0 && side < static_cast<int>(items.size()) ? items[static_cast<size_t>(side)]
                                                              : kNoSideText;
}

void MultiplayerGameSetupDialog::ReceiveNotification(int code, WGControl* sender) {
    const UINT id = sender ? sender->GetControlID() : 0;
    // Only button commands are handled here; other codes belong to the scenario part of the
    // dialog.
    if (code != kWGNotify_Command) {
        ScenarioSetupDialog::ReceiveNotification(code, sender);
        return;
    }
    switch (id) {
    case kChooseScenarioId:
        if (!IsJoining())
            ChooseScenario();
        break;
    case kChooseSavedGameId:
        if (!IsJoining())
            ChooseSavedGame();
        break;
    // Both buttons send the same request. Their texts do not change here but in OnPlayerUpdated,
    // when the network reports the new command.
    case kLocalSideId:
    case kOpponentSideId:
        m_network.SendChangeCommand();
        break;
    case kBeginGameId:
        if (!IsJoining())
            BeginGame();
        break;
    case kCopyAddressId:
        CopySelectedAddress();
        break;
    default:
        ScenarioSetupDialog::ReceiveNotification(code, sender);
        break;
    }
}

void MultiplayerGameSetupDialog::ChooseScenario() {
    GNScenarioSelectionDialog selection(GetWindow());
    if (!selection.DoModal())
        return;
    // Starts after the selection has closed, so the wait cursor covers only the choosing of the
    // game by the host.
    ScopedWaitCursor wait;
    if (auto* host = dynamic_cast<GNMasterNetwork*>(&m_network))
        host->ChooseGame(selection.GetSelectedPath(), false);
}

void MultiplayerGameSetupDialog::ChooseSavedGame() {
    std::string path;
    if (!KSSystem::ChooseFile(path, GNSinglePlayerNetwork::kChooseSavedGameTitle,
                              GNSinglePlayerNetwork::kSavedGameFiles))
        return;
    ScopedWaitCursor wait;
    // The second argument tells a saved game from the new scenario that ChooseScenario passes with
    // false.
    if (auto* host = dynamic_cast<GNMasterNetwork*>(&m_network))
        host->ChooseGame(path, true);
}

void MultiplayerGameSetupDialog::BeginGame() {
    if (auto* host = dynamic_cast<GNMasterNetwork*>(&m_network)) {
        GNServerGameSetupManager& manager = host->GetServerSetupManager();
        // The lock is set before the start is requested. The dialog stays open here and closes
        // when kGameStarted arrives.
        manager.SetLock(true);
        manager.RequestStart();
    }
}

void MultiplayerGameSetupDialog::CopySelectedAddress() {
    const auto* list = dynamic_cast<WGListBoxControl*>(GetControl(kAddressListId));
    // A negative index means that no address is selected, and the clipboard is then left alone.
    if (list != nullptr && list->GetSelectedItem() >= 0)
        CopyTextToClipboard(list->GetItemText(list->GetSelectedItem()));
}

void MultiplayerGameSetupDialog::LeaveWith(const std::string& text) {
    // Set before the alert, so a notification that arrives while it is shown cannot start a second
    // leave.
    m_closing = true;
    KSAlert{text};
    CloseCancel();
}

void MultiplayerGameSetupDialog::AppendToChat(const std::string& line) {
    // The line break is added here, so callers pass the bare line.
    if (auto* log = dynamic_cast<WGTextFieldControl*>(GetControl(kChatLogId)))
        log->AppendTextAndScroll((line + "\n").c_str());
}

void MultiplayerGameSetupDialog::ShowControl(UINT id, bool show) {
    // An id without a control is passed over, so callers need not check for one.
    if (WGControl* control = GetControl(id))
        control->Show(show);
}

void MultiplayerGameSetupDialog::SetControlText(UINT id, const std::string& text) {
    if (WGControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}
