/*
 * Checks the static tool switching in ToolState without a window: a fake view records the calls it
 * gets and a log collects the notifications. Neither the factory nor the view is handed to
 * ToolState; constructing them is enough for a switch to reach them, so both must exist before the
 * first SetTool. Events go straight to the current tool's handlers, and results are read back from
 * the current tool id, the view's records and the log. The current tool and the selections outlive
 * a test, so tests that switch tear them down at the end.
 */
#include "interface/ToolState.h"

#include "foundation/KSSubject.h"
#include "interface/ToolMag.h"
#include "interface/ToolNewTask.h"
#include "interface/ToolPath.h"
#include "interface/ToolSelections.h"
#include "interface/ToolViewReports.h"
#include "interface/Win32ToolFactory.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/NotificationLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The tool switches of a program with one map view and no game.
class ToolStateTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the switch already has its factory and view.
    // That switch is itself recorded, so both records are cleared and a test counts from zero.
    ToolStateTest() {
        ToolState::SetTool(kToolArrow);
        m_log.received.clear();
        m_view.calls.clear();
    }
    // The body runs before the members are destroyed, so the tool is given up while its factory
    // and view still exist. Without it the static state would pass into the next test.
    ~ToolStateTest() override {
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    static int32_t CurrentId() { return ToolState::GetCurrent()->GetToolId(); }
    // The scope stays open across the handler because a key can switch the very tool whose handler
    // is running; the replaced tool is deleted when the scope closes. The handler's own result is
    // passed back, true for a handled key.
    bool KeyDown(int32_t key, bool repeat = false) {
        ToolDispatchScope dispatch;
        return ToolState::GetCurrent()->OnKeyDown({0, 0, false, false, key, repeat, &m_view});
    }
    bool KeyUp(int32_t key) {
        ToolDispatchScope dispatch;
        return ToolState::GetCurrent()->OnKeyUp({0, 0, false, false, key, false, &m_view});
    }
    // Counts every code received, so a refused switch that still notifies counts too.
    int32_t Switches() const { return static_cast<int32_t>(m_log.Codes().size()); }

    Win32ToolFactory m_factory;
    CountingToolView m_view;
    NotificationLog m_log{ToolState::GetSubject()};
};

// Each switch erases the views' feedback, redraws them, runs their after-switch operation and tells
// 819901; an id without a factory entry keeps the tool but still does all that.
TEST_F(ToolStateTest, SwitchingByIdReplacesTheToolAndTellsTheViews) {
    struct Case {
        int32_t id;
        int32_t result;
    };
    // The order matters for the last three: 5, 11 and 3 give 1 because the entry {1, 1} before
    // them left the arrow tool current.
    const Case cases[] = {{2, 2}, {8, 8}, {9, 9}, {10, 10}, {13, 13}, {1, 1}, {5, 1}, {11, 1}, {3, 1}};
    for (const Case& c : cases) {
        m_view.calls.clear();
        const int32_t redraws = m_view.redraws;
        ToolState::SetTool(c.id);
        EXPECT_EQ(CurrentId(), c.result) << c.id;
        EXPECT_EQ(m_view.calls, (std::vector<std::string>{"erase feedback", "after switch"}));
        EXPECT_EQ(m_view.redraws, redraws + 1);
    }
    // Each call sends one code, so nine calls must leave nine, including the three that brought no
    // new tool.
    EXPECT_EQ(m_log.Codes(), std::vector<int32_t>(std::size(cases), ToolState::kToolChanged));
}

TEST_F(ToolStateTest, PathAndNewTaskToolsComeFromTheFactory) {
    ToolState::SetPathTool(8, 1);
    EXPECT_EQ(CurrentId(), kToolArrow);
    // The unit's kinds need a unit selected.
    ToolState::SetPathTool(7, 5);
    EXPECT_EQ(CurrentId(), kToolArrow);
    ToolState::SetPathTool(3, 5);
    // ASSERT ends the test on a wrong id, since the cast below is valid only for a real ToolPath.
    ASSERT_EQ(CurrentId(), kToolPath);
    EXPECT_EQ(static_cast<ToolPath*>(ToolState::GetCurrent())->GetMovementSetting(), 5);
    ToolState::SetNewTaskTool(9);
    EXPECT_EQ(CurrentId(), kToolNewTask);
    // Task type 9 picks cursor 14, the value ToolNewTask::TaskCursor gives for it.
    EXPECT_EQ(ToolState::GetCurrent()->GetCursor(), 14);
    // Three path requests and one new-task request make four: the two refused ones notify as well.
    EXPECT_EQ(Switches(), 4);
}

