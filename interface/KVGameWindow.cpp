/*
 * Lays out a running game's side bar and map view and turns the player's commands into calls on
 * the document or codes for the window's observers. A command enters at OnCmdMsg, which offers it
 * to the game view, checks it with IsOwnCommand and hands it to RunCommand. Closing, leaving,
 * surrendering, loading and saving start with PauseForQuestion, and ResumeAfterQuestion follows
 * unless the game is being given up. Notices arrive in ReceiveNotification, where m_document may
 * be cleared, so a handler has to allow for a null document. RegisterResources must run before the
 * menus and dialogs are looked up by id.
 */
#include "interface/KVGameWindow.h"

#include "foundation/KSApplication.h"
#include "foundation/KSDataFolders.h"
#include "foundation/KSSystem.h"
#include "foundation/ThreadResource.h"
#include "game/GameDocument.h"
#include "game/ViewOptionsStore.h"
#include "game/Win32GameDocument.h"
#include "interface/KVEndGameConfirmationDialog.h"
#include "interface/KVSurrenderDialog.h"
#include "interface/OpeningView.h"
#include "interface/RunUntilDialog.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/sidebar/KVSideBar.h"
#include "interface/sidebar/KVToolPalette.h"
#include "mapview/GameAnimForce.h"
#include "mapview/Win32GameView.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/framework/CCmdUI.h"
#include "platform/settings/ProfileStore.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "scenario/core/GameDump.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace {

// A provisional width for creating the side bar; OnSize replaces it with kSideBarWidth.
constexpr int kSideBarStartWidth = 10;
// The selection kind of own forces.
constexpr int32_t kOwnForces = 4;
// Loading and saving pass the same kind, so both choosers deal with the same sort of file.
constexpr int kSavedGamesKind = 3;
constexpr const char* kGameWindowCaption = "Corvane Ridge";

// The menus and commands of the developer's tools that no handler here takes.
constexpr UINT kSkipTimeMenu = 2026;
constexpr UINT kMapDisplayMenu = 2038;
constexpr UINT kStaffSupportMenu = 14015;
constexpr UINT kDeletePlanCommand = 32814;
constexpr UINT kStaffSupportMenuCommand = 32818;
constexpr UINT kEstablishmentListCommand = 34022;
constexpr UINT kOrderOfBattleCommand = 34023;
constexpr UINT kShowTerrainCommand = 42083;
constexpr UINT kSkipFiveMinutesCommand = 42084;
constexpr UINT kShowForcesCommand = 42085;
constexpr UINT kSkipTenMinutesCommand = 42086;
constexpr UINT kDragScrollModeCommand = 42087;
constexpr UINT kSkipThirtyMinutesCommand = 42088;
constexpr UINT kSkipOneMinuteCommand = 42089;
constexpr UINT kNoStaffSupportCommand = 52001;
constexpr UINT kTotalStaffSupportCommand = 52002;
constexpr UINT kAboutProgramCommand = 57664;

using platform::MenuItemTemplate;

MenuItemTemplate GameMenuItem(UINT id, const char* text) {
    return {.text = text, .id = id};
}

MenuItemTemplate GameMenuSeparator() {
    return {.flags = MF_SEPARATOR};
}

// The items are taken by value and moved into the popup, so nested menus can be built in place
// from temporaries.
MenuItemTemplate GameMenuPopup(const char* text, std::vector<MenuItemTemplate> items) {
    return {.text = text, .flags = MF_POPUP, .popup = std::move(items)};
}

// The parameters follow the order of the captions, not the order of the command ids; the caller
// maps one to the other.
std::vector<MenuItemTemplate> BestPathItems(UINT quickest, UINT covered, UINT safest, UINT leastExposed) {
    return {GameMenuItem(quickest, "Quickest"), GameMenuItem(covered, "Covered"),
            GameMenuItem(safest, "Safest"), GameMenuItem(leastExposed, "Least Exposed")};
}

