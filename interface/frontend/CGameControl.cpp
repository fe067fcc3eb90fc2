/*
 * Runs the front end as a chain of child windows in one main window, with one network object at a
 * time. Create comes first, since ShowIntro and ShowStartWindow need its window and the chosen
 * resolution. Commands that start a game replace the network and call StartGame, which hides the
 * old children, posts their closing and opens the game window. Leaving a game takes two steps:
 * Leave stores a pending action and asks the children to close, and OnWindowClosed runs it when
 * the last one has gone.
 */
#include "interface/frontend/CGameControl.h"

#include "foundation/KSApplication.h"
#include "foundation/KSException.h"
#include "foundation/KSWorkingWindowDisplay.h"
#include "game/Win32GameDocument.h"
#include "interface/KVGameWindow.h"
#include "interface/frontend/GameStartupOptionsDialog.h"
#include "interface/frontend/IntroWindow.h"
#include "interface/frontend/KVAboutBox.h"
#include "interface/frontend/StartupWindow.h"
#include "mapview/DirectSound.h"
#include "mapview/media/DirectDraw.h"
#include "mapview/media/GameAnimSequenceRepository.h"
#include "network/dialogs/GNMultiPlayerDialogs.h"
#include "network/events/NetEvent.h"
#include "network/game/GNMasterNetwork.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "network/game/GNSlaveNetwork.h"
#include "platform/base/LastError.h"
#include "platform/window/ResourceTable.h"

#include <array>
#include <functional>

