/*
 * Checks the table that ties each kind of data file to a folder, a filter and an extension, and
 * the file dialog that uses it. The dialog tests work in a temporary program folder that is also
 * the current directory. ChooseDataFile blocks while its dialog is up, so a test first queues its
 * answer with ModalDialogDriver. The queued answer notes what the dialog shows, enters a name and
 * presses a button; checks on the view, the chosen path and the current directory follow.
 */
#include "MainWindowFixture.h"

#include "foundation/KSDataFolders.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "platform/window/CommonDialogs.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

TEST(DataFoldersTest, EachKindNamesItsFolderFilterAndExtension) {
    struct Case {
        const char* folder;
        const char* filter;
        const char* extension;
    };
    // The position in this array is the kind number. Kinds 2 and 4 share the Scenarios folder, but
    // 4 also offers saved games; kind 5 stays in the current folder.
    const Case cases[] = {
        {"Maps", "Corvane Ridge Maps (*.crm)|*.crm|All Files (*.*)|*.*||", ".CRM"},
        {"Estabs", "Corvane Ridge Estabs (*.cre)|*.cre|All Files (*.*)|*.*||", ".CRE"},
        {"Scenarios", "Corvane Ridge Scenarios (*.crs)|*.crs|All Files (*.*)|*.*||", ".CRS"},
        {"Saved Games", "Corvane Ridge Saved Games (*.crg)|*.crg|All Files (*.*)|*.*||", ".CRG"},
        {"Scenarios",
         "Corvane Ridge Scenarios (*.crs)|*.crs|Corvane Ridge Saved Games (*.crg)|*.crg|All Files "
         "(*.*)|*.*||",
         ".CRS"},
        {".", "Corvane Ridge Recorded Games (*.crr)|*.crr|All Files (*.*)|*.*||", ".CRR"},
    };
    for (int kind = 0; kind < 6; ++kind) {
        const KSDataFolder* folder = GetDataFolder(kind);
        ASSERT_NE(folder, nullptr) << kind;
        EXPECT_STREQ(folder->folder, cases[kind].folder) << kind;
        EXPECT_STREQ(folder->filter, cases[kind].filter) << kind;
        EXPECT_STREQ(folder->extension, cases[kind].extension) << kind;
    }
    // Kinds just outside 0 to 5 give null, so a caller has to check the pointer before using it.
    EXPECT_EQ(GetDataFolder(-1), nullptr);
    EXPECT_EQ(GetDataFolder(6), nullptr);
}

TEST(DataFoldersTest, FilterBarsBecomeNulsAndTheClosingPairEndsTheList) {
    // The explicit length keeps the embedded NULs, at which a plain literal would stop. The four
    // strings with their NULs take 13 + 6 + 16 + 4 = 39 characters, and the 40th closes the list.
    EXPECT_EQ(ToPlatformFilter("Maps (*.crm)|*.crm|All Files (*.*)|*.*||"),
              std::string("Maps (*.crm)\0*.crm\0All Files (*.*)\0*.*\0\0", 40));
}

void Touch(const std::filesystem::path& path) {
    std::ofstream(path) << "x";
}

// What the dialog showed while it was up.
struct DialogView {
    std::filesystem::path currentDirectory;
    std::string folder;
    std::string caption;
    Items items;
    Items types;
    HWND owner = nullptr;
};

// The program folder holds "Maps" and "Scenarios" but no "Saved Games"; it is the current directory
// for the test, as it is for the program.
class ChooseDataFileTest : public MainWindowFixture {
protected:
    ChooseDataFileTest() {
        std::filesystem::create_directory(program.Path() / "Maps");
        std::filesystem::create_directory(program.Path() / "Scenarios");
        // Each folder gets a text file that its filter hides, and Scenarios also holds a saved
        // game for the kind that lists both types.
        for (const char* name : {"Maps/south.crm", "Maps/north.crm", "Maps/readme.txt", "Scenarios/a.crs",
                                 "Scenarios/b.crg", "Scenarios/c.txt"})
            Touch(program.Path() / name);
    }

    // Records the view, then puts the name in the name field and presses the button.
    void ThenAnswer(DialogView& view, const char* name, int button) {
        // Runs while the dialog is up, after ThenAnswer has returned, so name and button are
        // copied. view is held by reference and must outlive the ChooseDataFile call.
        driver.Then([&view, name, button](HWND dialog) {
            view.currentDirectory = std::filesystem::current_path();
            view.folder = ModalDialogDriver::ItemText(dialog, stc1);
            view.caption = ModalDialogDriver::Caption(dialog);
            view.items = ModalDialogDriver::ListBoxTexts(dialog, lst1);
            view.types = ModalDialogDriver::ComboBoxTexts(dialog, cmb1);
            view.owner = GetWindow(dialog, GW_OWNER);
            SetDlgItemText(dialog, edt1, name);
            ModalDialogDriver::ClickItem(dialog, button);
        });
    }

    // The order of these members matters: the folder is created, made current and then read back.
    // They are destroyed in reverse, so inProgram ends before the folder's own object does.
    TempDir program;
    ScopedCurrentDirectory inProgram{program.Path().string()};
    // Read back from the system so that expected paths are spelled the way current_path gives
    // them, which can differ from the path TempDir holds.
    const std::filesystem::path programFolder = std::filesystem::current_path();
    ModalDialogDriver driver;
    std::string result = "unchanged";
};

