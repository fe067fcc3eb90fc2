/*
 * Registers strings, dialogs, images and menus in the process-wide resource table under three
 * module handles, then reads them back through table lookups, Win32 load calls and the framework's
 * module search. A lookup that names a module stays within it, while a chain search tries the
 * program, then the libraries in order. Images are written as bitmap files first, because the
 * table is given paths. The last test follows loaded icons and window captions through to the
 * headless desktop, pumping messages before it reads what is shown.
 */
#include "WindowFixture.h"

#include "platform/framework/AfxResources.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/window/Cursors.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DialogTemplate;
using platform::ImageResource;
using platform::MenuTemplate;
using platform::ResourceName;
using platform::ResourceTable;

// A program and two libraries of this test's own, forgotten afterwards.
class ResourceTest : public WindowFixture {
protected:
    // Library modules are identified by name: asking again for the same name gives the same
    // handle, as the first test checks.
    ResourceTest()
        : program(platform::ProgramModule()), first(platform::LibraryModule("resource-test-first")),
          second(platform::LibraryModule("resource-test-second")) {}
    // The table outlives each test, so entries left behind would leak into others. The icon 101
    // registered for the desktop test, for instance, would break the check that the program has no
    // such icon.
    ~ResourceTest() override {
        for (HINSTANCE module : {program, first, second})
            ResourceTable::Instance().RemoveModule(module);
    }

    // A w × h .bmp of one colour.
    std::string Picture(const std::string& name, int width, int height, COLORREF colour) {
        const HDC dc = CreateCompatibleDC(nullptr);
        // The negative height asks for a top-down bitmap, at 24 bits per pixel without
        // compression.
        BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
        void* bits = nullptr;
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        // FillRect leaves out the right and bottom edges, so 0,0,width,height covers exactly the
        // whole bitmap.
        const RECT all{0, 0, width, height};
        const HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // Puts the old bitmap back before the DC goes, so the new one is no longer selected when
        // it is saved and deleted.
        SelectObject(dc, previous);
        DeleteDC(dc);
        const std::string path = folder.File(name);
        SaveBitmapFile(bitmap, path.c_str());
        DeleteObject(bitmap);
        return path;
    }

    // As a member it outlives the destructor's body, so the modules whose entries name its files
    // are removed first.
    TempDir folder;
    ResourceTable& table = ResourceTable::Instance();
    // Members are initialised in declaration order, so first is obtained before second whatever
    // the constructor's list says.
    HINSTANCE program;
    HINSTANCE first;
    HINSTANCE second;
};

TEST_F(ResourceTest, NamesAreNumbersOrStringsWithoutCase) {
    EXPECT_EQ(ResourceName(MAKEINTRESOURCE(4002)), ResourceName(4002));
    // A leading # turns the digits into a number; without it, "4002" below is an ordinary name.
    EXPECT_EQ(ResourceName("#4002"), ResourceName(4002));
    EXPECT_EQ(ResourceName("Startup"), ResourceName("STARTUP"));
    EXPECT_NE(ResourceName("4002"), ResourceName(4002));
    // Numeric names are 16-bit, at most 65535, so this one stays a string.
    EXPECT_TRUE(ResourceName("#99999").IsNumber() == false);
    EXPECT_EQ(platform::LibraryModule("resource-test-first"), first);
    EXPECT_NE(first, program);
}

TEST_F(ResourceTest, TheChainSearchesTheProgramFirstThenTheLibrariesInOrder) {
    // The second library is filled first, which shows that the search order does not follow the
    // order in which entries are added.
    table.AddString(second, 100, "second's");
    table.AddString(first, 100, "first's");
    table.AddString(first, 117, "only first");
    EXPECT_EQ(table.FindModule(100, RT_STRING), nullptr) << "strings are found by block";
    // Strings are grouped in blocks of 16, numbered from 1: 100 / 16 + 1 is block 7, holding 96 to
    // 111, and 117 falls in block 8.
    EXPECT_EQ(table.FindModule(100 / 16 + 1, RT_STRING), first);
    table.AddString(program, 101, "program's");
    // String 101 shares block 7 with string 100, so the program now wins the search for that block
    // although it has no string 100 itself.
    EXPECT_EQ(table.FindModule(100 / 16 + 1, RT_STRING), program);
    // The second library has block 7 but not block 8, and a search that names a module does not go
    // on to the others.
    EXPECT_EQ(FindResource(second, MAKEINTRESOURCE(117 / 16 + 1), RT_STRING), nullptr);
    EXPECT_NE(FindResource(first, MAKEINTRESOURCE(117 / 16 + 1), RT_STRING), nullptr);

    char text[8];
    // The seven characters and their terminator fill the buffer exactly.
    EXPECT_EQ(LoadString(first, 100, text, sizeof text), 7);
    EXPECT_STREQ(text, "first's");
    // A size of 5 leaves room for four characters and the terminator; the count returned leaves
    // the terminator out.
    EXPECT_EQ(LoadString(first, 117, text, 5), 4);
    EXPECT_STREQ(text, "only");
    // A string that is not found still overwrites the buffer, so the "only" from the previous call
    // does not linger.
    EXPECT_EQ(LoadString(second, 117, text, sizeof text), 0);
    EXPECT_STREQ(text, "");

    // Adding an id a second time replaces the earlier text.
    table.AddString(first, 100, "replaced");
    EXPECT_EQ(*table.FindString(first, 100), "replaced");
}

