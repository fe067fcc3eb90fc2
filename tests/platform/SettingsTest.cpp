/*
 * Checks the store that keeps a program's settings in an INI file: the text it writes, what it
 * accepts when reading, and what it does when the file or its folder is unusable. Each test works
 * on a path inside its own temporary folder. Most go through ProfileStore and then look at the
 * file directly, or open a second store on it, so that a value held only in memory cannot pass for
 * a saved one. The last two tests cover how the path is chosen from the environment and the one
 * store shared as the current one.
 */
#include "platform/settings/ProfileStore.h"
#include "tests/fixtures/ScopedEnvironment.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using std::filesystem::path;

// Binary mode keeps line ends and control bytes as they are, so comparisons are exact. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadText(const path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, since a stream does not create them. The unnamed stream closes
// at the end of the statement, so the text is in the file before a store opens it. Failure to
// write is not reported.
void WriteText(const path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The ending is added after the whole name, so Corvane.ini becomes Corvane.ini.damaged in the same
// folder.
path Damaged(const path& file) {
    return file.string() + ".damaged";
}

class SettingsTest : public testing::Test {
protected:
    // Only builds the path. The folder "Quillon Works" does not exist until a test or a store
    // makes it, which several tests depend on.
    path File() const { return folder.Path() / "Quillon Works" / "Corvane.ini"; }

    // Throws if the settings folder does not exist, so call it after a write. The order of the
    // names is unspecified; sort them before comparing more than one.
    std::vector<std::string> SettingsFolderContents() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(File().parent_path()))
            names.push_back(item.path().filename().string());
        return names;
    }

    // GoogleTest builds a new fixture for each test, so no settings file carries over from one
    // test to the next.
    TempDir folder;
};

// Each text serves as section, entry and value at once, so every one of them must survive the
// syntax of a header, of a name before '=' and of a value after it. They go in through c_str(), so
// a text with a null byte inside would be cut short here.
TEST_F(SettingsTest, AwkwardTextsComeBackExactlyAsNamesAndValues) {
    const std::vector<std::string> texts = {"",
                                            "Plain",
                                            " leading space",
                                            "trailing space ",
                                            " ",
                                            "a=b=c",
                                            "; not a comment",
                                            "# nor this",
                                            "[not a section]",
                                            "]",
                                            "back\\slash \\n \\x41 are no escapes",
                                            "\\",
                                            "line one\nline two\r\n",
                                            "\ttabs\t",
                                            "\x01\x1f\x7f",
                                            "UTF-8 \xc3\x84\xc3\x96"};
    {
        // The scope ends the writer's life before the reader is made, so the second round of
        // checks can only be met from the file.
        ProfileStore writer(File());
        for (const std::string& text : texts)
            ASSERT_TRUE(writer.WriteProfileString(text.c_str(), text.c_str(), text.c_str())) << text;
        for (const std::string& text : texts)
            EXPECT_EQ(writer.GetProfileString(text.c_str(), text.c_str(), "missing").Str(), text);
    }
    ProfileStore reader(File());
    for (const std::string& text : texts)
        EXPECT_EQ(reader.GetProfileString(text.c_str(), text.c_str(), "missing").Str(), text);
}

TEST_F(SettingsTest, WritesReadableIniText) {
    ProfileStore store(File());
    store.WriteProfileInt("View Options", "Grid", 1);
    store.WriteProfileString("Feedback", "Sent", " a=b; c\\d\n");
    store.WriteProfileString("Feedback", "x=y", "1");
    // Only what would be misread is escaped. The leading space becomes \x20 because blanks around
    // a value are trimmed, and a backslash is doubled. An '=' stays plain in a value, where the
    // first '=' has already split the line, but becomes \x3D in a name.
    EXPECT_EQ(ReadText(File()),
              "[View Options]\nGrid=1\n\n[Feedback]\nSent=\\x20a=b; c\\\\d\\n\nx\\x3Dy=1\n");
}

