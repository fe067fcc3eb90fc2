/*
 * Routes each message box to the implementation currently installed for its kind, or to the
 * standard error when there is none. Implementations enter and leave their kind's list in their
 * constructor and destructor.
 */
#include "foundation/KSAlert.h"

#include <array>
#include <iostream>

namespace {

// Initialised at compile time, so an implementation that is a static object in another source file
// can install itself during start-up.
constinit std::array<KSInstallList<KSAlertImp>, KSAlertImp::kKindCount> g_currentAlerts{};

void Show(KSAlertImp::Kind kind, const std::string& text) {
    if (KSAlertImp* imp = KSAlertImp::GetCurrent(kind))
        imp->Show(text);
    else
        std::cerr << text << '\n';
}

} // namespace

KSAlertImp::KSAlertImp(Kind kind) : m_kind(kind) {
    g_currentAlerts[kind].Install(m_installed, this);
}

KSAlertImp::~KSAlertImp() {
    g_currentAlerts[m_kind].Withdraw(m_installed);
}

// Leaves the answer untouched, so an implementation for kAskSave must override this.
void KSAlertImp::Ask(const std::string&, int&) {}

void KSAlertImp::Show(const std::string&) {}

KSAlertImp* KSAlertImp::GetCurrent(Kind kind) {
    return g_currentAlerts[kind].GetCurrent();
}

KSAlert::KSAlert(const std::string& text) {
    Show(KSAlertImp::kAlert, text);
}

KSWarning::KSWarning(const std::string& text) {
    Show(KSAlertImp::kWarning, text);
}

KSInfo::KSInfo(const std::string& text) {
    Show(KSAlertImp::kInfo, text);
}

KSAskSave::KSAskSave(const std::string& text, int& answer) {
    if (KSAlertImp* imp = KSAlertImp::GetCurrent(KSAlertImp::kAskSave)) {
        imp->Ask(text, answer);
        return;
    }
    std::cerr << text << '\n';
    answer = kCancel;
}
