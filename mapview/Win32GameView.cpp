/*
 * Runs the map view of a game in progress: it lays the message list and the chat line over the
 * map, scrolls when the pointer touches the main window's edge, and switches the perspective.
 * Messages arrive through notifications or AddMapMessage, are drawn in DrawMap, age after each
 * paint and vanish when their time runs out. The message list is shared by all views and is used
 * under its own lock, which DrawMap takes inside the animation lock. Edge scrolling rests on one
 * mouse hook that belongs to a single view at a time and starts or stops that view's timer.
 */
#include "mapview/Win32GameView.h"

#include "datawindows/ForceDataWindow.h"
#include "foundation/KSApplication.h"
#include "foundation/ThreadResource.h"
#include "game/GameDocument.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/ToolViewReports.h"
#include "mapview/DirectSoundBuffer.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32DirectXAnimation.h"
#include "mapview/Win32DirectXSound.h"
#include "network/game/GNNetwork.h"
#include "network/multiplayer/GNClient.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadId.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "scenario/forces/ScenBaseForce.h"

#include <algorithm>
#include <array>

namespace {

// The destination ANDed with the pattern (DPa): where the halftone pattern paints white the map stays,
// where it paints black the pixel goes black.
constexpr DWORD kPatternAnd = 0x00A000C9;
constexpr int kMessageLeft = 15;
constexpr int kMessageTop = 5;
constexpr int kSelectedMarkerLeft = 5;
constexpr int kMessagePanelInset = 3;
constexpr int kChatPanelHeight = 22;
constexpr int kMessagePanelBottomMargin = 8;
constexpr int kMessageOutlineWidth = 1;
constexpr int kSelectedMessageOutlineWidth = 2;
constexpr char kSelectedMarker[] = ">";
constexpr char kChatCursor[] = "_";
constexpr unsigned char kChatBackspace = 8;
constexpr unsigned char kChatEnter = 13;
constexpr unsigned char kChatEscape = 27;
constexpr unsigned char kFirstPrintableCharacter = 32;
constexpr unsigned char kDeleteCharacter = 127;

struct MapMessageSounds {
    Win32DirectXSound strikeReport;
    Win32DirectXSound chat;
    Win32DirectXSound other;
    MapMessageSounds() {
        strikeReport.SetFile("Sounds/UI/StrikeRp.wav");
        chat.SetFile("Sounds/UI/ChatMsg.wav");
        other.SetFile("Sounds/UI/Message.wav");
    }
};

// The mouse hook of the interface thread: it serves one view at a time.
struct MouseHook {
    Win32GameView* hookedView = nullptr;
    HHOOK hook = nullptr;
};

MouseHook& TheMouseHook() {
    static MouseHook hook;
    return hook;
}

// The messages on the map are one list for the process: its lock, and the clock that ages it
// whichever view paints.
struct MapMessageList {
    ThreadResource lock;
    // The tick count of the last ageing; none before the first paint.
    DWORD lastTick = 0;
    // Needed beside lastTick because 0 is also a valid tick count.
    bool tickRecorded = false;
};

// Never destroyed: unit icons deleted while the process exits still clear their messages.
MapMessageList& MapMessages() {
    static auto* list = new MapMessageList;
    return *list;
}

// Loaded on first use, so that a program that never shows a message never reads them.
MapMessageSounds& MapMessageSoundSet() {
    static MapMessageSounds sounds;
    return sounds;
}

Win32DirectXSound& SoundOfType(int32_t type) {
    switch (type) {
    case Win32GameView::kStrikeReportType:
        return MapMessageSoundSet().strikeReport;
    case Win32GameView::kChatType:
        return MapMessageSoundSet().chat;
    // Every type other than a strike report or chat shares one sound.
    default:
        return MapMessageSoundSet().other;
    }
}

void PlayMessageSound(int32_t type) {
    // Stays silent if the animation service is of another kind or no buffer could be made.
    // Otherwise the service takes ownership of the buffer.
    if (auto* service = dynamic_cast<Win32DirectXAnimation*>(&GetAnimation())) {
        if (std::unique_ptr<DirectSoundBuffer> buffer = SoundOfType(type).CreateBuffer()) {
            service->AddPlayingSound(std::move(buffer));
        }
    }
}

// The step towards the edge the coordinate touches: the rectangle's right and bottom lie one past it.
int32_t EdgeStepOf(LONG position, LONG low, LONG high) {
    // Only the outermost pixel counts. For a window from 0 to 1920, position 0 steps back, 1919
    // steps forward, and everything between or beyond gives 0.
    if (position == low) {
        return -Win32GameView::kEdgeStep;
    }
    if (position + 1 == high) {
        return Win32GameView::kEdgeStep;
    }
    return 0;
}

bool IsRightDragUnderWay() {
    const ToolState* tool = ToolState::GetCurrent();
    return tool != nullptr && tool->IsDraggingMap();
}

// Every second pixel of the rectangle goes black, so that light text over the map reads.
void DarkenMessagePanel(CDC* dc, const RECT& rect) {
    CBrush* old = dc->SelectObject(CDC::GetHalftoneBrush());
    // A monochrome pattern brush takes its two colours from the text and background colours, so
    // both must be set before PatBlt and put back afterwards.
    const COLORREF oldText = dc->SetTextColor(RGB(255, 255, 255));
    const COLORREF oldBack = dc->SetBkColor(RGB(0, 0, 0));
    dc->PatBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, kPatternAnd);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(old);
}

