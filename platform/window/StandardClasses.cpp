/*
 * Ties the names of the standard window classes to their procedures, styles, cursors and extra
 * bytes. The work happens during static initialisation: the constant registered calls
 * RegisterStandardClasses for its initial value, so no explicit call is needed.
 * RegisterControlClass must therefore work that early and must not rely on globals of other source
 * files being set up already.
 */
#include "platform/window/StandardClasses.h"

#include "platform/window/ControlSupport.h"

namespace user {

namespace {

bool RegisterStandardClasses() {
    const int arrow = 32512;
    const int beam = 32513;
    RegisterControlClass("Static", &StaticProcedure, 0, arrow, kControlExtraBytes);
    RegisterControlClass("Button", &ButtonProcedure, CS_DBLCLKS, arrow, kControlExtraBytes);
    RegisterControlClass("Edit", &EditProcedure, CS_DBLCLKS, beam, kControlExtraBytes);
    RegisterControlClass("ListBox", &ListBoxProcedure, CS_DBLCLKS, arrow, kControlExtraBytes);
    RegisterControlClass("ComboBox", &ComboBoxProcedure, CS_DBLCLKS, arrow, kControlExtraBytes);
    // The list box's state, then its combo box.
    RegisterControlClass("ComboLBox", &ComboListProcedure, CS_DBLCLKS | CS_SAVEBITS, arrow,
                         2 * kControlExtraBytes);
    RegisterControlClass("ScrollBar", &ScrollBarProcedure, CS_DBLCLKS, arrow, kControlExtraBytes);
    RegisterControlClass("SysListView32", &ListViewProcedure, CS_DBLCLKS, arrow, kControlExtraBytes);
    RegisterControlClass("SysTabControl32", &PlainControlProcedure, CS_DBLCLKS, arrow, kControlExtraBytes);
    RegisterControlClass("msctls_trackbar32", &PlainControlProcedure, CS_DBLCLKS, arrow, kControlExtraBytes);
    // Dialogs reserve DLGWINDOWEXTRA bytes, the room DefDlgProc needs for its own data, instead of
    // the controls' kControlExtraBytes.
    RegisterControlClass("#32770", &DefDlgProc, CS_DBLCLKS | CS_SAVEBITS, arrow, DLGWINDOWEXTRA);
    return true;
}

// Programs and tests find the classes there from the start, as on the platform.
[[maybe_unused]] const bool registered = RegisterStandardClasses();

} // namespace

} // namespace user
