#include "foundation/KSDateTimeImp.h"

#include "foundation/Win32DateTime.h"

namespace {

// Constant-initialised, so it is valid before any constructor of static initialisation runs.
constinit KSInstallList<KSDateTimeImp> g_current;

} // namespace

KSDateTimeImp::KSDateTimeImp() {
    g_current.Install(m_installed, this);
}

KSDateTimeImp::~KSDateTimeImp() {
    g_current.Withdraw(m_installed);
}

KSDateTimeImp& KSDateTimeImp::GetCurrent() {
    // Making the platform instance installs it.
    KSDateTimeImp* current = g_current.GetCurrent();
    return current != nullptr ? *current : Win32DateTime::GetInstance();
}
