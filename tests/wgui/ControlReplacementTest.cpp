/*
 * Checks how the Win32 children of a dialog template or window are turned into drawn controls. A
 * table pairs child descriptions with the class expected for each; the fixture makes a template of
 * it, and the tests load that into a container and look the results up by control id. Further
 * tests cover the hooks that may decide before the built-in rules, what is left of the Win32
 * window, and when a saved layout is applied. The set of saved layouts is registered globally, so
 * it has to be cleared between tests.
 */
#include "WindowTestSupport.h"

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
#include "wgui/replacement/WGControlReplacement.h"

#include <typeindex>

namespace {

constexpr UINT kReplacedTemplate = 730;
// The fixture adds no template under this id, so loading it has to fail.
constexpr UINT kMissingReplacedTemplate = 739;

// Class, style and text together decide what a child becomes. A Static turns into a bar for the
// prefixes "PERCENTBAR:" and "BAR:" in capitals, but "bar:lower case" stays a text. Of the
// buttons, the automatic radio and check box styles get their own controls, while the plain
// BS_CHECKBOX and BS_RADIOBUTTON become push buttons.
struct Kind {
    // Ids run upwards from 10 without a gap. The first test computes a child's expected position
    // from id - 10, so a new row goes at the end with the next id.
    WORD id;
    const char* className;
    DWORD style;
    const char* text;
    // Null: the child disappears.
    const std::type_info* made;
};

// One child of each kind the rules know, in the order the rules are tried, and one of a class no rule
// names.
const Kind kKinds[] = {
    {10, "Static", 0, "PERCENTBAR:Fuel", &typeid(WGPercentageBarControl)},
    {11, "Static", 0, "BAR:Ammunition", &typeid(WGPercentageBarControl)},
    {12, "Static", 0, "BAR:", &typeid(WGPercentageBarControl)},
    {13, "Static", 0, "bar:lower case", &typeid(WGStaticTextControl)},
    {14, "Static", 0, "Percentbar:mixed case", &typeid(WGStaticTextControl)},
    {15, "Static", 0, "CONTAINER:boxes", &typeid(WGContainerControl)},
    {16, "Static", 0, "Supply state", &typeid(WGStaticTextControl)},
    {17, "Button", BS_GROUPBOX, "Route", &typeid(WGGroupBoxControl)},
    {18, "Button", BS_AUTORADIOBUTTON, "route:Main road", &typeid(WGRadioButtonControl)},
    {19, "Button", BS_AUTOCHECKBOX, "Night march", &typeid(WGCheckBoxControl)},
    {20, "Button", BS_CHECKBOX, "Scouts ahead", &typeid(WGButtonControl)},
    {21, "Button", BS_RADIOBUTTON, "Plain radio", &typeid(WGButtonControl)},
    {22, "Button", 5 /* three-state */, "Three states", &typeid(WGButtonControl)},
    {23, "Button", BS_PUSHBUTTON, "Go", &typeid(WGButtonControl)},
    {24, "ScrollBar", SBS_VERT, "", &typeid(WGScrollBarControl)},
    {25, "SysTabControl32", 0, "", &typeid(WGTabControl)},
    {26, "ListBox", LBS_NOTIFY, "", &typeid(WGListBoxControl)},
    {27, "msctls_trackbar32", 0, "", &typeid(WGSliderControl)},
    {28, "ComboBox", CBS_DROPDOWNLIST, "", &typeid(WGComboBoxControl)},
    {29, "Edit", 0, "Convoy", &typeid(WGTextFieldControl)},
    {30, "msctls_progress32", 0, "", nullptr},
};

// Stacks the children 9 dialog units apart from y = 2. The last of the 21 rows starts at 2 + 20 *
// 9 = 182 and ends at 190, within the dialog's height of 200.
platform::DialogTemplate EveryKind() {
    platform::DialogTemplate dialog{.caption = "Kinds", .cx = 200, .cy = 200, .style = WS_POPUP};
    short y = 2;
    for (const Kind& kind : kKinds) {
        dialog.items.push_back({.id = kind.id,
                                .className = kind.className,
                                .style = WS_VISIBLE | kind.style,
                                .text = kind.text,
                                .x = 4,
                                .y = y,
                                .cx = 60,
                                .cy = 8});
        y += 9;
    }
    return dialog;
}

// Lists the ids in the container's own order, front position first. GetNextControl moves the
// position on and returns null after the last child, which ends the loop.
std::vector<UINT> ChildIds(const WGContainerControl& container) {
    std::vector<UINT> ids;
    DWORD position = container.GetFrontPosition();
    while (WGControl* child = container.GetNextControl(position))
        ids.push_back(child->GetControlID());
    return ids;
}

class ControlReplacementTest : public WindowTest {
protected:
    ControlReplacementTest() {
        // The static local runs the registration once per process, however many fixtures are
        // built, since registering a class name a second time fails. The class gives the tests a
        // child window that no replacement rule knows.
        [[maybe_unused]] static const bool registered = [] {
            WNDCLASS windowClass{};
            windowClass.lpfnWndProc = &DefWindowProc;
            windowClass.lpszClassName = "msctls_progress32";
            return RegisterClass(&windowClass) != 0;
        }();
        AddTemplate(kReplacedTemplate, EveryKind());
    }
    // Registration is static and outlives a test. Clearing it here keeps a set that was local to
    // one test from being used by the next, also when an assertion ended the test early.
    ~ControlReplacementTest() override { WGControlReplacement::RegisterSavedWindowParams(nullptr); }