// The text in black at every offset of the width around the place but the place itself.
void DrawTextOutline(CDC* dc, int x, int y, const std::string& text, int width) {
    dc->SetTextColor(RGB(0, 0, 0));
    const int length = static_cast<int>(text.size());
    // Width 1 draws the text 8 times and width 2 draws it 24 times. The middle is left for the
    // coloured text that the caller draws on top.
    for (int dy = -width; dy <= width; ++dy) {
        for (int dx = -width; dx <= width; ++dx) {
            if (dx != 0 || dy != 0) {
                dc->TextOut(x + dx, y + dy, text.c_str(), length);
            }
        }
    }
}

void DrawPlainText(CDC* dc, int x, int y, const std::string& text, COLORREF colour) {
    dc->SetTextColor(colour);
    dc->TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
}

std::string ChatLineText(const std::string& text) {
    return Win32GameView::kChatPrompt + text + kChatCursor;
}

// Null in a single-player game and also when the network object is not a client. OnChar relies on
// this to keep the chat line closed where nobody could receive it.
GNClient* GameNetworkClient() {
    GNNetwork* network = GNNetwork::GetCurrent();
    if (network == nullptr || !network->IsMultiPlayer()) {
        return nullptr;
    }
    return dynamic_cast<GNClient*>(network);
}

} // namespace

Win32GameView::Win32GameView() {
    {
        MapMessageList& messages = MapMessages();
        ThreadResourceLock lock(messages.lock);
        // Makes the next paint only record the time, so the time before this view existed is not
        // charged to its messages.
        messages.tickRecorded = false;
        messages.lastTick = 0;
        ToolViewReports::Instance().ClearAll();
    }
    ToolView::RedrawAll();
    if (GNClient* client = GameNetworkClient()) {
        client->Attach(this);
    }
}

Win32GameView::~Win32GameView() {
    // Does nothing if OnDestroy has already released the hook; otherwise it keeps the hook from
    // calling a view that no longer exists.
    EnableMouseHook(false);
}

