/*
 * Runs the post behind a modal dialog: Run keeps the body, OnInitDialog hands a copy to a detached
 * thread, and OnWndMsg takes the result and ends the dialog.
 */
#include "feedback/SendDialog.h"

#include "feedback/FeedbackResources.h"
#include "feedback/SendFeedbackThread.h"
#include "platform/framework/CWinApp.h"

#include <system_error>
#include <thread>

SendDialog::SendDialog(CWnd* parent) : ProgramIconDialog(FeedbackResources::kSendDialog, parent) {}

bool SendDialog::Run(const std::string& body) {
    m_body = body;
    m_sent = false;
    DoModal();
    return m_sent;
}

BOOL SendDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* block = new SendFeedbackBlock{m_hWnd, SurveyFormUrl(SurveyServerHost()), m_body};
    try {
        std::thread(SendFeedbackThread, block).detach();
    } catch (const std::system_error&) {
        // The thread never started, so the block is still owned here. Posting a failure closes the
        // dialog by the usual route.
        delete block;
        PostMessage(kSendResultMessage, kSendResultTag, 0);
    }
    return TRUE;
}

BOOL SendDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A genuine middle-button double-click has this message number too; only the tag marks a
    // result.
    if (message != kSendResultMessage || wParam != kSendResultTag)
        return ProgramIconDialog::OnWndMsg(message, wParam, lParam, result);
    m_sent = lParam != 0;
    EndDialog(IDOK);
    *result = 0;
    return TRUE;
}

std::string SurveyServerHost() {
    CWinApp* application = AfxGetApp();
    return application
               ? std::string(application->GetProfileString("Feedback", "Server", kDefaultSurveyServer))
               : kDefaultSurveyServer;
}
