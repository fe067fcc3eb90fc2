/*
 * Checks button, static and list box controls by the messages they send and the pixels they show,
 * and frame drawing by the pixels of an off-screen canvas. The fixture writes solid-colour bitmap
 * files and registers them as program resources, so one pixel is enough to tell which picture a
 * control is showing. The button and picture tests change a state, call Pump so that pending
 * messages are handled, and then read the logged messages or the captured pixels; a check made
 * before Pump could still see the old state.
 */
#include "TestCanvas.h"
#include "WindowFixture.h"

#include "platform/framework/CBitmapButton.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/SolidBitmapFile.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace {

using platform::test::ScreenCapture;

constexpr COLORREF kUpColour = RGB(200, 30, 30);
constexpr COLORREF kDownColour = RGB(30, 200, 30);
constexpr COLORREF kDisabledColour = RGB(30, 30, 200);

// COLORREF keeps red in its low byte, while the value built here has it in the third: RGB(200, 30,
// 30) is 0x001E1EC8 and becomes 0x00C81E1E.
std::uint32_t Raw(COLORREF colour) {
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) |
           GetBValue(colour);
}

class BitmapControlsTest : public WindowFixture {
protected:
    // The members declared below are initialised before this body runs, so folder and pictures are
    // ready when AddPicture uses them.
    BitmapControlsTest() {
        parentWindow = Create(kPopup, RECT{0, 0, 300, 200});
        AddPicture("BTNU", kUpColour);
        AddPicture("BTND", kDownColour);
        AddPicture("BTNX", kDisabledColour);
        AddPicture(64020, kUpColour, 36, 33);
    }

    // Resources go by a string or by a number, hence the template. The counter gives each picture
    // its own file, so a later one does not overwrite an earlier one. ASSERT_TRUE needs a function
    // returning void, which a constructor is not; a failed write leaves that picture unregistered.
    template <class Name>
    void AddPicture(Name name, COLORREF colour, int width = 20, int height = 16) {
        const std::string path = folder.File("picture" + std::to_string(++pictures) + ".bmp");
        ASSERT_TRUE(WriteSolidBitmapFile(path, width, height, Raw(colour)));
        platform::ResourceTable::Instance().AddBitmap(platform::ProgramModule(), name, path);
    }

    HWND parentWindow = nullptr;
    TempDir folder;
    int pictures = 0;
};

TEST_F(BitmapControlsTest, OwnerDrawnButtonAsksItsParentToDrawEachStateAndClicksAsAPushButton) {
    std::vector<DRAWITEMSTRUCT> draws;
    // The structure is copied because lParam points to it just for the length of the message.
    Handle(parentWindow, WM_DRAWITEM, [&](HWND, WPARAM, LPARAM lParam) {
        draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    });
    // For a child window the menu argument carries the control's identifier; this 7 comes back in
    // CtlID and in WM_COMMAND.
    const HWND button = CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 20, 16,
                                       parentWindow, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
    Pump();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, ODT_BUTTON);
    EXPECT_EQ(draws.back().CtlID, 7u);
    EXPECT_EQ(draws.back().hwndItem, button);
    EXPECT_EQ(draws.back().rcItem.right, 20);
    EXPECT_EQ(draws.back().rcItem.bottom, 16);
    EXPECT_EQ(draws.back().itemState & ODS_SELECTED, 0u);

    // The button covers x 10 to 29 and y 10 to 25 of a parent placed at 0,0, so 15,15 presses and
    // releases inside it, as a click requires.
    platform::test::InputInjector::PressButton(POINT{15, 15});
    Pump();
    EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
    platform::test::InputInjector::ReleaseButton(POINT{15, 15});
    Pump();
    EXPECT_EQ(draws.back().itemState & ODS_SELECTED, 0u);
    const std::vector<LoggedMessage> commands = Logged(parentWindow, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(7, BN_CLICKED));

    EnableWindow(button, FALSE);
    Pump();
    EXPECT_TRUE(draws.back().itemState & ODS_DISABLED);
}

