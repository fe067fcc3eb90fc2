#include "foundation/KSDateTimeImp.h"

#include "foundation/Win32DateTime.h"

namespace {

// Constant-initialised, so it is valid before any constructor of static initialisation runs.
constinit KSInstallList<KSDateTimeImp> g_currentDateTimeImp;

} // namespace

KSDateTimeImp::KSDateTimeImp() {
    g_currentDateTimeImp.Install(m_installed, this);
}

KSDateTimeImp::~KSDateTimeImp() {
    g_currentDateTimeImp.Withdraw(m_installed);
}

KSDateTimeImp& KSDateTimeImp::GetCurrent() {
    // Making the platform instance installs it.
    KSDateTimeImp* current = g_currentDateTimeImp.GetCurrent();
    return current != nullptr ? *current : Win32DateTime::GetInstance();
}
