/*
 * Checks the system menu a window gets from its styles, how long a program's changes to it last,
 * what AppendMenu turns down, the icons a window keeps, and the menu's opening by keyboard and
 * mouse. The menu tests create a window through the fixture, fetch its menu with GetSystemMenu and
 * compare the item ids in order. The last test drives real input: it queues a step for the open
 * menu, injects keys or a click, pumps messages, and then reads the commands the fixture logged
 * for the window.
 */
#include "WindowFixture.h"

#include "platform/base/LastError.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/MenuIdleScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class SystemMenuTest : public WindowFixture {
protected:
    // Reads the ids by position, top to bottom. A separator shows up as 0, and a destroyed menu,
    // whose count is -1, gives an empty list.
    static std::vector<UINT> Ids(HMENU menu) {
        std::vector<UINT> ids;
        for (int position = 0; position < GetMenuItemCount(menu); ++position)
            ids.push_back(GetMenuItemID(menu, position));
        return ids;
    }
    static std::string Text(HMENU menu, int position) {
        char text[64] = {};
        GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        return text;
    }
};

TEST_F(SystemMenuTest, TheStandardItemsFollowTheWindowsStyles) {
    constexpr UINT kSeparator = 0;
    // SC_RESTORE comes in together with the minimize box, while SC_SIZE and SC_MAXIMIZE need the
    // sizing frame and maximize box that WS_OVERLAPPEDWINDOW adds.
    const struct {
        DWORD style;
        std::vector<UINT> ids;
    } cases[] = {
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, {SC_MOVE, kSeparator, SC_CLOSE}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         {SC_RESTORE, SC_MOVE, SC_MINIMIZE, kSeparator, SC_CLOSE}},
        {WS_OVERLAPPEDWINDOW, {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, kSeparator, SC_CLOSE}},
    };
    for (const auto& [style, ids] : cases) {
        const HWND window = Create(style | WS_VISIBLE, RECT{10, 10, 200, 120});
        const HMENU menu = GetSystemMenu(window, FALSE);
        ASSERT_NE(menu, nullptr) << std::hex << style;
        EXPECT_EQ(Ids(menu), ids) << std::hex << style;
        // The last item is the close command in each case, and its text carries the shortcut after
        // a tab.
        EXPECT_EQ(Text(menu, GetMenuItemCount(menu) - 1), "&Close\tAlt+F4");
        DestroyWindow(window);
    }
    EXPECT_EQ(GetSystemMenu(Create(kPopup | WS_CAPTION, RECT{0, 0, 50, 50}), FALSE), nullptr)
        << "no system menu without WS_SYSMENU";
}

TEST_F(SystemMenuTest, AppendedItemsStayUntilRevertedOrTheWindowIsGone) {
    const HWND window = Create(kPopup | WS_CAPTION | WS_SYSMENU, RECT{10, 10, 200, 120});
    const HMENU menu = GetSystemMenu(window, FALSE);
    // The first GetSystemMenu call with FALSE gave the window a copy of its own, so these
    // additions belong to this window alone.
    ASSERT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, 16, "&About..."));
    EXPECT_EQ(GetSystemMenu(window, FALSE), menu) << "the same copy again";
    EXPECT_EQ(Ids(menu), (std::vector<UINT>{SC_MOVE, 0, SC_CLOSE, 0, 16}));
    EXPECT_EQ(Text(menu, 4), "&About...");

    // TRUE throws the changed copy away and answers null, not a menu; the old handle is dead from
    // here on, and the next call with FALSE makes a new copy with the standard items.
    EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), -1) << "the copy is destroyed";
    const HMENU fresh = GetSystemMenu(window, FALSE);
    EXPECT_EQ(Ids(fresh), (std::vector<UINT>{SC_MOVE, 0, SC_CLOSE}));

    DestroyWindow(window);
    EXPECT_EQ(GetMenuItemCount(fresh), -1) << "gone with its window";
    EXPECT_EQ(GetSystemMenu(window, FALSE), nullptr);
}