// Alt brings the magnifier while held; any key up but Escape's brings the arrow tool back, and
// Escape does not end a temporary tool.
TEST_F(ToolStateTest, AltHoldsTheMagnifierUntilAKeyComesUp) {
    EXPECT_TRUE(KeyDown(ToolKey::kAlt));
    EXPECT_EQ(CurrentId(), kToolMag);
    EXPECT_TRUE(ToolState::GetCurrent()->IsTemporary());
    // While a temporary tool is in use, the active id is that of the tool saved under it, so it
    // differs from the current id.
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolArrow);
    // An auto-repeat is not handled, while a fresh press is, even with the magnifier already
    // there. Neither switches again, as the final count shows.
    EXPECT_FALSE(KeyDown(ToolKey::kAlt, true));
    EXPECT_TRUE(KeyDown(ToolKey::kAlt));
    EXPECT_TRUE(KeyDown(ToolKey::kEscape));
    EXPECT_FALSE(KeyUp(ToolKey::kEscape));
    EXPECT_EQ(CurrentId(), kToolMag);

    EXPECT_FALSE(KeyUp(ToolKey::kAlt));
    EXPECT_EQ(CurrentId(), kToolArrow);
    EXPECT_FALSE(ToolState::GetCurrent()->IsTemporary());
    EXPECT_FALSE(ToolState::RestoreSavedTool());
    // One switch for the first Alt press and one for its release; the repeat, the second press,
    // Escape and the failed restore add none.
    EXPECT_EQ(Switches(), 2);
}

TEST_F(ToolStateTest, ATemporaryToolGivesWayToASwitchAndTheSavedToolGoes) {
    ToolState::SetTool(kToolLOS);
    ToolState::SetTemporaryTool(kToolMag);
    // A second temporary request must not overwrite the saved tool: the restore below goes back to
    // kToolLOS, not to the magnifier.
    ToolState::SetTemporaryTool(kToolLOSArea);
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolLOS);
    EXPECT_TRUE(ToolState::RestoreSavedTool());
    EXPECT_EQ(CurrentId(), kToolLOS);

    ToolState::SetTemporaryTool(kToolMag);
    // An ordinary switch drops the saved tool, so there is nothing left to restore and kToolLOS
    // cannot come back later.
    ToolState::SetTool(kToolAirStrike);
    EXPECT_EQ(CurrentId(), kToolAirStrike);
    EXPECT_FALSE(ToolState::RestoreSavedTool());
    // This id is refused as a temporary tool: the air strike tool stays and is not marked
    // temporary.
    ToolState::SetTemporaryTool(kToolUnitToUnitLOS);
    EXPECT_EQ(CurrentId(), kToolAirStrike);
    EXPECT_FALSE(ToolState::GetCurrent()->IsTemporary());
}

TEST_F(ToolStateTest, EscapeReturnsToTheArrowToolOnce) {
    // With the arrow tool already current, Escape is still handled but causes no switch, so the
    // views are not redrawn for nothing.
    EXPECT_TRUE(KeyDown(ToolKey::kEscape));
    EXPECT_EQ(Switches(), 0);
    ToolState::SetTool(kToolLOS);
    EXPECT_TRUE(KeyDown(ToolKey::kEscape));
    EXPECT_EQ(CurrentId(), kToolArrow);
    EXPECT_EQ(Switches(), 2);
}

