/*
 * Takes dialogs through their whole life, modal and modeless, with injected mouse and key input on
 * a template of three buttons. DoModal blocks, so a modal test queues its steps with the driver
 * first; they run in order while the dialog is open, and the last one has to close it. A modeless
 * test creates the dialog and pumps messages itself. Results are read from the dialog's counters
 * and from its notifications, logged as a code followed by a control id.
 */
#include "WindowTestSupport.h"

#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/TempDir.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGTextFieldControl.h"
#include "wgui/layout/WGFontCache.h"
#include "wgui/layout/WGSavedWindowParamSet.h"
#include "wgui/replacement/WGControlReplacement.h"
#include "wgui/window/WGWindowHook.h"

#include <cstdio>
#include <cstring>

namespace {

using platform::test::InputInjector;
using Log = std::vector<std::string>;

constexpr UINT kDialogTemplate = 710;
constexpr UINT kMissingDialogTemplate = 719;

// Callers choose only id, text and x. With a width of 30 units, the positions 10, 50 and 90 leave
// gaps of 10.
platform::DialogItemTemplate Button(WORD id, const char* text, short x) {
    return {.id = id,
            .className = "Button",
            .style = WS_VISIBLE | BS_PUSHBUTTON,
            .text = text,
            .x = x,
            .y = 40,
            .cx = 30,
            .cy = 12};
}

// Counts what happens to it; its first ok may be refused, and it may give a logging control the focus.
class ScriptedDialog : public RecordingDialog {
public:
    // For modal use: the template id is fixed here and DoModal creates the window from it.
    ScriptedDialog(std::vector<std::string>* log, UINT id = kDialogTemplate)
        : RecordingDialog(id, nullptr), m_log(log) {}
    // For modeless use: the template is named later, in Create. There is no log, so focusName has
    // to stay null.
    ScriptedDialog() : m_log(nullptr) {}

    void OnInitDialog() override {
        ++initialisations;
        if (!focusName)
            return;
        // Made during initialisation, so the control already has the focus when the first queued
        // key arrives.
        auto* focus = new LoggingControl(m_log, focusName);
        focus->Create(CRect(5, 5, 40, 20), this, "", 0);
        focus->TakeFocus();
    }
    // With okRefusals = 1 the first call compares 1 <= 1 and keeps the dialog open, and the second
    // compares 2 <= 1 and lets it close. With 0 the first ok closes it.
    void OnOK(bool& keepOpen) override { keepOpen = ++okCalls <= okRefusals; }
    void AfterDestroyed() override { ++destructions; }

    const char* focusName = nullptr;
    int okRefusals = 0;
    int okCalls = 0;
    int initialisations = 0;
    int destructions = 0;

private:
    std::vector<std::string>* m_log;
};

int CountControls(const WGContainerControl& container) {
    int count = 0;
    DWORD position = container.GetFrontPosition();
    while (container.GetNextControl(position))
        ++count;
    return count;
}

class DialogTest : public WindowTest {
protected:
    DialogTest() {
        // IDOK is 1 and IDCANCEL is 2, which are the ids at the end of the expected notifications.
        // Button 30 reports like the others but does not close the dialog.
        AddTemplate(kDialogTemplate, FramedTemplate({Button(IDOK, "OK", 10), Button(IDCANCEL, "Cancel", 50),
                                                     Button(30, "Other", 90)}));
    }

    // Clicks a point just inside the control, in screen coordinates, so the input takes the same
    // way through the window as a real click.
    void ClickButton(WGDialog& dialog, UINT id) {
        InputInjector::Click(ScreenPoint(dialog.GetControl(id), CPoint(4, 4)));
    }

