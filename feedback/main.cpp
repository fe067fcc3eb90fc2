// The survey program the game starts at its exit until the survey has been sent once.

#include "feedback/TrialSurveyApp.h"
#include "platform/backend/Backend.h"

int main() {
    platform::PreferDisplayBackend();
    TrialSurveyApp application;
    if (!application.InitInstance())
        return application.ExitInstance();
    return application.Run();
}
