/*
 * Drives window objects through real messages in a headless session: creation, input, timers and
 * destruction, the map from handles to objects, modal and modeless dialogs, and notifications sent
 * back to controls. Small subclasses record what reaches them, and the tests compare those records
 * with the expected order. The dialog tests share one template. The modal dialogs run their own
 * script from inside DoModal, because the test's thread does not get control back until the dialog
 * ends.
 */
#include "WindowFixture.h"

#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::test::InputInjector;

// Records the handlers that ran; deletes nothing.
class TracingWnd : public CWnd {
public:
    // Handlers append here in the order they run, so one comparison checks both which ran and in
    // what order.
    std::vector<std::string> calls;
    bool postNcDestroyRan = false;

protected:
    int OnCreate(LPCREATESTRUCT create) override {
        calls.push_back(std::string("create ") + create->lpszName);
        return CWnd::OnCreate(create);
    }
    void OnLButtonDown(UINT, CPoint point) override {
        calls.push_back("down " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnTimer(UINT_PTR id) override {
        calls.push_back("timer " + std::to_string(id));
        // Stopping the timer on its first tick keeps the log to one entry, however far the clock
        // is advanced.
        KillTimer(id);
    }
    void OnDestroy() override {
        calls.push_back("destroy");
        CWnd::OnDestroy();
    }
    // Overridden without calling the base; the test objects live on the stack, so nothing here may
    // delete them.
    void PostNcDestroy() override { postNcDestroyRan = true; }
};

class CWndTest : public WindowFixture {};

// A window made without a class name takes the framework's plain class, which passes double clicks
// and leaves the background to the window.
TEST_F(CWndTest, AWindowWithoutAClassNameGetsThePlainFrameworkClass) {
    TracingWnd first;
    ASSERT_TRUE(first.CreateEx(0, nullptr, "first", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    // The second window is made while the first already uses the class, so creation must also work
    // when the class is registered.
    TracingWnd second;
    ASSERT_TRUE(
        second.CreateEx(0, nullptr, "second", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    char name[32] = {};
    ::GetClassName(second.m_hWnd, name, sizeof name);
    EXPECT_EQ(std::string(name), "AfxWnd");
    WNDCLASS plain{};
    ASSERT_TRUE(::GetClassInfo(nullptr, "AfxWnd", &plain));
    EXPECT_EQ(plain.style & CS_DBLCLKS, CS_DBLCLKS);
    // With no class brush the default erase paints nothing, so a window of this class has to fill
    // its own background.
    EXPECT_EQ(plain.hbrBackground, nullptr);
    EXPECT_EQ(second.calls, std::vector<std::string>{"create second"});
}

TEST_F(CWndTest, HandlersOfACreatedWindowReceiveItsMessagesAndTheHandleMapFindsIt) {
    TracingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, kClass, "main", WS_POPUP | WS_VISIBLE, 50, 60, 200, 100, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    // For a window that has its own object both lookups give that object, not a temporary one.
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    Pump();
    // The click is in screen coordinates. The window starts at 50,60 and has no border, so 60,75
    // arrives as 10,15 in the client area.
    InputInjector::Click(POINT{60, 75});
    wnd.SetTimer(9, 100);
    // The session's clock is moved, so the test does not wait. In 250 ms a 100 ms timer comes due
    // more than once, but the handler stops it after the first tick.
    platform::test::MessagePump::AdvanceClock(session.Clock(), 250);
    CString text;
    wnd.SetWindowText("renamed");
    wnd.GetWindowText(text);
    EXPECT_EQ(std::string(text), "renamed");
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_TRUE(wnd.postNcDestroyRan);
    EXPECT_EQ(wnd.calls, (std::vector<std::string>{"create main", "down 10,15", "timer 9", "destroy"}));
}

TEST_F(CWndTest, FromHandleGivesATemporaryObjectForAForeignWindow) {
    // This window is made by handle alone, with no CWnd attached, so the permanent map does not
    // know it.
    HWND window = Create(WS_POPUP, RECT{0, 0, 10, 10});
    CWnd* temporary = CWnd::FromHandle(window);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hWnd, window);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    // Asking again gives the same temporary object rather than a second one for the handle.
    EXPECT_EQ(CWnd::FromHandle(window), temporary);
    // After this the pointer in temporary must not be used. The window itself is not owned by the
    // temporary object and stays alive.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(window));
}

constexpr int kDialogNameEdit = 10;
constexpr int kCountEdit = 11;
constexpr int kDialogSoundCheck = 12;
// The radio buttons take consecutive numbers from here: 13 is Easy and 14 is Hard.
constexpr int kFirstRadio = 13;

// The order of the items and their flags carry meaning. WS_GROUP on Easy starts the radio group
// and WS_GROUP on OK ends it, so the group is Easy and Hard, with level 0 and 1. The tab stops are
// the two edits and OK, so Tab goes from the name to the count. OK is the default button, which
// Enter presses.
platform::DialogTemplate SettingsTemplate() {
    constexpr DWORD kControl = WS_CHILD | WS_VISIBLE;
    return platform::DialogTemplate{.caption = "Settings",
                                    .cx = 160,
                                    .cy = 90,
                                    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                                    .items = {
                                        {.id = kDialogNameEdit,
                                         .className = "Edit",
                                         .style = kControl | WS_TABSTOP,
                                         .x = 5,
                                         .y = 5,
                                         .cx = 80,
                                         .cy = 12},
                                        {.id = kCountEdit,
                                         .className = "Edit",
                                         .style = kControl | WS_TABSTOP,
                                         .x = 5,
                                         .y = 20,
                                         .cx = 40,
                                         .cy = 12},
                                        {.id = kDialogSoundCheck,
                                         .className = "Button",
                                         .style = kControl | BS_AUTOCHECKBOX,
                                         .text = "Sound",
                                         .x = 5,
                                         .y = 35,
                                         .cx = 50,
                                         .cy = 10},
                                        {.id = kFirstRadio,
                                         .className = "Button",
                                         .style = kControl | WS_GROUP | BS_AUTORADIOBUTTON,
                                         .text = "Easy",
                                         .x = 60,
                                         .y = 35,
                                         .cx = 40,
                                         .cy = 10},
                                        {.id = kFirstRadio + 1,
                                         .className = "Button",
                                         .style = kControl | BS_AUTORADIOBUTTON,
                                         .text = "Hard",
                                         .x = 100,
                                         .y = 35,
                                         .cx = 40,
                                         .cy = 10},
                                        {.id = IDOK,
                                         .className = "Button",
                                         .style = kControl | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
                                         .text = "OK",
                                         .x = 50,
                                         .y = 70,
                                         .cx = 50,
                                         .cy = 14},
                                    }};
}

// Exchanges its members with the controls. Once shown it types a name and a count that is no number
// and clicks OK; the refused OK then mends the count, changes the level and the sound by clicks and
// clicks OK again.
class SettingsDialog : public CDialog {
public:
    SettingsDialog(const platform::DialogTemplate* dialog, CWnd* parent) : CDialog(dialog, parent) {}

    // These starting values differ from the ones the script leaves, so each member shows whether
    // the exchange wrote it back: Blue becomes Red, 3 becomes 12, checked becomes unchecked and
    // level 1 becomes 0.
    CString name = "Blue";
    int count = 3;
    int sound = BST_CHECKED;
    int level = 1;
    // Read from the control and not from the member, so it shows that the members were loaded into
    // the controls.
    std::string shownName;
    int okCalls = 0;
    // Sampled while the dialog is running, since the owner is enabled again by the time DoModal
    // returns.
    bool ownerDisabled = false;

    // One routine serves both directions: it fills the controls when the dialog starts and reads
    // them back on OK. The numbers must match the template, and the radio exchange is given the
    // first button of the group.
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Text(exchange, kDialogNameEdit, name);
        DDX_Text(exchange, kCountEdit, count);
        DDX_Check(exchange, kDialogSoundCheck, sound);
        DDX_Radio(exchange, kFirstRadio, level);
    }

    BOOL OnInitDialog() override {
        // The base fills the controls from the members, so it runs before the script can look at
        // them.
        CDialog::OnInitDialog();
        // Posting instead of calling puts the script off until the modal loop takes messages, when
        // the owner is already disabled.
        PostMessage(WM_APP);
        return TRUE;
    }

    void OnOK() override {
        // The count goes up before the base is called, so the OK clicked further down takes the
        // other branch and the script runs once.
        if (++okCalls == 1) {
            // The count edit holds "many", so the exchange fails and the base leaves the dialog
            // open; the lines below still need its window.
            CDialog::OnOK();
            EXPECT_EQ(GetFocus(), GetDlgItem(kCountEdit)) << "the refused control gets the focus";
            SetDlgItemText(m_hWnd, kCountEdit, "12");
            // Easy is clicked while Hard is selected, taking level from 1 to 0, and the click on
            // the check box turns it off.
            ModalDialogDriver::ClickItem(m_hWnd, kFirstRadio);
            ModalDialogDriver::ClickItem(m_hWnd, kDialogSoundCheck);
            ModalDialogDriver::ClickItem(m_hWnd, IDOK);
            return;
        }
        CDialog::OnOK();
    }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // WM_APP is the script's own start signal, posted by OnInitDialog. Other messages must go
        // on to the base, or the dialog would stop working.
        if (message != WM_APP)
            return CDialog::OnWndMsg(message, wParam, lParam, result);
        shownName = ModalDialogDriver::ItemText(m_hWnd, kDialogNameEdit);
        ownerDisabled = !m_pParentWnd->IsWindowEnabled();
        SetDlgItemText(m_hWnd, kDialogNameEdit, "Red");
        // Text that is no number makes the first OK fail; OnOK carries the script on from there.
        SetDlgItemText(m_hWnd, kCountEdit, "many");
        ModalDialogDriver::ClickItem(m_hWnd, IDOK);
        return TRUE;
    }
};

TEST_F(CWndTest, ModalDialogExchangesDataAndRefusesAnInvalidNumber) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, kClass, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
    // The dialog is given the template's address, so the template is a local declared before it
    // and outlives it.
    const platform::DialogTemplate dialogTemplate = SettingsTemplate();
    SettingsDialog dialog(&dialogTemplate, &owner);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.shownName, "Blue");
    EXPECT_TRUE(dialog.ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dialog.okCalls, 2);
    EXPECT_EQ(std::string(dialog.name), "Red");
    EXPECT_EQ(dialog.count, 12);
    EXPECT_EQ(dialog.sound, BST_UNCHECKED);
    EXPECT_EQ(dialog.level, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// Takes the first Escape before the dialog manager sees it; the second cancels the dialog.
class EscapeTakingDialog : public CDialog {
public:
    EscapeTakingDialog(const platform::DialogTemplate* dialog, CWnd* parent) : CDialog(dialog, parent) {}

    int escapesTaken = 0;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Both presses are made before the modal loop runs, and the loop then takes them in order:
        // the first is swallowed, the second ends the dialog with IDCANCEL.
        InputInjector::PressKey(VK_ESCAPE);
        InputInjector::PressKey(VK_ESCAPE);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* message) override {
        if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE && escapesTaken == 0) {
            ++escapesTaken;
            // TRUE means the message is dealt with, so it goes no further. The test for key-down
            // keeps the release of the key out of the count.
            return TRUE;
        }
        return CDialog::PreTranslateMessage(message);
    }
};

TEST_F(CWndTest, ModalDialogPreTranslatesItsMessages) {
    const platform::DialogTemplate dialogTemplate = SettingsTemplate();
    EscapeTakingDialog dialog(&dialogTemplate, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.escapesTaken, 1);
}

TEST_F(CWndTest, ModelessDialogFromTheResourceTableFindsItsControls) {
    const HINSTANCE module = platform::LibraryModule("cwnd-test");
    // The template is registered under a module and number 700; Create is given just the number
    // and finds it in the table.
    platform::ResourceTable::Instance().AddDialog(module, 700, SettingsTemplate());
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(700));
    ASSERT_NE(dialog.GetDlgItem(kDialogNameEdit), nullptr);
    dialog.GetDlgItem(kDialogNameEdit)->SetWindowText("Green");
    EXPECT_EQ(ModalDialogDriver::ItemText(dialog.m_hWnd, kDialogNameEdit), "Green");
    EXPECT_EQ(dialog.GetDlgItem(999), nullptr);
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // The table is a single shared instance, so the entry is taken out again to keep it from later
    // tests.
    platform::ResourceTable::Instance().RemoveModule(module);
}