// "T" and "L" switch the tool and still pass the key on; "S" without a game is handled and changes
// nothing; a task letter that cannot place a task now is not handled.
TEST_F(ToolStateTest, ToolLettersSwitchAndPassTheKeyOn) {
    EXPECT_FALSE(KeyDown('T'));
    EXPECT_EQ(CurrentId(), kToolUnitToUnitLOS);
    EXPECT_FALSE(KeyDown('L'));
    EXPECT_EQ(CurrentId(), kToolLOS);
    EXPECT_TRUE(KeyDown('S'));
    EXPECT_EQ(CurrentId(), kToolLOS);
    EXPECT_FALSE(KeyDown('m'));
    EXPECT_FALSE(KeyDown(ToolKey::kDelete));
    EXPECT_EQ(CurrentId(), kToolLOS);
    // The result is false for a fresh "T" as well, so only the id shows that the repeat was
    // ignored; otherwise kToolUnitToUnitLOS would be current.
    EXPECT_FALSE(KeyDown('T', true));
    EXPECT_EQ(CurrentId(), kToolLOS);
}

TEST_F(ToolStateTest, FunctionKeysSetWhatTheSymbolsShow) {
    // Indexed by key number less one: F1 gives 13, F4 gives 7 and F10 gives 14.
    const int32_t levels[] = {13, 0, 4, 7, 6, 5, 1, 2, 3, 14};
    for (int32_t number = 1; number <= 10; ++number) {
        // No key sets -1, so a key that left the level alone would be noticed even if the level
        // had been right already.
        m_view.SetLevel(-1);
        const int32_t redraws = m_view.redraws;
        EXPECT_TRUE(KeyDown(ToolKey::kF1 + number - 1));
        EXPECT_EQ(m_view.GetSymbolOptions().symbolType, levels[number - 1]) << "F" << number;
        EXPECT_EQ(m_view.redraws, redraws + 1);
    }
    // F11 and Enter are handled and F12 is not, but none of them touches the level: it is still
    // the 14 that F10 set.
    EXPECT_TRUE(KeyDown(ToolKey::kF11));
    EXPECT_FALSE(KeyDown(ToolKey::kF12));
    EXPECT_TRUE(KeyDown(ToolKey::kEnter));
    EXPECT_EQ(m_view.GetSymbolOptions().symbolType, 14);
}

TEST_F(ToolStateTest, ReportKeysStepTheRingAndGoToReports) {
    // The report ring is a shared instance that the fixture does not reset, so the test clears it
    // before and after use.
    ToolViewReports& reports = ToolViewReports::Instance();
    reports.ClearAll();
    // A time of 0 adds a report that has already run out; its text remains, which is what lets
    // Page Up show it again.
    reports.Add("first", 0, kNullLocation, nullptr, KSColor(), 0);
    const int32_t redraws = m_view.redraws;
    EXPECT_TRUE(KeyDown(ToolKey::kPageUp));
    EXPECT_EQ(reports.GetEntry(0).timeLeft, 15000);
    EXPECT_EQ(m_view.redraws, redraws + 1);
    // Nothing is older than the only report, so the key is handled but the view is not redrawn.
    EXPECT_TRUE(KeyDown(ToolKey::kPageUp));
    EXPECT_EQ(m_view.redraws, redraws + 1);
    // Home asks the view for the current report and End for the latest, hence the order of the
    // last two calls.
    EXPECT_TRUE(KeyDown(ToolKey::kHome));
    EXPECT_TRUE(KeyDown(ToolKey::kEnd));
    EXPECT_EQ(m_view.calls.back(), "latest report");
    EXPECT_EQ(m_view.calls[m_view.calls.size() - 2], "current report");
    reports.ClearAll();
}

