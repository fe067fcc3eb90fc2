#include "foundation/KSAlert.h"

#include <array>
#include <iostream>

namespace {
std::array<KSAlertImp*, KSAlertImp::kKindCount> g_current{};
} // namespace

KSAlertImp::KSAlertImp(Kind kind) : m_kind(kind), m_previous(g_current[kind]) {
    g_current[kind] = this;
}

KSAlertImp::~KSAlertImp() {
    if (g_current[m_kind] == this)
        g_current[m_kind] = m_previous;
}

KSAlertImp* KSAlertImp::GetCurrent(Kind kind) {
    return g_current[kind];
}

KSAlert::KSAlert(const std::string& text) : KSAlert(KSAlertImp::kAlert, text) {}

KSAlert::KSAlert(KSAlertImp::Kind kind, const std::string& text) {
    if (KSAlertImp* imp = KSAlertImp::GetCurrent(kind))
        imp->Show(text);
    else
        std::cerr << text << '\n';
}

KSWarning::KSWarning(const std::string& text) : KSAlert(KSAlertImp::kWarning, text) {}

KSInfo::KSInfo(const std::string& text) : KSAlert(KSAlertImp::kInfo, text) {}