// The application's loop offers each message to the windows from the message's own up to the main
// window, so a modeless dialog of an application takes Tab and Enter as dialog keys.
TEST_F(CWndTest, ApplicationLoopGivesAModelessDialogItsDialogKeys) {
    CWinApp application("Keys");
    CWnd mainWindow;
    ASSERT_TRUE(
        mainWindow.CreateEx(0, kClass, "main", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
    // The offering of messages stops at this window, which is the dialog's parent, so the dialog
    // lies on the way to it.
    application.m_pMainWnd = &mainWindow;
    const platform::DialogTemplate dialogTemplate = SettingsTemplate();
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&dialogTemplate, &mainWindow));
    dialog.ShowWindow(SW_SHOW);
    dialog.GetDlgItem(kDialogNameEdit)->SetFocus();
    const auto runLoop = [&application] {
        MSG waiting{};
        // PumpMessage takes a message itself and would wait on an empty queue, so the loop peeks
        // without removing and pumps while something is there.
        while (PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE))
            application.PumpMessage();
    };
    InputInjector::PressKey(VK_TAB);
    runLoop();
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(kCountEdit)->m_hWnd);
    InputInjector::PressKey(VK_RETURN);
    runLoop();
    EXPECT_FALSE(dialog.IsWindowVisible()) << "Enter pressed OK, which ends the dialog";
    // Ending a modeless dialog hides it but leaves the window, so it still has to be destroyed.
    dialog.DestroyWindow();
    // The window object is destroyed before the application object, being declared later, so the
    // pointer is cleared to keep it from dangling.
    application.m_pMainWnd = nullptr;
}