    ModalDialogDriver driver;
    TempDir folder;
};

TEST_F(DialogTest, DrawnOkAndCancelButtonsCloseAModalDialog) {
    for (const auto& [id, result] : {std::pair{IDOK, true}, std::pair{IDCANCEL, false}}) {
        ScriptedDialog dialog(&log);
        // The button that does not close goes first, which shows that the dialog runs on after an
        // ordinary command.
        driver.Then([&](HWND) { ClickButton(dialog, 30); });
        driver.Then([&, id = id](HWND) { ClickButton(dialog, static_cast<UINT>(id)); });
        EXPECT_EQ(dialog.DoModal(), result) << id;
        const std::string other = "1001 30";
        const std::string triggered = "1101 " + std::to_string(id);
        const std::string command = "1001 " + std::to_string(id);
        EXPECT_EQ(dialog.notifications, (Log{"1101 30", other, triggered, command}));
        // Cancel closes without asking OnOK, so just the first round counts a call.
        EXPECT_EQ(dialog.okCalls, id == IDOK ? 1 : 0);
        EXPECT_EQ(dialog.destructions, 1);
        // The window object is still there after closing, but without a handle.
        EXPECT_EQ(dialog.GetWindow()->GetSafeHwnd(), nullptr);
    }
}

TEST_F(DialogTest, AnOkThatKeepsTheDialogOpenLetsItRunOn) {
    ScriptedDialog dialog(&log);
    dialog.okRefusals = 1;
    bool openAfterRefusal = false;
    driver.Then([&](HWND) { dialog.CloseOK(); });
    driver.Then([&](HWND window) {
        // Runs after the refused ok: the window must be visible and still be the dialog's own, not
        // one made anew.
        openAfterRefusal = IsWindowVisible(window) && window == dialog.GetWindow()->GetSafeHwnd();
        dialog.CloseOK();
    });
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(dialog.okCalls, 2);
}

// Escape cancels the dialog whether a control has the focus or not; the focus control gets other keys
// still, as key code and character.
TEST_F(DialogTest, EscapeCancelsTheDialog) {
    for (const char* focus : {"field", static_cast<const char*>(nullptr)}) {
        ScriptedDialog dialog(&log);
        dialog.focusName = focus;
        driver.Then([&](HWND) {
            // The key A reaches the focus control twice, as a key code and then as the character
            // 97, a small a. Escape leaves no entry in the log, because the dialog takes it first.
            InputInjector::PressKey('A');
            InputInjector::PressKey(VK_ESCAPE);
        });
        EXPECT_FALSE(dialog.DoModal()) << (focus != nullptr);
        // The command of Cancel arrives alone, without the 1101 that a click on the button sends
        // before it.
        EXPECT_EQ(dialog.notifications, (Log{"1001 2"}));
        EXPECT_EQ(TakeLog(), focus ? (Log{"field key 65535", "field key 97"}) : Log{});
    }
}

// Enter presses the template's default push button, else ok; a disabled default button takes no Enter.
TEST_F(DialogTest, EnterPressesTheDefaultButton) {
    ScriptedDialog plain(&log);
    driver.Then([&](HWND) { InputInjector::PressKey(VK_RETURN); });
    EXPECT_TRUE(plain.DoModal());
    // Enter goes through the OK button, so both of its notifications appear, unlike those of
    // Escape.
    EXPECT_EQ(plain.notifications, (Log{"1101 1", "1001 1"}));

    constexpr UINT kDefaultTemplate = 711;
    platform::DialogItemTemplate other = Button(30, "Other", 90);
    other.style = WS_VISIBLE | BS_DEFPUSHBUTTON;
    AddTemplate(kDefaultTemplate, FramedTemplate({Button(IDOK, "OK", 10), other}));
    // The first template got its own copy of the item, so disabling it here affects the second
    // template alone.
    other.style |= WS_DISABLED;
    AddTemplate(kDefaultTemplate + 1, FramedTemplate({Button(IDOK, "OK", 10), other}));
    for (const UINT id : {kDefaultTemplate, kDefaultTemplate + 1}) {
        ScriptedDialog withDefault(&log, id);
        driver.Then([&](HWND) {
            InputInjector::PressKey(VK_RETURN);
            // Enter closes neither dialog, so this click has to. With the enabled default button,
            // Enter shows as the two entries of button 30. With the disabled one it leaves
            // nothing, which proves that OK is not pressed in its place.
            ClickButton(withDefault, IDOK);
        });
        EXPECT_TRUE(withDefault.DoModal());
        EXPECT_EQ(withDefault.notifications, id == kDefaultTemplate
                                                 ? (Log{"1101 30", "1001 30", "1101 1", "1001 1"})
                                                 : (Log{"1101 1", "1001 1"}));
    }
}

// A text field keeps Enter, which it reports, and the dialog stays open.
TEST_F(DialogTest, EnterInATextFieldStaysWithTheField) {
    class FieldDialog : public RecordingDialog {
    public:
        FieldDialog() : RecordingDialog(kDialogTemplate, nullptr) {}
        void OnInitDialog() override {
            auto* field = new WGTextFieldControl;
            field->Create(CRect(5, 5, 80, 20), this, "", 40);
            field->TakeFocus();
            field->StartEditing();
        }
    };
    FieldDialog dialog;
    driver.Then([&](HWND) {
        InputInjector::PressKey(VK_RETURN);
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_FALSE(dialog.DoModal());
    // The field with id 40 sends two notifications of its own, and nothing comes from OK. The last
    // two entries belong to the click on Cancel that ends the dialog.
    EXPECT_EQ(dialog.notifications, (Log{"1701 40", "1702 40", "1101 2", "1001 2"}));
}

// Shown again, the dialog keeps the drawn controls it made the first time, and the template's Win32
// controls made anew go without doubling them.
TEST_F(DialogTest, AModalDialogShownAgainKeepsItsControls) {
    ScriptedDialog dialog(&log);
    driver.Then([&](HWND) { dialog.CloseCancel(); });
    EXPECT_FALSE(dialog.DoModal());
    const int controls = CountControls(dialog);
    EXPECT_EQ(controls, 3);
    // Starts with a value that is neither null nor a real handle, so the check for null below can
    // pass only if the queued step has run.
    HWND firstChild = reinterpret_cast<HWND>(1);
    driver.Then([&](HWND window) {
        // Has to be read while the dialog is open, since its window is gone once DoModal returns.
        firstChild = ::GetWindow(window, GW_CHILD);
        ClickButton(dialog, IDOK);
    });
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_EQ(firstChild, nullptr);
    EXPECT_EQ(CountControls(dialog), controls);
    // Initialisation runs again for the second showing, although the drawn controls are kept.
    EXPECT_EQ(dialog.initialisations, 2);
}

TEST_F(DialogTest, AModelessDialogClosedCallsAfterDestroyedAndIsMadeAgain) {
    ScriptedDialog dialog;
    ASSERT_TRUE(dialog.Create(kDialogTemplate, nullptr));
    Pump();
    const HWND first = dialog.GetWindow()->GetSafeHwnd();
    ClickButton(dialog, IDOK);
    // The click is only queued input; the dialog closes when its messages are handled.
    Pump();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(dialog.destructions, 1);
    EXPECT_EQ(dialog.okCalls, 1);

    ASSERT_TRUE(dialog.Create(kDialogTemplate, nullptr));
    Pump();
    EXPECT_TRUE(IsWindowVisible(dialog.GetWindow()->GetSafeHwnd()));
    // The new window came with the template's Win32 buttons again. They must be gone, while the
    // drawn controls of the first time serve on.
    EXPECT_EQ(::GetWindow(dialog.GetWindow()->GetSafeHwnd(), GW_CHILD), nullptr);
    EXPECT_EQ(CountControls(dialog), 3) << "made once";
    EXPECT_EQ(dialog.initialisations, 2);
    dialog.CloseCancel();
    // Closing by a direct call takes effect at once, without pumping messages.
    EXPECT_EQ(dialog.destructions, 2);
}

TEST_F(DialogTest, CreatingAgainDiscardsTheOpenDialog) {
    ScriptedDialog dialog;
    ASSERT_TRUE(dialog.Create(kDialogTemplate, nullptr));
    const HWND first = dialog.GetWindow()->GetSafeHwnd();
    ASSERT_TRUE(dialog.Create(kDialogTemplate, nullptr));
    // The first window is destroyed within the second Create, before any message is pumped.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(dialog.GetWindow()->GetSafeHwnd(), first);
    EXPECT_EQ(dialog.destructions, 0) << "the old host went before its window";
}

// The layout saved for the template sizes, fonts and centres the dialog and places its controls
// before they are converted.
TEST_F(DialogTest, TheSavedLayoutShapesTheDialogBeforeItsConversion) {
    WGSavedWindowParams layout;
    layout.SetSize(300, 200);
    LOGFONTA font{};
    font.lfHeight = -11;
    std::strcpy(font.lfFaceName, "Arial");
    layout.SetFont(font);
    layout.SetChildRects({CRect(20, 150, 90, 175), CRect(100, 150, 170, 175)});
    const std::string path = folder.File("CR.wnd");
    // Writes a set of saved layouts by hand: the template id, the parameters and an end mark.
    // Numbers are four bytes with the lowest first, so 710, which is 0x2C6, becomes C6 02 00 00.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const unsigned char id[4] = {kDialogTemplate & 0xFF, kDialogTemplate >> 8, 0, 0};
    const unsigned char end[4] = {0xFE, 0xFF, 0xFF, 0xFF};
    std::fwrite(id, 1, 4, file);
    ASSERT_TRUE(layout.SaveParams(file));
    std::fwrite(end, 1, 4, file);
    // Closing flushes the buffered bytes, which must be in the file before Load reads it.
    std::fclose(file);
    WGSavedWindowParamSet set;
    ASSERT_TRUE(set.Load(path.c_str()));
    WGControlReplacement::RegisterSavedWindowParams(&set);
    ScriptedDialog dialog;
    ASSERT_TRUE(dialog.Create(kDialogTemplate, nullptr));
    // The layout has done its work once Create returns, and the registered set is a local of this
    // test, so it is withdrawn straight away.
    WGControlReplacement::RegisterSavedWindowParams(nullptr);
    Pump();
    CRect rect;
    ::GetWindowRect(dialog.GetWindow()->GetSafeHwnd(), &rect);
    // Centred on a screen of 1024 by 768: (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284.
    EXPECT_EQ(rect, CRect(362, 284, 662, 484));
    EXPECT_EQ(dialog.GetControlRect(), CRect(0, 0, 300, 200));
    EXPECT_EQ(dialog.GetControl(IDOK)->GetControlRect(), CRect(20, 150, 90, 175));
    EXPECT_EQ(dialog.GetControl(IDCANCEL)->GetControlRect(), CRect(100, 150, 170, 175));
    // The window must hold the very font handle the cache returns for this description, not just a
    // font that looks the same.
    EXPECT_EQ(reinterpret_cast<HFONT>(dialog.GetWindow()->SendMessage(WM_GETFONT)),
              static_cast<HFONT>(WGFontCache::GetFont(font)->GetSafeHandle()));
}

TEST_F(DialogTest, AMissingTemplateMakesNoDialog) {
    ScriptedDialog modal(&log, kMissingDialogTemplate);
    EXPECT_FALSE(modal.DoModal());
    EXPECT_EQ(modal.initialisations, 0);
    ScriptedDialog modeless;
    EXPECT_FALSE(modeless.Create(kMissingDialogTemplate, nullptr));
    EXPECT_EQ(modeless.GetWindow(), nullptr);
    // Closing a dialog that has no window must do nothing, and AfterDestroyed is not called for a
    // window that never was.
    modeless.CloseOK();
    EXPECT_FALSE(modeless.DoModal());
    EXPECT_EQ(modeless.destructions, 0);
}

} // namespace