platform::MenuTemplate DeveloperMenu() {
    // Best paths come two a kind, the one for units on foot first; the current unit's in its own order.
    constexpr UINT onFoot = Win32ScenarioView::kFirstBestPathCommand;
    // On foot and motorised ids alternate, hence the steps of 2: on foot takes offsets 0, 2, 4 and
    // 6 from the first command, motorised 1, 3, 5 and 7. The current unit's four ids are
    // consecutive, but its safest path is offset 3 and its least exposed one offset 2, so the last
    // two arguments are swapped.
    constexpr UINT motorised = onFoot + 1;
    constexpr UINT unit = Win32ScenarioView::kFirstUnitPathCommand;
    // The whole menu hangs under a single top-level popup, so its entries are found in the submenu
    // at position 0. StaffSupportMenu is built the same way, while SkipTimeMenu and MapDisplayMenu
    // have their entries at the top level.
    return {{GameMenuPopup(
        "Developer Menu",
        {GameMenuItem(KVGameWindow::kRunUntilCommand, "Run Fast &Until ..."), GameMenuSeparator(),
         GameMenuPopup("&Plans", {GameMenuItem(KVGameWindow::kShowAllPlansCommand, "Display All Your Plan"),
                                  GameMenuItem(kDeletePlanCommand, "Delete Your Plan"), GameMenuSeparator(),
                                  GameMenuItem(kStaffSupportMenuCommand, "Staff Support Menu")}),
         GameMenuPopup(
             "&Tools",
             {GameMenuItem(Win32ScenarioView::kLineOfSightCommand, "Line of Sight"),
              GameMenuItem(Win32ScenarioView::kLineOfSightAreaCommand, "Line of Sight Area"),
              GameMenuSeparator(),
              GameMenuPopup("Non-Motorised Units", BestPathItems(onFoot, onFoot + 2, onFoot + 4, onFoot + 6)),
              GameMenuPopup("Motorised Units",
                            BestPathItems(motorised, motorised + 2, motorised + 4, motorised + 6)),
              GameMenuPopup("Current Unit", BestPathItems(unit, unit + 1, unit + 3, unit + 2)),
              GameMenuSeparator(),
              GameMenuItem(Win32GameView::kFriendlyPerspectiveCommand, "View Friendly Perspective"),
              GameMenuItem(Win32GameView::kEnemyPerspectiveCommand, "View Enemy Perspective"),
              GameMenuItem(Win32GameView::kActualPerspectiveCommand, "View Actual Perspective"),
              GameMenuItem(KVGameWindow::kVerifyEventQueueCommand, "Verify &Event Queue"),
              GameMenuSeparator(), GameMenuItem(kOrderOfBattleCommand, "&Order of Battle"),
              GameMenuItem(kEstablishmentListCommand, "&Establishment List"), GameMenuSeparator(),
              GameMenuItem(KVGameWindow::kDumpForceCommand, "Dump Force"),
              GameMenuItem(KVGameWindow::kDumpWeatherCommand, "Dump Weather"), GameMenuSeparator(),
              GameMenuItem(kAboutProgramCommand, "&About Corvane Ridge")})})}};
}

platform::MenuTemplate SkipTimeMenu() {
    return {{GameMenuItem(kSkipOneMinuteCommand, "Skip 1 Minute"),
             GameMenuItem(kSkipFiveMinutesCommand, "Skip 5 Minutes"),
             GameMenuItem(kSkipTenMinutesCommand, "Skip 10 Minutes"),
             GameMenuItem(kSkipThirtyMinutesCommand, "Skip 30 Minutes"), GameMenuSeparator(),
             GameMenuItem(KVGameWindow::kRunUntilCommand, "Run Until ...")}};
}

platform::MenuTemplate MapDisplayMenu() {
    return {{GameMenuItem(kShowTerrainCommand, "Show &Terrain"),
             GameMenuItem(kShowForcesCommand, "Show &Forces"), GameMenuSeparator(),
             GameMenuItem(kDragScrollModeCommand, "&Drag Scroll Mode")}};
}