void Win32GameView::EnableMouseHook(bool enable) {
    // Also protects the other views: disabling a view that does not hold the hook returns here and
    // leaves the holder's hook alone.
    if (enable == m_hookInstalled) {
        return;
    }
    MouseHook& mouse = TheMouseHook();
    if (mouse.hook != nullptr) {
        UnhookWindowsHookEx(mouse.hook);
        mouse.hook = nullptr;
    }
    // Enabling a second view takes the hook from the first, whose timer and flag must be cleared
    // so that it neither goes on scrolling nor believes it still has the hook.
    if (Win32GameView* hooked = mouse.hookedView) {
        hooked->LeaveEdges();
        hooked->m_hookInstalled = false;
        mouse.hookedView = nullptr;
    }
    if (enable) {
        // The hook covers only the calling thread, so this has to run on the interface thread. If
        // it fails, the view stays marked as unhooked and a later call can try again.
        mouse.hook = SetWindowsHookEx(WH_MOUSE, &EdgeScrollMouseHook, nullptr, GetCurrentThreadId());
        mouse.hookedView = mouse.hook != nullptr ? this : nullptr;
        m_hookInstalled = mouse.hook != nullptr;
    }
}

LRESULT Win32GameView::EdgeScrollMouseHook(int code, WPARAM wParam, LPARAM lParam) {
    const MouseHook& mouse = TheMouseHook();
    // Moves over the non-client area count too, because the outermost pixels of a window usually
    // belong to its frame.
    if (code == HC_ACTION && (wParam == WM_MOUSEMOVE || wParam == WM_NCMOUSEMOVE) && mouse.hookedView) {
        mouse.hookedView->TrackPointerAtEdges(reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->pt);
    }
    // The message is passed on in every case, so other hooks and the target window still get the
    // move.
    return CallNextHookEx(mouse.hook, code, wParam, lParam);
}

// Runs on every mouse move of the interface thread, so it allocates nothing.
void Win32GameView::TrackPointerAtEdges(POINT pointer) {
    const bool wasAtEdge = m_edge.atEdge;
    RECT main{0, 0, 0, 0};
    if (CWnd* window = GetMainWindow(); window != nullptr && window->GetSafeHwnd() != nullptr) {
        ::GetWindowRect(window->GetSafeHwnd(), &main);
    }
    // The step is renewed on every move, so sliding along an edge into a corner turns straight
    // scrolling into diagonal scrolling while the timer keeps running.
    m_edge.step = {EdgeStepOf(pointer.x, main.left, main.right),
                   EdgeStepOf(pointer.y, main.top, main.bottom)};
    m_edge.atEdge = m_edge.step.x != 0 || m_edge.step.y != 0;
    // Example: a drag reaches the edge and sets suppressed. The button is released there, but
    // suppressed keeps this branch active. The first move away from the edge clears it, and the
    // next touch starts the timer.
    if (IsRightDragUnderWay() || m_edge.suppressed) {
        // An edge reached while dragging the map scrolls nothing until the pointer has left it.
        m_edge.suppressed = m_edge.atEdge;
        m_edge.atEdge = false;
        if (wasAtEdge) {
            KillTimer(kEdgeTimer);
        }
    } else if (m_edge.atEdge && !wasAtEdge) {
        // The timer starts only on the change from inside to edge; setting it on every move would
        // restart its wait each time and delay the scrolling.
        SetTimer(kEdgeTimer, kEdgeTimerMilliseconds, nullptr);
    } else if (!m_edge.atEdge && wasAtEdge) {
        KillTimer(kEdgeTimer);
    }
}

void Win32GameView::LeaveEdges() {
    // atEdge tells whether the timer is running, so it is read before it is cleared.
    if (m_edge.atEdge) {
        KillTimer(kEdgeTimer);
    }
    m_edge.atEdge = false;
    m_edge.suppressed = false;
}

void Win32GameView::AddMapMessage(const std::string& text, int32_t type, const KSPoint<int32_t>& location,
                                  GameAnimForce* force, const KSColor& colour) {
    {
        // The lock covers only the insertion. Sound and redraw follow after its release, so
        // neither runs while other threads wait for the list.
        ThreadResourceLock lock(MapMessages().lock);
        ToolViewReports::Instance().Add(text, type, location, force, colour, kMessageLife);
    }
    PlayMessageSound(type);
    ToolView::RedrawAll();
}

