#include "feedback/SurveyDialog.h"

#include "feedback/FeedbackResources.h"
#include "feedback/SendDialog.h"
#include "feedback/SurveyAboutBox.h"
#include "feedback/SurveyForm.h"
#include "platform/framework/CPaintDC.h"
#include "platform/window/ResourceTable.h"

namespace {

using namespace FeedbackResources;

constexpr const char* kQuestionCaption = "Corvane Ridge Feedback";
constexpr const char* kResultCaption = "Corvane Ridge Trial Survey";

// The controls "Not going to buy it" enables: the label, the reasons and the other reason's text.
constexpr int kReasonControls[] = {kWhyNotLabel, 1010, 1011, 1012, 1019,         1013,
                                   1015,         1014, 1016, 1017, kOtherReason, kOtherReasonText};

} // namespace

SurveyDialog::SurveyDialog(int surveyId, CWnd* parent)
    : ProgramIconDialog(kSurveyDialog, parent), m_surveyId(surveyId) {}

BOOL SurveyDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_icon = LoadIcon(platform::ProgramModule(), MAKEINTRESOURCE(kProgramIcon));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    AddAboutItem();
    UpdateReasonControls();
    return TRUE;
}

BOOL SurveyDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if ((id == kBuying || id == kNotBuying) && code == BN_CLICKED)
        UpdateReasonControls();
    else if (id == kOtherReasonText && code == EN_CHANGE)
        CheckDlgButton(m_hWnd, kOtherReason, BST_CHECKED);
    return ProgramIconDialog::OnCommand(wParam, lParam);
}

void SurveyDialog::AddAboutItem() {
    const HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    char text[64];
    if (!menu || LoadString(platform::ProgramModule(), kAboutItemText, text, sizeof text) == 0)
        return;
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, kAboutCommand, text);
}

BOOL SurveyDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_QUERYDRAGICON) {
        *result = reinterpret_cast<LRESULT>(m_icon);
        return TRUE;
    }
    if (message != WM_SYSCOMMAND || (wParam & 0xFFF0) != kAboutCommand)
        return ProgramIconDialog::OnWndMsg(message, wParam, lParam, result);
    SurveyAboutBox(this).DoModal();
    *result = 0;
    return TRUE;
}

void SurveyDialog::OnPaint() {
    if (!::IsIconic(m_hWnd)) {
        ProgramIconDialog::OnPaint();
        return;
    }
    CPaintDC dc(m_hWnd);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    PaintProgramIcon(dc.GetSafeHdc(), (client.right - kProgramIconSize + 1) / 2,
                     (client.bottom - kProgramIconSize + 1) / 2);
}

void SurveyDialog::OnOK() {
    std::string body;
    if (!AnswersReady(body))
        return;
    if (SendDialog(this).Run(body)) {
        MessageBox(m_hWnd,
                   "Your feedback has been successfully sent to Quillon Works.  Thank you for helping us "
                   "improve our products!",
                   kResultCaption, MB_OK | MB_ICONINFORMATION);
        EndDialog(IDOK);
    } else {
        MessageBox(m_hWnd, "Send of feedback failed!  Perhaps you are not connected to the internet?",
                   kResultCaption, MB_OK | MB_ICONERROR);
    }
}

bool SurveyDialog::AnswersReady(std::string& body) const {
    const bool buying = IsTicked(kBuying);
    const bool notBuying = IsTicked(kNotBuying);
    if (!buying && !notBuying)
        return Refuse("Please indicate whether or not you intend to buy Corvane Ridge");
    const SurveyAnswers answers{m_surveyId, buying, TickedReasons(), ItemText(kOtherReasonText),
                                ItemText(kComments)};
    if (notBuying && answers.why.empty())
        return Refuse("Please choose at least one reason that you don't want to buy Corvane Ridge");
    if (notBuying && IsTicked(kOtherReason) && answers.other.empty()) {
        Refuse("Please describe the other reason that you don't want to buy Corvane Ridge");
        ::SetFocus(::GetDlgItem(m_hWnd, kOtherReason));
        return false;
    }
    if (MessageBox(m_hWnd, "Make sure you are connected to the internet and click OK to continue.",
                   "Confirm Send Feedback", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return false;
    body = SurveyFormBody(answers);
    return true;
}

void SurveyDialog::UpdateReasonControls() {
    const BOOL enable = IsTicked(kNotBuying) ? TRUE : FALSE;
    for (const int id : kReasonControls)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

bool SurveyDialog::IsTicked(int id) const {
    const UINT state = IsDlgButtonChecked(m_hWnd, id);
    return state == BST_CHECKED || state == BST_INDETERMINATE;
}

std::string SurveyDialog::ItemText(int id) const {
    const HWND control = ::GetDlgItem(m_hWnd, id);
    std::string text(static_cast<std::size_t>(::GetWindowTextLength(control)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(::GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string SurveyDialog::TickedReasons() const {
    std::string why;
    for (const int id : kReasons) {
        if (!IsTicked(id))
            continue;
        if (!why.empty())
            why += "\r\n";
        why += ItemText(id);
    }
    return why;
}

bool SurveyDialog::Refuse(const char* text) const {
    MessageBox(m_hWnd, text, kQuestionCaption, MB_OK | MB_ICONINFORMATION);
    return false;
}
