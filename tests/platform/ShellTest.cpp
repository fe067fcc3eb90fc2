#include "platform/base/Shell.h"
#include "platform/base/NamedMutex.h"
#include "tests/fixtures/ScopedEnvironment.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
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

// The program is named by its path only: a bare name is never looked up along PATH, and the
// arguments reach it as they are.
TEST(RunProgramAndWaitTest, RunsAProgramByAbsolutePathAndWaitsForItsEnd) {
    const TempDir folder;
    const std::string file = folder.File("made; by touch");
    EXPECT_EQ(platform::RunProgramAndWait("/bin/sh", {"-c", "exit 7"}), 7);
    EXPECT_EQ(platform::RunProgramAndWait("/usr/bin/touch", {file}), 0);
    EXPECT_TRUE(std::filesystem::exists(file)) << "touched before the wait ended";
    EXPECT_EQ(platform::RunProgramAndWait("touch", {file}), std::nullopt);
    EXPECT_EQ(platform::RunProgramAndWait(folder.File("no-such-program"), {}), std::nullopt);
}

TEST(RunProgramAndWaitTest, AReplacedRunnerSeesThePathAndArguments) {
    std::vector<std::string> seen;
    const platform::ProgramRunner previous =
        platform::SetProgramRunner([&](const std::string& path, const std::vector<std::string>& arguments) {
            seen.push_back(path);
            seen.insert(seen.end(), arguments.begin(), arguments.end());
            return std::optional<int>(4);
        });
    EXPECT_EQ(platform::RunProgramAndWait("/opt/x/feedback", {"a b"}), 4);
    platform::SetProgramRunner(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{"/opt/x/feedback", "a b"}));
    EXPECT_EQ(platform::RunProgramAndWait("/bin/sh", {"-c", "exit 3"}), 3) << "the real runner is back";
}

// A second holder of the name, here or in another process, is told it is not the first; a holder
// that ends gives the name free. The locks are made in a runtime folder of the test's own, so no run
// leaves its lock files behind.
TEST(CreateMutexTest, ASecondHolderOfTheNameIsToldItAlreadyExists) {
    const TempDir runtime;
    const ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", runtime.Path().c_str());
    const std::string name = "_test_mutex_" + std::to_string(getpid());
    SetLastError(ERROR_INVALID_DATA);
    ASSERT_NE(CreateMutex(nullptr, TRUE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_NE(CreateMutex(nullptr, TRUE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_NE(CreateMutex(nullptr, TRUE, (name + "/other").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(CreateMutex(nullptr, TRUE, ""), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(runtime.Path()), {}), 2) << "one file a name";
}

} // namespace
