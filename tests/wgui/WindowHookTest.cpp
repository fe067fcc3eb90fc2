/*
 * Drives a dialog's window hook through injected mouse input, window messages and direct calls,
 * and compares what the controls were told with an expected log. An injector call makes the input,
 * Pump lets the window handle it, the logging controls write entries such as "first down 5,6", and
 * TakeLog hands them over and leaves the log empty for the next check. Points are given in a
 * control's own coordinates and turned into screen points by At. Repainting is checked by the
 * update rectangle, which must be read before Pump has it painted.
 */
#include "WindowTestSupport.h"

#include "platform/testing/ScreenCapture.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/skin/WGCursor.h"
#include "wgui/window/WGWindowHook.h"

#include <algorithm>

namespace {

using platform::MouseButton;
using platform::test::InputInjector;
using Log = std::vector<std::string>;

// Two logging controls side by side and a disabled one below them.
class WindowHookTest : public ModelessDialogTest {
protected:
    WindowHookTest() {
        first = Add("first", CRect(10, 10, 60, 40));
        second = Add("second", CRect(70, 10, 120, 40));
        disabled = Add("disabled", CRect(10, 50, 60, 70));
        disabled->Enable(false);
        Pump();
    }

    CRect WindowRect() {
        CRect rect;
        ::GetWindowRect(Window(), &rect);
        return rect;
    }
    LRESULT HitTest(int x, int y) { return SendMessage(Window(), WM_NCHITTEST, 0, MAKELPARAM(x, y)); }

    LoggingControl* first = nullptr;
    LoggingControl* second = nullptr;
    LoggingControl* disabled = nullptr;
};

// The presses of the log in order: d a press, D a double click.
std::string Presses(const Log& log) {
    std::string presses;
    for (const std::string& entry : log) {
        if (entry.starts_with("first down"))
            presses += 'd';
        if (entry.starts_with("first double"))
            presses += 'D';
    }
    return presses;
}

// A press still pairs with the one before at 1000 ms and at 19 pixels along one axis: from the
// default x of 5, 24 is 19 pixels off and 25 is 20. Straying 20 pixels in between, a right press
// or an already completed double click breaks the pairing, even if the next press is back on the
// same spot.
TEST_F(WindowHookTest, TwoPressesCloseInPlaceAndTimeMakeADoubleClick) {
    struct Step {
        char action; // p press, r release, m move, R right click, w wait
        int x = 5;
        int y = 5;
        // Milliseconds for w, which uses no point: x and y are then written as 0, 0 just to reach
        // this field.
        std::uint64_t wait = 0;
    };
    const struct {
        const char* name;
        std::uint64_t startAt;
        std::vector<Step> steps;
        const char* presses;
    } cases[] = {
        {"19 pixels apart within 1000 ms", 0, {{'p'}, {'r'}, {'w', 0, 0, 1000}, {'p', 24}, {'r', 24}}, "dD"},
        {"19 pixels apart downwards", 0, {{'p'}, {'r'}, {'p', 5, 24}, {'r', 5, 24}}, "dD"},
        {"20 pixels apart", 0, {{'p'}, {'r'}, {'p', 25}, {'r', 25}}, "dd"},
        {"1001 ms apart", 0, {{'p'}, {'r'}, {'w', 0, 0, 1001}, {'p'}, {'r'}}, "dd"},
        {"a third press starts anew", 0, {{'p'}, {'r'}, {'p'}, {'r'}, {'p'}, {'r'}}, "dDd"},
        {"a 20-pixel move with the button held", 0, {{'p'}, {'m', 25}, {'r', 25}, {'p'}, {'r'}}, "dd"},
        {"a 20-pixel move without a button", 0, {{'p'}, {'r'}, {'m', 25}, {'m'}, {'p'}, {'r'}}, "dd"},
        {"a right press between", 0, {{'p'}, {'r'}, {'R'}, {'p'}, {'r'}}, "dd"},
        {"across the tick count's wrap",
         (1ull << 32) - 100,
         {{'p'}, {'r'}, {'w', 0, 0, 200}, {'p'}, {'r'}},
         "dD"},
        {"in the first second after the wrap",
         (1ull << 32) + 100,
         {{'p'}, {'r'}, {'w', 0, 0, 200}, {'p'}, {'r'}},
         "dD"},
    };
    for (const auto& sample : cases) {
        // Five seconds on puts the previous case's last press beyond the 1000 ms limit. The last
        // case has no such gap: it starts at 2^32 + 100, the tick at which the case before it
        // ended, and opens with a single press because that case ended in a double click. Keep
        // this in mind when reordering or adding cases.
        Session().Clock().SetTo(sample.startAt ? sample.startAt : Session().Clock().Milliseconds() + 5000);
        for (const Step& step : sample.steps) {
            const POINT point = At(first, step.x, step.y);
            switch (step.action) {
            case 'p':
                InputInjector::PressButton(point);
                break;
            case 'r':
                InputInjector::ReleaseButton(point);
                break;
            case 'm':
                InputInjector::MoveMouse(point);
                break;
            case 'R':
                InputInjector::Click(point, MouseButton::Right);
                break;
            default:
                Advance(step.wait);
                break;
            }
            // Pumped after each step so that input is handled at the clock time of its own step,
            // before a wait moves the clock on.
            Pump();
        }
        EXPECT_EQ(Presses(TakeLog()), sample.presses) << sample.name;
    }
}

// Drag and release points stay in first's coordinates while it holds the mouse: second starts 60
// pixels further right, so its point 1,2 is logged as 61,2.
TEST_F(WindowHookTest, TheControlThatTookThePressKeepsTheMouseUntilTheRelease) {
    InputInjector::PressButton(At(first, 5, 6));
    InputInjector::MoveMouse(At(second, 1, 2));
    InputInjector::Click(At(second, 1, 2), MouseButton::Right);
    InputInjector::ReleaseButton(At(second, 1, 2));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"first down 5,6", "first drag 61,2", "first up 61,2"}))
        << "the right button does nothing while the left one is held";
    EXPECT_FALSE(dialog.HasGotCapture());

    InputInjector::Click(At(second, 3, 3), MouseButton::Right);
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"second right 3,3", "second right up 3,3"}));
}