namespace {

CGameControl* g_gameControl = nullptr;

constexpr const char* kControllerClass = "CorvaneGameControl";
constexpr const char* kGameTitle = "Corvane Ridge";
constexpr const char* kGameSubtitle = "Grey Lances Over Veldmark";
constexpr const char* kStartErrorCaption = "Stormcrest Error";
constexpr int kIntroWidth = 640;
constexpr int kIntroHeight = 480;
constexpr int kIntroDepths[] = {24, 32, 16};
constexpr int kGameDepth = 16;

const char* ProgramTitle() {
    const KSApplication* application = KSApplication::Instance();
    return application ? application->GetTitle() : kGameTitle;
}

bool RegisterControllerClass(HICON icon) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kControllerClass;
    return ::RegisterClass(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

CGameControl::CGameControl() {
    g_gameControl = this;
}

// The windows go before the game network: the in-game window's views read the game's document to
// their last message. Nothing runs for the children's closing then.
CGameControl::~CGameControl() {
    m_pendingAction = kNoAction;
    if (m_hWnd != nullptr)
        DestroyWindow();
    m_network.reset();
    if (g_gameControl == this)
        g_gameControl = nullptr;
}

CGameControl* CGameControl::GetInstance() {
    return g_gameControl;
}

bool CGameControl::Create() {
    GameStartupOptionsDialog options;
    if (options.DoModal() != IDOK)
        return false;
    {
        KSWorkingWindowDisplay loading("Loading", "Loading Corvane Ridge...");
        // Looking for a sound device can take a good part of a second (a sound server asked, then
        // the system's sound cards one by one): the player sees the game loading meanwhile. The
        // start window is the first to play a sound.
        DirectSound::Instance().Create();
        PreloadIntroPictures();
        PreloadAnimSequences();
    }
    if (!CreateMainWindow())
        return false;
    m_resolution = options.GetResolution();
    // The exclusive level needs the window's handle, so it is set only after CreateMainWindow, and
    // before ShowIntro or ShowStartWindow changes the display mode.
    if (!m_resolution.IsWindowed())
        GetDirectDraw().SetCooperativeLevel(m_hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    ShowWindow(SW_SHOWMAXIMIZED);
    SetMainWindow(this);
    SetNetEventTarget(m_hWnd, kNetEventMessage);
    return true;
}

bool CGameControl::CreateMainWindow() {
    m_icon = LoadIcon(platform::ProgramModule(), MAKEINTRESOURCE(kIconId));
    if (!RegisterControllerClass(m_icon) || !CreateEx(WS_EX_APPWINDOW, kControllerClass, ProgramTitle(),
                                                      WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr))
        return false;
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    ShowWindow(SW_SHOW);
    return true;
}

bool CGameControl::SetMode(int width, int height, int depth) {
    if (!GetDirectDraw().SetDisplayMode(width, height, depth, -1))
        return false;
    // Recorded only after success, so a failed try leaves the earlier values for OnActivateApp to
    // use.
    m_mode = ScreenResolution{width, height};
    m_modeDepth = depth;
    return true;
}

void CGameControl::ShowIntro() {
    if (!m_resolution.IsWindowed()) {
        // Depth 24 is tried first, then 32, then 16. If none can be set, the intro opens in the
        // mode there is.
        for (const int depth : kIntroDepths) {
            if (SetMode(kIntroWidth, kIntroHeight, depth)) {
                ShowWindow(SW_SHOWMAXIMIZED);
                break;
            }
        }
    }
    auto* intro = new IntroWindow;
    intro->KSSubject::Attach(this);
    m_introWindow = intro;
    if (!intro->Create(this)) {
        // Without an intro no closing notice will come to bring up the start window, so it is
        // opened here.
        m_introWindow = nullptr;
        delete intro;
        ShowStartWindow();
    }
}

void CGameControl::ShowStartWindow() {
    // In a window SetMode is skipped and the chosen size is recorded by hand. If SetMode fails,
    // the start window is still made, in the mode that is current.
    if (m_resolution.IsWindowed() || SetMode(m_resolution.width, m_resolution.height, kGameDepth)) {
        if (m_resolution.IsWindowed()) {
            m_mode = m_resolution;
            m_modeDepth = kGameDepth;
        }
        ShowWindow(SW_SHOWMAXIMIZED);
    }
    auto* start = new StartupWindow;
    start->KSSubject::Attach(this);
    m_startWindow = start;
    if (!start->Create(this)) {
        m_startWindow = nullptr;
        delete start;
    }
}

void CGameControl::ReplaceNetwork(const std::function<std::unique_ptr<GNNetwork>()>& make) {
    // Assigning the result of make directly would build the new network while the old one still
    // existed. Should make throw, m_network stays null.
    m_network.reset();
    m_network = make();
}

// Does nothing without a network, so StartGame's failure path and RunPendingAction may both call
// it for the same game.
void CGameControl::EndNetwork() {
    if (m_network)
        m_network->Shutdown();
    m_network.reset();
}

// A failure once the children were told to close comes back to the start window when they have
// gone, so the player is never left without a window.
void CGameControl::StartGame() {
    bool childrenClosed = false;
    try {
        // No network or a refused PrepareGame takes the same way out as an error, but the silent
        // exception shows no message.
        if (!m_network || !m_network->PrepareGame())
            throw KSSilentException();
        KSWorkingWindowDisplay starting("Starting game", "Starting the game...");
        if (Win32GameDocument* document = m_network->GetDocument())
            document->CreateMapDrawConfig();
        // The closing is only posted, and m_gameWindow is set further down, so the new window is
        // not among those told to close.
        CloseChildren();
        childrenClosed = true;
        auto game = std::make_unique<KVGameWindow>();
        game->KSSubject::Attach(this);
        if (!game->Create(this))
            throw KSException("The game window could not be created.");
        m_gameWindow = game.release();
    } catch (const KSException& exception) {
        EndNetwork();
        if (!exception.IsSilent())
            ::MessageBox(nullptr, exception.what(), kStartErrorCaption, MB_OK);
        if (childrenClosed) {
            m_pendingAction = kPendingBackToStart;
            // The old windows may already be gone, in which case no OnWindowClosed will follow and
            // the action has to run now.
            if (!HasChildren())
                RunPendingAction();
        } else if (!m_startWindow) {
            ShowStartWindow();
        }
    }
}

bool CGameControl::HasChildren() const {
    return FirstChild() != nullptr;
}

CWnd* CGameControl::FirstChild() const {
    for (CWnd* child : Children())
        if (child)
            return child;
    return nullptr;
}

std::array<CWnd*, 3> CGameControl::Children() const {
    return {m_introWindow, m_startWindow, m_gameWindow};
}

// The message is posted so that a child whose own handler led here can finish first, for it
// deletes itself once closed. The pointers stay set until OnWindowClosed.
void CGameControl::CloseChildren() {
    for (CWnd* child : Children()) {
        if (child) {
            child->ShowWindow(SW_HIDE);
            child->PostMessage(WM_CLOSE);
        }
    }
}

void CGameControl::Leave(int action) {
    m_pendingAction = action;
    if (HasChildren())
        CloseChildren();
    else
        RunPendingAction();
}

void CGameControl::RunPendingAction() {
    const int action = m_pendingAction;
    // Cleared before the switch because StartGame may set a new action. If loading fails after the
    // start window was told to close, it stores kPendingBackToStart, which a later clearing would
    // lose.
    m_pendingAction = kNoAction;
    EndNetwork();
    switch (action) {
    case kPendingQuit:
        // Posted straight to the window, this does not pass OnSysCommand, which drops SC_CLOSE.
        PostMessage(WM_CLOSE);
        break;
    case kPendingBackToStart:
        ShowStartWindow();
        break;
    case kPendingLoadSavedGame:
        // The start window comes first so that a cancelled or failed load leaves the player there.
        ShowStartWindow();
        ReplaceNetwork([] { return GNSinglePlayerNetwork::Create(GNSinglePlayerNetwork::kLoadGame); });
        m_network->SetGameFileName(m_savedGameName);
        StartGame();
        break;
    default:
        break;
    }
}

// Reached from inside the child's own DestroyWindow, so the pointer is only compared and forgotten
// here, not deleted.
void CGameControl::OnWindowClosed(CWnd* window) {
    if (window == m_introWindow) {
        m_introWindow = nullptr;
        ShowStartWindow();
    } else if (window == m_startWindow) {
        m_startWindow = nullptr;
    } else if (window == m_gameWindow) {
        m_gameWindow = nullptr;
    }
    // With two children closing, the first leaves HasChildren true and only the second starts the
    // pending action.
    if (m_pendingAction != kNoAction && !HasChildren())
        RunPendingAction();
}

void CGameControl::MarkGameAsLeft() {
    if (m_network && m_network->HasDocument())
        m_network->GetDocument()->MarkLeaving();
}

// The code decides what data points to: kQueryScenario and kAskQuit write their answer through it,
// while the other codes that use it take it as input. The scenario is null when there is no
// document.
void CGameControl::ReceiveNotification(std::int32_t code, void* data) {
    Win32GameDocument* document = m_network ? m_network->GetDocument() : nullptr;
    switch (code) {
    case kWindowClosed:
        OnWindowClosed(static_cast<CWnd*>(data));
        break;
    case kQueryScenario:
        *static_cast<ScenScenario**>(data) = document ? document->GetScenario() : nullptr;
        break;
    case kRedrawMaps:
        if (document)
            document->InvalidateAllViews();
        break;
    case kApplyMapSettings:
        if (document) {
            document->SetDocumentMapSettings(static_cast<MapSettings*>(data));
            document->ApplyMapSettings();
            document->InvalidateAllViews();
        }
        break;
    case kShowAbout:
        ShowAboutBox(kGameTitle, kGameSubtitle);
        break;
    case kAskQuit:
        *static_cast<bool*>(data) = ::MessageBox(m_hWnd, "Do you really want to quit?", kGameTitle,
                                                 MB_YESNO | MB_ICONQUESTION) == IDYES;
        break;
    // The three leaving codes only post a command, so the child's notification returns before
    // Leave starts closing windows. The document is marked at once.
    case kLeaveAndQuit:
        MarkGameAsLeft();
        PostMessage(WM_COMMAND, kQuitCommand);
        break;
    case kLeaveToStart:
        MarkGameAsLeft();
        PostMessage(WM_COMMAND, kBackToStartCommand);
        break;
    case kLeaveAndLoad:
        MarkGameAsLeft();
        // Copied now, because the command is handled later, when the sender's text may have gone.
        m_savedGameName = static_cast<const char*>(data);
        PostMessage(WM_COMMAND, kLoadSavedGameCommand);
        break;
    default:
        break;
    }
}

BOOL CGameControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kNothingCommand:
        return TRUE;
    case kNewGameCommand:
        ReplaceNetwork([] { return GNSinglePlayerNetwork::Create(GNSinglePlayerNetwork::kNewGame); });
        StartGame();
        return TRUE;
    case kLoadGameCommand:
        ReplaceNetwork([] { return GNSinglePlayerNetwork::Create(GNSinglePlayerNetwork::kLoadGame); });
        StartGame();
        return TRUE;
    case kHostGameCommand:
        GNMultiPlayerNetwork::SetPrompts(&GNMultiPlayerDialogs::Instance());
        ReplaceNetwork([] { return std::make_unique<GNMasterNetwork>(); });
        StartGame();
        return TRUE;
    case kJoinGameCommand:
        GNMultiPlayerNetwork::SetPrompts(&GNMultiPlayerDialogs::Instance());
        ReplaceNetwork([] { return std::make_unique<GNSlaveNetwork>(); });
        StartGame();
        return TRUE;
    case kAboutCommand:
        ShowAboutBox(kGameTitle, kGameSubtitle);
        return TRUE;
    case kQuitCommand:
        Leave(kPendingQuit);
        return TRUE;
    case kNoOptionsCommand:
        ::MessageBox(m_hWnd, "Sorry, currently there are no options available.", ProgramTitle(), MB_OK);
        return TRUE;
    case kBackToStartCommand:
        Leave(kPendingBackToStart);
        return TRUE;
    case kLoadSavedGameCommand:
        Leave(kPendingLoadSavedGame);
        return TRUE;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

BOOL CGameControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_ACTIVATEAPP:
        OnActivateApp(wParam != 0);
        *result = 0;
        return TRUE;
    case WM_SYSCOMMAND:
        // OnSysCommand calls DefWindowProc itself where that is wanted, so passing the message on
        // as well could bring back the close it ignores.
        OnSysCommand(wParam, lParam);
        *result = 0;
        return TRUE;
    case kNetEventMessage:
        *result = 0;
        return TRUE;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

void CGameControl::OnActivateApp(bool active) {
    // A width of 0 means no mode has been recorded yet.
    if (active && m_mode.width != 0)
        GetDirectDraw().SetDisplayMode(m_mode.width, m_mode.height, m_modeDepth, -1);
    if (!active && m_gameWindow)
        m_gameWindow->OnActivateApp();
}

// Closing from the system menu is ignored: the game ends by its own quit. A restore while a modal
// dialog has the window disabled enables it for the restore only.
void CGameControl::OnSysCommand(WPARAM command, LPARAM lParam) {
    // Windows uses the low four bits itself: 0xF063 masked gives 0xF060, which is SC_CLOSE.
    // DefWindowProc still gets the unmasked value.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        return;
    case SC_RESTORE:
        if (!IsWindowEnabled()) {
            EnableWindow(TRUE);
            DefWindowProc(WM_SYSCOMMAND, command, lParam);
            EnableWindow(FALSE);
            return;
        }
        break;
    default:
        break;
    }
    DefWindowProc(WM_SYSCOMMAND, command, lParam);
}

void CGameControl::OnSize(UINT type, int cx, int cy) {
    // Minimizing gives the desktop its mode back, and returning here keeps the child from being
    // shrunk to 0 by 0. OnActivateApp sets the recorded mode again.
    if (type == SIZE_MINIMIZED) {
        GetDirectDraw().RestoreDisplayMode();
        return;
    }
    if (CWnd* child = FirstChild())
        child->MoveWindow(0, 0, cx, cy);
}

// Keys go to the window that has the focus, so it is handed on to the child.
void CGameControl::OnSetFocus(CWnd*) {
    if (CWnd* child = FirstChild())
        child->SetFocus();
}
