// The survey program the game starts at its exit until the survey has been sent once.

#include "feedback/SendFeedbackThread.h"
#include "feedback/TrialSurveyApp.h"
#include "platform/backend/Backend.h"

#include <cstdlib>

int main() {
    platform::PreferDisplayBackend();
    TrialSurveyApp application;
    if (!application.InitInstance())
        return application.ExitInstance();
    const int exitCode = application.Run();
    // A sender the player stopped waiting for still uses the window system: leave without tearing
    // it down under the sender. The settings are on disk already.
    if (RunningSender::Count() > 0)
        std::_Exit(exitCode);
    return exitCode;
}