    RecordingContainer panel{CRect(0, 0, 400, 400)};
};

TEST_F(ControlReplacementTest, EachKindOfTemplateChildBecomesItsDrawnControl) {
    ASSERT_TRUE(WGControlReplacement::LoadControlsFromResource(kReplacedTemplate, &panel, nullptr));
    // Dialog units depend on the system font: 4 horizontal units make one base unit in x and 8
    // vertical ones make one in y. The expected pixels are therefore computed, not written out.
    const LONG units = GetDialogBaseUnits();
    const int unitX = LOWORD(static_cast<DWORD>(units));
    const int unitY = HIWORD(static_cast<DWORD>(units));
    for (const Kind& kind : kKinds) {
        WGControl* control = panel.GetControl(kind.id);
        // A row without a class expects its child to vanish, not to become some default control.
        if (!kind.made) {
            EXPECT_EQ(control, nullptr) << kind.className;
            continue;
        }
        ASSERT_NE(control, nullptr) << kind.id;
        // Compares the dynamic types exactly, so a class derived from the expected one would fail
        // too.
        EXPECT_EQ(std::type_index(typeid(*control)), std::type_index(*kind.made))
            << kind.id << " " << kind.text;
        EXPECT_EQ(control->GetParent(), &panel);
        // For id 12 this is 2 * 9 + 2 = 20 units, which is 40 pixels with a base unit of 16. The
        // left edge of 4 units is exactly one horizontal base unit.
        const int top = ((kind.id - 10) * 9 + 2) * unitY / 8;
        EXPECT_EQ(control->GetControlRect().top, top) << kind.id;
        EXPECT_EQ(control->GetControlRect().left, unitX) << kind.id;
    }
    EXPECT_EQ(std::string(panel.GetControl(16)->GetControlText()), "Supply state");
    // The text "route:Main road" is split at the colon, and the part before it names the group.
    EXPECT_EQ(std::string(static_cast<WGRadioButtonControl*>(panel.GetControl(18))->GetGroupName()), "route");
    EXPECT_EQ(ChildIds(panel).size(), std::size(kKinds) - 1);

    auto* boxes = static_cast<WGContainerControl*>(panel.GetControl(15));
    // The "CONTAINER:boxes" child brings children of its own, which count in its list and not in
    // the panel's. 4294967295 is -1 as a UINT, the usual id of a static text that needs no lookup.
    EXPECT_EQ(ChildIds(*boxes), (std::vector<UINT>{4294967295u, 8008}));
    EXPECT_EQ(std::string(boxes->GetControl(8008)->GetControlText()), "boxed in");
    EXPECT_EQ(boxes->GetControl(8008)->GetControlRect(), CRect(0, 20, 50, 35));
    EXPECT_EQ(std::string(boxes->GetControl(4294967295u)->GetControlText()), "Contained");
    EXPECT_EQ(boxes->GetControl(4294967295u)->GetControlRect(), CRect(0, 0, 50, 15));
}

// Asks for every child and decides two: one it makes, one it drops.
class ChoosingContainer : public RecordingContainer {
public:
    // Returning true settles the child. With a control stored in result that control is used, as
    // for 23; with none, as for 16, the child is dropped.
    bool CreateReplacementControl(UINT id, WGControl** result) override {
        asked.push_back(id);
        if (id == 23)
            *result = new WGCheckBoxControl;
        return id == 23 || id == 16;
    }
    std::vector<UINT> asked;
};

// Makes a slider for the group box's child, after the container had its say.
class SliderReplacer : public WGControlReplacement {
public:
    bool CreateReplacementControl(CWnd* child, WGControl** result) override {
        asked.push_back(static_cast<UINT>(child->GetDlgCtrlID()));
        // False hands the child on to the built-in rules.
        if (child->GetDlgCtrlID() != 17)
            return false;
        *result = new WGSliderControl;
        return true;
    }
    std::vector<UINT> asked;
};

TEST_F(ControlReplacementTest, TheContainerThenTheReplacerChooseFirst) {
    ChoosingContainer container;
    SliderReplacer replacer;
    ASSERT_TRUE(WGControlReplacement::LoadControlsFromResource(kReplacedTemplate, &container, &replacer));
    EXPECT_EQ(container.asked.size(), std::size(kKinds));
    EXPECT_EQ(std::count(replacer.asked.begin(), replacer.asked.end(), 23), 0) << "decided by the container";
    EXPECT_EQ(std::count(replacer.asked.begin(), replacer.asked.end(), 16), 0) << "dropped by the container";
    // The two children the container settled never reach the replacer, which leaves 21 - 2 = 19.
    EXPECT_EQ(replacer.asked.size(), std::size(kKinds) - 2);
    EXPECT_EQ(std::type_index(typeid(*container.GetControl(23))), std::type_index(typeid(WGCheckBoxControl)));
    EXPECT_EQ(container.GetControl(16), nullptr);
    EXPECT_EQ(std::type_index(typeid(*container.GetControl(17))), std::type_index(typeid(WGSliderControl)));
}

TEST_F(ControlReplacementTest, NoWin32ChildIsLeftAfterTheConversion) {
    const HWND window =
        CreateWindowEx(0, "Static", "panel", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    for (const char* className : {"Button", "msctls_progress32", "Static", "Edit"})
        CreateWindowEx(0, className, "x", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, window, nullptr, nullptr,
                       nullptr);
    // Four children go in and three controls come out, because no rule knows the progress bar. Its
    // window has to go all the same.
    WGControlReplacement::ReplaceWin32Controls(CWnd::FromHandle(window), 0, &panel, nullptr);
    EXPECT_EQ(::GetWindow(window, GW_CHILD), nullptr);
    EXPECT_EQ(ChildIds(panel).size(), 3u);
    DestroyWindow(window);
}

TEST_F(ControlReplacementTest, AMissingTemplateLeavesTheContainerAsItWas) {
    EXPECT_FALSE(WGControlReplacement::LoadControlsFromResource(kMissingReplacedTemplate, &panel, nullptr));
    EXPECT_TRUE(ChildIds(panel).empty());
}

// The saved layout of the template's id places its children before they are converted; a window
// converted without an id gets none.
TEST_F(ControlReplacementTest, TheSavedLayoutIsAppliedBeforeTheConversion) {
    WGSavedWindowParamSet set;
    const HWND window =
        CreateWindowEx(0, "Static", "panel", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowEx(0, "Static", "first", WS_CHILD, 1, 2, 51, 12, window, nullptr, nullptr, nullptr);
    CreateWindowEx(0, "Static", "second", WS_CHILD, 60, 2, 10, 12, window, nullptr, nullptr, nullptr);
    set.GetParamsFromWindow(kReplacedTemplate, CWnd::FromHandle(window));
    // The same layout is stored under id 0 too. The last part of the test thus shows that id 0 is
    // not looked up at all, and not merely that nothing was found for it.
    set.GetParamsFromWindow(0, CWnd::FromHandle(window));
    WGControlReplacement::RegisterSavedWindowParams(&set);

    ASSERT_TRUE(WGControlReplacement::LoadControlsFromResource(kReplacedTemplate, &panel, nullptr));
    // Saved from a child at (1, 2) of 51 by 12, hence right 1 + 51 = 52 and bottom 2 + 12 = 14.
    EXPECT_EQ(panel.GetControl(10)->GetControlRect(), CRect(1, 2, 52, 14));
    EXPECT_EQ(panel.GetControl(11)->GetControlRect(), CRect(60, 2, 70, 14));
    const CRect third = panel.GetControl(12)->GetControlRect();
    // Two rectangles were saved, so the third child keeps the size the template gave it.
    EXPECT_NE(third.Width(), 10) << "beyond the saved rectangles the template's own";

    RecordingContainer other;
    const HWND unnamed =
        CreateWindowEx(0, "Static", "panel", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowEx(0, "Static", "own", WS_CHILD, 7, 7, 30, 30, unnamed, nullptr, nullptr, nullptr);
    WGControlReplacement::ReplaceWin32Controls(CWnd::FromHandle(unnamed), 0, &other, nullptr);
    DWORD position = other.GetFrontPosition();
    // The child keeps its own place, 7 + 30 = 37. Had the layout stored for id 0 been applied, it
    // would be at (1, 2, 52, 14).
    EXPECT_EQ(other.GetNextControl(position)->GetControlRect(), CRect(7, 7, 37, 37));
    DestroyWindow(window);
    DestroyWindow(unnamed);
}

} // namespace
