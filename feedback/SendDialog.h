#pragma once

// The wait dialog that shows while the survey's form is posted: it starts the sender thread when it
// opens and closes when the thread reports. Closing it any other way leaves the result false.

#include "feedback/ProgramIconDialog.h"

#include <string>

class SendDialog : public ProgramIconDialog {
public:
    explicit SendDialog(CWnd* parent = nullptr);

    // Runs the dialog while the body is posted; true when the server took it.
    bool Run(const std::string& body);

    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    std::string m_body;
    bool m_sent = false;
};

// The survey server's host from "Feedback"/"Server", which may carry ":port".
std::string SurveyServerHost();