TEST_F(ChooseDataFileTest, OpenShowsTheKindsFolderAndRestoresTheCurrentDirectoryAfterOk) {
    DialogView view;
    ThenAnswer(view, "south.crm", IDOK);
    ASSERT_TRUE(ChooseDataFile(result, "Open Map", 0, true, ""));
    EXPECT_EQ(result, (programFolder / "Maps" / "south.crm").string());
    EXPECT_EQ(view.currentDirectory, programFolder / "Maps");
    EXPECT_EQ(view.folder, (programFolder / "Maps").string());
    EXPECT_EQ(view.caption, "Open Map");
    // readme.txt is absent because the *.crm filter is in force, while the entry for the parent
    // folder is listed regardless of the filter.
    EXPECT_EQ(view.items, (Items{"[..]", "north.crm", "south.crm"}));
    EXPECT_EQ(view.owner, mainWindow.m_hWnd);
    EXPECT_EQ(std::filesystem::current_path(), programFolder);
}

TEST_F(ChooseDataFileTest, CancelRestoresTheCurrentDirectoryAndLeavesTheResult) {
    DialogView view;
    ThenAnswer(view, "", IDCANCEL);
    EXPECT_FALSE(ChooseDataFile(result, "Open Scenario", 4, true, ""));
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(view.currentDirectory, programFolder / "Scenarios");
    EXPECT_EQ(view.types, (Items{"Corvane Ridge Scenarios (*.crs)", "Corvane Ridge Saved Games (*.crg)",
                                 "All Files (*.*)"}));
    // The first filter applies when the dialog opens, so b.crg stays hidden although the second
    // filter would list it.
    EXPECT_EQ(view.items, (Items{"[..]", "a.crs"}));
    EXPECT_EQ(std::filesystem::current_path(), programFolder);
}

TEST_F(ChooseDataFileTest, AMissingKindFolderLeavesTheCurrentDirectoryAndTheDialogOpensThere) {
    DialogView view;
    ThenAnswer(view, "game", IDOK);
    // There is no "Saved Games" folder to enter, so the dialog stays in the program folder. The
    // empty title shows as "Save As", and the bare name "game" gets the kind's upper-case
    // extension.
    ASSERT_TRUE(ChooseDataFile(result, "", 3, false, ""));
    EXPECT_EQ(view.currentDirectory, programFolder);
    EXPECT_EQ(view.folder, programFolder.string());
    EXPECT_EQ(view.caption, "Save As");
    EXPECT_EQ(view.items, (Items{"[..]", "[Maps]", "[Scenarios]"}));
    EXPECT_EQ(result, (programFolder / "game.CRG").string());
    EXPECT_EQ(std::filesystem::current_path(), programFolder);
}

TEST_F(ChooseDataFileTest, SaveShowsTheInitialNameAndAsksBeforeReplacing) {
    std::string initialName;
    std::string question;
    driver.Then([&](HWND dialog) {
        initialName = ModalDialogDriver::ItemText(dialog, edt1);
        // Queued before OK is pressed, since the question box opens during that press and waits
        // for its own answer.
        driver.Then([&question](HWND box) {
            question = ModalDialogDriver::BoxText(box);
            ModalDialogDriver::ClickItem(box, IDNO);
        });
        ModalDialogDriver::Press(dialog, IDOK);
        // Answering No returns to the file dialog, which is still open and has to be cancelled;
        // the call then returns false.
        ModalDialogDriver::ClickItem(dialog, IDCANCEL);
    });
    EXPECT_FALSE(ChooseDataFile(result, "Save Map", 0, false, "north.crm"));
    EXPECT_EQ(initialName, "north.crm");
    EXPECT_EQ(question, "north.crm already exists.\nDo you want to replace it?");
}

// The kinds' extensions are upper case while the files on disk are lower case.
TEST_F(ChooseDataFileTest, ATypedNameFindsTheFileWhoseNameDiffersOnlyInCase) {
    DialogView view;
    // The name gets ".CRM" added, and the result takes the spelling found on disk, north.crm.
    ThenAnswer(view, "NORTH", IDOK);
    ASSERT_TRUE(ChooseDataFile(result, "Open Map", 0, true, ""));
    EXPECT_EQ(result, (programFolder / "Maps" / "north.crm").string());

    // Kind 3 falls back to the program folder here, so the existing file is placed there and not
    // in a subfolder.
    Touch(program.Path() / "game.crg");
    std::string question;
    driver.Then([&](HWND dialog) {
        SetDlgItemText(dialog, edt1, "game");
        driver.Then([&question](HWND box) {
            question = ModalDialogDriver::BoxText(box);
            ModalDialogDriver::ClickItem(box, IDYES);
        });
        ModalDialogDriver::Press(dialog, IDOK);
    });
    ASSERT_TRUE(ChooseDataFile(result, "Save Game", 3, false, ""));
    EXPECT_EQ(question, "game.crg already exists.\nDo you want to replace it?");
    EXPECT_EQ(result, (programFolder / "game.crg").string());
}

TEST_F(ChooseDataFileTest, AnUnknownKindChoosesNothing) {
    // No answer is queued: kind 9 has no table entry, and the call returns false with no dialog to
    // answer.
    EXPECT_FALSE(ChooseDataFile(result, "Open", 9, true, ""));
    EXPECT_EQ(result, "unchanged");
}

} // namespace
