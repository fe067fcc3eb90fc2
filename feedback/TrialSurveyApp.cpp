#include "feedback/TrialSurveyApp.h"

#include "feedback/FeedbackResources.h"
#include "feedback/SurveyDialog.h"
#include "platform/base/Clock.h"

#include <cstdlib>

namespace {

constexpr const char* kSection = "Feedback";
constexpr const char* kSentEntry = "Sent";

} // namespace

TrialSurveyApp::TrialSurveyApp() : CWinApp("Corvane Ridge") {}

BOOL TrialSurveyApp::InitInstance() {
    SetRegistryKey("Quillon Works");
    FeedbackResources::Register();
    std::srand(GetTickCount());
    const int surveyId = SurveyId();
    SurveyDialog dialog(surveyId);
    m_pMainWnd = &dialog;
    const bool sent = dialog.DoModal() == IDOK;
    m_pMainWnd = nullptr;
    m_exitCode = sent ? kSentExitCode : 0;
    if (sent)
        WriteProfileInt(kSection, kSentEntry, surveyId);
    return TRUE;
}

int TrialSurveyApp::Run() {
    return m_exitCode;
}

int TrialSurveyApp::SurveyId() {
    const auto stored = static_cast<int>(GetProfileInt(kSection, kSentEntry, 0));
    if (stored != 0)
        return stored;
    int drawn = 0;
    while (drawn == 0)
        drawn = std::rand() % 32768;
    return drawn;
}