// The map moves by the pointer's distance from the press, within the scroll range; the press point
// stays, so a second drag event scrolls again from it.
TEST_F(ToolStateTest, RightDraggingScrollsWithinTheRange) {
    m_view.originX = 500;
    m_view.originY = 500;
    m_view.maxX = 520;
    ToolState& tool = *ToolState::GetCurrent();
    tool.OnRightDragBegin({100, 100, false, false, &m_view});
    EXPECT_EQ(tool.GetCursor(), ToolState::kDragCursor);
    // The pointer went 60 left of the press, which asks for x 560; the limit of 520 leaves 20. It
    // went 30 down, so y moves by -30 to 470.
    tool.OnRightDrag({40, 130, false, false, &m_view});
    // Measured from the press this asks for 10 more in x, but x is already at 520, so nothing is
    // left. Measured from the last event it would have been -50 and 30.
    tool.OnRightDrag({90, 100, false, false, &m_view});
    // The request is -1900 in y, but only 470 remain above the lower bound of 0.
    tool.OnRightDrag({100, 2000, false, false, &m_view});
    EXPECT_EQ(m_view.calls, (std::vector<std::string>{"scroll 20 -30", "scroll 0 0", "scroll 0 -470"}));
    tool.OnRightDragEnd({100, 100, false, false, &m_view});
    EXPECT_EQ(tool.GetCursor(), 0);
}

// During the drag the id changes but the cursor stays the path tool's own 6 instead of
// kDragCursor; ending the drag brings the id back.
TEST_F(ToolStateTest, ThePathToolCountsAsTheDraggedMapWhileTheRightButtonDrags) {
    ToolPath path(0, 1);
    path.OnRightDragBegin({0, 0, false, false, &m_view});
    EXPECT_EQ(path.GetToolId(), kToolMapDrag);
    EXPECT_EQ(path.GetCursor(), 6);
    path.OnRightDragEnd({0, 0, false, false, &m_view});
    EXPECT_EQ(path.GetToolId(), kToolPath);
}

TEST_F(ToolStateTest, ARightClickHidesThePopupOrCentresOnTheMapPoint) {
    // A shift of 3 turns the click at 10, 20 into map point 10 << 3 = 80 and 20 << 3 = 160.
    m_view.SetZoomShift(3);
    ToolState::GetCurrent()->OnRightClick({10, 20, false, false, &m_view});
    // With the popup under the pointer the click only hides it; there is no second "centre" call.
    m_view.popupUnderPointer = true;
    ToolState::GetCurrent()->OnRightDoubleClick({10, 20, false, false, &m_view});
    EXPECT_EQ(m_view.calls, (std::vector<std::string>{"centre 80 160", "hide popup"}));
}

// Far points of a wide map at a near zoom pass what 16 bits hold.
TEST_F(ToolStateTest, EventPositionsHoldWideMaps) {
    m_view.SetZoomShift(1);
    ToolState::GetCurrent()->OnRightClick({70000, 40000, false, false, &m_view});
    EXPECT_EQ(m_view.calls, std::vector<std::string>{"centre 140000 80000"});
}

TEST(ToolCursorTest, EachToolShowsItsCursor) {
    Win32ToolFactory factory;
    // A case owns its tool through a unique_ptr and cannot be copied, so the loop below takes it
    // by reference. These tools never become ToolState's current one.
    struct Case {
        std::unique_ptr<ToolState> tool;
        int32_t id;
        int32_t cursor;
    };
    Case cases[] = {
        {std::unique_ptr<ToolState>(factory.CreateArrowTool()), 1, 0},
        {std::unique_ptr<ToolState>(factory.CreateMagTool()), 2, 1},
        {std::unique_ptr<ToolState>(factory.CreateAirStrikeTool()), 8, 5},
        {std::unique_ptr<ToolState>(factory.CreateLOSTool()), 9, 6},
        {std::unique_ptr<ToolState>(factory.CreateLOSAreaTool()), 10, 6},
        {std::unique_ptr<ToolState>(factory.CreatePathTool(3, 5)), 11, 6},
        {std::unique_ptr<ToolState>(factory.CreateUnitToUnitLOSTool()), 13, 28},
        {std::unique_ptr<ToolState>(factory.CreateNewTaskTool(0)), 4, 7},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.tool->GetToolId(), c.id);
        EXPECT_EQ(c.tool->GetCursor(), c.cursor) << c.id;
        CountingToolView view;
        c.tool->OnRightDragBegin({0, 0, false, false, &view});
        // The path tool and the unit-to-unit tool keep their own cursors while the map is dragged;
        // the others change to kDragCursor.
        const int32_t dragging = c.id == 11 ? 6 : c.id == 13 ? 28 : ToolState::kDragCursor;
        EXPECT_EQ(c.tool->GetCursor(), dragging) << c.id;
    }
}