TEST_F(WindowHookTest, ALostCaptureEndsThePressWithoutARelease) {
    const HWND other =
        CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The press has to be handled, and the capture taken, before the other window can take it
    // away; the release then goes to that window and first logs no up entry.
    InputInjector::PressButton(At(first, 5, 5));
    Pump();
    ::SetCapture(other);
    InputInjector::ReleaseButton(At(first, 5, 5));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"first down 5,5", "first lost"}));
    EXPECT_FALSE(dialog.HasGotCapture());
    ::ReleaseCapture();
    DestroyWindow(other);
}

TEST_F(WindowHookTest, ThePointerHoversOverEnabledControlsAndLeavesThem) {
    for (POINT point : {At(first, 5, 5), At(second, 6, 6), At(disabled, 5, 5), At(first, 1, 1)})
        InputInjector::MoveMouse(point);
    Pump();
    EXPECT_EQ(TakeLog(),
              (Log{"first move 5,5", "first leave", "second move 6,6", "second leave", "first move 1,1"}))
        << "a disabled control gets nothing";
    const CRect window = WindowRect();
    InputInjector::MoveMouse(POINT{window.right + 20, window.top + 20});
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"first leave"}));
}

TEST_F(WindowHookTest, ADisabledControlSwallowsThePress) {
    InputInjector::PressButton(At(disabled, 5, 5));
    Pump();
    EXPECT_FALSE(dialog.HasGotCapture());
    InputInjector::ReleaseButton(At(disabled, 5, 5));
    Pump();
    EXPECT_EQ(TakeLog(), Log{});
}

// The point is the window point less the control's place in its container.
TEST_F(WindowHookTest, TheWheelTurnsForTheControlUnderThePointer) {
    // Wheel points still contain the window's frame and caption, 3 across and 19 down: 10 + 3 + 5
    // less 10 gives 8, and 10 + 19 + 5 less 10 gives 24. The turn of -2 logs one entry just like
    // the turn of 1, so the log does not tell how far the wheel went.
    InputInjector::TurnWheel(At(first, 5, 5), 1);
    InputInjector::TurnWheel(At(first, 5, 5), -2);
    InputInjector::TurnWheel(At(disabled, 5, 5), 1);
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"first wheel away 8,24", "first wheel towards 8,24"}));
}

TEST_F(WindowHookTest, TheDrawnFrameAndCaptionAnswerTheHitTests) {
    const CRect window = WindowRect();
    EXPECT_EQ(HitTest(window.left + 1, window.top + 40), HTBORDER);
    EXPECT_EQ(HitTest(window.right - 2, window.top + 40), HTBORDER);
    EXPECT_EQ(HitTest(window.left + 40, window.top + 10), HTCAPTION);
    EXPECT_EQ(HitTest(window.left + 40, window.top + 40), HTCLIENT);
    EXPECT_EQ(HitTest(window.right + 5, window.top + 40), HTNOWHERE);
    // The system's own values: HTCAPTION makes the default handling of a press move the window,
    // while HTBORDER stands for a frame without sizing.
    EXPECT_EQ(HTBORDER, 18);
    EXPECT_EQ(HTCAPTION, 2);
}

