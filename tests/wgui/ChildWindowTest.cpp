/*
 * Checks panels of controls that live in a child window of an ordinary window: their creation,
 * font, placement, painting, keyboard input and destruction. The fixture makes a real visible
 * parent on the screen, and each test creates its panels inside it. Painting and input arrive as
 * window messages, so a test has to call Pump before it reads what a control drew or logged.
 * Several tests end with Destroy or a second Create, because a panel object can outlast its
 * window.
 */
#include "WindowTestSupport.h"

#include "platform/testing/ScreenCapture.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/window/WGChildWindow.h"
#include "wgui/window/WGWindowHook.h"

#include <filesystem>

namespace {

using platform::test::InputInjector;
using Log = std::vector<std::string>;

// Remembers the font it was drawn with.
class FontProbe : public WGControl {
public:
    // The font is read from the device context during the drawing, since what the panel selected
    // there can be seen only while it paints.
    void Draw(CDC* dc) override { font = ::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT); }
    HGDIOBJ font = nullptr;
};

class CountingPanel : public WGChildWindow {
public:
    // Counts the calls, so tests can tell that a successful Create makes one and a failed Create
    // none.
    void OnInitChildWindow() override { ++initialisations; }
    int initialisations = 0;
};

class ChildWindowTest : public WindowTest {
protected:
    ChildWindowTest() {
        // The parent is a popup whose top left corner is at (100, 100) on the screen. Screen
        // positions in the tests are this origin plus the panel's position.
        parent.CreateEx(0, "Static", "parent", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0);
    }

    CWnd parent;
};

TEST_F(ChildWindowTest, APanelInAWindowWithoutFontDrawsWithTheSystemFont) {
    WGChildWindow panel;
    ASSERT_TRUE(panel.Create(&parent, CRect(10, 20, 110, 80)));
    auto* probe = new FontProbe;
    probe->Create(CRect(0, 0, 20, 20), &panel, "", 0);
    // Without the pump the probe would not have painted yet, and its font would still be null.
    Pump();
    EXPECT_EQ(probe->font, ::GetStockObject(SYSTEM_FONT));

    CFont font;
    font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    // The font goes to the parent before the second panel is created, and that panel must draw
    // with it. The font object is declared before withFont, so it is destroyed after the panel
    // that uses it.
    parent.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
    WGChildWindow withFont;
    ASSERT_TRUE(withFont.Create(&parent, CRect(120, 20, 220, 80)));
    auto* fontProbe = new FontProbe;
    fontProbe->Create(CRect(0, 0, 20, 20), &withFont, "", 0);
    Pump();
    EXPECT_EQ(fontProbe->font, font.GetSafeHandle());
}

TEST_F(ChildWindowTest, APanelHasNoFrameNoZoomAndShowsItsPicture) {
    CountingPanel panel;
    ASSERT_TRUE(panel.Create(&parent, CRect(10, 20, 110, 80)));
    EXPECT_EQ(panel.initialisations, 1);
    EXPECT_FALSE(panel.GetWindowHook()->IsZoomPending());
    EXPECT_EQ(panel.GetNonClientFlags(), 0);
    WGButtonControl* button = WGButtonControl::New(CRect(0, 0, 40, 20), &panel, "", 7);
    Pump();
    const HWND window = panel.GetWindow()->GetSafeHwnd();
    CRect rect;
    ::GetWindowRect(window, &rect);
    // The panel's (10, 20) is added to the parent's origin (100, 100), and its size of 100 by 60
    // gives the right and bottom edges.
    EXPECT_EQ(rect, CRect(110, 120, 210, 180));
    EXPECT_EQ(panel.GetControlRect(), CRect(0, 0, 100, 60)) << "the whole window";
    // WM_NCHITTEST takes screen coordinates. The panel's outermost corner already counts as client
    // area, so it has no frame.
    EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(110, 120)), HTCLIENT);
    EXPECT_EQ(ScreenPoint(button, CPoint(0, 0)).x, 110);
    // This point lies in the parent, left of and above the panel. The two points compared with it
    // lie on the button and on the bare panel beside it.
    const COLORREF parentGrey = platform::test::ScreenCapture::ScreenPixel(105, 115);
    EXPECT_NE(platform::test::ScreenCapture::ScreenPixel(112, 122), parentGrey);
    EXPECT_NE(platform::test::ScreenCapture::ScreenPixel(200, 170), parentGrey);
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(parent.GetSafeHwnd(),
                                                          (folder / "child_window.png").string()));
}

// Keys come only as messages to the panel's own window, while it has the focus.
TEST_F(ChildWindowTest, APanelGetsKeysWhileItsWindowHasTheFocus) {
    WGChildWindow panel;
    ASSERT_TRUE(panel.Create(&parent, CRect(10, 20, 110, 80)));
    auto* field = new LoggingControl(&log, "field");
    field->Create(CRect(0, 0, 50, 20), &panel, "", 0);
    field->TakeFocus();
    Pump();
    InputInjector::PressKey('A');
    Pump();
    // TakeFocus chose the field inside the panel, but the panel's window does not have the system
    // focus yet, so the key does not reach it.
    EXPECT_EQ(TakeLog(), Log{});
    panel.GetWindow()->SetFocus();
    InputInjector::PressKey(VK_LEFT);
    Pump();
    EXPECT_EQ(TakeLog(), (Log{"field key 256"}));
}

TEST_F(ChildWindowTest, DestroyingTwiceDoesNothingTheSecondTime) {
    WGChildWindow panel;
    ASSERT_TRUE(panel.Create(&parent, CRect(10, 20, 110, 80)));
    // The handle is saved first, because GetWindow returns null once the panel is destroyed.
    const HWND window = panel.GetWindow()->GetSafeHwnd();
    panel.Destroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(panel.GetWindow(), nullptr);
    panel.Destroy();
    EXPECT_EQ(panel.GetWindow(), nullptr);
    EXPECT_TRUE(panel.Create(&parent, CRect(10, 20, 110, 80))) << "and can be made again";
}

TEST_F(ChildWindowTest, CreatingAgainReplacesTheWindowMadeBefore) {
    CountingPanel panel;
    ASSERT_TRUE(panel.Create(&parent, CRect(10, 20, 110, 80)));
    const HWND first = panel.GetWindow()->GetSafeHwnd();
    ASSERT_TRUE(panel.Create(&parent, CRect(120, 20, 220, 80)));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(panel.GetWindow()->GetSafeHwnd()));
    EXPECT_EQ(panel.initialisations, 2);
}

TEST_F(ChildWindowTest, AFailedCreateLeavesNothingToDeleteTwice) {
    CWnd gone;
    gone.CreateEx(0, "Static", "gone", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    // The window is destroyed while its CWnd object lives on, which gives Create a parent without
    // a window and makes it fail.
    gone.DestroyWindow();
    auto* panel = new CountingPanel;
    EXPECT_FALSE(panel->Create(&gone, CRect(0, 0, 50, 50)));
    EXPECT_EQ(panel->GetWindow(), nullptr);
    EXPECT_EQ(panel->initialisations, 0);
    // Destroy after a failed Create must leave the panel object itself alone, since the test still
    // owns it and deletes it next.
    panel->Destroy();
    delete panel;
}

} // namespace
