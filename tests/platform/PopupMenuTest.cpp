/*
 * Runs real popup menus and drives them with injected keys and mouse input. TrackPopupMenu does
 * not return until the menu ends, so a test first queues its steps on script, each step receiving
 * a menu window, and then opens the menu. The results are read afterwards from the return value,
 * the messages logged for the owner window and the states of the menu items. Pump comes before the
 * WM_COMMAND checks, since a chosen command is posted and not sent.
 */
#include "platform/framework/CCmdUI.h"
#include "platform/framework/CWnd.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/MenuIdleScript.h"
#include "tests/platform/WindowFixture.h"

#include <filesystem>

namespace {

using platform::test::InputInjector;

constexpr UINT kOpen = 101;
constexpr UINT kQuit = 103;
constexpr UINT kNoHandler = 104;
constexpr UINT kFirst = 201;
constexpr UINT kSecond = 202;
// The rows of the menu below: Open, a separator, More (a sub-menu of First and a grayed Second),
// Quit with its shortcut, and Reload.
constexpr int kMorePosition = 2;

// The menu of every test here, loaded from a template as the program's menus are.
class PopupMenuTest : public WindowFixture {
protected:
    PopupMenuTest() {
        platform::ResourceTable::Instance().AddMenu(
            platform::ProgramModule(), 300,
            platform::MenuTemplate{
                {{.text = "Menu",
                  .popup = {{.text = "&Open", .id = kOpen},
                            {.flags = MF_SEPARATOR},
                            {.text = "&More",
                             .popup = {{.text = "&First", .id = kFirst},
                                       {.text = "&Second", .id = kSecond, .flags = MF_GRAYED}}},
                            {.text = "&Quit\tCtrl+Q", .id = kQuit},
                            {.text = "&Reload", .id = kNoHandler}}}}});
        m_loaded = LoadMenu(platform::ProgramModule(), MAKEINTRESOURCE(300));
        // The loaded menu is a bar with the single entry "Menu"; the tests open the popup beneath
        // it.
        menu = GetSubMenu(m_loaded, 0);
        owner = Create(kPopup, RECT{0, 0, 400, 300});
        SetFocus(owner);
    }
    // Destroying the bar also destroys its popups, so menu needs no call of its own.
    ~PopupMenuTest() override { DestroyMenu(m_loaded); }

    // The screen point in the middle of a row of a menu level, counting the rows that are not
    // separators: the first level's (Open, More, Quit, Reload, a separator after Open), or the
    // sub-menu's (First, Second).
    static POINT RowCentre(HWND menuWindow, int row, bool withSeparator) {
        RECT rect{};
        GetWindowRect(menuWindow, &rect);
        const int border = 3;
        const int separator = withSeparator ? 7 : 0;
        const int rows = withSeparator ? 4 : 2;
        // The row height comes from the window's height, so it need not be known. With rows of 20
        // the first level is 2 * 3 + 7 + 4 * 20 = 93 high, and row 1 (More) has its centre at 3 +
        // 20 + 7 + 10 = 40 below the top.
        const int rowHeight = (rect.bottom - rect.top - 2 * border - separator) / rows;
        const int top = rect.top + border + row * rowHeight + (withSeparator && row > 0 ? separator : 0);
        return POINT{(rect.left + rect.right) / 2, top + rowHeight / 2};
    }

    std::vector<HMENU> InitialisedMenus() const {
        std::vector<HMENU> menus;
        // wParam of WM_INITMENUPOPUP is the menu about to open, so the list shows the order in
        // which levels opened.
        for (const LoggedMessage& entry : Logged(owner, WM_INITMENUPOPUP))
            menus.push_back(reinterpret_cast<HMENU>(entry.wParam));
        return menus;
    }

    HMENU menu = nullptr;
    HWND owner = nullptr;
    MenuIdleScript script;

private:
    HMENU m_loaded = nullptr;
};

TEST_F(PopupMenuTest, TheKeyboardWalksPastSeparatorsIntoASubMenuAndChoosesOnlyWhatIsNotGrayed) {
    script.Then([](HWND) {
        // Down selects Open, Down passes the separator to More, and Right enters the sub-menu at
        // First. Down then reaches the grayed Second, where Return chooses nothing; Up goes back
        // to First and Return chooses it.
        for (const UINT key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN, VK_UP, VK_RETURN})
            InputInjector::PressKey(key);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, owner, nullptr), static_cast<BOOL>(kFirst));
    EXPECT_EQ(InitialisedMenus(), (std::vector<HMENU>{menu, GetSubMenu(menu, kMorePosition)}));
    // The high word would be nonzero for a window menu; the low word is the item's position in its
    // parent, separators counted.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(Logged(owner, WM_INITMENUPOPUP)[1].lParam)), 0);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(Logged(owner, WM_INITMENUPOPUP)[1].lParam)), kMorePosition);
    // Delivers whatever was posted, without which an empty log would prove nothing.
    Pump();
    EXPECT_TRUE(Logged(owner, WM_COMMAND).empty()) << "the command is answered, not posted";
    EXPECT_EQ(script.Overruns(), 0);
}

