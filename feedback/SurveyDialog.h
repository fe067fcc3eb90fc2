#pragma once

// The survey: whether the player has bought or will buy the game and, if not, why; Send posts the
// answers through the wait dialog and ends the dialog with OK once they are sent.

#include "feedback/ProgramIconDialog.h"

#include <string>

class SurveyDialog : public ProgramIconDialog {
public:
    explicit SurveyDialog(int surveyId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Minimised, the program icon alone, centred.
    void OnPaint() override;

private:
    // A separator and the about box's item at the end of the system menu.
    void AddAboutItem();
    // The reasons take input only while "Not going to buy it" is chosen.
    void UpdateReasonControls();
    // Checked or indeterminate.
    bool IsTicked(int id) const;
    std::string ItemText(int id) const;
    std::string TickedReasons() const;
    // The message of a step that keeps the dialog open; always false.
    bool Refuse(const char* text) const;
    // The answers checked and confirmed; false keeps the dialog open.
    bool AnswersReady(std::string& body) const;

    int m_surveyId;
    HICON m_icon = nullptr;
};
