#include "mapview/InteractionFilter.h"

#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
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

// Writes down every gesture as "what button x,y", and every key it is shown (consuming them).
class RecordingFilter : public InteractionFilter {
public:
    void OnButtonUp(const InteractionMouse& mouse, int32_t button) override { Note("up", mouse, button); }
    void OnButtonClick(const InteractionMouse& mouse, int32_t button) override {
        Note("click", mouse, button);
    }
    void OnButtonDoubleClick(const InteractionMouse& mouse, int32_t button) override {
        Note("double", mouse, button);
    }
    void OnButtonDragBegin(const InteractionMouse& mouse, int32_t button) override {
        Note("begin", mouse, button);
    }
    void OnButtonDrag(const InteractionMouse& mouse, int32_t button) override { Note("drag", mouse, button); }
    void OnButtonDragEnd(const InteractionMouse& mouse, int32_t button) override {
        Note("end", mouse, button);
    }
    void OnButtonDragCancel(const InteractionMouse& mouse, int32_t button) override {
        Note("cancel", mouse, button);
        InteractionFilter::OnButtonDragCancel(mouse, button);
    }
    void OnHover(const InteractionMouse& mouse) override {
        if (recordHovers)
            Note("hover", mouse, 0);
    }
    bool OnKeyDown(const InteractionKey& key) override {
        events.push_back("key " + std::to_string(key.virtualKey));
        return true;
    }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    // Hovers come every half second wherever the pointer rests; only the hover test looks at them.
    bool recordHovers = false;

private:
    void Note(const std::string& what, const InteractionMouse& mouse, int32_t button) {
        events.push_back(what + " " + std::to_string(button) + " " + std::to_string(mouse.x) + "," +
                         std::to_string(mouse.y));
    }
};

// The window's client area starts at screen (100, 100).
class InteractionFilterTest : public ::testing::Test {
protected:
    InteractionFilterTest() {
        m_window = std::make_unique<GestureWindow>(
            [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
                if (message == WM_CREATE)
                    m_filter.SetWindow(window);
                const bool consumed = m_filter.OnMessage(message, wParam, lParam);
                if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP)
                    rightButtonConsumed.push_back(consumed);
                if (message == WM_SYSKEYDOWN)
                    systemKeysConsumed.push_back(consumed);
                return consumed;
            },
            RECT{100, 100, 500, 400});
        m_filter.TakeEvents();
        m_threshold = GetSystemMetrics(SM_CXDOUBLECLK);
    }

    void Advance(uint64_t milliseconds) { MessagePump::AdvanceClock(m_session.Clock(), milliseconds); }
    static void Pump() { MessagePump::UntilIdle(); }

    platform::test::HeadlessSession m_session;
    RecordingFilter m_filter;
    std::unique_ptr<GestureWindow> m_window;
    int m_threshold = 0;
    std::vector<bool> rightButtonConsumed;
    std::vector<bool> systemKeysConsumed;
};

// A quick click is "up" at the release and "click" 500 ms after the press, at the press point.
TEST_F(InteractionFilterTest, AQuickClickIsConfirmedHalfASecondAfterThePress) {
    InputInjector::PressButton({150, 160});
    Pump();
    Advance(100);
    InputInjector::ReleaseButton({150, 160});
    Pump();
    EXPECT_EQ(m_filter.TakeEvents(), std::vector<std::string>{"up 1 50,60"});
    Advance(399);
    EXPECT_TRUE(m_filter.TakeEvents().empty());
    Advance(1);
    EXPECT_EQ(m_filter.TakeEvents(), std::vector<std::string>{"click 1 50,60"});
}

TEST_F(InteractionFilterTest, ADoubleClickGivesNoSingleClick) {
    InputInjector::DoubleClick({150, 160});
    Pump();
    Advance(1000);
    EXPECT_EQ(m_filter.TakeEvents(), (std::vector<std::string>{"up 1 50,60", "double 1 50,60"}));
}

TEST_F(InteractionFilterTest, ALongPressIsAClickAtTheRelease) {
    InputInjector::PressButton({150, 160}, MouseButton::Right);
    Pump();
    Advance(600);
    EXPECT_TRUE(m_filter.TakeEvents().empty());
    InputInjector::ReleaseButton({152, 161}, MouseButton::Right);
    Pump();
    EXPECT_EQ(m_filter.TakeEvents(), (std::vector<std::string>{"up 2 52,61", "click 2 52,61"}));
    Advance(1000);
    EXPECT_TRUE(m_filter.TakeEvents().empty());
}