TEST_F(ResourceTest, DialogTemplatesComeBackAsRegistered) {
    table.AddDialog(first, 4002,
                    DialogTemplate{.caption = "Corvane Ridge",
                                   .cx = 174,
                                   .cy = 42,
                                   .fontName = "Microsoft Sans Serif",
                                   .pointSize = 8,
                                   .style = WS_POPUP | WS_CAPTION,
                                   .items = {{.id = 5001,
                                              .className = "Static",
                                              .style = WS_CHILD | WS_VISIBLE,
                                              .text = "Please wait",
                                              .x = 1,
                                              .y = 3,
                                              .cx = 165,
                                              .cy = 17},
                                             {.id = 5002,
                                              .className = "Static",
                                              .style = WS_CHILD,
                                              .text = "Working...",
                                              .x = 4,
                                              .y = 24,
                                              .cx = 165,
                                              .cy = 14}}});
    EXPECT_EQ(table.FindModule(4002, RT_DIALOG), first);
    EXPECT_NE(FindResource(first, MAKEINTRESOURCE(4002), RT_DIALOG), nullptr);
    // The same id under another module finds nothing, although the chain search above reaches it.
    EXPECT_EQ(table.FindDialog(program, 4002), nullptr);
    const auto dialog = table.FindDialog(first, 4002);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, "Corvane Ridge");
    EXPECT_EQ(dialog->cx, 174);
    EXPECT_EQ(dialog->pointSize, 8);
    // Stops the test here on a wrong count, since the checks below index the second item.
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[1].id, 5002);
    EXPECT_EQ(dialog->items[1].text, "Working...");
    EXPECT_EQ(dialog->items[1].y, 24);
}

TEST_F(ResourceTest, BitmapsAndCursorsLoadFromTheirFiles) {
    // The width of 85 at 24 bits is not a multiple of four bytes: a row holds 255 bytes and is
    // padded to 256, so the file round trip also covers padding.
    table.AddBitmap(program, 143, Picture("caption.bmp", 85, 23, RGB(10, 20, 30)));
    const HBITMAP bitmap = LoadBitmap(program, MAKEINTRESOURCE(143));
    ASSERT_NE(bitmap, nullptr);
    BITMAP description;
    GetObject(bitmap, sizeof description, &description);
    EXPECT_EQ(description.bmWidth, 85);
    EXPECT_EQ(description.bmHeight, 23);
    // The caller owns a loaded bitmap and deletes it, whereas the cursor below is shared between
    // loads.
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmap(first, MAKEINTRESOURCE(143)), nullptr);
    // Registering a path with no file behind it goes through; it is the load that yields null. The
    // lookup ignores case, so the name itself does match.
    table.AddBitmap(program, "Missing", folder.File("missing.bmp"));
    EXPECT_EQ(LoadBitmap(program, "missing"), nullptr);

    table.AddCursor(program, 10005,
                    ImageResource{Picture("cursor.bmp", 32, 32, RGB(255, 0, 255)), POINT{3, 4}});
    const HCURSOR cursor = LoadCursor(program, MAKEINTRESOURCE(10005));
    ASSERT_NE(cursor, nullptr);
    // A second load returns the same handle, not a new cursor.
    EXPECT_EQ(LoadCursor(program, MAKEINTRESOURCE(10005)), cursor);
    // A null module means the system's own cursors, which do not include this number.
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(10005)), nullptr);
    EXPECT_EQ(table.FindModule(10005, RT_GROUP_CURSOR), program);
    const user::Cursor* loaded = user::Cursors::Instance().Find(cursor);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Hotspot().x, 3);
    EXPECT_EQ(loaded->Image()->GetSurface().Width(), 32);
    EXPECT_NE(LoadIcon(nullptr, IDI_WARNING), nullptr);
    EXPECT_EQ(LoadIcon(program, MAKEINTRESOURCE(101)), nullptr);
}