TEST_F(WindowHookTest, DraggingTheCaptionMovesTheWindowPressingTheFrameDoesNothing) {
    const CRect before = WindowRect();
    InputInjector::PressButton(POINT{before.left + 1, before.top + 40});
    InputInjector::MoveMouse(POINT{before.left + 31, before.top + 60});
    InputInjector::ReleaseButton(POINT{before.left + 31, before.top + 60});
    Pump();
    EXPECT_EQ(WindowRect(), before);
    InputInjector::PressButton(POINT{before.left + 40, before.top + 10});
    InputInjector::MoveMouse(POINT{before.left + 70, before.top + 30});
    InputInjector::ReleaseButton(POINT{before.left + 70, before.top + 30});
    Pump();
    EXPECT_EQ(WindowRect(), CRect(before.left + 30, before.top + 20, before.right + 30, before.bottom + 20));
    EXPECT_EQ(TakeLog(), Log{});
}

// The picture is brought up to date control by control, and only the changed control's part of the
// window is painted again from it.
TEST_F(WindowHookTest, AChangedControlIsPaintedAgainInItsPartOfTheWindowOnly) {
    WGButtonControl* button = WGButtonControl::New(CRect(70, 50, 120, 70), &dialog, "Go", 9);
    Pump();
    const POINT centre = At(button, 25, 10);
    const COLORREF released = platform::test::ScreenCapture::ScreenPixel(centre.x, centre.y);
    // Called directly, without a pointer event, and not pumped until the update rectangle has been
    // read, since painting would empty it.
    button->OnLButtonDown(CPoint(1, 1));
    CRect update;
    ASSERT_TRUE(GetUpdateRect(Window(), &update, FALSE));
    // The button's 70,50 to 120,70 moved by the 3 and 19 pixels of frame and caption.
    EXPECT_EQ(update, CRect(73, 69, 123, 89));
    Pump();
    EXPECT_NE(platform::test::ScreenCapture::ScreenPixel(centre.x, centre.y), released);
    // No flag is added or removed, yet the call marks the whole window for painting.
    dialog.ModifyNonClientFlags(0, 0);
    ASSERT_TRUE(GetUpdateRect(Window(), &update, FALSE));
    EXPECT_EQ(update, CRect(0, 0, dialog.GetControlSize().cx, dialog.GetControlSize().cy)) << "all of it";
}

TEST_F(WindowHookTest, ATopLevelWindowZoomsInOnItsFirstPaintOnly) {
    AddTemplate(kTemplate + 1, [] {
        platform::DialogTemplate hidden = FramedTemplate();
        // Without WS_VISIBLE no paint can come between Create and the first check, so the zoom is
        // still pending there.
        hidden.style &= ~WS_VISIBLE;
        return hidden;
    }());
    WGDialog later;
    ASSERT_TRUE(later.Create(kTemplate + 1, nullptr));
    WGWindowHook* hook = later.GetWindowHook();
    EXPECT_TRUE(hook->IsZoomPending()) << "still to be played";
    later.GetWindow()->ShowWindow(SW_SHOW);
    Pump();
    EXPECT_FALSE(hook->IsZoomPending());
    hook->InvalidateComplete();
    Pump();
    EXPECT_FALSE(hook->IsZoomPending());
    EXPECT_FALSE(dialog.GetWindowHook()->IsZoomPending());

    WGDialog withoutZoom;
    ASSERT_TRUE(withoutZoom.Create(kTemplate + 1, nullptr));
    withoutZoom.EnableZoomAppearance(false);
    EXPECT_FALSE(withoutZoom.GetWindowHook()->IsZoomPending());
}

TEST_F(WindowHookTest, HidingTheFocusControlTakesItsFocusDestroyingItDoesNot) {
    first->TakeFocus();
    second->TakeFocus();
    dialog.Delegate_OnKey('a');
    second->Show(false);
    dialog.Delegate_OnKey('b');
    EXPECT_EQ(TakeLog(), (Log{"first lose focus", "second key 97", "second lose focus"}))
        << "keys without a focus control are dropped";
    first->TakeFocus();
    // first has the focus here; it goes without a "lose focus" entry, and the key after it finds
    // no control.
    first->Destroy();
    dialog.Delegate_OnKey('c');
    EXPECT_EQ(TakeLog(), Log{});
}