void Win32GameView::AddChatLine(const void* data) {
    if (data == nullptr) {
        return;
    }
    // With neither place nor force, a chat line gives GoToCurrentReport nothing to select or show.
    AddMapMessage(*static_cast<const std::string*>(data), kChatType, kNullLocation, nullptr,
                  KSColor(kChatColour));
}

void Win32GameView::ReceiveNotification(int32_t code, void* data) {
    // Both codes carry a pointer to a std::string, which AddChatLine casts without a check. A new
    // code added here needs the same payload and an entry in TakesQueued.
    if (code == GameDocument::kGameStopped || code == GNClient::kChatLine) {
        AddChatLine(data);
        return;
    }
    ToolView::ReceiveNotification(code, data);
}

bool Win32GameView::TakesQueued(int32_t code) const {
    return code == GameDocument::kGameStopped || code == GNClient::kChatLine || ToolView::TakesQueued(code);
}

void Win32GameView::ShowData(const ToolSelectedObject& selected) {
    const int32_t kind = selected.GetKind();
    // Force selections end here even if they hold no force: nothing opens then, and the base class
    // is not asked.
    if (kind == kRealForceKind || kind == kIntelForceKind) {
        if (const auto* force = dynamic_cast<const ToolSelectedForce*>(&selected);
            force && force->GetForce()) {
            ForceDataWindow::ShowForForce(&force->GetForce()->GetForce(), GetMainWindow());
        }
        return;
    }
    Win32ScenarioView::ShowData(selected);
}

void Win32GameView::GoToCurrentReport() {
    KSPoint<int32_t> location = kNullLocation;
    GameAnimForce* force = nullptr;
    {
        // Place and force are copied out under the lock, so that selecting and scrolling, which
        // may run much other code, happen without it.
        ThreadResourceLock lock(MapMessages().lock);
        ToolViewReports& reports = ToolViewReports::Instance();
        const ToolViewReportIterator current(reports);
        // A negative position means that no message is current, so selection and map stay as they
        // are.
        if (current.GetCurrentPosition() < 0) {
            return;
        }
        const ToolViewReport& entry = reports.GetEntry(reports.GetCurrent());
        location = entry.location;
        force = entry.GetForce();
    }
    if (force != nullptr) {
        ToolSelections& selections = ToolSelections::Instance();
        selections.Clear(kAllSelectionKinds);
        selections.Select(
            ToolSelectedForce(force, force->GetForce().IsIntelForce() ? kIntelForceKind : kRealForceKind));
        ToolSelections::NotifyChanged();
    }
    // Independent of the force: a report may select a force, move the map, do both or do neither.
    if (location != kNullLocation) {
        ShowAtCurrentZoom(location);
    }
}

void Win32GameView::GoToLatestReport() {
    {
        // Held only while the latest report is made current, and released before GoToCurrentReport
        // takes the same lock itself.
        ThreadResourceLock lock(MapMessages().lock);
        ToolViewReports::Instance().ShowLatest();
    }
    GoToCurrentReport();
    ToolView::RedrawAll();
}

bool Win32GameView::OnKeyDown(const InteractionKey& key) {
    // While chatting, keys other than Alt are turned away so that typing does not trigger the
    // map's key commands; the letters themselves arrive through OnChar. OnKeyUp applies the same
    // test, so presses and releases stay paired.
    if (m_chatMode && key.virtualKey != VK_MENU) {
        return false;
    }
    return Win32ToolView::OnKeyDown(key);
}

bool Win32GameView::OnKeyUp(const InteractionKey& key) {
    if (m_chatMode && key.virtualKey != VK_MENU) {
        return false;
    }
    return Win32ToolView::OnKeyUp(key);
}

