#pragma once

// The in-game window: the running game's child of the game controller, filling it, with the side bar
// on the left and the game's map view on the right. The player's high-level commands end here: it
// pauses the game for every question it asks, acts on the game document or tells the controller
// through the codes of its own subject, and sends the player's orders 500 ms after their last change.

#include "foundation/KSDateTime.h"
#include "foundation/KSObserver.h"
#include "interface/frontend/FrontEndWindow.h"

#include <cstdint>
#include <filesystem>
#include <string>

class KVSideBar;
class Win32GameDocument;
class Win32GameView;

class KVGameWindow : public FrontEndWindow, public KSObserver {
public:
    // On the window's own subject.
    static constexpr int32_t kShowAbout = 13107;
    // Data: a bool the observer sets to true for "quit".
    static constexpr int32_t kAskQuit = 13108;
    static constexpr int32_t kQuit = 13109;
    static constexpr int32_t kLeaveGame = 13110;
    // Data: the chosen saved game's path as a C string.
    static constexpr int32_t kLoadSavedGame = 13111;

    static constexpr int kSideBarWidth = 210;
    static constexpr UINT_PTR kSendOrdersTimer = 1998;
    static constexpr UINT kSendOrdersDelay = 500;

    static constexpr UINT kRightClickSideBar = 3061;
    static constexpr UINT kLoadGameCommand = 3062;
    static constexpr UINT kSaveGameCommand = 3063;
    static constexpr UINT kMinimiseCommand = 3064;
    static constexpr UINT kCloseCommand = 3065;
    static constexpr UINT kAboutCommand = 3066;
    static constexpr UINT kLeaveGameCommand = 3067;
    static constexpr UINT kSurrenderCommand = 3085;
    static constexpr UINT kShowAllPlansCommand = 32813;
    static constexpr UINT kRunUntilCommand = 42090;
    static constexpr UINT kVerifyEventQueueCommand = 32788;
    static constexpr UINT kDumpForceCommand = 32840;
    static constexpr UINT kDumpWeatherCommand = 32841;

    // The in-game menus and dialogs, under the program's module.
    static void RegisterResources();

    KVGameWindow();
    ~KVGameWindow() override;

    // The window over the parent's client area, the side bar and the game view, which gets the focus
    // with the arrow tool; the window then observes the current game document. False when the window,
    // the side bar or the view cannot be made.
    bool Create(CWnd* parent);
    // The application became active or not: a map tool held only while a key is down is let go.
    void OnActivateApp();

    KVSideBar* GetSideBar() const { return m_sideBar; }
    Win32GameView* GetGameView() const { return m_gameView; }
    bool IsOrdersPending() const { return m_ordersPending; }

    void ReceiveNotification(int32_t code, void* data) override;
    bool TakesQueued(int32_t code) const override;

    // The game view first, then the window's own commands.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnSetFocus(CWnd* oldWindow) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnClose() override;

private:
    // Whether the window's own command map holds the id.
    static bool IsOwnCommand(UINT id);
    bool RunCommand(UINT id);
    bool IsCommandChecked(UINT id) const;

    // The local player's requested speed, and the time he runs fast until, before the window paused
    // the game for a question.
    struct SpeedBeforeQuestion {
        int32_t requested = 0;
        KSDateTime runFastUntil = KSDateTime::FromMinutes(0);
    };
    SpeedBeforeQuestion PauseForQuestion();
    void ResumeAfterQuestion(const SpeedBeforeQuestion& before);

    void RequestClose();
    void LeaveGame();
    void Surrender();
    void LoadGame();
    void SaveGame();
    // The path the player chose for a game not yet saved; empty when he cancelled.
    std::string ChooseSaveName();
    // In place for an empty path, else under the path; the reason for a failure, or empty.
    std::string WriteGame(const std::string& path);
    void DumpSelectedForces();
    void DumpWeather();
    static std::filesystem::path DumpFolder();
    void OnGameEnded();
    void DestroyChildren();
    void DestroySideBar();

    Win32GameDocument* m_document = nullptr;
    KVSideBar* m_sideBar = nullptr;
    Win32GameView* m_gameView = nullptr;
    bool m_viewPlaced = false;
    // Whether the view has been opened on the player's forces, once it had a size.
    bool m_openingShown = false;
    bool m_ordersPending = false;
};
