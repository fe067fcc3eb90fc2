#pragma once

#include "foundation/KSDialogParent.h"
#include "foundation/KSObserver.h"
#include "network/dialogs/ScenarioSetupDialog.h"

#include <memory>
#include <string>
#include <vector>

class GNMultiPlayerNetwork;
class GNUpdatePlayerMessage;
class NetEventWindow;
class WGListBoxControl;

// "Network Game Setup": both players of a game for two meet here, see who plays which side, chat,
// and the host chooses the game and begins it. The dialog follows the game client's set-up
// notifications and keeps network events running while its modal loop holds the interface thread.
// On the joining machine the options are only shown and the game cannot be begun.
class MultiplayerGameSetupDialog : public ScenarioSetupDialog, public KSDialogParent, public KSObserver {
public:
    static constexpr UINT kDialogId = 14017;
    static constexpr UINT kBeginGameId = 15020;
    static constexpr UINT kLocalNameId = 15003;
    static constexpr UINT kLocalSideId = 15007;
    static constexpr UINT kOpponentNameId = 15040;
    static constexpr UINT kOpponentSideId = 15009;
    static constexpr UINT kChooseScenarioId = 15006;
    static constexpr UINT kChooseSavedGameId = 15008;
    static constexpr UINT kChatLogId = 15012;
    static constexpr UINT kChatEntryId = 15014;
    static constexpr UINT kStatusId = 5049;
    static constexpr UINT kAddressListId = 15043;
    static constexpr UINT kCopyAddressId = 15044;
    static constexpr UINT kAddressCaptionId = 5050;
    static constexpr const char* kReadyText = "Ready to start!";
    static constexpr const char* kDisconnectedText = "You were disconnected from the server";
    static constexpr const char* kOneAddressText = "Your IP address is:";
    static constexpr const char* kAddressesText = "Your IP addresses are:";
    static constexpr const char* kNoSideText = "-";
    // The platform's longest host name this dialog asks for.
    static constexpr int kHostNameLength = 80;

    static void RegisterTemplate();

    MultiplayerGameSetupDialog(GNMultiPlayerNetwork& network, CWnd* parent);
    ~MultiplayerGameSetupDialog() override;

    int32_t GetOpponentId() const { return m_opponentId; }

    void OnInitDialog() override;
    void AfterDestroyed() override;
    void ReceiveNotification(int code, WGControl* sender) override;
    void ReceiveNotification(std::int32_t code, void* data) override;
    bool CreateReplacementControl(UINT controlId, WGControl** result) override;

protected:
    void OnOptionsChanged() override;

private:
    bool IsJoining() const;
    void ShowControl(UINT id, bool show);
    void SetControlText(UINT id, const std::string& text);
    void AppendToChat(const std::string& line);
    void FillAddresses();
    void UpdateStatus();
    void CatchUpWithClient();
    void OnUserLoggedOn(int32_t id, const std::string& name);
    void OnUserGone(int32_t id, const std::string& name);
    void OnPlayerUpdated(const GNUpdatePlayerMessage& message);
    void OnScenarioChosen(const GNScenarioDetails& details, const GNScenarioOptions& options, bool savedGame);
    // An alert, then the dialog ends with Cancel.
    void LeaveWith(const std::string& text);
    void ChooseScenario();
    void ChooseSavedGame();
    void CopySelectedAddress();
    void BeginGame();
    std::string SideButtonText(int32_t command) const;

    GNMultiPlayerNetwork& m_network;
    std::unique_ptr<NetEventWindow> m_eventWindow;
    GNPlayerSettings m_local;
    int32_t m_opponentId = -1;
    bool m_attached = false;
    bool m_closing = false;
};
