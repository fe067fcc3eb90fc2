/*
 * Walks a window's Win32 children once, puts a drawn control in the place of each child that
 * something claims, and destroys the child. MakeControl asks the container first and the replacer
 * second, and only then reads the class name and caption for the rule table, so either of them can
 * override every rule. LoadControlsFromResource wraps the same walk in a temporary dialog. The
 * walks share one registered layout set, which must be applied before the first child is visited,
 * because the drawn controls take the rectangles the children have at that moment.
 */
#include "wgui/replacement/WGControlReplacement.h"

#include "platform/framework/CWnd.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGComboBoxControl.h"
#include "wgui/controls/WGGroupBoxControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/controls/WGRadioButtonControl.h"
#include "wgui/controls/WGScrollBarControl.h"
#include "wgui/controls/WGSliderControl.h"
#include "wgui/controls/WGStaticTextControl.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/controls/WGTextFieldControl.h"
#include "wgui/layout/WGSavedWindowParamSet.h"
#include "wgui/layout/WGWin32Children.h"
#include "wgui/replacement/WGFontSettingDummyDialog.h"

#include <array>
#include <cstring>

namespace {

// Null until a set is registered, in which case the template's own rectangles stay. The set has to
// remain alive while conversions can run, or be replaced with null first.
WGSavedWindowParamSet* g_savedWindowParams = nullptr;

// Class names are compared exactly, as is the buffer they are read into.
constexpr int kClassNameSize = 50;
// The low four bits of a button's style hold one number, not separate flags, so they are compared
// as a whole: BS_AUTOCHECKBOX is 3 and BS_AUTORADIOBUTTON is 9, which have a bit in common.
constexpr UINT kButtonTypeMask = 0xF;

// What the rules look at of a template child.
struct TemplateChild {
    // Borrowed while the rules run; the walk destroys the underlying window right afterwards, so a
    // rule must not keep it.
    CWnd* window;
    CString className;
    CString caption;

    bool Is(const char* name) const { return className == name; }
    // Compared on the caption's first characters, case-sensitively.
    bool CaptionStartsWith(const char* prefix) const {
        return std::strncmp(caption, prefix, std::strlen(prefix)) == 0;
    }
    bool IsButtonOfType(UINT type) const {
        return Is("Button") && (static_cast<UINT>(window->GetStyle()) & kButtonTypeMask) == type;
    }
};

// The null answer is what lets MakeStandardControl go on to the next rule.
template <class Control>
WGControl* MakeIf(bool condition) {
    return condition ? new Control : nullptr;
}

// A control's own decision, through its class's static CreateReplacementControl.
using ClassRule = bool (*)(CWnd*, const CString&, const CString&, WGControl**);

// A true answer that leaves the control null counts as no match here and the search goes on,
// unlike the same answer from the container or the replacer, which drops the child.
WGControl* AskClass(ClassRule rule, const TemplateChild& child) {
    WGControl* made = nullptr;
    return rule(child.window, child.className, child.caption, &made) ? made : nullptr;
}

// A container that shows what the conversion makes of "CONTAINER:" captions: two buttons inside it.
WGControl* MakeTestContainer() {
    auto* container = new WGContainerControl;
    WGButtonControl::New(CRect(0, 0, 50, 15), container, "Contained", 4294967295u);
    WGButtonControl::New(CRect(0, 20, 50, 35), container, "boxed in", 8008);
    return container;
}

// After the container's and the replacer's own choice, the first rule that makes a control wins.
using Rule = WGControl* (*)(const TemplateChild&);
// The order matters. The caption markers come before the general Static rule and the two automatic
// button types before the general Button rule, which would otherwise take them. The length is
// fixed, so it has to change with the list: a list that is too short leaves null entries for
// MakeStandardControl to call.
const std::array<Rule, 13> kRules = {
    [](const TemplateChild& child) {
        return MakeIf<WGPercentageBarControl>(child.Is("Static") && (child.CaptionStartsWith("PERCENTBAR:") ||
                                                                     child.CaptionStartsWith("BAR:")));
    },
    [](const TemplateChild& child) {
        return child.Is("Static") && child.CaptionStartsWith("CONTAINER:") ? MakeTestContainer() : nullptr;
    },
    [](const TemplateChild& child) { return MakeIf<WGStaticTextControl>(child.Is("Static")); },
    [](const TemplateChild& child) {
        // Asked ahead of the button rules because a Win32 group box is itself a window of class
        // Button, which the general rule would turn into a push button.
        return child.Is("Static") ? nullptr : AskClass(&WGGroupBoxControl::CreateReplacementControl, child);
    },
    [](const TemplateChild& child) {
        return MakeIf<WGRadioButtonControl>(child.IsButtonOfType(BS_AUTORADIOBUTTON));
    },
    [](const TemplateChild& child) {
        return MakeIf<WGCheckBoxControl>(child.IsButtonOfType(BS_AUTOCHECKBOX));
    },
    // Every other button type, plain check boxes and radio buttons too.
    [](const TemplateChild& child) { return MakeIf<WGButtonControl>(child.Is("Button")); },
    [](const TemplateChild& child) { return MakeIf<WGScrollBarControl>(child.Is("ScrollBar")); },
    [](const TemplateChild& child) { return MakeIf<WGTabControl>(child.Is("SysTabControl32")); },
    [](const TemplateChild& child) { return MakeIf<WGListBoxControl>(child.Is("ListBox")); },
    [](const TemplateChild& child) { return MakeIf<WGSliderControl>(child.Is("msctls_trackbar32")); },
    [](const TemplateChild& child) { return AskClass(&WGComboBoxControl::CreateReplacementControl, child); },
    [](const TemplateChild& child) { return AskClass(&WGTextFieldControl::CreateReplacementControl, child); },
};

WGControl* MakeStandardControl(const TemplateChild& child) {
    for (Rule rule : kRules)
        if (WGControl* control = rule(child))
            return control;
    return nullptr;
}

// Null when no rule makes a control, or when the container or replacer decided on none.
WGControl* MakeControl(CWnd* child, WGContainerControl* container, WGControlReplacement* replacer) {
    WGControl* made = nullptr;
    if (container->CreateReplacementControl(static_cast<UINT>(child->GetDlgCtrlID()), &made))
        return made;
    if (replacer && replacer->CreateReplacementControl(child, &made))
        return made;
    // Zeroed first, so that a failed GetClassName leaves an empty name, which equals none of the
    // names in the rules. A name of 50 characters or more is cut to 49 and the terminator.
    char className[kClassNameSize] = {};
    ::GetClassName(child->GetSafeHwnd(), className, kClassNameSize);
    CString caption;
    child->GetWindowText(caption);
    return MakeStandardControl(TemplateChild{child, className, caption});
}

// Id 0 stands for a window without a saved layout and leaves it as it is.
void ApplySavedLayout(CWnd* window, UINT dialogId) {
    if (g_savedWindowParams && dialogId != 0)
        g_savedWindowParams->LoadParamsForWindow(dialogId, window);
}

} // namespace

