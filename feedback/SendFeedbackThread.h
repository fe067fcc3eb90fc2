#pragma once

// The survey's form post on a thread of its own, so that the wait dialog shows meanwhile. The thread
// reports to the dialog no sooner than four seconds after it started, so the dialog never flashes by.

#include "platform/window/User.h"

#include <atomic>
#include <string>

// WM_NCMBUTTONDBLCLK reused: wParam kSendResultTag, lParam 1 for a sent form, 0 for a failure.
constexpr UINT kSendResultMessage = 0x00A9;
constexpr WPARAM kSendResultTag = 0xFF00FF;
constexpr DWORD kMinimumSendTime = 4000;

constexpr const char* kDefaultSurveyServer = "survey.quillon-works.invalid";

// Counts the senders from the making of their block until their thread has reported: a player who
// stops waiting can leave the program while one is still running.
class RunningSender {
public:
    RunningSender() { ++s_running; }
    ~RunningSender() { --s_running; }
    RunningSender(const RunningSender&) = delete;
    RunningSender& operator=(const RunningSender&) = delete;

    static int Count() { return s_running; }

private:
    static inline std::atomic<int> s_running{0};
};

struct SendFeedbackBlock {
    HWND window = nullptr;
    std::string url{};
    std::string body{};
    RunningSender running{};
};

// The thread's procedure; it owns the block and frees it. Answers 0.
UINT SendFeedbackThread(LPVOID block);

// The survey script on the host, which may carry ":port".
std::string SurveyFormUrl(const std::string& host);
