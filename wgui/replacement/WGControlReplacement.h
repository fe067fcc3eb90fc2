#pragma once

// The conversion of dialog templates into drawn controls. Every Win32 child of a window made from a
// template is looked at in child order: the container, then the program's replacer, may make a
// drawn control for it; otherwise the child's class name and caption decide which drawn control
// takes its place (see WGControlReplacement.cpp for the rules). The drawn control takes over the
// child's rectangle, id and text and joins the container; the child is destroyed in every case, so
// a child no rule names simply disappears. The layout saved for the template's id is applied to the
// window and its children first.
//
// The program derives replacers that make drawn controls of its own kinds for particular children.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "wgui/WGUIExport.h"

class CWnd;
class WGContainerControl;
class WGControl;
class WGSavedWindowParamSet;

class WGUI_API WGControlReplacement {
public:
    WGControlReplacement();
    WGControlReplacement(const WGControlReplacement& other);
    WGControlReplacement& operator=(const WGControlReplacement& other);
    virtual ~WGControlReplacement();

    // True when the replacer decides the child: with a new drawn control in result, or with none,
    // which drops the child. The base decides nothing.
    virtual bool CreateReplacementControl(CWnd* win32Control, WGControl** result);

    // The replacer may be null.
    static void ReplaceWin32Controls(CWnd* window, UINT dialogId, WGContainerControl* container,
                                     WGControlReplacement* replacer);
    // For a window whose template was converted before: applies the saved layout and destroys the
    // Win32 children without making drawn controls again.
    static void DiscardWin32Controls(CWnd* window, UINT dialogId);
    // Makes the template's window hidden, converts its children into the container and destroys
    // it; false, with the container unchanged, when the template cannot be made.
    static bool LoadControlsFromResource(UINT dialogId, WGContainerControl* container,
                                         WGControlReplacement* replacer);
    // The set applied by every later conversion; not owned.
    static void RegisterSavedWindowParams(WGSavedWindowParamSet* set);
};