TEST_F(ResourceTest, TheFrameworkFindsTheModuleHoldingAResourceAlongTheChain) {
    table.AddBitmap(second, 1001, Picture("library.bmp", 4, 4, RGB(1, 2, 3)));
    table.AddCursor(first, 1040, ImageResource{Picture("arrow.bmp", 32, 32, RGB(255, 0, 255)), POINT{1, 1}});
    // Neither the program nor the first library has this bitmap yet, so the search runs on to the
    // second.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1001), RT_BITMAP), second);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1040), RT_GROUP_CURSOR), first);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1040), RT_BITMAP), nullptr) << "another kind";
    table.AddBitmap(program, 1001, Picture("program.bmp", 4, 4, RGB(3, 2, 1)));
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1001), RT_BITMAP), program) << "the program comes first";
    EXPECT_EQ(AfxFindResourceHandle(nullptr, RT_BITMAP), nullptr);
}

TEST_F(ResourceTest, MenusLoadWithTheirPopups) {
    table.AddMenu(program, 200,
                  MenuTemplate{{{.text = "&File",
                                 .popup = {{.text = "&Open", .id = 3062},
                                           {.flags = MF_SEPARATOR},
                                           {.text = "E&xit", .id = 1005}}},
                                {.text = "&About", .id = 4001}}});
    const HMENU menu = LoadMenu(program, MAKEINTRESOURCE(200));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    // An item that opens a popup has no command id, which is reported as -1.
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(menu, 1), 4001u);
    const HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    // The separator takes position 1, so Exit is at position 2.
    EXPECT_EQ(GetMenuItemID(file, 2), 1005u);
    char text[16];
    // A search by command goes down into popups, so the top menu finds an item of its File popup.
    // The length 5 counts the ampersand.
    EXPECT_EQ(GetMenuString(menu, 1005, text, sizeof text, MF_BYCOMMAND), 5);
    EXPECT_STREQ(text, "E&xit");
    // The popup belongs to its parent menu and cannot be destroyed alone. Destroying the parent
    // takes it along, after which its handle gives a count of -1.
    EXPECT_FALSE(DestroyMenu(file));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_EQ(LoadMenu(first, MAKEINTRESOURCE(200)), nullptr);
}

TEST_F(ResourceTest, TheDesktopShowsTheMainWindowsCaptionAndIcon) {
    table.AddIcon(program, 101, ImageResource{Picture("big.bmp", 32, 32, RGB(0, 128, 0))});
    table.AddIcon(program, 102, ImageResource{Picture("small.bmp", 16, 16, RGB(0, 0, 128))});
    const HICON big = LoadIcon(program, MAKEINTRESOURCE(101));
    const HICON small = LoadIcon(program, MAKEINTRESOURCE(102));
    // Gives the address of the icon's surface, so the checks below compare identity, not pixels:
    // the desktop must show that very surface.
    const auto picture = [](HICON icon) {
        return &user::Cursors::Instance().Find(icon)->Image()->GetSurface();
    };
    platform::HeadlessBackend& desktop = session.Backend();

    const HWND main = Create(kPopup, RECT{0, 0, 300, 200});
    SetWindowText(main, "Corvane Ridge");
    SendMessage(main, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // Messages are pumped before each look at the desktop, so the changes made above have been
    // handled by then.
    Pump();
    EXPECT_EQ(desktop.ShownCaption(), "Corvane Ridge");
    EXPECT_EQ(desktop.ShownIcon(), picture(small)) << "the small icon while there is no big one";

    const HWND box = Create(kPopup | WS_CAPTION, RECT{50, 50, 200, 120}, main);
    // The active box has no caption or icon of its own here. The changes that follow go to its
    // owner and must still reach the desktop, where the big icon now replaces the small one.
    SetActiveWindow(box);
    SendMessage(main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SetWindowText(main, "Corvane Ridge - Day 2");
    Pump();
    EXPECT_EQ(desktop.ShownCaption(), "Corvane Ridge - Day 2") << "an owned window names its owner";
    EXPECT_EQ(desktop.ShownIcon(), picture(big));

    // This window has no owner and no icon, so the desktop must drop the main window's icon as
    // well as its caption.
    const HWND alone = Create(kPopup, RECT{0, 0, 90, 90});
    SetWindowText(alone, "Options");
    SetActiveWindow(alone);
    Pump();
    EXPECT_EQ(desktop.ShownCaption(), "Options");
    EXPECT_EQ(desktop.ShownIcon(), nullptr);
}

} // namespace
