// The platform's message boxes and progress window, each installed by constructing it. This file is
// linked only into programs with a user interface (the cr_foundation_win32 object library): console
// tools and unit tests, which must not stop at a modal box, keep their texts on the standard error.

#include "foundation/Win32Alert.h"
#include "foundation/Win32WorkingWindow.h"

namespace {

Win32Alert g_alert;
Win32Warning g_warning;
Win32Info g_info;
Win32AskSave g_askSave;
Win32WorkingWindow g_workingWindow;

} // namespace