TEST(ToolCursorTest, NewTaskCursorsFollowTheTaskType) {
    // The index is the task type. The values cannot be computed from it: many types share 7, and
    // 23, 25 and 26 do not occur, so type 22 gives 24 and type 25 gives 27.
    const int32_t cursors[27] = {7,  7,  8, 9,  10, 11, 12, 13, 7,  14, 15, 16, 17, 18,
                                 19, 20, 7, 21, 7,  22, 7,  7,  24, 7,  7,  27, 7};
    for (int32_t taskType = 0; taskType < 27; ++taskType)
        EXPECT_EQ(ToolNewTask::TaskCursor(taskType), cursors[taskType]) << taskType;
}

TEST(ToolKeysTest, KeyNamesCoverTheTableAndNothingBeyond) {
    struct Case {
        int32_t code;
        std::string name;
    };
    // The codes probe both ends of the digits, the letters and the function keys. Codes without a
    // name, negative ones and those far too large must give an empty string.
    const Case cases[] = {
        {8, "Backspace"}, {9, "Tab"},       {32, ""},           {48, "0"},       {57, "9"},
        {65, "A"},        {90, "Z"},        {97, "a"},          {122, "z"},      {256, "Escape"},
        {257, "F1"},      {268, "F12"},     {269, "Enter"},     {270, "Delete"}, {271, "Home"},
        {272, "End"},     {273, "Page Up"}, {274, "Page Down"}, {275, "Left"},   {276, "Right"},
        {277, "Up"},      {278, "Down"},    {279, ""},          {280, ""},       {281, ""},
        {-1, ""},         {282, ""},        {100000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolKeyName(c.code), c.name) << c.code;
}

TEST(ToolKeysTest, HotKeysOfTasksAndTools) {
    // Each position is a task type and "-" marks a hot key of 0, so one comparison covers all 27:
    // type 0 has "M", type 1 none and type 25 "X".
    std::string taskKeys;
    for (int32_t taskType = 0; taskType < 27; ++taskType)
        taskKeys += TaskHotKey(taskType) ? static_cast<char>(TaskHotKey(taskType)) : '-';
    EXPECT_EQ(taskKeys, "M-PA-C---B-F-DEW-Z-R-----X-");
    EXPECT_EQ(ToolHotKey(8), 'S');
    EXPECT_EQ(ToolHotKey(9), 'L');
    EXPECT_EQ(ToolHotKey(13), 'T');
    EXPECT_EQ(ToolHotKey(1), 0);
}

// A tool that goes back to the arrow tool from inside its own click, then still uses its members,
// as the click-and-return tools do: the switch must not delete it under its own feet.
class ClickAndReturnTool : public ToolState {
public:
    explicit ClickAndReturnTool(bool& deleted) : m_deleted(deleted) {}
    // Raises the flag owned by the test, which is how the moment of deletion becomes visible. The
    // flag must outlive the tool.
    ~ClickAndReturnTool() override { m_deleted = true; }

    int32_t GetToolId() const override { return kToolAirStrike; }
    void OnLeftClick(const ToolMouseEvent& event) override {
        // The switch comes first on purpose: the vector and the integer written afterwards belong
        // to a tool that is no longer current and would be freed memory if the switch deleted it
        // at once.
        ToolState::SetTool(kToolArrow);
        m_clicks.push_back(event.x);
        m_lastClick = m_clicks.back();
    }

private:
    bool& m_deleted;
    std::vector<int32_t> m_clicks;
    int32_t m_lastClick = 0;
};

// Replaces only the air strike tool, so SetTool(kToolAirStrike) installs the tool above while the
// arrow tool still comes from the base factory.
class ClickAndReturnFactory : public Win32ToolFactory {
public:
    explicit ClickAndReturnFactory(bool& deleted) : m_deleted(deleted) {}
    ToolState* CreateAirStrikeTool() override { return new ClickAndReturnTool(m_deleted); }

private:
    bool& m_deleted;
};

TEST(ToolSwitchTest, AToolThatSwitchesInItsOwnClickIsDeletedAfterTheDispatch) {
    bool deleted = false;
    ClickAndReturnFactory factory(deleted);
    CountingToolView view;
    ToolState::SetTool(kToolAirStrike);
    {
        ToolDispatchScope dispatch;
        // The pointer is taken before the event, because afterwards GetCurrent returns the arrow
        // tool.
        ToolState* tool = ToolState::GetCurrent();
        // The tool overrides only OnLeftClick; the inherited OnLeftDragEnd leads to it, so the end
        // of a left drag acts as a click here.
        tool->OnLeftDragEnd({5, 6, false, false, &view});
        EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
        EXPECT_FALSE(deleted);
    }
    // Closing the scope is what deletes the replaced tool, not the switch and not the later
    // Shutdown.
    EXPECT_TRUE(deleted);
    // There is no fixture here, so the static state is given up by hand while the view and the
    // factory still exist.
    ToolState::Shutdown();
    ToolSelections::Destroy();
}

} // namespace

