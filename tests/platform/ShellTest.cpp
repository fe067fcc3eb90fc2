#include "platform/base/Shell.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

INT_PTR Answer(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result);
}

// Records what the "open" verb hands to the opener instead of opening it on the desktop.
class ShellTest : public testing::Test {
protected:
    ShellTest() {
        previous = platform::SetShellOpener([this](const std::string& target) {
            opened.push_back(target);
            return opens;
        });
    }
    ~ShellTest() override { platform::SetShellOpener(previous); }

    platform::ShellOpener previous;
    std::vector<std::string> opened;
    bool opens = true;
};

TEST_F(ShellTest, OnlyTheOpenVerbHandsItsTargetToTheOpener) {
    EXPECT_GT(Answer(ShellExecute(nullptr, "open", "https://example.org/a b;c", nullptr, nullptr, 1)), 32);
    EXPECT_GT(Answer(ShellExecute(nullptr, nullptr, "notes.txt", nullptr, nullptr, 1)), 32) << "null is open";
    EXPECT_EQ(Answer(ShellExecute(nullptr, "print", "notes.txt", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    EXPECT_EQ(Answer(ShellExecute(nullptr, "open", "", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    EXPECT_EQ(Answer(ShellExecute(nullptr, "open", nullptr, nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a b;c", "notes.txt"}));
    opens = false;
    EXPECT_EQ(Answer(ShellExecute(nullptr, "open", "notes.txt", nullptr, nullptr, 1)), SE_ERR_FNF);
}

// The program gets its arguments as given: a name with blanks and a semicolon is one argument, not a
// command line.
TEST(StartProgramTest, StartsAProgramWithAnArgumentVectorAndNoShell) {
    const TempDir folder;
    const std::string file = folder.File("made by; touch $HOME");
    ASSERT_TRUE(platform::StartProgram({"touch", file}));
    for (int wait = 0; wait < 500 && !std::filesystem::exists(file); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(platform::StartProgram({"corvane-no-such-program"}));
    EXPECT_FALSE(platform::StartProgram({}));
}

} // namespace