// Takes its own selection changes, and only those; counts the commands and draws that reach it.
class SelfServingCombo : public CComboBox {
public:
    int selectionChanges = 0;
    int draws = 0;
    // Counting replaces the drawing; nothing is painted.
    void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // A WM_COMMAND from a control carries the notification code in the high word of wParam and
        // the control's number in the low word.
        if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_SELCHANGE) {
            ++selectionChanges;
            // TRUE takes the notification, so the parent's OnCommand does not get it.
            return TRUE;
        }
        return CComboBox::OnChildNotify(message, wParam, lParam, result);
    }
};

class CommandCountingWnd : public CWnd {
public:
    // Holds the codes the controls left to the parent, in order of arrival.
    std::vector<WORD> codes;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        codes.push_back(HIWORD(static_cast<DWORD>(wParam)));
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST_F(CWndTest, AControlsNotificationsAreReflectedToItsOwnObjectFirst) {
    CommandCountingWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, kClass, "parent", WS_POPUP | WS_VISIBLE, 50, 60, 300, 200, nullptr, nullptr));
    SelfServingCombo combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                             RECT{10, 10, 150, 100}, &parent, 7));
    combo.AddString("one");
    combo.AddString("two");
    Pump();
    EXPECT_GT(combo.draws, 0) << "the field's WM_DRAWITEM reached the combo box's DrawItem";

    combo.SetFocus();
    // Nothing is selected yet, so Down selects the first item and causes one selection change,
    // which the combo box takes. F4 then opens the list, and that notification goes on to the
    // parent.
    InputInjector::PressKey(VK_DOWN);
    InputInjector::PressKey(VK_F4);
    Pump();
    EXPECT_EQ(combo.selectionChanges, 1);
    // The parent sees the notifications the combo box does not take, and not the one it took.
    EXPECT_EQ(parent.codes, std::vector<WORD>{CBN_DROPDOWN});
    combo.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