namespace {

// The magnifier zooms one step about the clicked map point (pixels shifted up by the zoom), and not
// past the nearest or the widest zoom; its right click never goes near the popup.
TEST_F(ToolStateTest, TheMagnifierZoomsOneStepWithinTheZoomRange) {
    struct Case {
        int16_t shift;
        bool right;
        std::vector<std::string> calls;
    };
    // Left lowers the shift and right raises it, between 1 and 6. The point uses the shift from
    // before the step: at 3, 10 << 3 = 80 and 5 << 3 = 40.
    const Case cases[] = {
        {3, false, {"zoom 2 80 40"}},
        {3, true, {"zoom 4 80 40"}},
        {1, false, {}},
        {1, true, {"zoom 2 20 10"}},
        {6, true, {}},
        {6, false, {"zoom 5 640 320"}},
    };
    ToolState::SetTool(kToolMag);
    m_view.popupUnderPointer = true;
    for (const Case& c : cases) {
        m_view.SetZoomShift(c.shift);
        m_view.calls.clear();
        ToolDispatchScope dispatch;
        const ToolMouseEvent event{10, 5, false, false, &m_view};
        if (c.right)
            ToolState::GetCurrent()->OnRightClick(event);
        else
            ToolState::GetCurrent()->OnLeftClick(event);
        EXPECT_EQ(m_view.calls, c.calls) << c.shift << (c.right ? " right" : " left");
    }
}

// Holding Alt lends any tool's place to the magnifier: the click zooms in, and the key coming up
// gives the tool back.
TEST_F(ToolStateTest, AnAltClickZoomsInAndReleasingAltRestoresTheTool) {
    ToolState::SetTool(kToolLOS);
    m_view.SetZoomShift(4);
    EXPECT_TRUE(KeyDown(ToolKey::kAlt));
    // The switch to the magnifier left its own calls in the record; clearing them leaves just the
    // click's.
    m_view.calls.clear();
    {
        ToolDispatchScope dispatch;
        ToolState::GetCurrent()->OnLeftClick({100, 50, false, false, &m_view});
    }
    // At shift 4 the point is 100 << 4 = 1600 and 50 << 4 = 800, and one step nearer is 3.
    EXPECT_EQ(m_view.calls, std::vector<std::string>{"zoom 3 1600 800"});
    KeyUp(ToolKey::kAlt);
    EXPECT_EQ(CurrentId(), kToolLOS);
}

// Without a game there is no one to send a strike to: the click changes nothing.
TEST_F(ToolStateTest, AnAirStrikeClickWithoutAGameChangesNothing) {
    ToolState::SetTool(kToolAirStrike);
    // Taken after SetTool, whose own notification must not count as a change made by the click.
    const int32_t switches = Switches();
    ToolDispatchScope dispatch;
    ToolState::GetCurrent()->OnLeftClick({10, 5, false, false, &m_view});
    EXPECT_EQ(CurrentId(), kToolAirStrike);
    EXPECT_EQ(Switches(), switches);
}

} // namespace
