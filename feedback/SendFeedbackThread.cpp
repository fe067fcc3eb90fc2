/*
 * Posts the form on the sender's thread, pads the time taken to the minimum, and reports the
 * outcome to the waiting window.
 */
#include "feedback/SendFeedbackThread.h"

#include "feedback/HttpClient.h"
#include "platform/base/Clock.h"

#include <memory>

UINT SendFeedbackThread(LPVOID block) {
    const std::unique_ptr<SendFeedbackBlock> owned(static_cast<SendFeedbackBlock*>(block));
    const DWORD start = GetTickCount();
    const bool sent = HttpClient().Post(owned->url.c_str(), owned->body);
    // Unsigned subtraction stays right when the tick count wraps; 1500 ms elapsed leaves 2500 to
    // sleep.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed < kMinimumSendTime)
        Sleep(kMinimumSendTime - elapsed);
    PostMessage(owned->window, kSendResultMessage, kSendResultTag, sent ? 1 : 0);
    return 0;
}

std::string SurveyFormUrl(const std::string& host) {
    return "http://" + host + "/cgi-bin/cgiemail/Form_TrialSurvey.txt";
}
