/*
 * Drives the open and save file dialogs with injected keys and clicks, and checks the listing, the
 * chosen path, the message boxes and the error codes. The dialog calls are modal, so each test
 * first hands the driver an action that works the dialog while the call is blocked, and checks the
 * collected results after it returns. Boxes raised by the dialog are answered by a further action,
 * queued from inside the first. The fixture's temporary folder supplies the entries, and its
 * buffers carry names into and paths out of the dialog. Row numbers in the tests depend on those
 * entries and on the file type selected.
 */
#include "platform/graphics/GdiText.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/FileTypes.h"
#include "platform/window/User.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::test::InputInjector;
using Items = std::vector<std::string>;

// Pairs of description and pattern, each ended by a null. The written null at the end and the
// literal's own one form the empty string that closes the list.
constexpr char kFilter[] = "Maps (*.crm)\0*.crm\0Scenarios (*.crs)\0*.crs\0All Files (*.*)\0*.*\0";

// The temporary stream closes at the end of the statement, so the file is on disk when the
// function returns.
void Touch(const std::filesystem::path& path) {
    std::ofstream(path) << "x";
}

// Lets the dialog handle the input given so far before the action goes on.
void Settle() {
    platform::test::MessagePump::UntilIdle();
}

// Letters and digits have virtual key codes equal to their upper case ASCII values. Punctuation
// does not: '.' is 0x2E, which as a key code is Delete, so a new punctuation mark needs its own
// case. The cast to unsigned char keeps toupper defined for negative char values.
UINT VirtualKeyOf(char character) {
    switch (character) {
    case '.':
        return VK_OEM_PERIOD;
    case '/':
        return VK_OEM_2;
    default:
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(character)));
    }
}

// Takes no window: the keys go to whatever has the focus, so callers type while the name box has
// it. The character passed beside the key code preserves the case that the code loses.
void Type(const std::string& text) {
    for (char character : text)
        InputInjector::PressKey(VirtualKeyOf(character), character);
    Settle();
}

// The middle of a list row on the screen.
POINT RowPoint(HWND dialog, int index) {
    HWND list = GetDlgItem(dialog, lst1);
    const HDC dc = GetDC(list);
    // Rows are as high as the list's own font, so that font must be selected before measuring.
    // With a height of 16, row 3 has its middle at 3 * 16 + 8 = 56.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0)));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    // The index counts from the first visible row, so a scrolled list needs its top index
    // subtracted first.
    POINT point{20, static_cast<int>(index * metrics.tmHeight + metrics.tmHeight / 2)};
    ClientToScreen(list, &point);
    return point;
}

void ClickRow(HWND dialog, int index) {
    InputInjector::Click(RowPoint(dialog, index));
    Settle();
}

void DoubleClickRow(HWND dialog, int index) {
    InputInjector::DoubleClick(RowPoint(dialog, index));
    Settle();
}

// Moves the file type box one type down, as the arrow key does.
void NextType(HWND dialog) {
    // The arrow key goes to the focused control, so the box needs the focus first.
    SetFocus(GetDlgItem(dialog, cmb1));
    InputInjector::PressKey(VK_DOWN);
    Settle();
}

TEST(FileTypesTest, FilterPairsSplitIntoPatternsThatMatchWithoutRegardToCase) {
    // "Maps only" is followed by an empty string instead of patterns, so it yields no type and one
    // remains. The space after the semicolon is not part of the second pattern.
    const std::vector<user::FileType> types = user::ParseFileTypes("Games\0*.crs; *.crg\0Maps only\0\0");
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].description, "Games");
    EXPECT_EQ(types[0].patterns, (std::vector<std::string>{"*.crs", "*.crg"}));
    EXPECT_TRUE(user::ParseFileTypes(nullptr).empty());

    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // The cases pin the edges: a pattern must match to the end of the name ("a.crm.bak" fails),
    // '?' needs exactly one character ("ac" fails), '*' may run across dots ("a.b.c"), and "*.*"
    // also takes a name without a dot.
    for (const Case& test : {Case{"Alpha.CRM", "*.crm", true}, Case{"a.crm.bak", "*.crm", false},
                             Case{"crm", "*.crm", false}, Case{"abc", "a?c", true}, Case{"ac", "a?c", false},
                             Case{"README", "*.*", true}, Case{"a.b.c", "*.c", true}, Case{"x", "*", true}})
        EXPECT_EQ(user::MatchesPattern(test.name, test.pattern), test.matches)
            << test.name << " " << test.pattern;
}

