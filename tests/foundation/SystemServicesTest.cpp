/*
 * Exercises the services that deal with the operating system or with process-wide state: the
 * current directory, paths, file search, the named object table, the main window and the message
 * pump, plus the small text parser. The path and search tests run inside a fresh temporary folder
 * that is made the current directory, so relative names resolve there and a wrong restore shows up
 * as a changed directory. Calls that fill a result on success are given a marker value first,
 * which proves that a refusal leaves it alone. Replaced global objects are checked both while the
 * replacement is in force and after it has ended.
 */
#include "foundation/FileSearch.h"
#include "foundation/KSApplication.h"
#include "foundation/KSDialogParent.h"
#include "foundation/KSFilePath.h"
#include "foundation/KSNamedObjectTable.h"
#include "foundation/KSSystem.h"
#include "foundation/PathUtilities.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "foundation/TextParser.h"
#include "platform/framework/CWnd.h"
#include "platform/window/User.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A temporary folder, by its real path, that is the current directory while the test runs.
class InTempFolder : public ::testing::Test {
protected:
    // The members are initialised in declaration order, so the folder exists before its path is
    // resolved, and the old directory is read before the body changes it. The path is resolved
    // because fs::current_path() reports a path without links; comparisons with root would fail if
    // the temporary folder were reached through one.
    InTempFolder() : root(fs::canonical(folder.Path())), previous(fs::current_path()) {
        fs::current_path(root);
    }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time TempDir cleans up.
    ~InTempFolder() override { fs::current_path(previous); }

    // Creates the missing parent folders first, since opening a stream for writing does not. The
    // single byte only makes the file non-empty.
    void MakeFile(const fs::path& relative) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << "x";
    }

    TempDir folder;
    const fs::path root;
    const fs::path previous;
};

using ScopedCurrentDirectoryTest = InTempFolder;

TEST_F(ScopedCurrentDirectoryTest, EntersTheFolderAndComesBack) {
    fs::create_directory(root / "Maps");
    {
        const ScopedCurrentDirectory entered("Maps");
        EXPECT_TRUE(entered.IsChanged());
        EXPECT_EQ(fs::current_path(), root / "Maps");
    }
    EXPECT_EQ(fs::current_path(), root);
}

TEST_F(ScopedCurrentDirectoryTest, RestoresAlsoAfterAFailedChange) {
    fs::create_directory(root / "Elsewhere");
    {
        const ScopedCurrentDirectory entered("Missing");
        EXPECT_FALSE(entered.IsChanged());
        EXPECT_EQ(fs::current_path(), root);
        // Moves away by hand so that the restore can be seen: after the failed change the
        // directory is still root, and a destructor that did nothing would otherwise pass as well.
        fs::current_path(root / "Elsewhere");
    }
    EXPECT_EQ(fs::current_path(), root);
}

using PathUtilitiesTest = InTempFolder;

std::string ToUpper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return text;
}

TEST_F(PathUtilitiesTest, MakeRelativeIgnoresCaseAndNeedsTheWholeFolderName) {
    // Just the folder part is put in capitals. The expected "Maps/a.crm" then shows that case is
    // ignored for the match while the remainder keeps its own spelling.
    std::string path = ToUpper(root.string()) + "/Maps/a.crm";
    EXPECT_TRUE(MakeRelativeToCurrentDirectory(path));
    EXPECT_EQ(path, "Maps/a.crm");

    // The first path merely begins with the folder's name, as "/tmp/abx" does with "/tmp/ab"; the
    // second is the folder itself, with nothing left to be relative; the third lies elsewhere.
    for (const std::string& outside :
         {root.string() + "x/a.crm", root.string(), std::string("/other/a.crm")}) {
        std::string unchanged = outside;
        EXPECT_FALSE(MakeRelativeToCurrentDirectory(unchanged)) << outside;
        EXPECT_EQ(unchanged, outside);
    }
}

TEST_F(PathUtilitiesTest, FileTitleIsTheNamePartOrNothing) {
    std::string path = "C:\\GAME\\Maps\\a.crm";
    // The call cuts the path down in place to the part after the last separator. A path that ends
    // in a separator has no such part, so the second call answers false and keeps the text.
    EXPECT_TRUE(ReadModuleVersionText(path));
    EXPECT_EQ(path, "a.crm");

    std::string folderPath = "Saved Games/";
    EXPECT_FALSE(ReadModuleVersionText(folderPath));
    EXPECT_EQ(folderPath, "Saved Games/");
}