platform::MenuTemplate StaffSupportMenu() {
    return {{GameMenuPopup("Popup", {GameMenuItem(kNoStaffSupportCommand, "No Staff Support"),
                                     GameMenuItem(kTotalStaffSupportCommand, "Total Staff Support")})}};
}

// Without a main window the message box is shown with no owner.
void ReportGameFileFailure(const std::string& text) {
    ::MessageBox(GetMainWindow() ? GetMainWindow()->m_hWnd : nullptr, text.c_str(), kGameWindowCaption,
                 MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void KVGameWindow::RegisterResources() {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    const HINSTANCE program = platform::ProgramModule();
    table.AddMenu(program, Win32GameView::kDeveloperMenu, DeveloperMenu());
    table.AddMenu(program, kSkipTimeMenu, SkipTimeMenu());
    table.AddMenu(program, kMapDisplayMenu, MapDisplayMenu());
    table.AddMenu(program, kStaffSupportMenu, StaffSupportMenu());
    KVSurrenderDialog::RegisterTemplate();
    KVEndGameConfirmationDialog::RegisterTemplate();
    KVToolPalette::RegisterResources();
}

KVGameWindow::KVGameWindow() = default;

KVGameWindow::~KVGameWindow() {
    DestroyChildren();
}

// On failure the children made so far stay in their members, and the destructor takes them down
// through DestroyChildren.
bool KVGameWindow::Create(CWnd* parent) {
    LPCTSTR windowClass = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
    if (!windowClass || !CreateEx(0, windowClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0))
        return false;
    // The window was created with an empty rectangle, so the sizes used here are provisional.
    // Showing it maximised at the end makes it fill the parent's client area, and OnSize then lays
    // out the children.
    CRect client;
    GetClientRect(&client);
    m_gameView = new Win32GameView;
    if (!m_gameView->Create(CRect(0, 0, 0, 0), this))
        return false;
    // The cast gives null when there is no current document or it is of another type; the window
    // is still created, and commands that need a document then do nothing to it.
    m_document = dynamic_cast<Win32GameDocument*>(Win32ScenarioDocument::GetCurrent());
    if (m_document)
        m_document->AddMapView(m_gameView);
    // After the view, so that the side bar's controls find the map view they follow.
    m_sideBar = new KVSideBar;
    if (!m_sideBar->Create(this, CRect(0, 0, kSideBarStartWidth, client.Height())))
        return false;
    m_gameView->SetFocus();
    ToolState::SetTool(kToolArrow);
    // Attached after both children exist, so that a notice from the document finds the window
    // complete and a failed creation leaves no observer behind.
    if (m_document)
        m_document->Attach(this);
    ShowWindow(SW_SHOWMAXIMIZED);
    return true;
}

void KVGameWindow::OnActivateApp() {
    ToolState::RestoreSavedTool();
}

// These are the codes ReceiveNotification acts on, except kSubjectGoingAway, for which the answer
// is false.
bool KVGameWindow::TakesQueued(int32_t code) const {
    return code == GameDocument::kOrdersChanged || code == ScenScenario::kGameEnded ||
           code == GameDocument::kGameEnded;
}

void KVGameWindow::ReceiveNotification(int32_t code, void* data) {
    switch (code) {
    case kSubjectGoingAway:
        // The data is an untyped address, so the document has to be converted to its KSSubject
        // base before comparing: a base part may lie at another address than the whole object.
        // Another subject's going away leaves the document in place.
        if (m_document && data == static_cast<KSSubject*>(m_document))
            m_document = nullptr;
        break;
    case GameDocument::kOrdersChanged:
        // Setting a timer again under the same id restarts it, so a burst of changes leads to one
        // sending: changes at 0 and 300 ms are sent together at about 800 ms.
        SetTimer(kSendOrdersTimer, kSendOrdersDelay);
        m_ordersPending = true;
        break;
    // The scenario's end gives the document the chance to show its closing display first, whereas
    // the document's own code below leaves the game at once.
    case ScenScenario::kGameEnded:
        OnGameEnded();
        break;
    case GameDocument::kGameEnded:
        Notify(kLeaveGame, nullptr);
        break;
    default:
        break;
    }
}

void KVGameWindow::OnGameEnded() {
    if (m_gameView)
        m_gameView->InvalidateAll();
    // A false result means that nothing was shown to keep the player here, so the controller is
    // told to leave. Without a document no code is sent.
    if (m_document && !m_document->ShowEndOfGame())
        Notify(kLeaveGame, nullptr);
}

// This list decides which ids reach RunCommand. A new command needs an entry here as well as a
// case there, or it goes to the base class and its menu item is not enabled here.
bool KVGameWindow::IsOwnCommand(UINT id) {
    static constexpr std::array<UINT, 15> kCommands = {kRightClickSideBar,
                                                       kLoadGameCommand,
                                                       kSaveGameCommand,
                                                       kMinimiseCommand,
                                                       kCloseCommand,
                                                       kAboutCommand,
                                                       kLeaveGameCommand,
                                                       kSurrenderCommand,
                                                       kShowAllPlansCommand,
                                                       kRunUntilCommand,
                                                       Win32ScenarioView::kLineOfSightCommand,
                                                       Win32ScenarioView::kLineOfSightAreaCommand,
                                                       kVerifyEventQueueCommand,
                                                       kDumpForceCommand,
                                                       kDumpWeatherCommand};
    return std::find(kCommands.begin(), kCommands.end(), id) != kCommands.end();
}

bool KVGameWindow::IsCommandChecked(UINT id) const {
    if (id == kShowAllPlansCommand)
        return m_document && m_document->GetShowAllPlans();
    // The event queue check is a static setting of ScenScenario, so its tick does not depend on a
    // document.
    return id == kVerifyEventQueueCommand && ScenScenario::IsVerifyingEventQueue();
}

BOOL KVGameWindow::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (m_gameView && m_gameView->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (!IsOwnCommand(id))
        return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
    // The framework asks for the state of a menu item through the same route as the command
    // itself. Answering here keeps RunCommand from being run by a mere update.
    if (code == CN_UPDATE_COMMAND_UI) {
        auto* update = static_cast<CCmdUI*>(extra);
        update->Enable(TRUE);
        update->SetCheck(IsCommandChecked(id) ? 1 : 0);
        return TRUE;
    }
    // Code 0 is the command proper; another notification code for one of these ids is reported as
    // not handled.
    return code == 0 && RunCommand(id);
}

bool KVGameWindow::RunCommand(UINT id) {
    switch (id) {
    case kLoadGameCommand:
        LoadGame();
        break;
    case kSaveGameCommand:
        SaveGame();
        break;
    case kMinimiseCommand:
        // This is a child window, so it is the parent that has to be minimised.
        if (CWnd* parent = GetParent())
            parent->ShowWindow(SW_MINIMIZE);
        break;
    case kCloseCommand:
        OnClose();
        break;
    case kAboutCommand:
        Notify(kShowAbout, nullptr);
        break;
    case kLeaveGameCommand:
        LeaveGame();
        break;
    case kSurrenderCommand:
        Surrender();
        break;
    case kShowAllPlansCommand:
        if (m_document)
            m_document->SetShowAllPlans(!m_document->GetShowAllPlans());
        break;
    case kRunUntilCommand:
        ShowRunUntilDialog();
        break;
    // The game view is asked first in OnCmdMsg, so the two line of sight commands arrive here when
    // it has not taken them, and then just select the tool.
    case Win32ScenarioView::kLineOfSightCommand:
        ToolState::SetTool(kToolLOS);
        break;
    case Win32ScenarioView::kLineOfSightAreaCommand:
        ToolState::SetTool(kToolLOSArea);
        break;
    case kVerifyEventQueueCommand:
        ScenScenario::SetVerifyingEventQueue(!ScenScenario::IsVerifyingEventQueue());
        break;
    case kDumpForceCommand:
        DumpSelectedForces();
        break;
    case kDumpWeatherCommand:
        DumpWeather();
        break;
    default:
        break;
    }
    // True even when a case found no document to act on: the command counts as handled and is not
    // offered further.
    return true;
}

BOOL KVGameWindow::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The wheel is passed to the side bar wherever the pointer is, and is taken even when there is
    // no side bar, with a result of 0.
    if (message == WM_MOUSEWHEEL) {
        CWnd* sideBar = m_sideBar ? m_sideBar->GetWindow() : nullptr;
        *result = sideBar ? sideBar->SendMessage(WM_MOUSEWHEEL, wParam, lParam) : 0;
        return TRUE;
    }
    return FrontEndWindow::OnWndMsg(message, wParam, lParam, result);
}

void KVGameWindow::OnSize(UINT, int cx, int cy) {
    if (m_sideBar)
        m_sideBar->SetWindowSize(CSize(kSideBarWidth, cy));
    // Sizes that arrive while Create has not yet made the view stop here, so they do not use up
    // the one-time steps below.
    if (!m_gameView)
        return;
    // The view gets what the side bar leaves: a width of 1024 gives 814, and one of 200 gives 0
    // instead of a negative width.
    m_gameView->MoveWindow(kSideBarWidth, 0, std::max(0, cx - kSideBarWidth), cy, TRUE);
    // The stored view options are read once, after the view has its first placement, and the
    // scroll position is then clamped because those options may not suit the present size. Later
    // sizes keep what the player has set since.
    if (!m_viewPlaced) {
        m_viewPlaced = true;
        if (ProfileStore* settings = ProfileStore::Current())
            ViewOptionsStore::Read(*settings, *m_gameView);
        m_gameView->ClampScroll();
    }
    // Waits for a size that leaves the map some area. A width of exactly 210 does not count, and
    // the flag stays false, so that a later size can still place the opening view.
    if (!m_openingShown && m_document && cx > kSideBarWidth && cy > 0) {
        m_openingShown = true;
        OpeningView::Place(*m_gameView, *m_document, {cx - kSideBarWidth, cy});
    }
}

void KVGameWindow::OnTimer(UINT_PTR id) {
    if (id != kSendOrdersTimer) {
        FrontEndWindow::OnTimer(id);
        return;
    }
    // A window timer repeats until it is killed; one sending is wanted for each burst of changes.
    KillTimer(kSendOrdersTimer);
    if (m_ordersPending) {
        // Cleared before sending, so that a change reported during SendOrders marks the orders as
        // pending again and is not wiped out afterwards.
        m_ordersPending = false;
        if (m_document)
            m_document->SendOrders();
    }
}

// The window has no use for the keyboard focus itself and hands it on to the map.
void KVGameWindow::OnSetFocus(CWnd*) {
    if (m_gameView)
        m_gameView->SetFocus();
}

// Nothing is drawn, but BeginPaint has to validate the area, or Windows would keep sending
// WM_PAINT.
void KVGameWindow::OnPaint() {
    PAINTSTRUCT paint{};
    ::BeginPaint(m_hWnd, &paint);
    ::EndPaint(m_hWnd, &paint);
}

// Reporting the background as erased avoids a flash behind the children, which cover the window.
BOOL KVGameWindow::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// A visible window merely asks whether to quit; a hidden one is really taken down. To close the
// game for good, the window must therefore be hidden first.
void KVGameWindow::OnClose() {
    if (IsWindowVisible()) {
        RequestClose();
        return;
    }
    DestroySideBar();
    // The game view's frame is this window: the document closes its views, and closing the game
    // view destroys this window, which deletes itself. Told of that, the controller may end the game
    // and its document at once: the window holds on to neither.
    const HWND self = m_hWnd;
    // The member is emptied before the call, so a DestroyChildren that runs inside CloseAllViews
    // does not call RemoveMapView on a document busy closing its views.
    if (Win32GameDocument* document = std::exchange(m_document, nullptr))
        document->CloseAllViews();
    // The handle was copied to a local because this object may be gone by now; no member may be
    // touched until the test has shown that the window still exists.
    if (!::IsWindow(self))
        return;
    DestroyChildren();
    FrontEndWindow::OnClose();
}

// Can run more than once, from OnClose and again from the destructor, because each pointer is set
// to null after its deletion. The view is taken off the document before it is destroyed, so that
// the document keeps no pointer to it.
void KVGameWindow::DestroyChildren() {
    if (m_gameView) {
        if (m_document)
            m_document->RemoveMapView(m_gameView);
        m_gameView->DestroyWindow();
        delete m_gameView;
        m_gameView = nullptr;
    }
    DestroySideBar();
}

void KVGameWindow::DestroySideBar() {
    if (m_sideBar) {
        m_sideBar->Destroy();
        delete m_sideBar;
        m_sideBar = nullptr;
    }
}

// A run fast until a time is the player's speed as well: it stops for the question and goes on after
// it, for a paused game too, whose speed 0 alone would leave it running fast under the question.
KVGameWindow::SpeedBeforeQuestion KVGameWindow::PauseForQuestion() {
    if (!m_document)
        return {};
    // Both values are read before either is changed. A game at speed 2 running fast until some
    // time is put at speed 0 with no such time, and gets both back afterwards.
    const SpeedBeforeQuestion before{m_document->GetGameSpeed(), m_document->GetRunFastUntil()};
    m_document->SetRunFastUntil(KSDateTime::FromMinutes(0));
    m_document->SetGameSpeed(0);
    return before;
}

void KVGameWindow::ResumeAfterQuestion(const SpeedBeforeQuestion& before) {
    if (!m_document)
        return;
    m_document->SetGameSpeed(before.requested);
    m_document->SetRunFastUntil(before.runFastUntil);
}

// The observer must write its answer during Notify, as the bool lives on this stack frame. If
// nobody answers, it stays false and the game goes on. After a yes the game remains paused while
// the program quits.
void KVGameWindow::RequestClose() {
    const SpeedBeforeQuestion speed = PauseForQuestion();
    bool quit = false;
    Notify(kAskQuit, &quit);
    if (quit)
        Notify(kQuit, nullptr);
    else
        ResumeAfterQuestion(speed);
}

void KVGameWindow::LeaveGame() {
    const SpeedBeforeQuestion speed = PauseForQuestion();
    KVEndGameConfirmationDialog dialog(GetMainWindow());
    dialog.DoModal();
    switch (dialog.GetResult()) {
    case KVEndGameConfirmationDialog::kLeaveGame:
        Notify(kLeaveGame, nullptr);
        break;
    case KVEndGameConfirmationDialog::kQuitProgram:
        Notify(kQuit, nullptr);
        break;
    default:
        // Returning is the default case, so an answer other than leaving or quitting also sets the
        // game going again.
        ResumeAfterQuestion(speed);
        break;
    }
}

void KVGameWindow::Surrender() {
    const SpeedBeforeQuestion speed = PauseForQuestion();
    // Read once, before the dialog opens, so that the question shown and the action taken agree
    // even if the offer changes meanwhile.
    const bool accept = m_document && m_document->IsSurrenderOfferPending();
    KVSurrenderDialog dialog(accept, GetMainWindow());
    // The document is tested again because the modal dialog dispatches messages, and the document
    // may have gone away in that time.
    if (dialog.DoModal() && m_document) {
        if (accept)
            m_document->AcceptSurrender();
        else
            m_document->OfferSurrender();
    }
    ResumeAfterQuestion(speed);
}

void KVGameWindow::LoadGame() {
    const SpeedBeforeQuestion speed = PauseForQuestion();
    std::string path;
    if (KSSystem::ChooseFile(path, "Load Game", kSavedGamesKind)) {
        // The path is a local string, so an observer that needs it after Notify returns has to
        // copy it. The game is left paused, since another is to replace it.
        Notify(kLoadSavedGame, const_cast<char*>(path.c_str()));
        return;
    }
    ResumeAfterQuestion(speed);
}

// A game saved before is written in place; one begun from a scenario asks for a name of its own in
// the saved games folder. A failure is told and the game goes on.
void KVGameWindow::SaveGame() {
    if (!m_document)
        return;
    const SpeedBeforeQuestion speed = PauseForQuestion();
    // An empty path has two meanings: save in place for a game saved before, or a cancelled choice
    // for a new one. The IsSavedGame test below tells them apart, so a cancel writes nothing.
    const std::string path = m_document->IsSavedGame() ? std::string() : ChooseSaveName();
    if (m_document->IsSavedGame() || !path.empty()) {
        if (const std::string failure = WriteGame(path); !failure.empty())
            ReportGameFileFailure(failure);
    }
    ResumeAfterQuestion(speed);
}

// Under the step lock, so that no step changes the scenario while it is written; the reason for a
// failure, empty when the game was saved.
std::string KVGameWindow::WriteGame(const std::string& path) {
    try {
        // The lock is released on leaving the try block, also by an exception, so SaveGame shows
        // its message box without holding up the steps.
        ThreadResourceLock stepLock(m_document->GetStepLock());
        if (path.empty() ? m_document->Save() : m_document->SaveAs(path))
            return {};
        return path.empty() ? "The game could not be saved."
                            : "The game could not be saved as \"" + path + "\".";
    } catch (const std::exception& failure) {
        return std::string("The game could not be saved: ") + failure.what();
    }
}

std::string KVGameWindow::ChooseSaveName() {
    std::string path;
    // Just the file name is offered, without its folder.
    const std::string offered = m_document->FindFreeSaveName().filename().string();
    return ChooseDataFile(path, "Save Game", kSavedGamesKind, false, offered) ? path : std::string();
}

// The program runs in its own folder, where the dumps go.
std::filesystem::path KVGameWindow::DumpFolder() {
    // With an error code these calls do not throw; a folder that cannot be made is not reported
    // here, and one that exists already is no error.
    std::error_code ignored;
    const std::filesystem::path folder = GetDumpFolder(std::filesystem::current_path(ignored));
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// The forces are read under the step lock, so that no step changes them while they are written.
void KVGameWindow::DumpSelectedForces() {
    ToolSelections& selections = ToolSelections::Instance();
    if (!selections.HasSelection(kOwnForces) || !m_document)
        return;
    const std::filesystem::path folder = DumpFolder();
    ThreadResourceLock stepLock(m_document->GetStepLock());
    for (const ToolSelectedHandle& entry : selections.GetForces()) {
        // An entry that is no selected force, has no animation or does not stand for a
        // ScenRealForce is skipped, and the rest are still written.
        const auto* selected = dynamic_cast<const ToolSelectedForce*>(entry.Get());
        GameAnimForce* animation = selected ? selected->GetForce() : nullptr;
        const auto* force = animation ? dynamic_cast<const ScenRealForce*>(&animation->GetForce()) : nullptr;
        if (!force)
            continue;
        // Each force gets a dump of its own, and the object id in the path keeps forces with the
        // same name apart. GameDumpForce is given no file, so it has to stand between the open and
        // the close.
        GameDumpOpen(GetNamedDumpPath(folder, force->GetFullName(), force->GetObjectID()));
        GameDumpForce(force);
        GameDumpClose();
    }
}

void KVGameWindow::DumpWeather() {
    if (!m_document)
        return;
    const std::filesystem::path folder = DumpFolder();
    // Locked for the same reason as the forces: no step may change the weather halfway through the
    // dump.
    ThreadResourceLock stepLock(m_document->GetStepLock());
    GameDumpOpen(GetWeatherDumpPath(folder));
    GameDumpWeather();
    GameDumpClose();
}