// The capture goes at once, so the control is told before it is deleted and never hears of the drag
// again.
TEST_F(WindowHookTest, AControlDestroyedWhileItHoldsTheMouseHearsNoMore) {
    InputInjector::PressButton(At(first, 5, 5));
    Pump();
    ASSERT_EQ(GetCapture(), Window());
    first->Destroy();
    EXPECT_EQ(TakeLog(), (Log{"first down 5,5", "first lost"}));
    EXPECT_FALSE(dialog.HasGotCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // first is gone by now and must not be used. The move counts as hovering over second, not as a
    // drag, and the release logs nothing because second did not take the press.
    InputInjector::MoveMouse(At(second, 5, 5));
    InputInjector::ReleaseButton(At(second, 5, 5));
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"second move 5,5"}));
}

TEST_F(WindowHookTest, HidingTheControlUnderThePointerEndsItsHover) {
    InputInjector::MoveMouse(At(second, 5, 5));
    Pump();
    // No Pump follows: the leave entry has to be written within Show itself, with the pointer
    // still in place.
    second->Show(false);
    EXPECT_EQ(TakeLog(), (Log{"second move 5,5", "second leave"}));
}

TEST_F(WindowHookTest, CommandsOfTheWindowArriveAsCommandNotifications) {
    // The low word is the command's id and the high word tells its source: 0 for a menu or button,
    // 1 for an accelerator. Both arrive; EN_CHANGE, a notice from an edit control, does not.
    SendMessage(Window(), WM_COMMAND, MAKEWPARAM(77, 0), 0);
    SendMessage(Window(), WM_COMMAND, MAKEWPARAM(78, 1), 0);
    SendMessage(Window(), WM_COMMAND, MAKEWPARAM(79, EN_CHANGE), 0);
    EXPECT_EQ(dialog.notifications, (Log{"1001 77", "1001 78"}));
}

// Notifications on their way up: a container records them and passes them on.
class ForwardingContainer : public WGContainerControl {
public:
    void ReceiveNotification(int code, WGControl* sender) override {
        codes.push_back(code);
        // The base class hands the notification on; without this call the dialog would log nothing
        // from the panel's button.
        WGContainerControl::ReceiveNotification(code, sender);
    }
    std::vector<int> codes;
};

TEST_F(WindowHookTest, AButtonsTriggerReachesTheWindowAndComesBackAsACommand) {
    auto* panel = new ForwardingContainer;
    panel->Create(CRect(10, 50, 120, 90), &dialog, "", 5);
    WGButtonControl* button = WGButtonControl::New(CRect(50, 2, 100, 20), panel, "Go", 42);
    Pump();
    InputInjector::Click(At(button, 4, 4));
    Pump();
    EXPECT_EQ(panel->codes, (std::vector<int>{kWGNotify_ButtonTriggered, kWGNotify_Command}));
    EXPECT_EQ(dialog.notifications, (Log{"1101 42", "1001 42"}));
}

class CursorControl : public LoggingControl {
public:
    using LoggingControl::LoggingControl;
    HICON GetCursor() override { return WGCursor::GetStandardCursor(WGStandardCursorHand); }
};

TEST_F(WindowHookTest, TheCursorIsTheHoverControlsOrTheArrow) {
    auto* linkLike = new CursorControl(&log, "link");
    linkLike->Create(CRect(70, 50, 120, 70), &dialog, "", 0);
    const HICON arrow = WGCursor::GetStandardCursor(WGStandardCursorArrow);
    EXPECT_EQ(dialog.GetCursor(), arrow);
    // The cursor is asked for before the move reaches the window, so it follows at the next move.
    InputInjector::MoveMouse(At(linkLike, 5, 5));
    InputInjector::MoveMouse(At(linkLike, 6, 6));
    Pump();
    EXPECT_EQ(dialog.GetCursor(), WGCursor::GetStandardCursor(WGStandardCursorHand));
    EXPECT_EQ(::GetCursor(), WGCursor::GetStandardCursor(WGStandardCursorHand));
    InputInjector::MoveMouse(At(first, 5, 5));
    Pump();
    // Just the dialog's answer is checked here, as the system cursor follows one move later.
    EXPECT_EQ(dialog.GetCursor(), arrow);
}

} // namespace
