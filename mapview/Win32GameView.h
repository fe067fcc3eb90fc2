#pragma once

#include "foundation/KSColor.h"
#include "foundation/KSGeometry.h"
#include "mapview/Win32ScenarioView.h"

#include <cstdint>
#include <string>

class GameAnimForce;
class ToolViewReport;

// The map view of a running game. To the scenario view it adds scrolling when the pointer touches
// an edge of the main window, the reports, strike reports and chat lines that float over the map
// for a while with their sounds, a chat line typed on the map in a game for two, the viewing
// perspectives, and the force data windows. It opens the developer menu at the pointer on F12,
// owned by its parent window so that the menu's commands take the parent's route (this view first).
//
// Each view has its own edge scrolling and chat line; the message list is one per process, and so is
// the mouse hook, which serves the last view that installed it.
class Win32GameView : public Win32ScenarioView {
public:
    static constexpr UINT kDeveloperMenu = 128;
    static constexpr UINT_PTR kEdgeTimer = 9001;
    static constexpr UINT kEdgeTimerMilliseconds = 50;
    static constexpr int32_t kEdgeStep = 50;
    // Posted to take one edge step at once while the pointer is at an edge.
    static constexpr UINT kEdgeStepMessage = WM_USER + 1;
    static constexpr const char* kOptionsSection = "View Options";
    static constexpr const char* kEdgeScrollingEntry = "Edge Scrolling";

    static constexpr UINT kFriendlyPerspectiveCommand = 42091;
    static constexpr UINT kEnemyPerspectiveCommand = 42092;
    static constexpr UINT kActualPerspectiveCommand = 42093;
    static constexpr int32_t kFriendlyPerspective = 0;
    static constexpr int32_t kActualPerspective = 1;
    static constexpr int32_t kEnemyPerspective = 2;

    static constexpr int32_t kMessageLife = 15000;
    // A longer pause between paints does not age the messages.
    static constexpr uint32_t kLongestAgeingStep = 4000;
    static constexpr int32_t kStrikeReportType = 1;
    static constexpr int32_t kChatType = 22;
    static constexpr COLORREF kChatColour = RGB(192, 255, 255);
    static constexpr size_t kChatLimit = 60;
    static constexpr int32_t kEveryUser = -2;
    static constexpr const char* kChatPrompt = "Chat Message: ";
    static constexpr int32_t kMessageLineHeight = 16;
    // Selection kinds: everything, a real force, an intelligence record.
    static constexpr int32_t kAllSelectionKinds = 1;
    static constexpr int32_t kRealForceKind = 4;
    static constexpr int32_t kIntelForceKind = 5;

    // Clears the message list; in a game for two the view hears the client's chat.
    Win32GameView();
    ~Win32GameView() override;

    // Installs or removes the mouse hook for this view; nothing when it already is as asked.
    void EnableMouseHook(bool enable);
    bool IsMouseHookEnabled() const { return m_hookInstalled; }

    // Puts a message on the map of every in-game view for its full life, with the sound of its type.
    static void AddMapMessage(const std::string& text, int32_t type, const KSPoint<int32_t>& location,
                              GameAnimForce* force, const KSColor& colour);
    // The chat line being typed; empty outside chat mode.
    bool IsChatMode() const { return m_chatMode; }
    const std::string& GetChatText() const { return m_chatText; }
    // What the hook last saw for this view: whether the pointer is at an edge, and the step it
    // scrolls by there.
    bool IsAtEdge() const { return m_edge.atEdge; }
    POINT GetEdgeStep() const { return m_edge.step; }

    // The menu's one popup at the screen point, kept within the view; whether a command was chosen.
    bool ShowDeveloperMenu(POINT screenPoint);

    // The scenario view's drawing, then the messages and the chat line over it.
    void DrawMap(CDC* dc) override;

    void ReceiveNotification(int32_t code, void* data) override;
    bool TakesQueued(int32_t code) const override;
    // Forces open their data windows here; the rest as in the scenario view.
    void ShowData(const ToolSelectedObject& selected) override;
    void GoToCurrentReport() override;
    void GoToLatestReport() override;

    bool OnKeyDown(const InteractionKey& key) override;
    bool OnKeyUp(const InteractionKey& key) override;
    bool OnChar(const InteractionKey& key) override;

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int OnCreate(LPCREATESTRUCT create) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

private:
    struct EdgeState {
        bool atEdge = false;
        // Set by an edge reached while dragging the map, until the pointer leaves it.
        bool suppressed = false;
        POINT step{0, 0};
    };

    static LRESULT EdgeScrollMouseHook(int code, WPARAM wParam, LPARAM lParam);
    // Starts or stops the edge timer as the pointer reaches or leaves an edge of the main window.
    void TrackPointerAtEdges(POINT pointer);
    // The hook goes elsewhere: the view is at no edge.
    void LeaveEdges();
    // One scroll step by the edge step, unless the view or a window above it is disabled (a modal
    // dialog is open).
    void StepAtEdge();
    bool IsEnabledUpToTopLevel() const;
    // The perspective command: the options change and the view redraws.
    void ChangePerspective(int32_t perspective);
    static int32_t PerspectiveOfCommand(UINT id);
    // The text of a notification that carries one, shown as a chat line.
    static void AddChatLine(const void* data);
    void DrawMessages(CDC* dc);
    // One message line at its place: its black outline, or its text in its own colour.
    static void DrawMessageLine(CDC* dc, const ToolViewReport& entry, int position, bool selected,
                                bool outline);
    static void AgeMessages();

    bool m_hookInstalled = false;
    EdgeState m_edge;
    bool m_chatMode = false;
    std::string m_chatText;
};