TEST_F(PopupMenuTest, EscapeClosesOneLevelAtATimeAndMnemonicsChoose) {
    HWND firstLevel = nullptr;
    script.Then([&](HWND level) {
        firstLevel = level;
        InputInjector::PressKey('M', 'm');
    });
    script.Then([&](HWND level) {
        EXPECT_NE(level, firstLevel) << "the sub-menu is open";
        InputInjector::PressKey(VK_ESCAPE);
    });
    script.Then([&](HWND level) {
        EXPECT_EQ(level, firstLevel) << "only the sub-menu closed";
        InputInjector::PressKey(VK_ESCAPE);
    });
    // Leaving the menu without a choice gives 0, which is no item's id.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 0);

    script.Then([](HWND) { InputInjector::PressKey('Q', 'q'); });
    // Without TPM_RETURNCMD the result only tells success, and the id arrives in a posted
    // WM_COMMAND.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 50, 50, 0, owner, nullptr));
    Pump();
    ASSERT_EQ(Logged(owner, WM_COMMAND).size(), 1u);
    EXPECT_EQ(Logged(owner, WM_COMMAND)[0].wParam, kQuit);
    EXPECT_EQ(script.Overruns(), 0);
}

TEST_F(PopupMenuTest, HoveringOpensASubMenuAClickChoosesAndAPressOutsideEnds) {
    // Row 1 is More, as RowCentre does not count the separator. Resting the mouse there opens the
    // sub-menu, whose window the next step receives.
    script.Then([](HWND level) { InputInjector::MoveMouse(RowCentre(level, 1, true)); });
    script.Then([](HWND subMenu) {
        InputInjector::Click(RowCentre(subMenu, 1, false));
        InputInjector::Click(RowCentre(subMenu, 0, false));
    });
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 60, 40, 0, owner, nullptr));
    Pump();
    ASSERT_EQ(Logged(owner, WM_COMMAND).size(), 1u) << "the grayed item took no click";
    EXPECT_EQ(Logged(owner, WM_COMMAND)[0].wParam, kFirst);

    // Otherwise the command from the first half would still be in the log.
    ClearLog();
    script.Then([](HWND) { InputInjector::Click(POINT{900, 700}); });
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_LEFTALIGN, 60, 40, 0, owner, nullptr));
    Pump();
    EXPECT_TRUE(Logged(owner, WM_COMMAND).empty());
    EXPECT_EQ(script.Overruns(), 0);
}

TEST_F(PopupMenuTest, AMenuAtTheScreensCornerStaysOnTheScreen) {
    RECT shown{};
    script.Then([&](HWND level) {
        GetWindowRect(level, &shown);
        InputInjector::PressKey(VK_ESCAPE);
    });
    // Only 4 columns and 8 rows of a 1024 by 768 screen remain from this point, so the menu has to
    // move. The width check below shows that it was not squeezed instead.
    TrackPopupMenu(menu, TPM_LEFTALIGN, 1020, 760, 0, owner, nullptr);
    EXPECT_LE(shown.right, 1024);
    EXPECT_LE(shown.bottom, 768);
    EXPECT_GT(shown.right - shown.left, 60);
}

// A framework owner that carries out Open (checked) and Quit (a radio mark), and nothing else.
class CommandOwner : public CWnd {
public:
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override {
        // The code must be tested first, because extra is taken as a CCmdUI only for this code.
        // Returning TRUE marks the item as answered, which keeps the framework from graying it.
        if (code == CN_UPDATE_COMMAND_UI && (id == kOpen || id == kQuit)) {
            auto* update = static_cast<CCmdUI*>(extra);
            if (id == kOpen)
                update->SetCheck(1);
            else
                update->SetRadio(TRUE);
            return TRUE;
        }
        return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
    }
};

TEST_F(PopupMenuTest, TheFrameworkGraysWhatNobodyHandlesAndShowsTheMarksAnsweredAndThePicture) {
    CommandOwner framework;
    ASSERT_TRUE(framework.CreateEx(0, kClass, "owner", kPopup, 0, 0, 400, 300, nullptr, nullptr));
    // The sub-menu has to open, since its items are updated only when its own popup is
    // initialised.
    script.Then([](HWND level) { InputInjector::MoveMouse(RowCentre(level, 1, true)); });
    script.Then([](HWND) {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "platform";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((folder / "popup_menu.png").string()));
        // One Escape for each open level; otherwise TrackPopupMenu would not return.
        InputInjector::PressKey(VK_ESCAPE);
        InputInjector::PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_LEFTALIGN, 80, 60, 0, framework.m_hWnd, nullptr));
    EXPECT_EQ(GetMenuState(menu, kOpen, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, kQuit, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_EQ(GetMenuState(menu, kNoHandler, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, kFirst, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED)) << "its own turn came";
    // More opens a sub-menu and is no command, so it is not grayed for want of a handler.
    EXPECT_EQ(GetMenuState(menu, kMorePosition, MF_BYPOSITION), static_cast<UINT>(MF_POPUP));
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(script.Overruns(), 0);
}

} // namespace
