/*
 * Checks the path functions against the real file system: this program's own file name, the
 * current directory and the name part of a path. The tests pin the returned lengths, above all
 * when the terminating zero is counted, and what the caller's buffer holds when it is too small.
 * The current directory belongs to the whole process, so the test that changes it puts the old one
 * back as its last step.
 */
#include "platform/base/FileSystem.h"
#include "platform/base/LastError.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(FileSystemTest, ModuleFileNameIsThisProgramCutToTheBuffer) {
    char path[4096] = {};
    const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(path), length);
    EXPECT_EQ(fs::path(path).filename(), "platform_tests");

    char cut[8];
    SetLastError(ERROR_SUCCESS);
    // A cut name returns the buffer size, 8, not the length needed, so only the last error tells
    // it from a full one. The text is still terminated, which leaves 7 characters.
    EXPECT_EQ(GetModuleFileName(nullptr, cut, sizeof cut), sizeof cut);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(cut), std::string(path, sizeof cut - 1));

    EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(path), path, sizeof path), 0u);
}

TEST(FileSystemTest, CurrentDirectoryRoundTripsAndReportsTheSizeItNeeds) {
    const TempDir folder;
    const fs::path previous = fs::current_path();
    // The directory is compared as text, so symbolic links in the temporary path must be resolved
    // first.
    const std::string target = fs::canonical(folder.Path()).string();

    ASSERT_TRUE(SetCurrentDirectory(target.c_str()));
    char small[2] = {'x', '\0'};
    // A buffer that is too small yields the size with the terminating zero and stays untouched;
    // success yields the length without it.
    EXPECT_EQ(GetCurrentDirectory(sizeof small, small), target.size() + 1);
    EXPECT_EQ(small[0], 'x');
    char path[4096];
    EXPECT_EQ(GetCurrentDirectory(sizeof path, path), target.size());
    EXPECT_EQ(std::string(path), target);

    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(SetCurrentDirectory((target + "/missing").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(SetCurrentDirectory(""));
    EXPECT_EQ(fs::current_path(), target);
    fs::current_path(previous);
}

TEST(FileSystemTest, FileTitleIsTheNamePartWhenItIsAValidFileName) {
    struct Case {
        const char* path;
        const char* title;
    };
    const Case valid[] = {
        {"C:\\GAME\\Maps\\a.crm", "a.crm"},
        {"/tmp/Saved Games/b.crg", "b.crg"},
        {"plain", "plain"},
        {"mixed/slash\\c.crs", "c.crs"},
    };
    for (const Case& test : valid) {
        char title[64] = {};
        EXPECT_EQ(GetFileTitle(test.path, title, sizeof title), 0) << test.path;
        EXPECT_STREQ(title, test.title);
    }
    for (const char* invalid : {"", "Maps/", "Maps\\", "a*.crm", "what?", "a|b", "tab\there"}) {
        char title[64] = "unchanged";
        EXPECT_LT(GetFileTitle(invalid, title, sizeof title), 0) << invalid;
        EXPECT_STREQ(title, "unchanged");
    }
    EXPECT_LT(GetFileTitle(std::string(256, 'a').c_str(), nullptr, 0), 0);

    char tiny[3] = "xy";
    // "long.crm" has 8 characters, and the terminating zero makes 9.
    EXPECT_EQ(GetFileTitle("/a/long.crm", tiny, sizeof tiny), 9);
    EXPECT_STREQ(tiny, "xy");
    EXPECT_EQ(GetFileTitle("/a/long.crm", nullptr, 0), 9);
}

} // namespace
