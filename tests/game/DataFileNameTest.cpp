/*
 * Checks that only bare names without a path part are accepted, and that lookup stays inside the
 * given folder.
 */
#include "game/DataFileName.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(DataFileNameTest, OnlyPlainNamesMayNameADataFile) {
    for (const char* name : {"Sample.crm", "two words.cre", "a..b"}) {
        EXPECT_TRUE(DataFileName::IsPlainName(name)) << name;
    }
    // C:Sample.crm has no slash, yet its drive prefix could lead out of the folder.
    for (const char* name :
         {"", ".", "..", "../Sample.crm", "Maps/Sample.crm", "..\\secret", "C:Sample.crm", "/etc/passwd"}) {
        EXPECT_FALSE(DataFileName::IsPlainName(name)) << name;
    }
}

TEST(DataFileNameTest, FindsTheFileIgnoringLetterCaseAndNothingOutside) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Maps");
    std::ofstream(dir.Path() / "Maps" / "Sample.crm") << "map";
    // Exists on disk, so ../outside.crm below fails for its name, not for a missing file.
    std::ofstream(dir.Path() / "outside.crm") << "not a map of the folder";

    // Paths compare case-sensitively, so the result must carry the spelling on disk.
    EXPECT_EQ(DataFileName::Find(dir.Path() / "Maps", "SAMPLE.CRM"), dir.Path() / "Maps" / "Sample.crm");
    EXPECT_EQ(DataFileName::Find(dir.Path() / "Maps", "Sample.crm"), dir.Path() / "Maps" / "Sample.crm");
    EXPECT_FALSE(DataFileName::Find(dir.Path() / "Maps", "../outside.crm"));
    EXPECT_FALSE(DataFileName::Find(dir.Path() / "Maps", "Other.crm"));
}

} // namespace
