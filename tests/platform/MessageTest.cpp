/*
 * Checks how a thread's messages are queued, ordered, filtered, timed and handed to windows and
 * hooks. The tests create windows through the fixture, post or send messages, set timers or hooks,
 * and then run a message loop and compare what arrived with what was expected. Timers follow the
 * session's clock, which stands still until a test advances it, so firing times can be stated
 * exactly. Two tests use a second thread, which has to be joined before its results are read. The
 * hook and timer callbacks are plain functions and report through globals, which a test resets
 * before it counts on them.
 */
#include "WindowFixture.h"

#include "platform/base/LastError.h"
#include "platform/base/ThreadId.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::test::InputInjector;
using platform::test::MessagePump;

class MessageTest : public WindowFixture {};

// The five messages are made ready in nearly the reverse of the order in which they must come out,
// so arrival order alone cannot pass the test.
TEST_F(MessageTest, PostedMessagesComeBeforeInputQuitPaintAndTimers) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    Pump();
    SetTimer(window, 1, 10, nullptr);
    // Makes the 10 ms timer due before anything is fetched; the clock then stands still, so it
    // fires once.
    session.Clock().Advance(10);
    InvalidateRect(window, nullptr, FALSE);
    InputInjector::MoveMouse(POINT{50, 50});
    PostQuitMessage(3);
    PostMessage(window, WM_USER, 0, 0);

    std::vector<UINT> order;
    MSG message;
    // PeekMessage returns TRUE for WM_QUIT as well, whereas GetMessage would return 0 there and
    // end the loop before the paint and the timer. The bound of 10 ends the loop should a paint or
    // timer keep coming back.
    while (order.size() < 10 && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(message.message);
        if (message.message == WM_QUIT) {
            EXPECT_EQ(message.wParam, 3u);
        }
        DispatchMessage(&message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageTest, PeekingFiltersByWindowAndRangeAndCanLeaveMessagesQueued) {
    const HWND first = Create(kPopup, RECT{0, 0, 100, 100});
    const HWND second = Create(kPopup, RECT{0, 0, 100, 100});
    Pump();
    PostMessage(first, WM_USER + 1, 0, 0);
    PostMessage(second, WM_USER + 2, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 3, 0, 0);

    MSG message;
    // PM_NOREMOVE leaves the message queued; the range peek further down fetches this same one.
    ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&message, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER + 2);
    // A window handle of -1 asks for messages that belong to no window, which is how a thread
    // message arrives. It passes over the message for the first window, although that one was
    // posted earlier.
    ASSERT_TRUE(PeekMessage(&message, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER + 3);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_FALSE(PeekMessage(&message, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&message, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(message.hwnd, first);
    EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));

    // An invalid window gives -1, not 0, so a loop that merely tests for nonzero would go on with
    // a message that was never filled in.
    EXPECT_EQ(GetMessage(&message, reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7777)), 0, 0), -1);
    EXPECT_FALSE(PostThreadMessage(0x7FFFFFFF, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

// A wake-up asked for again and again while one still waits comes once; once taken, it comes again.
TEST_F(MessageTest, AThreadMessagePostedOnceWaitsOnlyOnce) {
    const auto takeAll = [] {
        std::vector<std::pair<UINT, WPARAM>> taken;
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            taken.emplace_back(message.message, message.wParam);
        return taken;
    };
    for (int round = 0; round < 2; ++round) {
        // A message counts as the same one when its wParam matches too. In each round the second
        // post of (WM_USER + 1, 0) succeeds but adds nothing, while wParam 5 makes a new entry
        // behind WM_USER + 2. The second round shows that taking the messages lets them be posted
        // again.
        EXPECT_TRUE(PostThreadMessageOnce(GetCurrentThreadId(), WM_USER + 1, 0, 0));
        PostThreadMessage(GetCurrentThreadId(), WM_USER + 2, 0, 0);
        EXPECT_TRUE(PostThreadMessageOnce(GetCurrentThreadId(), WM_USER + 1, 0, 0));
        EXPECT_TRUE(PostThreadMessageOnce(GetCurrentThreadId(), WM_USER + 1, 5, 0));
        EXPECT_EQ(takeAll(), (std::vector<std::pair<UINT, WPARAM>>{
                                 {WM_USER + 1, 0}, {WM_USER + 2, 0}, {WM_USER + 1, 5}}));
    }
    EXPECT_FALSE(PostThreadMessageOnce(0x7FFFFFFF, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST_F(MessageTest, TimersFireInTheOrderOfTheirDueTimes) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    Pump();
    const DWORD start = GetTickCount();
    std::vector<std::pair<WPARAM, DWORD>> fired;
    Handle(window, WM_TIMER, [&fired, start](HWND, WPARAM id, LPARAM) {
        // The message's own time, counted from the start of the test, shows that a timer message
        // carries the moment it fell due.
        fired.emplace_back(id, static_cast<DWORD>(GetMessageTime()) - start);
        return 0;
    });
    EXPECT_EQ(SetTimer(window, 1, 30, nullptr), 1u);
    EXPECT_EQ(SetTimer(window, 2, 50, nullptr), 2u);
    // Stepping through the 150 ms delivers each firing at its own time: timer 1 at 30, 60, 90, 120
    // and 150, timer 2 at 50, 100 and 150. At 150 both are due and timer 2 comes first; it last
    // fired at 100, timer 1 at 120.
    MessagePump::AdvanceClock(session.Clock(), 150);
    EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, DWORD>>{
                         {1, 30}, {2, 50}, {1, 60}, {1, 90}, {2, 100}, {1, 120}, {2, 150}, {1, 150}}));
}

// A timer callback is a plain function and cannot capture a local, so it counts here.
int threadTimerCalls = 0;

void CountThreadTimer(HWND window, UINT message, UINT_PTR, DWORD) {
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(message, WM_TIMER);
    ++threadTimerCalls;
}

// Timer 3 fires at 10 and kills itself. Timer 4 would be due at 50 but is set again at 40, which
// moves it to 90: the log still holds one message at 80 and two at 90.
TEST_F(MessageTest, TimersKilledInTheirHandlerRestartedOrLateFireAsThePlatformDoes) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    Pump();
    Handle(window, WM_TIMER, [](HWND self, WPARAM id, LPARAM) {
        if (id == 3) {
            EXPECT_TRUE(KillTimer(self, 3));
        }
        return 0;
    });
    SetTimer(window, 3, 10, nullptr);
    SetTimer(window, 4, 50, nullptr);
    MessagePump::AdvanceClock(session.Clock(), 40);
    SetTimer(window, 4, 50, nullptr);
    MessagePump::AdvanceClock(session.Clock(), 40);
    EXPECT_EQ(Logged(window, WM_TIMER).size(), 1u);
    MessagePump::AdvanceClock(session.Clock(), 10);
    EXPECT_EQ(Logged(window, WM_TIMER).size(), 2u);
    EXPECT_FALSE(KillTimer(window, 3));
    EXPECT_TRUE(KillTimer(window, 4));

    SetTimer(window, 5, 10, nullptr);
    // Moves the clock without running the loop, so ten periods of timer 5 pass unseen. They come
    // as one message, not ten.
    session.Clock().Advance(100);
    ClearLog();
    Pump();
    EXPECT_EQ(Logged(window, WM_TIMER).size(), 1u);

    threadTimerCalls = 0;
    // Without a window the id passed in is ignored and the returned one names the timer, so it
    // must be kept for KillTimer. 60 ms at a period of 20 gives three calls; timer 5 still runs
    // but does not go through this callback.
    const UINT_PTR id = SetTimer(nullptr, 0, 20, &CountThreadTimer);
    EXPECT_NE(id, 0u);
    MessagePump::AdvanceClock(session.Clock(), 60);
    EXPECT_EQ(threadTimerCalls, 3);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(MessageTest, AThreadRunsAtMostTenThousandTimers) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    UINT_PTR id = 1;
    // Stops at the first refusal, so id ends one past the number of timers granted: 10001 after
    // 10000 successes. The clock does not move here, so none of them falls due.
    while (id <= 10000 && SetTimer(window, id, 60000, nullptr) == id)
        ++id;
    EXPECT_EQ(id, 10001u);
    EXPECT_EQ(SetTimer(window, id, 60000, nullptr), 0u);
    // Window timers and windowless ones draw on the same limit.
    EXPECT_EQ(SetTimer(nullptr, 0, 60000, &CountThreadTimer), 0u);
    EXPECT_EQ(SetTimer(window, 7, 10, nullptr), 7u) << "a running timer may be set again";
    EXPECT_TRUE(KillTimer(window, 1));
    // Killing timer 1 frees a place, and the id refused before is now accepted.
    EXPECT_EQ(SetTimer(window, id, 60000, nullptr), id);
    DestroyWindow(window);
}

// The post comes once GetMessage sleeps. Should the post not wake it, the poster wakes the back end
// itself after a while, so that the test fails instead of hanging.
TEST_F(MessageTest, AnotherThreadsPostWakesAnIdleGetMessage) {
    Create(kPopup, RECT{0, 0, 100, 100});
    Pump();
    const DWORD interfaceThread = GetCurrentThreadId();
    platform::HeadlessBackend& backend = session.Backend();
    bool sawItIdle = false;
    bool rescued = false;
    // The lambda writes to locals of the test by reference, so the thread must be joined before
    // they are read or go out of scope.
    std::thread poster([&, interfaceThread] {
        const auto waitFor = [&backend](bool waiting, std::chrono::milliseconds limit) {
            // Real time, not the session's clock, which would never reach a deadline while the
            // interface thread sleeps.
            const auto deadline = std::chrono::steady_clock::now() + limit;
            while (backend.IsWaiting() != waiting && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            return backend.IsWaiting() == waiting;
        };
        sawItIdle = waitFor(true, std::chrono::seconds(5));
        PostThreadMessage(interfaceThread, WM_USER + 1, 7, 8);
        if (!waitFor(false, std::chrono::seconds(2))) {
            rescued = true;
            backend.Wake();
        }
    });
    MSG message;
    // EXPECT and not ASSERT: an early return would skip the join, and destroying a thread that is
    // still joinable ends the program.
    EXPECT_EQ(GetMessage(&message, nullptr, 0, 0), TRUE);
    poster.join();
    EXPECT_TRUE(sawItIdle);
    EXPECT_FALSE(rescued) << "the post did not wake the idle GetMessage";
    // WM_USER is 1024, so this is the WM_USER + 1 that the poster sent.
    EXPECT_EQ(message.message, static_cast<UINT>(1025));
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(message.hwnd, nullptr);
}

// SendMessage blocks the sender until the handler has returned on the thread that owns the window,
// so that thread must keep fetching messages; joining first would leave both waiting. WM_USER + 6
// is posted after the reply is in, and so ends the loop at the right moment. The handler doubles
// 21, giving 42.
TEST_F(MessageTest, MessageSentFromAnotherThreadRunsOnTheWindowsThread) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    Pump();
    const DWORD interfaceThread = GetCurrentThreadId();
    DWORD ranOn = 0;
    Handle(window, WM_USER + 5, [&ranOn](HWND, WPARAM wParam, LPARAM) {
        ranOn = GetCurrentThreadId();
        return static_cast<LRESULT>(wParam * 2);
    });
    LRESULT result = 0;
    std::thread sender([&result, window, interfaceThread] {
        result = SendMessage(window, WM_USER + 5, 21, 0);
        PostThreadMessage(interfaceThread, WM_USER + 6, 0, 0);
    });
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) && message.message != WM_USER + 6)
        DispatchMessage(&message);
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranOn, interfaceThread);
}

