#pragma once

#include "wgui/window/WGDialog.h"

#include <string>

// The name under which the other player sees this one, kept in the profile. OK is enabled only
// while the name is valid; Enter in the name field closes the dialog as OK does.
class PlayerConfigDialog : public WGDialog {
public:
    static constexpr UINT kNameId = 15003;
    // A name longer than this would no longer fit the other player's view of it.
    static constexpr int kNameLimit = 32;
    static constexpr const char* kSection = "Multiplayer";
    static constexpr const char* kPlayerNameValue = "PlayerName";

    PlayerConfigDialog(UINT resourceId, CWnd* parent);

    const std::string& GetName() const { return m_name; }

    // Not empty, letters, digits, punctuation and spaces only, and not only spaces.
    static bool IsValidName(const std::string& name);

    virtual bool IsValid();
    virtual void Load();
    virtual void Save();

    void OnOK(bool& keepOpen) override;
    void OnInitDialog() override;
    void ReceiveNotification(int code, WGControl* sender) override;

protected:
    std::string TextOf(UINT id);
    void SetText(UINT id, const std::string& text);
    void EnableOK();
    // Text changes test the entry again; Enter closes as OK.
    bool HandleFieldNotification(int code);

private:
    std::string m_name;
};

// "Multiplayer Host Setup": the host's name.
class MultiplayerHostConfigDialog : public PlayerConfigDialog {
public:
    static constexpr UINT kDialogId = 14018;

    static void RegisterTemplate();
    explicit MultiplayerHostConfigDialog(CWnd* parent);
};

// "Multiplayer Client Setup": the joining player's name and the host's address, both kept.
class MultiplayerSlaveConfigDialog : public PlayerConfigDialog {
public:
    static constexpr UINT kDialogId = 14019;
    static constexpr UINT kHostId = 15042;
    static constexpr const char* kRemoteHostValue = "RemoteHost";

    static void RegisterTemplate();
    explicit MultiplayerSlaveConfigDialog(CWnd* parent);

    // The trimmed host address the dialog closed with.
    const std::string& GetHost() const { return m_host; }

    // Trimmed of white space: letters, digits, "." and "-" only, at least one letter or digit.
    static bool IsValidHostAddress(const std::string& address);

    bool IsValid() override;
    void Load() override;
    void Save() override;
    void ReceiveNotification(int code, WGControl* sender) override;

private:
    std::string m_host;
};
