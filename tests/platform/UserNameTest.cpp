/*
 * Checks GetUserName against the password database, first with a roomy buffer and then with one
 * too small to hold the name.
 */
#include "platform/base/UserName.h"
#include "platform/base/LastError.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

TEST(UserNameTest, ThePasswordDatabaseNamesTheUserAndASmallBufferLearnsTheLengthNeeded) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string expected = entry->pw_name;
    char name[257] = {};
    DWORD size = sizeof name;
    ASSERT_TRUE(GetUserName(name, &size));
    EXPECT_EQ(std::string(name), expected);
    EXPECT_EQ(size, expected.size() + 1);
    char small[1] = {};
    // One byte cannot hold a name and its terminator, so the call fails and reports the full
    // length instead.
    size = 1;
    EXPECT_FALSE(GetUserName(small, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, expected.size() + 1);
}

} // namespace
