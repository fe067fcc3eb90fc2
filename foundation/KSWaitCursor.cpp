/*
 * Turns the application's wait cursor on at construction and off at destruction, looking the
 * application up each time.
 */
#include "foundation/KSWaitCursor.h"

#include "platform/framework/CWinApp.h"

Win32WaitCursor::Win32WaitCursor() {
    if (CWinApp* application = AfxGetApp())
        application->BeginWaitCursor();
}

Win32WaitCursor::~Win32WaitCursor() {
    if (CWinApp* application = AfxGetApp())
        application->EndWaitCursor();
}
