/*
 * Runs the sender thread against a loopback server and a plain window, and checks which message it
 * posts and when. The clock is the session's fake one, moved on by the server's onRequest to play
 * a slow server, so seconds of sending are tested without waiting for them. The report itself
 * crosses threads in real time, so Report polls for it under a real deadline.
 */
#include "feedback/SendFeedbackThread.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/feedback/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

class SendFeedbackThreadTest : public testing::Test {
protected:
    SendFeedbackThreadTest() {
        window = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    ~SendFeedbackThreadTest() override { DestroyWindow(window); }

    // The report the thread posted to the window, waited for at most a few seconds.
    std::optional<MSG> Report() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        MSG message{};
        while (!PeekMessage(&message, window, kSendResultMessage, kSendResultMessage, PM_REMOVE)) {
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return message;
    }

    platform::test::HeadlessSession session;
    HWND window = nullptr;
};

struct TimingCase {
    const char* answer;
    std::uint64_t serverTime;
    LPARAM result;
    std::uint64_t reportedAfter;
};

TEST_F(SendFeedbackThreadTest, ReportsTheResultNoSoonerThanFourSecondsAfterItsStart) {
    // The time expected is the larger of the server's and 4000 ms: 3999 still gives 4000, while
    // 5000 gives 5000 with nothing added. A failed send waits out the four seconds too.
    const TimingCase cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\n", 0, 1, 4000},
        {"HTTP/1.0 200 OK\r\n\r\n", 3999, 1, 4000},
        {"HTTP/1.0 200 OK\r\n\r\n", 5000, 1, 5000},
        {"HTTP/1.0 500 Server Error\r\n\r\n", 0, 0, 4000},
    };
    for (const TimingCase& test : cases) {
        platform::test::FakeClock& clock = session.Clock();
        LoopbackHttpServer server(
            {.answer = test.answer, .onRequest = [&clock, &test] { clock.Advance(test.serverTime); }});
        const std::uint64_t start = clock.Milliseconds();
        // The count is already 1 before the thread starts, so the block stands for a running
        // sender from the moment it is made. It is handed to the thread, and the test does not
        // free it.
        auto* block = new SendFeedbackBlock{window, server.Url(), "a=b"};
        EXPECT_EQ(RunningSender::Count(), 1);
        std::thread sender(SendFeedbackThread, block);
        const std::optional<MSG> report = Report();
        sender.join();
        EXPECT_EQ(RunningSender::Count(), 0);
        ASSERT_TRUE(report) << test.serverTime;
        EXPECT_EQ(report->wParam, kSendResultTag);
        EXPECT_EQ(report->lParam, test.result);
        EXPECT_EQ(clock.Milliseconds() - start, test.reportedAfter) << test.serverTime;
        EXPECT_EQ(server.Request().substr(server.Request().size() - 3), "a=b");
    }
}

TEST_F(SendFeedbackThreadTest, TheUrlNamesTheSurveyScriptOnTheHost) {
    EXPECT_EQ(SurveyFormUrl("survey.quillon-works.invalid"),
              "http://survey.quillon-works.invalid/cgi-bin/cgiemail/Form_TrialSurvey.txt");
    EXPECT_EQ(SurveyFormUrl("127.0.0.1:8080"), "http://127.0.0.1:8080/cgi-bin/cgiemail/Form_TrialSurvey.txt");
}

} // namespace