TEST_F(BitmapControlsTest, BitmapButtonShowsItsUpDownAndDisabledPictures) {
    CWnd parent;
    ASSERT_TRUE(parent.SubclassWindow(parentWindow));
    CBitmapButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 30, 26}, &parent, 5));
    ASSERT_TRUE(button.LoadBitmaps("BTNU", "BTND", nullptr, "BTNX"));
    button.Invalidate();
    Pump();
    // 19,15 is the last pixel of the 20 by 16 picture, so the picture has to reach the button's
    // far corner.
    EXPECT_EQ(ScreenCapture::WindowPixel(button, 19, 15), kUpColour);
    button.SetState(TRUE);
    Pump();
    EXPECT_EQ(ScreenCapture::WindowPixel(button, 0, 0), kDownColour);
    // The push is undone first, so that the disabled picture is not tested on a button still held
    // down.
    button.SetState(FALSE);
    button.EnableWindow(FALSE);
    Pump();
    EXPECT_EQ(ScreenCapture::WindowPixel(button, 5, 5), kDisabledColour);
    EXPECT_FALSE(button.LoadBitmaps("MISSING"));
    // The fixture made this window, so the wrapper lets go of it before leaving scope.
    parent.UnsubclassWindow();
}

TEST_F(BitmapControlsTest, BitmapStaticLoadsItsTemplatePictureAndTakesAnotherWithSetImage) {
    // Text of the form #number names a resource by its number, here the 36 by 33 picture, whose
    // last pixel is 35,32.
    const HWND picture = CreateWindowEx(0, "Static", "#64020", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 40,
                                        40, parentWindow, nullptr, nullptr, nullptr);
    Pump();
    EXPECT_NE(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_EQ(ScreenCapture::WindowPixel(picture, 35, 32), kUpColour);

    const HBITMAP own = LoadBitmap(platform::ProgramModule(), "BTND");
    // The loaded picture belongs to the control, so the caller is handed nothing to delete.
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(own)), 0);
    Pump();
    EXPECT_EQ(ScreenCapture::WindowPixel(picture, 0, 0), kDownColour);
    // 25,20 lay inside the old 36 by 33 picture but is outside the new 20 by 16 one, so the old
    // picture must be gone from there.
    EXPECT_NE(ScreenCapture::WindowPixel(picture, 25, 20), kDownColour);
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(own));
    DestroyWindow(picture);
    DeleteObject(own);
}

TEST_F(BitmapControlsTest, DrawFrameControlDrawsPushedButtonsAndTheDownArrow) {
    TestCanvas canvas(20, 20, 32);
    RECT area{0, 0, 20, 20};
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &area, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(canvas.Dc(), 19, 19), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(GetPixel(canvas.Dc(), 10, 10), GetSysColor(COLOR_BTNFACE));

    // This is drawn over the pushed button. The bottom right corner has the same colour in both,
    // so the top left one tells them apart.
    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &area, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(canvas.Dc(), 19, 19), GetSysColor(COLOR_3DDKSHADOW));

    ASSERT_TRUE(DrawFrameControl(canvas.Dc(), &area, DFC_SCROLL, DFCS_SCROLLDOWN));
    // Six rows from y 7: the widest at the top, the point at the bottom, centred on x 10.
    EXPECT_EQ(GetPixel(canvas.Dc(), 5, 7), GetSysColor(COLOR_BTNTEXT));
    // The half width shrinks by one a row, from 5 at y 7 to 0 at y 12: the top row runs from 5 to
    // 15 and the point is x 10 alone.
    EXPECT_EQ(GetPixel(canvas.Dc(), 15, 7), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(canvas.Dc(), 10, 12), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(canvas.Dc(), 9, 12), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(canvas.Dc(), 10, 13), GetSysColor(COLOR_BTNFACE));

    EXPECT_FALSE(DrawFrameControl(canvas.Dc(), &area, DFC_SCROLL, 0));
    EXPECT_FALSE(DrawFrameControl(canvas.Dc(), &area, 0, DFCS_BUTTONPUSH));
}

TEST_F(BitmapControlsTest, ListWithoutIntegralHeightKeepsTheHeightItWasMadeWith) {
    // Without the style the list fits its height to its rows; with it, the 67 pixels asked for
    // stay.
    for (const DWORD style : {DWORD(0), LBS_NOINTEGRALHEIGHT}) {
        const HWND list = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 0, 0,
                                         100, 67, parentWindow, nullptr, nullptr, nullptr);
        RECT bounds{};
        GetWindowRect(list, &bounds);
        if (style)
            EXPECT_EQ(bounds.bottom - bounds.top, 67);
        else
            EXPECT_NE(bounds.bottom - bounds.top, 67) << "the font's rows do not fill 67 pixels exactly";
        DestroyWindow(list);
    }
}

} // namespace
