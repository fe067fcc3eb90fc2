#include "mapview/Win32ToolView.h"

#include "interface/ToolArrow.h"
#include "interface/ToolSelections.h"
#include "interface/Win32ToolFactory.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/GestureWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::MouseButton;
using platform::test::InputInjector;
using platform::test::MessagePump;

std::vector<std::string>& ToolLog() {
    static std::vector<std::string> log;
    return log;
}

// The arrow tool, writing down the left-button events it gets; the right button keeps the base
// behaviour.
class RecordingArrow : public ToolArrow {
public:
    void OnLeftClick(const ToolMouseEvent& event) override { Note("click", event); }
    void OnLeftSingleClick(const ToolMouseEvent& event) override { Note("single", event); }
    void OnLeftDragBegin(const ToolMouseEvent& event) override { Note("begin", event); }
    void OnLeftDrag(const ToolMouseEvent& event) override { Note("drag", event); }
    void OnLeftDragEnd(const ToolMouseEvent& event) override { Note("end", event); }

private:
    static void Note(const std::string& what, const ToolMouseEvent& event) {
        ToolLog().push_back(what + " " + std::to_string(event.x) + "," + std::to_string(event.y) +
                            (event.shift ? " shift" : ""));
    }
};

// The program's cursor of the resource: none unless another test of this program registered the
// game's art.
HCURSOR ProgramCursor(int32_t resource) {
    return LoadCursor(platform::ProgramModule(), MAKEINTRESOURCE(resource));
}

class RecordingFactory : public Win32ToolFactory {
public:
    ToolState* CreateArrowTool() override { return new RecordingArrow; }
};

// A map view without a map whose map starts at client (40, 30), as a small map centred in it.
class CentredMapView : public CountingToolViewOf<Win32ToolView> {
public:
    POINT GetMapOrigin() const override { return POINT{40, 30}; }
};

// The view's window has its client area at screen (100, 100).
class Win32ToolViewTest : public ::testing::Test {
protected:
    Win32ToolViewTest() {
        ToolState::SetTool(kToolArrow);
        m_window = std::make_unique<GestureWindow>(
            [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
                if (message == WM_CREATE)
                    m_view.SetWindow(window);
                return m_view.OnViewMessage(message, wParam, lParam);
            },
            RECT{100, 100, 500, 400});
        ToolLog().clear();
        m_view.calls.clear();
    }
    ~Win32ToolViewTest() override {
        m_window.reset();
        ToolState::Shutdown();
        ToolSelections::Destroy();
    }

    void Advance(uint64_t milliseconds) { MessagePump::AdvanceClock(m_session.Clock(), milliseconds); }

    platform::test::HeadlessSession m_session;
    RecordingFactory m_factory;
    CentredMapView m_view;
    std::unique_ptr<GestureWindow> m_window;
};

// Positions reach the tool relative to the map's top-left corner: a click there is (0, 0).
TEST_F(Win32ToolViewTest, ToolsGetPositionsOnTheMap) {
    InputInjector::Click({140, 130});
    MessagePump::UntilIdle();
    Advance(600);
    InputInjector::KeyDown(VK_SHIFT);
    InputInjector::PressButton({150, 140});
    InputInjector::MoveMouse({170, 160});
    InputInjector::ReleaseButton({175, 165});
    InputInjector::KeyUp(VK_SHIFT);
    MessagePump::UntilIdle();
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"click 0,0", "single 0,0", "begin 10,10 shift",
                                                   "drag 30,30 shift", "end 35,35 shift"}));
}

// The right button drags the map with the base tool behaviour, within the scroll range; the drag's
// cursor (10004) shows while it lasts.
TEST_F(Win32ToolViewTest, ARightDragScrollsTheMap) {
    m_view.originX = 100;
    m_view.originY = 100;
    m_view.maxX = 130;
    InputInjector::PressButton({300, 300}, MouseButton::Right);
    InputInjector::MoveMouse({250, 320});
    MessagePump::UntilIdle();
    EXPECT_EQ(GetCursor(), ProgramCursor(10004));
    InputInjector::ReleaseButton({250, 320}, MouseButton::Right);
    MessagePump::UntilIdle();
    EXPECT_EQ(m_view.calls, (std::vector<std::string>{"scroll 30 -20"}));
    InputInjector::MoveMouse({251, 320});
    MessagePump::UntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

// Alt held shows the magnifier and its cursor (10005); letting it go brings back
// the arrow tool and its cursor.
TEST_F(Win32ToolViewTest, AltShowsTheMagnifierWhileHeld) {
    InputInjector::MoveMouse({200, 200});
    MessagePump::UntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    InputInjector::KeyDown(VK_MENU);
    MessagePump::UntilIdle();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolMag);
    EXPECT_EQ(GetCursor(), ProgramCursor(10005));
    InputInjector::KeyUp(VK_MENU);
    MessagePump::UntilIdle();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

// A tool switch in the middle of a drag ends the gesture: the rest of it reaches no tool.
TEST_F(Win32ToolViewTest, ASwitchForgetsTheGestureUnderWay) {
    InputInjector::PressButton({150, 140});
    InputInjector::MoveMouse({170, 160});
    MessagePump::UntilIdle();
    ToolState::SetTool(kToolArrow);
    InputInjector::MoveMouse({180, 170});
    InputInjector::ReleaseButton({180, 170});
    MessagePump::UntilIdle();
    Advance(1000);
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"begin 10,10", "drag 30,30"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(Win32ToolViewKeysTest, PlatformKeysBecomeToolKeys) {
    const std::pair<int32_t, int32_t> keys[] = {
        {VK_BACK, 8},     {VK_TAB, 9},      {VK_RETURN, 269}, {VK_SHIFT, 281},    {VK_CONTROL, 280},
        {VK_MENU, 279},   {VK_ESCAPE, 256}, {VK_PRIOR, 273},  {VK_NEXT, 274},     {VK_END, 272},
        {VK_HOME, 271},   {VK_LEFT, 275},   {VK_UP, 277},     {VK_RIGHT, 276},    {VK_DOWN, 278},
        {VK_DELETE, 270}, {VK_F1, 257},     {VK_F12, 268},    {VK_OEM_COMMA, 44}, {VK_OEM_PERIOD, 46},
        {VK_SPACE, 32},   {'A', 'A'},       {'7', '7'},
    };
    for (const auto& [virtualKey, code] : keys)
        EXPECT_EQ(Win32ToolView::TranslateKey(virtualKey), code) << virtualKey;
}

TEST(Win32ToolViewKeysTest, ToolCursorsMapToTheirResources) {
    const int32_t resources[] = {0,     10005, -1,    10004, 10002, 10003, 10003, 10007, 10023, 10020,
                                 10019, 10024, 10021, 10022, 10008, 10017, 10011, 10012, 10009, 10027,
                                 10028, 10026, 10018, 10013, 10014, 10015, 10016, 10025, 10029};
    for (int32_t cursor = 0; cursor < 29; ++cursor)
        EXPECT_EQ(Win32ToolView::CursorResource(cursor), resources[cursor]) << cursor;
    EXPECT_EQ(Win32ToolView::CursorResource(29), -1);
    EXPECT_EQ(Win32ToolView::CursorResource(-1), -1);
}

} // namespace