// A move within the double-click rectangle keeps a click a click; beyond it the drag begins at the
// press point, then follows the pointer, and no click comes.
TEST_F(InteractionFilterTest, MovesBeyondTheRectangleMakeADrag) {
    InputInjector::PressButton({150, 160});
    InputInjector::MoveMouse({150 + m_threshold, 160 - m_threshold});
    Pump();
    EXPECT_TRUE(m_filter.TakeEvents().empty());
    InputInjector::MoveMouse({151 + m_threshold, 160});
    InputInjector::MoveMouse({200, 170});
    InputInjector::ReleaseButton({210, 175});
    Pump();
    Advance(1000);
    const std::string far = std::to_string(51 + m_threshold) + ",60";
    EXPECT_EQ(m_filter.TakeEvents(),
              (std::vector<std::string>{"begin 1 50,60", "drag 1 " + far, "drag 1 100,70", "end 1 110,75"}));

    InputInjector::PressButton({150, 160});
    InputInjector::MoveMouse({150 + m_threshold, 160});
    InputInjector::ReleaseButton({150 + m_threshold, 160});
    Pump();
    Advance(500);
    const std::string near = std::to_string(50 + m_threshold) + ",60";
    EXPECT_EQ(m_filter.TakeEvents(), (std::vector<std::string>{"up 1 " + near, "click 1 50,60"}));
}

// A right press while the left is held starts nothing and is not consumed, nor is its release; it
// only makes the held left press a long press.
TEST_F(InteractionFilterTest, ASecondButtonWhileOneIsHeldStartsNothing) {
    InputInjector::PressButton({150, 160});
    InputInjector::PressButton({150, 160}, MouseButton::Right);
    InputInjector::ReleaseButton({150, 160}, MouseButton::Right);
    Pump();
    EXPECT_EQ(rightButtonConsumed, (std::vector<bool>{false, false}));
    InputInjector::ReleaseButton({150, 160});
    Pump();
    Advance(1000);
    EXPECT_EQ(m_filter.TakeEvents(), (std::vector<std::string>{"up 1 50,60", "click 1 50,60"}));
}

// Leaving the press area before the click timer while holding makes a long press, which the drag's
// next move beyond the rectangle clears; the next quick click is only confirmed by its timer.
TEST_F(InteractionFilterTest, ADragsLongPressDoesNotReachTheNextClick) {
    InputInjector::PressButton({150, 160});
    InputInjector::MoveMouse({180, 160});
    InputInjector::ReleaseButton({180, 160});
    InputInjector::PressButton({300, 300});
    InputInjector::ReleaseButton({300, 300});
    Pump();
    EXPECT_EQ(m_filter.TakeEvents(),
              (std::vector<std::string>{"begin 1 50,60", "drag 1 80,60", "end 1 80,60", "up 1 200,200"}));
    Advance(500);
    EXPECT_EQ(m_filter.TakeEvents(), std::vector<std::string>{"click 1 200,200"});
}

TEST_F(InteractionFilterTest, LosingTheCaptureEndsADragAtThePointer) {
    InputInjector::PressButton({150, 160});
    InputInjector::MoveMouse({190, 180});
    Pump();
    m_filter.TakeEvents();
    ReleaseCapture();
    Pump();
    EXPECT_EQ(m_filter.TakeEvents(), std::vector<std::string>{"cancel 1 90,80"});
    InputInjector::ReleaseButton({190, 180});
    Pump();
    Advance(1000);
    EXPECT_TRUE(m_filter.TakeEvents().empty());
}

// Only Alt and F10 of the system keys reach the filter; others keep their system meaning.
TEST_F(InteractionFilterTest, SystemKeysOtherThanAltAndF10PassOn) {
    InputInjector::KeyDown(VK_MENU);
    InputInjector::KeyDown('X');
    InputInjector::KeyUp('X');
    InputInjector::KeyUp(VK_MENU);
    InputInjector::PressKey(VK_F10);
    InputInjector::PressKey('Y');
    Pump();
    EXPECT_EQ(m_filter.TakeEvents(),
              (std::vector<std::string>{"key " + std::to_string(VK_MENU), "key " + std::to_string(VK_F10),
                                        "key " + std::to_string('Y')}));
    EXPECT_EQ(systemKeysConsumed, (std::vector<bool>{true, false, true}));
}

// A pointer resting in the view gives a hover every 500 ms once the first tick has marked its place.
TEST_F(InteractionFilterTest, ARestingPointerHoversEveryHalfSecond) {
    m_filter.recordHovers = true;
    InputInjector::MoveMouse({200, 200});
    Pump();
    Advance(1000);
    EXPECT_EQ(m_filter.TakeEvents(), std::vector<std::string>{"hover 0 100,100"});
    Advance(500);
    EXPECT_EQ(m_filter.TakeEvents(), std::vector<std::string>{"hover 0 100,100"});
    InputInjector::MoveMouse({260, 200});
    Pump();
    Advance(500);
    EXPECT_TRUE(m_filter.TakeEvents().empty());
    InputInjector::MoveMouse({50, 50});
    Advance(2000);
    EXPECT_TRUE(m_filter.TakeEvents().empty());
}

} // namespace