// Fills a folder with names that differ in type, in case and in being hidden, plus a subfolder
// with one file. Adding an entry shifts the row numbers that the tests click.
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        for (const char* name : {"beta.crm", "Alpha.CRM", "gamma.crs", "notes.txt", ".hidden.crm"})
            Touch(folder.Path() / name);
        std::filesystem::create_directory(folder.Path() / "Campaign");
        Touch(folder.Path() / "Campaign" / "delta.crm");
    }

    // The request points into the fixture's buffers and its folder string, so it is valid only
    // while the fixture lives. It leaves the file buffer's contents alone: a name already there
    // becomes the initial name. The filter index counts from 1.
    OPENFILENAME Request(DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST) {
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = initialFolder.c_str();
        ofn.Flags = flags;
        ofn.lpstrDefExt = "crm";
        return ofn;
    }

    std::string InFolder(const std::string& name) const { return (folder.Path() / name).string(); }

    platform::test::HeadlessSession session;
    TempDir folder;
    // Kept as a member because the request holds its c_str(). It must be declared after the folder
    // it is initialized from.
    const std::string initialFolder = folder.Path().string();
    ModalDialogDriver driver;
    // Used both ways: the initial name goes in, and the chosen full path comes out.
    char file[512] = "";
    char title[64] = "";
};