TEST_F(SystemMenuTest, AppendMenuRefusesWhatItCannotAdd) {
    const HMENU menu = GetSystemMenu(Create(kPopup | WS_CAPTION | WS_SYSMENU, RECT{0, 0, 90, 90}), FALSE);
    // The address of a local variable is a handle that is not null and yet names no menu.
    int notAMenu = 0;
    SetLastError(0);
    EXPECT_FALSE(AppendMenu(reinterpret_cast<HMENU>(&notAMenu), MF_STRING, 1, "x"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(AppendMenu(menu, MF_STRING, 1, nullptr)) << "a string item without its text";
    // With MF_POPUP the id argument has to be a submenu's handle, and 1 is none.
    EXPECT_FALSE(AppendMenu(menu, MF_POPUP, 1, "&Popup"));
    // Still the move item, the separator and the close item: a refused call leaves nothing behind.
    EXPECT_EQ(GetMenuItemCount(menu), 3);
}

TEST_F(SystemMenuTest, WindowsKeepTheirIconsAndOfferTheClassIconForDragging) {
    const HICON big = LoadIcon(nullptr, IDI_APPLICATION);
    const HICON small = LoadIcon(nullptr, IDI_WARNING);
    const HICON classIcon = LoadIcon(nullptr, IDI_QUESTION);
    // Clears a registration left under this name, which would make RegisterClass fail.
    UnregisterClass("IconWindow", nullptr);
    const WNDCLASS windowClass{0,         DefWindowProc, 0,       0,       nullptr,
                               classIcon, nullptr,       nullptr, nullptr, "IconWindow"};
    ASSERT_NE(RegisterClass(&windowClass), 0);
    const HWND window = Create(kPopup, RECT{0, 0, 40, 40}, nullptr, 0, "IconWindow");

    // The class has an icon, but WM_GETICON answers only what was set on the window itself, so it
    // starts at 0.
    EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(small)),
              reinterpret_cast<LRESULT>(big))
        << "answers the icon it replaces";
    EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    // The drag icon is the class's, even though the window now has icons of its own.
    EXPECT_EQ(SendMessage(window, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(classIcon));
    DestroyWindow(window);
    UnregisterClass("IconWindow", nullptr);
}

// Alt+Space opens the system menu at the client area's corner, a right click on the caption at the
// pointer; the item chosen comes back as a system command with its id.
TEST_F(SystemMenuTest, AltSpaceAndARightClickOnTheCaptionOpenTheSystemMenu) {
    using platform::test::InputInjector;
    const HWND window = Create(kPopup | WS_CAPTION | WS_SYSMENU, RECT{40, 30, 300, 200});
    ASSERT_TRUE(AppendMenu(GetSystemMenu(window, FALSE), MF_STRING, 16, "&About..."));
    SetFocus(window);
    RECT client{};
    GetClientRect(window, &client);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    RECT caption{};
    GetWindowRect(window, &caption);
    // The window's top and the client area's top enclose the caption, so the point halfway between
    // them lies on it.
    const POINT onCaption{caption.left + 60, (caption.top + corner.y) / 2};

    MenuIdleScript script;
    std::vector<POINT> openedAt;
    // Notes the menu's corner before the key press, because the choice closes the menu. The key A
    // picks the item through the mnemonic in "&About...".
    const auto chooseAbout = [&](HWND menuWindow) {
        RECT opened{};
        GetWindowRect(menuWindow, &opened);
        openedAt.push_back(POINT{opened.left, opened.top});
        InputInjector::PressKey('A', 'a');
    };
    // Queued before the input is pumped, since this step makes the choice that ends the menu.
    script.Then([&](HWND menuWindow) {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "platform";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((folder / "system_menu.png").string()));
        chooseAbout(menuWindow);
    });
    InputInjector::KeyDown(VK_MENU);
    InputInjector::PressKey(VK_SPACE);
    InputInjector::KeyUp(VK_MENU);
    Pump();
    script.Then(chooseAbout);
    InputInjector::Click(onCaption, platform::MouseButton::Right);
    Pump();

    ASSERT_EQ(openedAt.size(), 2u);
    EXPECT_EQ(openedAt[0].x, corner.x);
    EXPECT_EQ(openedAt[0].y, corner.y);
    EXPECT_EQ(openedAt[1].x, onCaption.x);
    EXPECT_EQ(openedAt[1].y, onCaption.y);
    std::vector<WPARAM> commands;
    // Counts only the added item's id, so other system commands in the log do not matter. One is
    // expected for each way of opening the menu.
    for (const LoggedMessage& entry : Logged(window, WM_SYSCOMMAND))
        if (entry.wParam == 16)
            commands.push_back(entry.wParam);
    EXPECT_EQ(commands.size(), 2u);
    DestroyWindow(window);
}

} // namespace
