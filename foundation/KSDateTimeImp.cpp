#include "foundation/KSDateTimeImp.h"

#include "foundation/Win32DateTime.h"

namespace {

// Constant-initialised, so it is valid before any constructor of static initialisation runs.
KSDateTimeImp* g_current = nullptr;

} // namespace

KSDateTimeImp::KSDateTimeImp() : m_previous(g_current) {
    g_current = this;
}

KSDateTimeImp::~KSDateTimeImp() {
    if (g_current == this)
        g_current = m_previous;
}

KSDateTimeImp& KSDateTimeImp::GetCurrent() {
    // Making the platform instance installs it.
    return g_current != nullptr ? *g_current : Win32DateTime::GetInstance();
}