TEST_F(SettingsTest, NamesMatchWhateverTheirCaseAndKeepTheFirstCase) {
    ProfileStore store(File());
    store.WriteProfileInt("View Options", "Grid", 1);
    store.WriteProfileInt("VIEW OPTIONS", "GRID", 0);
    EXPECT_EQ(store.GetProfileInt("view options", "grid", 7), 0u);
    // A fresh store shows that case is ignored for names loaded from the file as well, not just
    // for those written in this session.
    EXPECT_EQ(ProfileStore(File()).GetProfileInt("View options", "gRID", 7), 0u);
    EXPECT_EQ(ReadText(File()), "[View Options]\nGrid=0\n");
}

TEST_F(SettingsTest, IntegersRoundTripThroughTheFile) {
    for (const int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
        // A new store for each write and each read forces the value through the text. INT_MIN
        // comes back as 0x80000000, since reading returns a UINT.
        ASSERT_TRUE(ProfileStore(File()).WriteProfileInt("View Options", "Grid", value));
        EXPECT_EQ(ProfileStore(File()).GetProfileInt("View Options", "Grid", 7), static_cast<UINT>(value));
    }
}

TEST_F(SettingsTest, IntegersReadOnlyFromSignedDecimalsWithin32Bits) {
    struct Case {
        const char* text;
        UINT expected;
    };
    constexpr UINT kDefault = 99;
    // The accepted range joins signed and unsigned 32 bits, from -2147483648 to 4294967295. One
    // step beyond either end gives the default rather than a wrapped or clamped number, and so
    // does any stray character, a leading blank included.
    const Case cases[] = {
        {"+42", 42},
        {"-7", static_cast<UINT>(-7)},
        {"007", 7},
        {"4294967295", 0xFFFFFFFF},
        {"-2147483648", 0x80000000},
        {"", kDefault},
        {"12abc", kDefault},
        {" 12", kDefault},
        {"0x10", kDefault},
        {"1.5", kDefault},
        {"+", kDefault},
        {"--1", kDefault},
        {"+-1", kDefault},
        {"4294967296", kDefault},
        {"-2147483649", kDefault},
        {"99999999999999999999999", kDefault},
    };
    ProfileStore store(File());
    for (const Case& c : cases) {
        store.WriteProfileString("View Options", "Grid", c.text);
        EXPECT_EQ(store.GetProfileInt("View Options", "Grid", kDefault), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(SettingsTest, MissingValuesGiveTheDefaultsAndReadingMakesNoFile) {
    ProfileStore store(File());
    EXPECT_EQ(store.GetProfileInt("View Options", "Grid", -5), static_cast<UINT>(-5));
    EXPECT_EQ(store.GetProfileString("Feedback", "Sent", "no"), "no");
    EXPECT_EQ(store.GetProfileString("Feedback", "Sent"), "");
    // Not even the folder may appear, so a program that only reads its settings leaves no trace on
    // disk.
    EXPECT_FALSE(std::filesystem::exists(File().parent_path()));

    // Now the section exists without the entry asked for, a different path to the default than
    // having no file. A null section reads as missing and refuses a write.
    ASSERT_TRUE(store.WriteProfileInt("Feedback", "Other", 1));
    EXPECT_EQ(store.GetProfileString("Feedback", "Sent", "no"), "no");
    EXPECT_EQ(store.GetProfileString(nullptr, "Other", "no"), "no");
    EXPECT_EQ(store.WriteProfileString(nullptr, "Other", "2"), FALSE);
}

TEST_F(SettingsTest, NullValueRemovesTheEntryAndNullEntryTheSection) {
    ProfileStore store(File());
    store.WriteProfileInt("A", "x", 1);
    store.WriteProfileInt("A", "y", 2);
    store.WriteProfileInt("B", "z", 3);

    // The names differ in case from those written, so removal must match them as reading does. The
    // neighbour y has to stay.
    EXPECT_TRUE(store.WriteProfileString("a", "X", nullptr));
    EXPECT_EQ(store.GetProfileInt("A", "x", 7), 7u);
    EXPECT_EQ(store.GetProfileInt("A", "y", 7), 2u);

    EXPECT_TRUE(store.WriteProfileString("A", nullptr, nullptr));
    EXPECT_EQ(store.GetProfileInt("A", "y", 7), 7u);
    // Neither the header of A nor the blank line between the sections may remain.
    EXPECT_EQ(ReadText(File()), "[B]\nz=3\n");
}

TEST_F(SettingsTest, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
    ProfileStore store(File());
    ASSERT_TRUE(store.WriteProfileInt("View Options", "Grid", 1));
    const path earlier = folder.Path() / "earlier.ini";
    // The hard link is a second name for the same file data. Moving a new file over the first name
    // leaves the link with the old text, while writing in place would show through both names.
    std::filesystem::create_hard_link(File(), earlier);

    ASSERT_TRUE(store.WriteProfileInt("View Options", "Grid", 2));
    // A file rewritten in place would have changed under its other name too.
    EXPECT_EQ(ReadText(earlier), "[View Options]\nGrid=1\n");
    EXPECT_EQ(ReadText(File()), "[View Options]\nGrid=2\n");
    EXPECT_EQ(SettingsFolderContents(), std::vector<std::string>{"Corvane.ini"});
}

TEST_F(SettingsTest, WriteThatCannotMakeTheFolderFailsWithAMessage) {
    // A plain file now holds the folder's name, so creating the folder fails whatever rights the
    // test runs with.
    WriteText(folder.Path() / "Quillon Works", "a file where the folder belongs");
    ProfileStore store(File());
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.WriteProfileInt("View Options", "Grid", 1), FALSE);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("could not be saved to \"" + File().string() + "\""), std::string::npos)
        << message;
    // The failed value must not linger in memory: the store answers with the default, in agreement
    // with the disk.
    EXPECT_EQ(store.GetProfileInt("View Options", "Grid", 7), 7u);
}

TEST_F(SettingsTest, DamagedFileIsKeptAsideAndTheDefaultsAreUsed) {
    struct Case {
        const char* name;
        // A std::string rather than a pointer, because the binary case contains null bytes; its
        // explicit length of 10 keeps the two at the end.
        std::string text;
    };
    const Case cases[] = {
        {"line without '='", "[View Options]\nGrid\n"},
        {"value before any section", "Grid=1\n"},
        {"unclosed section header", "[View Options\nGrid=1\n"},
        {"unknown escape", "[View Options]\nGrid=\\q\n"},
        {"cut hexadecimal escape", "[View Options]\nGrid=\\x4"},
        {"bad hexadecimal escape", "[View Options]\nGrid=\\x4g\n"},
        {"backslash at the end", "[View Options]\nGrid=1\\"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(File(), c.text);
        testing::internal::CaptureStderr();
        // Loading happens in the constructor, so the capture of stderr has to surround exactly
        // this line to catch the message.
        ProfileStore store(File());
        const std::string message = testing::internal::GetCapturedStderr();

        EXPECT_EQ(store.GetProfileInt("View Options", "Grid", 7), 7u);
        EXPECT_FALSE(std::filesystem::exists(File()));
        // From the second case on, a .damaged file from the case before is already there and must
        // be replaced by the new one.
        EXPECT_EQ(ReadText(Damaged(File())), c.text);
        EXPECT_NE(message.find("\"" + File().string() + "\" is not used: it is damaged at line"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("kept as \"" + Damaged(File()).string() + "\""), std::string::npos) << message;

        // After the bad file is moved away its name is free, and the store must be able to save
        // again.
        ASSERT_TRUE(store.WriteProfileInt("View Options", "Grid", 3));
        EXPECT_EQ(ProfileStore(File()).GetProfileInt("View Options", "Grid", 7), 3u);
    }
}

TEST_F(SettingsTest, UnreadableFileIsKeptAsideAndTheDefaultsAreUsed) {
    // A directory under the file's own name cannot be read as text, yet it can still be renamed
    // like a file.
    std::filesystem::create_directories(File());
    testing::internal::CaptureStderr();
    ProfileStore store(File());
    const std::string message = testing::internal::GetCapturedStderr();

    EXPECT_NE(message.find("it cannot be read"), std::string::npos) << message;
    EXPECT_TRUE(std::filesystem::is_directory(Damaged(File())));
    EXPECT_EQ(store.GetProfileInt("View Options", "Grid", 7), 7u);
    ASSERT_TRUE(store.WriteProfileInt("View Options", "Grid", 3));
    EXPECT_EQ(ReadText(File()), "[View Options]\nGrid=3\n");
}

TEST_F(SettingsTest, FileEditedByHandIsRead) {
    // Mixes both kinds of line end, has blanks around the header, names and values, and lacks a
    // final newline. The section appears twice in different case: the two merge and the later
    // GRID=2 wins over Grid = 1. Blanks inside "two  words" are kept.
    WriteText(File(), "; written by hand\r\n# another comment\r\n\r\n[ View Options ]\r\n  Grid = 1 \r\n"
                      "Name = two  words\t\r\n[Feedback]\nSent=1\n[view options]\nGRID=2");
    ProfileStore store(File());
    EXPECT_EQ(store.GetProfileInt("View Options", "Grid", 7), 2u);
    EXPECT_EQ(store.GetProfileString("View Options", "Name"), "two  words");
    EXPECT_EQ(store.GetProfileInt("Feedback", "Sent", 7), 1u);
    EXPECT_FALSE(std::filesystem::exists(Damaged(File())));
}

TEST_F(SettingsTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    ProfileStore game(File());
    ProfileStore survey(File());
    // Quick turns within one tick of the file clock: the stores must still notice every change.
    for (int turn = 0; turn < 20; ++turn) {
        // From one turn to the next the text often keeps its length, as with Sent=3 and Sent=4, so
        // neither size nor a coarse time stamp is enough to reveal the change.
        ASSERT_TRUE(survey.WriteProfileInt("Feedback", "Sent", turn));
        ASSERT_EQ(game.GetProfileInt("Feedback", "Sent", -1), static_cast<UINT>(turn));
        ASSERT_TRUE(game.WriteProfileInt("View Options", "Grid", turn));
        ASSERT_EQ(survey.GetProfileInt("View Options", "Grid", -1), static_cast<UINT>(turn));
    }
    // Each write takes in the other's write first rather than overwriting it with what it loaded.
    ASSERT_TRUE(game.WriteProfileInt("View Options", "Grid", 100));
    // The survey store last read Grid as 19. It must pick up the 100 just written by the other
    // store before saving, or its own write would bring the 19 back.
    ASSERT_TRUE(survey.WriteProfileInt("Feedback", "Sent", 100));
    ProfileStore later(File());
    EXPECT_EQ(later.GetProfileInt("Feedback", "Sent", -1), 100u);
    EXPECT_EQ(later.GetProfileInt("View Options", "Grid", -1), 100u);

    std::filesystem::remove(File());
    // A file that vanishes counts as a change too: the values loaded earlier are dropped and the
    // default returns.
    EXPECT_EQ(game.GetProfileInt("Feedback", "Sent", -1), static_cast<UINT>(-1));
}

TEST_F(SettingsTest, PathFollowsXdgConfigHomeWhenItIsAnAbsolutePath) {
    const path home = folder.Path() / "home";
    const path config = folder.Path() / "config";
    const ScopedEnvironment homeVariable("HOME", home.c_str());
    struct Case {
        const char* xdgConfigHome;
        path expectedFolder;
    };
    // The first row points into config, which therefore has to outlive the table. A null pointer
    // stands for an unset variable, and the empty and relative values fall back to .config under
    // HOME just as that does.
    const Case cases[] = {
        {config.c_str(), config},
        {"", home / ".config"},
        {nullptr, home / ".config"},
        {"relative/config", home / ".config"},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment xdgVariable("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(ProfileStore::PathFor("Quillon Works", "Corvane"),
                  c.expectedFolder / "Quillon Works" / "Corvane.ini")
            << (c.xdgConfigHome ? c.xdgConfigHome : "unset");
    }
}

TEST_F(SettingsTest, CurrentStoreIsTheOneOpenedForMakerAndApplication) {
    // Must be set before Open, which derives the path from it; that makes the opened store's file
    // the same as File().
    const ScopedEnvironment xdgVariable("XDG_CONFIG_HOME", folder.Path().c_str());
    ProfileStore& opened = ProfileStore::Open("Quillon Works", "Corvane");
    EXPECT_EQ(ProfileStore::Current(), &opened);
    EXPECT_TRUE(ProfileStore::Current()->WriteProfileInt("Feedback", "Sent", 1));
    EXPECT_EQ(ReadText(File()), "[Feedback]\nSent=1\n");

    // The current store is shared by the whole process, so closing it also keeps it from outliving
    // this test's folder.
    ProfileStore::CloseCurrent();
    EXPECT_EQ(ProfileStore::Current(), nullptr);
}

} // namespace