TEST_F(FileDialogTest, ListsSubFoldersThenMatchingFilesByNameAndTheTypeBoxSwitchesPatterns) {
    OPENFILENAME ofn = Request();
    std::vector<Items> listings;
    std::string caption;
    std::string okText;
    std::string shownFolder;
    // Queued before the call below, which does not return until the dialog closes. The captures by
    // reference stay valid because the action runs inside that call.
    driver.Then([&](HWND dialog) {
        caption = ModalDialogDriver::Caption(dialog);
        okText = ModalDialogDriver::ItemText(dialog, IDOK);
        shownFolder = ModalDialogDriver::ItemText(dialog, stc1);
        listings.push_back(ModalDialogDriver::ListBoxTexts(dialog, lst1));
        NextType(dialog);
        listings.push_back(ModalDialogDriver::ListBoxTexts(dialog, lst1));
        NextType(dialog);
        listings.push_back(ModalDialogDriver::ListBoxTexts(dialog, lst1));
        ModalDialogDriver::ClickItem(dialog, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // Cancelling also returns FALSE, and only an error code of 0 tells it from a failure.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(caption, "Open");
    EXPECT_EQ(okText, "Open");
    EXPECT_EQ(shownFolder, folder.Path().string());
    ASSERT_EQ(listings.size(), 3u);
    // ".hidden.crm" fits the pattern and is still left out, while "Alpha.CRM" is listed despite
    // its upper case extension. Folders are not filtered by the type.
    EXPECT_EQ(listings[0], (Items{"[..]", "[Campaign]", "Alpha.CRM", "beta.crm"}));
    EXPECT_EQ(listings[1], (Items{"[..]", "[Campaign]", "gamma.crs"}));
    EXPECT_EQ(listings[2], (Items{"[..]", "[Campaign]", "Alpha.CRM", "beta.crm", "gamma.crs", "notes.txt"}));
}

TEST_F(FileDialogTest, AFileClickedThenOkComesBackAsItsFullPath) {
    OPENFILENAME ofn = Request();
    // Type 3 shows all files, so the rows are [..], [Campaign], Alpha.CRM, beta.crm, gamma.crs,
    // and row 4 is gamma.crs.
    ofn.nFilterIndex = 3;
    std::strcpy(file, "untitled");
    std::string initialName;
    std::string nameAfterClick;
    driver.Then([&](HWND dialog) {
        initialName = ModalDialogDriver::ItemText(dialog, edt1);
        ClickRow(dialog, 4);
        nameAfterClick = ModalDialogDriver::ItemText(dialog, edt1);
        ModalDialogDriver::ClickItem(dialog, IDOK);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    const std::string path = InFolder("gamma.crs");
    EXPECT_EQ(initialName, "untitled");
    EXPECT_EQ(nameAfterClick, "gamma.crs");
    EXPECT_EQ(std::string(file), path);
    EXPECT_EQ(std::string(title), "gamma.crs");
    // Both offsets count from the start of the full path. The name has nine characters and the
    // extension three, so the extension begins six characters after the name, just past the dot.
    EXPECT_EQ(ofn.nFileOffset, path.size() - std::strlen("gamma.crs"));
    EXPECT_EQ(ofn.nFileExtension, path.size() - std::strlen("crs"));
    EXPECT_EQ(ofn.nFilterIndex, 3u);
}

TEST_F(FileDialogTest, DoubleClicksEnterASubFolderGoUpAgainAndChooseAFile) {
    OPENFILENAME ofn = Request();
    std::vector<std::string> folders;
    Items inside;
    driver.Then([&](HWND dialog) {
        // Row 1 is [Campaign] in the outer folder and delta.crm in the inner one, where row 0
        // leads back up. The last two double clicks therefore hit the same row but first enter the
        // folder and then choose the file, which closes the dialog.
        DoubleClickRow(dialog, 1);
        folders.push_back(ModalDialogDriver::ItemText(dialog, stc1));
        inside = ModalDialogDriver::ListBoxTexts(dialog, lst1);
        DoubleClickRow(dialog, 0);
        folders.push_back(ModalDialogDriver::ItemText(dialog, stc1));
        DoubleClickRow(dialog, 1);
        DoubleClickRow(dialog, 1);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(folders, (std::vector<std::string>{InFolder("Campaign"), folder.Path().string()}));
    EXPECT_EQ(inside, (Items{"[..]", "delta.crm"}));
    EXPECT_EQ(std::string(file), InFolder("Campaign/delta.crm"));
}

TEST_F(FileDialogTest, ATypedNameWithoutExtensionGetsTheDefaultExtension) {
    struct Case {
        const char* typed;
        const char* chosen;
    };
    // An extension of its own is kept, even one outside the selected type, and a name with a
    // folder part is resolved against the folder shown.
    for (const Case& test : {Case{"newmap", "newmap.crm"}, Case{"notes.txt", "notes.txt"},
                             Case{"Campaign/delta", "Campaign/delta.crm"}}) {
        OPENFILENAME ofn = Request();
        // The buffer still holds the path chosen in the previous round, which would otherwise be
        // the next dialog's initial name.
        file[0] = '\0';
        driver.Then([&](HWND dialog) {
            Type(test.typed);
            ModalDialogDriver::ClickItem(dialog, IDOK);
        });
        ASSERT_TRUE(GetSaveFileName(&ofn)) << test.typed;
        EXPECT_EQ(std::string(file), InFolder(test.chosen));
    }
}

// Names on disk are lower case while the program's default extensions are upper case.
TEST_F(FileDialogTest, ATypedNameTakesTheCaseOfTheEntryOnDiskThatDiffersOnlyInCase) {
    // These add a twin of "gamma.crs" that differs only in case, which needs a file system that
    // tells case apart, and a file without an extension.
    for (const char* name : {"gamma.CRS", "notes"})
        Touch(folder.Path() / name);
    struct Case {
        const char* typed;
        const char* chosen;
    };
    // The default extension is added before the entry is looked up: "beta" becomes "beta.CRM" and
    // takes the name "beta.crm". "NOTES" becomes "NOTES.CRM", which no entry resembles, so it
    // stays as typed although "notes" exists. An exact match such as "gamma.crs" wins over its
    // twin.
    for (const Case& test :
         {Case{"beta", "beta.crm"}, Case{"ALPHA", "Alpha.CRM"}, Case{"campaign/DELTA", "Campaign/delta.crm"},
          Case{"gamma.crs", "gamma.crs"}, Case{"GAMMA.crs", "gamma.CRS"}, Case{"NOTES", "NOTES.CRM"},
          Case{"newmap", "newmap.CRM"}}) {
        // Without the path check, whose message box a wrong folder name would leave waiting.
        OPENFILENAME ofn = Request(OFN_HIDEREADONLY);
        ofn.lpstrDefExt = "CRM";
        file[0] = '\0';
        driver.Then([&](HWND dialog) {
            Type(test.typed);
            ModalDialogDriver::ClickItem(dialog, IDOK);
        });
        ASSERT_TRUE(GetSaveFileName(&ofn)) << test.typed;
        EXPECT_EQ(std::string(file), InFolder(test.chosen)) << test.typed;
    }
}

TEST_F(FileDialogTest, ATypedSubFolderNameEntersTheFolderWhateverItsCase) {
    OPENFILENAME ofn = Request();
    std::string shownFolder;
    driver.Then([&](HWND dialog) {
        Type("CAMPAIGN");
        ModalDialogDriver::ClickItem(dialog, IDOK);
        // The folder change must be finished before the label is read.
        Settle();
        shownFolder = ModalDialogDriver::ItemText(dialog, stc1);
        // Sets the whole text, so the result depends neither on what the box still holds nor on
        // where the focus is after the folder change.
        SetDlgItemText(dialog, edt1, "delta");
        ModalDialogDriver::Press(dialog, IDOK);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(shownFolder, InFolder("Campaign"));
    EXPECT_EQ(std::string(file), InFolder("Campaign/delta.crm"));
}

TEST_F(FileDialogTest, OpenRefusesAMissingFileWithAMessageAndStaysOpen) {
    OPENFILENAME ofn = Request(OFN_FILEMUSTEXIST);
    std::string message;
    bool stayedOpen = false;
    driver.Then([&](HWND dialog) {
        Type("missing");
        // Queued before OK is pressed, because the message box is modal too and would wait for its
        // answer inside that press.
        driver.Then([&](HWND box) {
            message = ModalDialogDriver::BoxText(box);
            ModalDialogDriver::ClickItem(box, IDOK);
        });
        ModalDialogDriver::Press(dialog, IDOK);
        stayedOpen = IsWindowVisible(dialog) != FALSE;
        // The refused name leaves the dialog open, so it has to be cancelled for the blocked call
        // to return.
        ModalDialogDriver::ClickItem(dialog, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // The message names "missing.crm", so the default extension is added before the file is looked
    // for.
    EXPECT_EQ(message, "missing.crm\nFile not found.\nCheck the file name and try again.");
    EXPECT_TRUE(stayedOpen);
}

TEST_F(FileDialogTest, OverwritePromptAnsweredNoKeepsTheDialogAndYesReplaces) {
    OPENFILENAME ofn = Request(OFN_OVERWRITEPROMPT);
    ofn.lpstrTitle = "Save Map";
    std::vector<std::string> questions;
    std::string boxCaption;
    bool stayedOpen = false;
    // Builds the driver action that answers one box. The button is captured by value because the
    // parameter is gone by the time the action runs; the strings it fills belong to the test and
    // outlive it.
    auto answer = [&](int button) {
        return [&, button](HWND box) {
            questions.push_back(ModalDialogDriver::BoxText(box));
            boxCaption = ModalDialogDriver::Caption(box);
            ModalDialogDriver::ClickItem(box, button);
        };
    };
    driver.Then([&](HWND dialog) {
        Type("beta");
        driver.Then(answer(IDNO));
        ModalDialogDriver::Press(dialog, IDOK);
        stayedOpen = IsWindowVisible(dialog) != FALSE;
        // The second press asks again about the same name. The earlier No is not remembered, hence
        // two equal questions below.
        driver.Then(answer(IDYES));
        ModalDialogDriver::Press(dialog, IDOK);
    });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(questions, std::vector<std::string>(2, "beta.crm already exists.\nDo you want to replace it?"));
    // The box takes over the title given to the dialog.
    EXPECT_EQ(boxCaption, "Save Map");
    EXPECT_EQ(std::string(file), InFolder("beta.crm"));
}

TEST_F(FileDialogTest, BadRequestsFailWithTheirReason) {
    // No driver action is queued for the first three requests, so they must be refused before a
    // dialog opens. A null request reports the same code as a wrong structure size.
    OPENFILENAME wrongSize = Request();
    wrongSize.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileName(&wrongSize));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    EXPECT_FALSE(GetOpenFileName(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    OPENFILENAME noBuffer = Request();
    noBuffer.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileName(&noBuffer));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);

    OPENFILENAME small = Request();
    // Eight bytes cannot even hold "beta.crm" with its terminator, let alone the full path. This
    // failure comes only after the file in row 3 has been chosen, so it does need a driver action.
    small.nMaxFile = 8;
    driver.Then([](HWND dialog) { DoubleClickRow(dialog, 3); });
    EXPECT_FALSE(GetOpenFileName(&small));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    // When the buffer is too small, its first two bytes return the size required, including the
    // terminating null. Copying them avoids reading a char array through a WORD pointer.
    std::memcpy(&needed, file, sizeof needed);
    EXPECT_EQ(needed, InFolder("beta.crm").size() + 1);
}

// More files than the list shows: its bar, the wheel or the keys bring the last into view, where a
// click picks it.
TEST_F(FileDialogTest, TheLastOfManyFilesScrollsIntoViewAndIsPickedByAClick) {
    // With the "*.crs" type the list holds 23 rows: [..], [Campaign], eight folders, twelve games
    // and gamma.crs. The games' leading zero keeps their order by name the same as by number.
    for (int folderIndex = 1; folderIndex <= 8; ++folderIndex)
        std::filesystem::create_directory(folder.Path() / ("Folder " + std::to_string(folderIndex)));
    for (int game = 1; game <= 12; ++game)
        Touch(folder.Path() / ("Game " + std::string(game < 10 ? "0" : "") + std::to_string(game) + ".crs"));
    const std::string last = "Game 12.crs";
    const auto scrollByBar = [](HWND list) {
        RECT frame{};
        GetWindowRect(list, &frame);
        // The point lies just inside the lower right corner, on the scroll bar's down arrow.
        // Twenty presses are meant to be more than enough for 23 rows, of which several are
        // visible at once.
        for (int press = 0; press < 20; ++press)
            InputInjector::Click(POINT{frame.right - 8, frame.bottom - 8});
        Settle();
    };
    const auto scrollByWheel = [](HWND list) {
        RECT frame{};
        GetWindowRect(list, &frame);
        // A negative turn scrolls towards the end of the list.
        InputInjector::TurnWheel(POINT{frame.left + 20, frame.top + 20}, -10);
        Settle();
    };
    const auto scrollByKeys = [](HWND list) {
        // Keys only reach the list while it has the focus. They move the selection as well as the
        // view, so the click that follows must still pick the wanted file itself.
        SetFocus(list);
        InputInjector::PressKey(VK_NEXT);
        InputInjector::PressKey(VK_END);
        Settle();
    };
    const struct {
        const char* way;
        std::function<void(HWND)> scroll;
    } ways[] = {{"bar", scrollByBar}, {"wheel", scrollByWheel}, {"keys", scrollByKeys}};
    for (const auto& [way, scroll] : ways) {
        OPENFILENAME ofn = Request();
        ofn.nFilterIndex = 2;
        file[0] = '\0';
        bool barShown = false;
        std::string picked;
        driver.Then([&](HWND dialog) {
            HWND list = GetDlgItem(dialog, lst1);
            barShown = (GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0;
            // A start of -1 searches the whole list from its first row. The result is an index
            // into all rows, whether visible or not.
            const auto lastIndex = static_cast<int>(SendMessage(
                list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(last.c_str())));
            scroll(list);
            // Turns the list index into a visible row: with index 21 and top row 13, the click
            // goes to row 8.
            ClickRow(dialog, lastIndex - static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)));
            picked = ModalDialogDriver::ItemText(dialog, edt1);
            // After a wrong pick the dialog is cancelled, so the call returns FALSE and the
            // assertion reports the way of scrolling and the name picked.
            ModalDialogDriver::ClickItem(dialog, picked == last ? IDOK : IDCANCEL);
        });
        ASSERT_TRUE(GetOpenFileName(&ofn)) << way << ": picked " << picked;
        EXPECT_TRUE(barShown) << way;
        EXPECT_EQ(std::string(file), InFolder(last)) << way;
    }
}

TEST_F(FileDialogTest, OpenDialogScreenshot) {
    const std::filesystem::path screenshots(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(screenshots);
    OPENFILENAME ofn = Request();
    ofn.lpstrTitle = "Open Map";
    bool saved = false;
    driver.Then([&](HWND dialog) {
        // Selects beta.crm so that the picture shows a chosen row and a filled name box.
        ClickRow(dialog, 3);
        saved =
            platform::test::ScreenCapture::SaveWindow(dialog, (screenshots / "filedialog_open.png").string());
        // Comes after the capture, which needs the dialog still open.
        ModalDialogDriver::ClickItem(dialog, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_TRUE(saved);
}

} // namespace