// Names are compared without regard to case, and the numbers lie in 0xC000 to 0xFFFF, clear of the
// WM_USER range used by the other tests.
TEST_F(MessageTest, RegisteredMessagesShareOneNumberPerName) {
    const UINT wheel = RegisterWindowMessage("MSWHEEL_ROLLMSG");
    EXPECT_GE(wheel, 0xC000u);
    EXPECT_LE(wheel, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("mswheel_rollmsg"), wheel);
    EXPECT_NE(RegisterWindowMessage("SomethingElse"), wheel);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// Hook procedures must be plain functions: they report through these.
std::vector<std::pair<int, UINT>> hookCalls;
// Kept in a global so that the hook procedure can remove itself while it is running.
HHOOK selfRemovingHook = nullptr;

LRESULT OlderGetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    hookCalls.emplace_back(1, reinterpret_cast<MSG*>(lParam)->message);
    // Takes itself out in the middle of its first call, so it sees one message and no later one.
    // The call to the next hook must still work after that.
    UnhookWindowsHookEx(selfRemovingHook);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT NewerGetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    hookCalls.emplace_back(2, message->message);
    // For this kind of hook wParam tells whether the message is being removed or merely peeked at.
    // A change made here reaches the window procedure.
    if (wParam == PM_REMOVE && message->message == WM_USER + 1)
        message->wParam = 5;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CallWindowProcedureHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Other messages sent on this thread pass through as well, so just the one under test is
    // checked and noted. A wParam of 1 says that the sender is the current thread.
    if (call->message == WM_USER + 2) {
        EXPECT_EQ(wParam, 1u);
        EXPECT_EQ(call->wParam, 3u);
        EXPECT_EQ(call->lParam, 4);
        hookCalls.emplace_back(3, call->message);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT RefusingCbtHook(int code, WPARAM, LPARAM) {
    // A nonzero answer refuses the creation or destruction; other events are let through.
    return code == HCBT_CREATEWND || code == HCBT_DESTROYWND ? 1 : 0;
}

// WM_USER + 1 reaches the newer hook (2) and then the older one (1), which removes itself, so
// WM_USER + 7 is seen by 2 alone. WM_USER + 2 is sent, not posted, and so reaches the window
// procedure hook (3) and neither of the others.
TEST_F(MessageTest, HooksSeeMessagesNewestFirstAndMayChangeOrRefuseThem) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    Pump();
    hookCalls.clear();
    selfRemovingHook = SetWindowsHookEx(WH_GETMESSAGE, &OlderGetMessageHook, nullptr, GetCurrentThreadId());
    const HHOOK newer = SetWindowsHookEx(WH_GETMESSAGE, &NewerGetMessageHook, nullptr, GetCurrentThreadId());
    const HHOOK calls =
        SetWindowsHookEx(WH_CALLWNDPROC, &CallWindowProcedureHook, nullptr, GetCurrentThreadId());
    PostMessage(window, WM_USER + 1, 1, 0);
    Pump();
    ASSERT_EQ(Logged(window, WM_USER + 1).size(), 1u);
    EXPECT_EQ(Logged(window, WM_USER + 1).front().wParam, 5u);
    PostMessage(window, WM_USER + 7, 0, 0);
    Pump();
    SendMessage(window, WM_USER + 2, 3, 4);
    EXPECT_EQ(hookCalls, (std::vector<std::pair<int, UINT>>{
                             {2, WM_USER + 1}, {1, WM_USER + 1}, {2, WM_USER + 7}, {3, WM_USER + 2}}));
    EXPECT_TRUE(UnhookWindowsHookEx(newer));
    EXPECT_TRUE(UnhookWindowsHookEx(calls));
    EXPECT_FALSE(UnhookWindowsHookEx(newer));

    const HHOOK refusing = SetWindowsHookEx(WH_CBT, &RefusingCbtHook, nullptr, 0);
    EXPECT_EQ(Create(kPopup, RECT{0, 0, 10, 10}), nullptr);
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_TRUE(IsWindow(window));
    // While this hook is installed no window of the thread can be destroyed, so it must go before
    // the test ends.
    UnhookWindowsHookEx(refusing);

    EXPECT_EQ(SetWindowsHookEx(WH_MSGFILTER, &RefusingCbtHook, nullptr, 0), nullptr);
}

TEST_F(MessageTest, NestedMessageLoopsInsideHandlersKeepDispatching) {
    const HWND window = Create(kPopup, RECT{0, 0, 100, 100});
    const HWND other = Create(kPopup, RECT{0, 0, 100, 100});
    Pump();
    bool done = false;
    Handle(window, WM_USER, [&done](HWND, WPARAM, LPARAM) {
        MSG message;
        // Testing done before GetMessage matters: the queue is empty once the other window has
        // handled WM_USER + 1, and another GetMessage would sleep for good.
        while (!done && GetMessage(&message, nullptr, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        return 0;
    });
    Handle(other, WM_USER + 1, [&done, window](HWND, WPARAM, LPARAM) {
        done = true;
        // Destroys the window whose handler is still on the stack below; that handler must be able
        // to return normally afterwards.
        DestroyWindow(window);
        return 0;
    });
    PostMessage(window, WM_USER, 0, 0);
    PostMessage(other, WM_USER + 2, 0, 0);
    PostMessage(other, WM_USER + 1, 0, 0);
    // The outer loop dispatches WM_USER, and the handler's own loop then takes WM_USER + 2 and
    // WM_USER + 1 before it returns.
    Pump();
    EXPECT_EQ(SequenceOf({WM_USER, WM_USER + 1, WM_USER + 2}),
              (MessageSequence{{window, WM_USER}, {other, WM_USER + 2}, {other, WM_USER + 1}}));
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
