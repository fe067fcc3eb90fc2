#pragma once

// The survey program: one dialog run modally, without a message loop of its own. The survey's id is
// the one "Feedback"/"Sent" holds from an earlier send, else a new random one; a send records it there,
// so that the game does not start the survey again.

#include "platform/framework/CWinApp.h"

class TrialSurveyApp : public CWinApp {
public:
    // The exit code of a survey that was sent.
    static constexpr int kSentExitCode = 42;

    TrialSurveyApp();

    BOOL InitInstance() override;
    // The exit code: kSentExitCode after a send, 0 after "No Thanks".
    int Run() override;

    // The id "Feedback"/"Sent" holds, else a new one from the C library's generator, never 0: a 0
    // stored there would read as "not sent".
    int SurveyId();

private:
    int m_exitCode = 0;
};