bool Win32GameView::OnChar(const InteractionKey& key) {
    const auto character = static_cast<unsigned char>(key.virtualKey);
    // Enter opens an empty line, printable characters fill it, and a second Enter sends and closes
    // it. Escape closes it without sending.
    if (!m_chatMode) {
        if (character != kChatEnter || GameNetworkClient() == nullptr) {
            return false;
        }
        m_chatMode = true;
        m_chatText.clear();
    } else if (character == kChatEnter) {
        // The client is looked up again because the connection may have ended during typing; the
        // text is then dropped and the line still closes.
        if (GNClient* client = GameNetworkClient()) {
            client->SendChat(kEveryUser, m_chatText);
        }
        m_chatMode = false;
        m_chatText.clear();
    } else if (character == kChatEscape) {
        m_chatMode = false;
        m_chatText.clear();
    } else if (character == kChatBackspace) {
        if (!m_chatText.empty()) {
            m_chatText.pop_back();
        }
    } else if (character >= kFirstPrintableCharacter && character != kDeleteCharacter) {
        // At the limit further characters are swallowed: the text stays the same, but the key
        // still counts as handled.
        if (m_chatText.size() < kChatLimit) {
            m_chatText.push_back(static_cast<char>(character));
        }
    } else {
        return false;
    }
    Redraw();
    return true;
}

int32_t Win32GameView::PerspectiveOfCommand(UINT id) {
    switch (id) {
    case kFriendlyPerspectiveCommand:
        return kFriendlyPerspective;
    case kEnemyPerspectiveCommand:
        return kEnemyPerspective;
    case kActualPerspectiveCommand:
        return kActualPerspective;
    default:
        // Marks a command that is not a perspective; OnCmdMsg tests for values of 0 and above, so
        // perspective values must not be negative.
        return -1;
    }
}

void Win32GameView::ChangePerspective(int32_t perspective) {
    KSMapViewOptions::SetPerspective(perspective);
    OptionsChanged();
    Redraw();
}

BOOL Win32GameView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    const int32_t perspective = PerspectiveOfCommand(id);
    // The framework sends each command id here twice over: with the update code to refresh the
    // menu item, where extra is a CCmdUI, and with code 0 when the item is chosen.
    if (perspective >= 0 && code == CN_UPDATE_COMMAND_UI) {
        static_cast<CCmdUI*>(extra)->SetRadio(GetPerspective() == perspective);
        return TRUE;
    }
    if (perspective >= 0 && code == 0) {
        ChangePerspective(perspective);
        return TRUE;
    }
    return Win32ScenarioView::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL Win32GameView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Caught before the base class sees the key, so it works during chat as well.
    if (message == WM_KEYDOWN && wParam == VK_F12) {
        POINT pointer{};
        GetCursorPos(&pointer);
        ShowDeveloperMenu(pointer);
        *result = 0;
        return TRUE;
    }
    if (message == kEdgeStepMessage) {
        // A posted step may arrive after the pointer has left the edge, so the state is checked
        // again here.
        if (m_edge.atEdge) {
            StepAtEdge();
        }
        *result = 0;
        return TRUE;
    }
    return Win32ScenarioView::OnWndMsg(message, wParam, lParam, result);
}

int Win32GameView::OnCreate(LPCREATESTRUCT create) {
    const int created = Win32ScenarioView::OnCreate(create);
    // After a failed creation no hook may be set, since the view will not live to serve it.
    if (created == -1) {
        return created;
    }
    CWinApp* application = AfxGetApp();
    // Edge scrolling is on unless the profile holds 0; a missing entry or application counts as
    // on.
    const bool edgeScrolling =
        application == nullptr || application->GetProfileInt(kOptionsSection, kEdgeScrollingEntry, 1) != 0;
    if (edgeScrolling) {
        EnableMouseHook(true);
    }
    return created;
}

