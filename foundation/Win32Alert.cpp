/*
 * Shows alerts and questions as system message boxes, owned by the main window when there is one.
 * The alert classes differ in kind, icon and sound and share Show, while Win32AskSave turns the
 * pressed button into a KSAskSave answer.
 */
#include "foundation/Win32Alert.h"

#include "foundation/KSApplication.h"
#include "platform/framework/CWnd.h"
#include "platform/media/PlaySound.h"
#include "platform/window/User.h"

namespace {

constexpr const char* kCaption = "Stormcrest";

int ShowMessageBox(const std::string& text, UINT type) {
    const CWnd* owner = GetMainWindow();
    return MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text.c_str(), kCaption, type);
}

int AnswerOf(int button) {
    switch (button) {
    case IDYES:
        return KSAskSave::kYes;
    case IDNO:
        return KSAskSave::kNo;
    // Takes in the Cancel button and also the 0 that MessageBox returns when it fails, so a box
    // that never appeared counts as neither yes nor no.
    default:
        return KSAskSave::kCancel;
    }
}

} // namespace

Win32AlertBox::Win32AlertBox(Kind kind, UINT icon, const char* sound)
    : KSAlertImp(kind), m_icon(icon), m_sound(sound) {}

void Win32AlertBox::Show(const std::string& text) {
    // The sound plays asynchronously, so the box opens without waiting for it, and SND_NOSTOP
    // leaves a sound that is already playing alone.
    if (m_sound)
        PlaySound(m_sound, nullptr, SND_ALIAS | SND_ASYNC | SND_NOSTOP);
    ShowMessageBox(text, MB_OK | m_icon);
}

Win32Alert::Win32Alert() : Win32AlertBox(kAlert, MB_ICONERROR, nullptr) {}

Win32Warning::Win32Warning() : Win32AlertBox(kWarning, MB_ICONWARNING, "SystemExclamation") {}

Win32Info::Win32Info() : Win32AlertBox(kInfo, MB_ICONINFORMATION, "SystemAsterisk") {}

Win32AskSave::Win32AskSave() : KSAlertImp(kAskSave) {}

void Win32AskSave::Ask(const std::string& text, int& answer) {
    answer = AnswerOf(ShowMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION));
}