WGControlReplacement::WGControlReplacement() = default;
WGControlReplacement::WGControlReplacement(const WGControlReplacement&) = default;
WGControlReplacement& WGControlReplacement::operator=(const WGControlReplacement&) = default;
WGControlReplacement::~WGControlReplacement() = default;

bool WGControlReplacement::CreateReplacementControl(CWnd*, WGControl**) {
    return false;
}

void WGControlReplacement::ReplaceWin32Controls(CWnd* window, UINT dialogId, WGContainerControl* container,
                                                WGControlReplacement* replacer) {
    ApplySavedLayout(window, dialogId);
    ForEachWin32Child(window->GetSafeHwnd(), [&](HWND handle) {
        CWnd* child = CWnd::FromHandle(handle);
        // The child must still exist here, since the drawn control takes its rectangle, id and
        // text from it.
        if (WGControl* control = MakeControl(child, container, replacer))
            control->ReplaceControl(container, child);
        ::DestroyWindow(handle);
        return true;
    });
}

void WGControlReplacement::DiscardWin32Controls(CWnd* window, UINT dialogId) {
    // Still needed although the children are about to go, because the saved layout covers the
    // window itself too.
    ApplySavedLayout(window, dialogId);
    ForEachWin32Child(window->GetSafeHwnd(), [](HWND child) {
        ::DestroyWindow(child);
        return true;
    });
}

bool WGControlReplacement::LoadControlsFromResource(UINT dialogId, WGContainerControl* container,
                                                    WGControlReplacement* replacer) {
    WGFontSettingDummyDialog dialog;
    if (!dialog.Create(dialogId, nullptr))
        return false;
    // A template can carry the visible style, so the window is hidden explicitly before the
    // conversion.
    dialog.ShowWindow(SW_HIDE);
    ReplaceWin32Controls(&dialog, dialogId, container, replacer);
    // The dialog object is a local, so its window is closed here, while the object still exists.
    dialog.DestroyWindow();
    container->SetTemplateId(dialogId);
    return true;
}

// Passing null switches saved layouts off again. A set registered earlier is simply forgotten, not
// deleted.
void WGControlReplacement::RegisterSavedWindowParams(WGSavedWindowParamSet* set) {
    g_savedWindowParams = set;
}
