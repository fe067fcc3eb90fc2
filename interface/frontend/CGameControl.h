#pragma once

// The program's main window and the front end's controller. It owns the game network and the three
// full-window children that take turns in it (intro, start window, in-game window), sets and restores
// the display mode, starts games from the start window's commands and returns to the start window
// when a game ends or fails.

#include "foundation/KSObserver.h"
#include "interface/frontend/ParseResolutionName.h"
#include "platform/framework/CWnd.h"
#include "platform/window/User.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class GNNetwork;
class IntroWindow;
class KVGameWindow;
class StartupWindow;

class CGameControl : public CWnd, public KSObserver {
public:
    // What to do once every child has closed.
    enum PendingAction {
        kNoAction = 0,
        kPendingQuit = 1,
        kPendingBackToStart = 2,
        kPendingLoadSavedGame = 3
    };

    static constexpr UINT kNetEventMessage = WM_USER + 2;
    static constexpr int kIconId = 101;

    // Commands.
    static constexpr UINT kNothingCommand = 1000;
    static constexpr UINT kNewGameCommand = 1001;
    static constexpr UINT kLoadGameCommand = 1002;
    static constexpr UINT kHostGameCommand = 1003;
    static constexpr UINT kJoinGameCommand = 1004;
    static constexpr UINT kQuitCommand = 1005;
    static constexpr UINT kNoOptionsCommand = 1023;
    static constexpr UINT kBackToStartCommand = 3067;
    static constexpr UINT kLoadSavedGameCommand = 3062;
    static constexpr UINT kAboutCommand = 4001;

    // Codes from the children.
    static constexpr std::int32_t kWindowClosed = 13002;
    static constexpr std::int32_t kQueryScenario = 13003;
    static constexpr std::int32_t kRedrawMaps = 13008;
    static constexpr std::int32_t kApplyMapSettings = 13009;
    static constexpr std::int32_t kShowAbout = 13107;
    static constexpr std::int32_t kAskQuit = 13108;
    static constexpr std::int32_t kLeaveAndQuit = 13109;
    static constexpr std::int32_t kLeaveToStart = 13110;
    static constexpr std::int32_t kLeaveAndLoad = 13111;

    CGameControl();
    // Destroys the window with its children, then deletes the game network there is.
    ~CGameControl() override;

    // The one controller; null while there is none.
    static CGameControl* GetInstance();

    // The options dialog (Cancel answers false), the "Loading" step and the main window.
    bool Create();
    void ShowIntro();
    void ShowStartWindow();
    // Prepares and opens the game of the current network; a cancelled or failed start leaves the
    // player at the start window.
    void StartGame();
    // The old network is deleted before the new one is made, so only one is ever current.
    void ReplaceNetwork(const std::function<std::unique_ptr<GNNetwork>()>& make);
    void OnWindowClosed(CWnd* window);

    void ReceiveNotification(std::int32_t code, void* data) override;

    IntroWindow* GetIntroWindow() const { return m_introWindow; }
    StartupWindow* GetStartWindow() const { return m_startWindow; }
    KVGameWindow* GetGameWindow() const { return m_gameWindow; }
    GNNetwork* GetNetwork() const { return m_network.get(); }
    int GetPendingAction() const { return m_pendingAction; }
    const ScreenResolution& GetResolution() const { return m_resolution; }
    // The mode this controller last set; 0 x 0 when none.
    const ScreenResolution& GetMode() const { return m_mode; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldWindow) override;

private:
    bool CreateMainWindow();
    void EndNetwork();
    // Sets the pending action and closes the children; with none the action runs at once.
    void Leave(int action);
    void RunPendingAction();
    void CloseChildren();
    bool HasChildren() const;
    // Intro, start and game window, each null when absent.
    std::array<CWnd*, 3> Children() const;
    CWnd* FirstChild() const;
    void MarkGameAsLeft();
    bool SetMode(int width, int height, int depth);
    void OnActivateApp(bool active);
    void OnSysCommand(WPARAM command, LPARAM lParam);

    HICON m_icon = nullptr;
    ScreenResolution m_resolution{0, 0};
    ScreenResolution m_mode{0, 0};
    int m_modeDepth = 0;
    IntroWindow* m_introWindow = nullptr;
    StartupWindow* m_startWindow = nullptr;
    KVGameWindow* m_gameWindow = nullptr;
    int m_pendingAction = kNoAction;
    std::string m_savedGameName;
    std::unique_ptr<GNNetwork> m_network;
};