TEST_F(PathUtilitiesTest, FilePathGivesItsTitleAndItsPathRelativeToTheCurrentDirectory) {
    const KSFilePath path((root / "Scenarios" / "Ridge.crs").string());
    std::string text;
    EXPECT_TRUE(path.GetTitle(text));
    EXPECT_EQ(text, "Ridge.crs");
    EXPECT_TRUE(path.GetRelative(text));
    EXPECT_EQ(text, "Scenarios/Ridge.crs");
    // The relative form is worked out at the time of the call, not when the KSFilePath is built.
    // With the directory no longer above the file the answer is false, yet the text is still
    // replaced, now by the full path. This needs a starting directory that is not a parent of the
    // temporary folder.
    fs::current_path(previous);
    EXPECT_FALSE(path.GetRelative(text));
    EXPECT_EQ(text, (root / "Scenarios" / "Ridge.crs").string());
}

// A save is refused only where it would overwrite the scenario itself: a file name the system cannot
// resolve (one part longer than a name may be) must not pass for every other such name.
TEST_F(PathUtilitiesTest, FilePathNamesTheSameFileOnlyWhereBothPathsLeadToIt) {
    MakeFile("Scenarios/Ridge.crs");
    fs::create_directory_symlink(root / "Scenarios", root / "Linked");
    const std::string scenario = (root / "Scenarios" / "Ridge.crs").string();
    // A name of 300 characters is over the usual limit of 255, so the lookup ends in an error and
    // not in a plain "not found".
    const std::string tooLong(300, 'a');
    const std::string alsoTooLong(300, 'b');
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    // Saved.crs does not exist, so the fourth row can match only by resolving its folder through
    // the link. The last row shows that paths which cannot be resolved still match when they
    // differ by no more than a "./" part.
    const Case cases[] = {
        {scenario, "Scenarios/Ridge.crs", true},
        {scenario, "Scenarios/../Scenarios/./Ridge.crs", true},
        {scenario, "Linked/Ridge.crs", true},
        {"Scenarios/Saved.crs", "Linked/Saved.crs", true},
        {scenario, "Scenarios/Saved.crs", false},
        {tooLong + "/Saved.crs", alsoTooLong + "/Saved.crs", false},
        {tooLong + "/Saved.crs", scenario, false},
        {tooLong + "/Saved.crs", tooLong + "/./Saved.crs", true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(KSFilePath(test.first).NamesTheSameFileAs(test.second), test.same)
            << test.first.substr(0, 40) << " and " << test.second.substr(0, 40);
}

using FileSearchTest = InTempFolder;

// Compares the bare file name exactly, case included. The search hands over names without their
// folder, which is why "b.crs" matches a file two levels down.
class NamedFile : public KSFileMatcher {
public:
    explicit NamedFile(std::string name) : m_name(std::move(name)) {}
    bool IsMatch(const std::string& fileName) const override { return fileName == m_name; }

private:
    std::string m_name;
};

TEST_F(FileSearchTest, FileExistsOnlyForAReadableFile) {
    MakeFile("Maps/a.crm");
    std::string result = "before";
    EXPECT_FALSE(FileExists(result, "Maps/missing.crm"));
    EXPECT_FALSE(FileExists(result, "Maps"));
    EXPECT_EQ(result, "before");
    EXPECT_TRUE(FileExists(result, "Maps/a.crm"));
    EXPECT_EQ(result, "Maps/a.crm");
}

// The b.crs in the starting folder is not the one found: subfolders come before a folder's own
// files, and "a" comes before "c". The result is a full path although the search starts from the
// current directory.
TEST_F(FileSearchTest, FindsAFileInASubFolderDepthFirstInNameOrder) {
    MakeFile("b.crs");
    MakeFile("a/deep/b.crs");
    MakeFile("c/b.crs");
    std::string result;
    EXPECT_TRUE(FindFile(result, NamedFile("b.crs")));
    EXPECT_EQ(result, (root / "a" / "deep" / "b.crs").string());
    EXPECT_EQ(fs::current_path(), root);
}

TEST_F(FileSearchTest, AnswersFalseWhenNothingMatches) {
    MakeFile("a/x.crs");
    std::string result = "before";
    EXPECT_FALSE(FindFile(result, NamedFile("y.crs")));
    EXPECT_EQ(result, "before");
    EXPECT_EQ(fs::current_path(), root);
}

TEST_F(FileSearchTest, LinkCycleEndsTheSearch) {
    MakeFile("a/x.crs");
    // Following a/loop leads back to root and so to a/loop again without end. The search for a
    // missing name has to visit everything and still finish. Since z sorts after a, finding the
    // target proves that the walk gets past the loop, and the expected path runs through z itself,
    // not through the link.
    fs::create_directory_symlink(root, root / "a" / "loop");
    MakeFile("z/target.crs");
    std::string result;
    EXPECT_FALSE(FindFile(result, NamedFile("missing.crs")));
    EXPECT_TRUE(FindFile(result, NamedFile("target.crs")));
    EXPECT_EQ(result, (root / "z" / "target.crs").string());
    EXPECT_EQ(fs::current_path(), root);
}

TEST(TextParserTest, ParseNumberReadsAllDigitsOrExactlyTheCount) {
    struct Case {
        const char* text;
        int count;
        bool parsed;
        int value;
        int consumed;
    };
    // A count of 0 reads all the digits there are, while a positive count demands exactly that
    // many: "12345" with 2 gives 12 and leaves the cursor on the 3, but "7:" with 2 fails. Each
    // failure leaves the value at its initial -1 and the cursor at the start. The last two rows
    // stand on either side of the largest 32-bit int.
    const Case cases[] = {
        {"7:", 2, false, -1, 0},
        {"7:", 0, true, 7, 1},
        {"12345", 2, true, 12, 2},
        {"2024-", 4, true, 2024, 4},
        {"x1", 0, false, -1, 0},
        {"", 0, false, -1, 0},
        {"2147483647", 0, true, 2147483647, 10},
        {"2147483648", 0, false, -1, 0},
    };
    for (const Case& test : cases) {
        const char* cursor = test.text;
        int value = -1;
        EXPECT_EQ(ParseNumber(cursor, value, test.count), test.parsed) << test.text << " " << test.count;
        EXPECT_EQ(value, test.value) << test.text;
        EXPECT_EQ(cursor - test.text, test.consumed) << test.text;
    }
}

TEST(TextParserTest, SkipSpacesAndParseCharWalkTheText) {
    const char* cursor = " \t 9/";
    EXPECT_TRUE(SkipSpaces(cursor));
    int day = 0;
    char separator = 0;
    EXPECT_TRUE(ParseNumber(cursor, day, 0));
    EXPECT_TRUE(ParseChar(cursor, separator));
    EXPECT_EQ(day, 9);
    EXPECT_EQ(separator, '/');
    // At the end of the text there is nothing to skip and the call still answers true, whereas
    // ParseChar answers false there and keeps the old separator.
    EXPECT_TRUE(SkipSpaces(cursor));
    EXPECT_FALSE(ParseChar(cursor, separator));
    EXPECT_EQ(separator, '/');
}

TEST(NamedObjectTableTest, GetAnswersWhatWasSetUnderTheName) {
    int scenario = 0;
    int map = 0;
    void* object = &map;
    EXPECT_FALSE(KSNamedObjectTable::Get("never set", object));
    EXPECT_EQ(object, &map);

    KSNamedObjectTable::Set("scenario", &scenario);
    EXPECT_TRUE(KSNamedObjectTable::Get("scenario", object));
    EXPECT_EQ(object, &scenario);
    // A stored null is an entry like any other: Get answers true and hands out null, unlike a name
    // that was never set. It also leaves the table without a pointer to this test's local
    // variable.
    KSNamedObjectTable::Set("scenario", nullptr);
    EXPECT_TRUE(KSNamedObjectTable::Get("scenario", object));
    EXPECT_EQ(object, nullptr);
}

class TitledApplication : public KSApplication {
public:
    const char* GetTitle() const override { return "Corvane Ridge"; }
};

TEST(DialogParentTest, DialogIsTheMainWindowUntilRestored) {
    TitledApplication application;
    CWnd controller;
    CWnd firstDialog;
    CWnd secondDialog;
    SetMainWindow(&controller);
    KSDialogParent parent;
    parent.Save(&firstDialog);
    EXPECT_EQ(GetMainWindow(), &firstDialog);
    // A second Save without a Restore between must not replace the remembered window; otherwise
    // Restore would bring back the first dialog instead of the controller.
    parent.Save(&secondDialog);
    EXPECT_EQ(GetMainWindow(), &secondDialog);
    parent.Restore();
    EXPECT_EQ(GetMainWindow(), &controller);
    SetMainWindow(&firstDialog);
    // Nothing is remembered after the first Restore, so another one leaves the current main window
    // as it is.
    parent.Restore();
    EXPECT_EQ(GetMainWindow(), &firstDialog);
}

// Constructing one is enough to make it the current system, and its end puts the earlier one back.
// The test therefore keeps it in an inner block.
class RecordingSystem : public KSSystem {
public:
    void PumpPendingMessages() override { ++pumps; }
    int pumps = 0;
};

TEST(SystemTest, PumpPendingMessagesAsksTheCurrentSystem) {
    KSSystem* const platformSystem = KSSystem::Instance();
    ASSERT_NE(platformSystem, nullptr);
    {
        RecordingSystem system;
        EXPECT_EQ(KSSystem::Instance(), &system);
        PumpPendingMessages();
        EXPECT_EQ(system.pumps, 1);
    }
    EXPECT_EQ(KSSystem::Instance(), platformSystem);
}

TEST(SystemTest, ProgramFolderHoldsTheProgram) {
    const fs::path folder = KSSystem::GetProgramFolder();
    EXPECT_TRUE(folder.is_absolute());
    // Ties the test to the name of the test executable: renaming that program means changing this
    // string too.
    EXPECT_TRUE(fs::exists(folder / "foundation_tests"));
}

} // namespace