void Win32GameView::OnDestroy() {
    if (CWinApp* application = AfxGetApp()) {
        // Must come before the hook is released, because that clears m_hookInstalled and the
        // setting would be saved as 0 every time.
        application->WriteProfileInt(kOptionsSection, kEdgeScrollingEntry, m_hookInstalled ? 1 : 0);
    }
    EnableMouseHook(false);
    Win32ScenarioView::OnDestroy();
}

void Win32GameView::OnPaint() {
    Win32ScenarioView::OnPaint();
    AgeMessages();
}

void Win32GameView::OnTimer(UINT_PTR id) {
    if (id == kEdgeTimer) {
        StepAtEdge();
        return;
    }
    Win32ScenarioView::OnTimer(id);
}

bool Win32GameView::IsEnabledUpToTopLevel() const {
    for (HWND window = m_hWnd; window != nullptr; window = ::GetParent(window)) {
        // A modal dialog disables the top-level window rather than this child, so the whole chain
        // has to be checked.
        if (!::IsWindowEnabled(window)) {
            return false;
        }
        // Stops at the first window that is not a child, because GetParent would go on from a
        // popup to its owner.
        if ((::GetWindowLong(window, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    return true;
}

void Win32GameView::StepAtEdge() {
    // Only the step is skipped; the timer keeps running, so scrolling resumes once the window is
    // enabled again.
    if (!IsEnabledUpToTopLevel()) {
        return;
    }
    const POINT step = m_edge.step;
    ScrollBy(step.x, step.y);
    Redraw();
}

void Win32GameView::DrawMap(CDC* dc) {
    // Held for the whole drawing, messages included. The message lock is taken inside it, so code
    // that needs both must take them in this order to avoid a deadlock.
    ThreadResourceLock animation(GameAnimManager::Instance().GetLock());
    Win32ScenarioView::DrawMap(dc);
    DrawMessages(dc);
}

void Win32GameView::DrawMessages(CDC* dc) {
    ThreadResourceLock lock(MapMessages().lock);
    ToolViewReports& reports = ToolViewReports::Instance();
    const ToolViewReportIterator current(reports);
    CRect client;
    GetClientRect(&client);
    const int count = static_cast<int>(current.GetIndexes().size());
    // With three messages of line height h, the last slot ends at 5 + 3h and the panel at 3h + 8,
    // leaving three pixels below the text.
    if (count > 0) {
        DarkenMessagePanel(dc, {kMessagePanelInset, kMessagePanelInset, client.Width() - kMessagePanelInset,
                                count * kMessageLineHeight + kMessagePanelBottomMargin});
    }
    // For a client height of 600 the text starts at 578 and the panel runs from 575 to 597.
    const int chatTop = client.Height() - kChatPanelHeight;
    if (m_chatMode) {
        DarkenMessagePanel(dc, {kMessagePanelInset, chatTop - kMessagePanelInset,
                                client.Width() - kMessagePanelInset, client.Height() - kMessagePanelInset});
    }
    // Without transparent mode each TextOut would fill its background and wipe out the outline
    // drawn before it.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    // The black outlines of every line first, so that no outline covers a neighbour's letters.
    for (int position = 0; position < count; ++position) {
        const bool selected = position == current.GetCurrentPosition();
        DrawMessageLine(dc, reports.GetEntry(current.GetIndexes()[static_cast<size_t>(position)]), position,
                        selected, true);
    }
    if (m_chatMode) {
        const std::string line = ChatLineText(m_chatText);
        DrawTextOutline(dc, kMessagePanelInset, chatTop, line, kMessageOutlineWidth);
        DrawPlainText(dc, kMessagePanelInset, chatTop, line, RGB(255, 255, 255));
    }
    for (int position = 0; position < count; ++position) {
        ToolViewReport& entry = reports.GetEntry(current.GetIndexes()[static_cast<size_t>(position)]);
        DrawMessageLine(dc, entry, position, position == current.GetCurrentPosition(), false);
        // Ageing starts from the first time the message is seen.
        if (entry.timeLeft == kMessageLife) {
            // A full life also means "not yet seen". Taking one off here ends that state, and
            // AgeMessages counts the message down from then on.
            entry.timeLeft -= 1;
        }
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void Win32GameView::DrawMessageLine(CDC* dc, const ToolViewReport& entry, int position, bool selected,
                                    bool outline) {
    const int y = kMessageTop + kMessageLineHeight * position;
    if (outline) {
        // The current message stands out by its thicker outline and the marker to its left; its
        // colour stays its own.
        const int width = selected ? kSelectedMessageOutlineWidth : kMessageOutlineWidth;
        DrawTextOutline(dc, kMessageLeft, y, entry.text, width);
        if (selected) {
            DrawTextOutline(dc, kSelectedMarkerLeft, y, kSelectedMarker, width);
        }
        return;
    }
    const COLORREF colour = entry.colour.GetValue();
    DrawPlainText(dc, kMessageLeft, y, entry.text, colour);
    if (selected) {
        DrawPlainText(dc, kSelectedMarkerLeft, y, kSelectedMarker, colour);
    }
}

// The tick count is taken as an unsigned difference from the last record, so the messages go on
// ageing when the count wraps after about 49.7 days.
void Win32GameView::AgeMessages() {
    MapMessageList& messages = MapMessages();
    bool expired = false;
    {
        ThreadResourceLock lock(messages.lock);
        const DWORD now = GetTickCount();
        // Example: from 0xFFFFFFF0 to 0x00000010 the unsigned difference is 32 milliseconds, in
        // spite of the wrap.
        const DWORD elapsed = now - messages.lastTick;
        // The first paint and any gap longer than the limit only renew the record, so messages do
        // not expire unseen during a long pause between paints.
        const bool ageing = messages.tickRecorded && elapsed <= kLongestAgeingStep;
        messages.lastTick = now;
        messages.tickRecorded = true;
        if (!ageing) {
            return;
        }
        ToolViewReports& reports = ToolViewReports::Instance();
        ToolViewReportIterator current(reports);
        const auto count = static_cast<int32_t>(current.GetIndexes().size());
        for (int32_t position = 0; position < count; ++position) {
            const int32_t index = current.GetIndexes()[static_cast<size_t>(position)];
            if (reports.GetEntry(index).timeLeft != kMessageLife) {
                // The |= makes sure Tick runs for each message; a short-circuiting || would stop
                // the ageing after the first one that expired.
                expired |= current.Tick(position, static_cast<int32_t>(elapsed));
            }
        }
    }
    // Redrawing waits until the lock is released, and is done only if a message has gone.
    if (expired) {
        ToolView::RedrawAll();
    }
}

bool Win32GameView::ShowDeveloperMenu(POINT screenPoint) {
    CWnd* owner = GetParent();
    HMENU menu = LoadMenu(platform::ProgramModule(), MAKEINTRESOURCE(kDeveloperMenu));
    if (!menu || !owner) {
        DestroyMenu(menu);
        return false;
    }
    RECT view{};
    GetWindowRect(&view);
    // The key can be pressed with the pointer outside the view, so the menu is pulled inside: for
    // a view from 100 to 500, x = 700 becomes 499. The max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    const POINT at{std::clamp(screenPoint.x, view.left, std::max(view.left, view.right - 1)),
                   std::clamp(screenPoint.y, view.top, std::max(view.top, view.bottom - 1))};
    // Without TPM_RETURNCMD the result only tells whether the call succeeded; the chosen item
    // reaches the owner as a WM_COMMAND message.
    const BOOL chosen = TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                       owner->m_hWnd, nullptr);
    DestroyMenu(menu);
    return chosen != FALSE;
}
