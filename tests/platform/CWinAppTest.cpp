/*
 * Exercises the application object's settings, message loop and command line, and then events and
 * locks between threads. The application tests share a fixture that points the settings at a
 * temporary folder and runs a headless session. The settings test closes the store between two
 * application objects, so that the second must read the file.
 */
#include "platform/framework/CWinApp.h"
#include "platform/base/ThreadId.h"
#include "platform/framework/CSyncObject.h"
#include "platform/settings/ProfileStore.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

class CWinAppTest : public testing::Test {
protected:
    CWinAppTest() {
        // The settings file lies below this folder, so the variable is set before a test opens a
        // store, and a store already current is closed.
        setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
        ProfileStore::CloseCurrent();
    }
    ~CWinAppTest() override {
        // This body runs before the members are destroyed, so the store is closed while its folder
        // still exists.
        ProfileStore::CloseCurrent();
        unsetenv("XDG_CONFIG_HOME");
    }

    TempDir folder;
    platform::test::HeadlessSession session;
};

TEST_F(CWinAppTest, SettingsRoundTripThroughTheProfileFunctions) {
    {
        CWinApp app("Corvane");
        EXPECT_EQ(AfxGetApp(), &app);
        app.SetRegistryKey("Quillon Works");
        EXPECT_STREQ(app.m_pszRegistryKey, "Quillon Works");
        EXPECT_TRUE(app.WriteProfileInt("Options", "Volume", -7));
        // The outer spaces, the equals sign and the semicolon could be mistaken for syntax in an
        // ini file; they must come back unchanged.
        EXPECT_TRUE(app.WriteProfileString("Options", "Player", "  Blue = force; "));
        // The function returns an unsigned value, so the cast is needed to get -7 back.
        EXPECT_EQ(static_cast<int>(app.GetProfileInt("Options", "Volume", 3)), -7);
        EXPECT_EQ(app.GetProfileInt("Options", "Missing", 3), 3u);
        EXPECT_EQ(std::string(app.GetProfileString("Other", "Missing", "none")), "none");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    ProfileStore::CloseCurrent();
    // A new run reads what the last one wrote from the file.
    CWinApp app("Corvane");
    app.SetRegistryKey("Quillon Works");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Quillon Works" / "Corvane.ini"));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Options", "Volume", 3)), -7);
    EXPECT_EQ(std::string(app.GetProfileString("Options", "Player")), "  Blue = force; ");
}

// Counts idle calls and quits after the loop has gone idle twice.
class IdleApp : public CWinApp {
public:
    IdleApp() : CWinApp("IdleApp") {}

    // Counts 0 and 1 ask for more idle time. At count 2 the first period posts a message, which
    // wakes the loop and restarts the count at 0; the second posts quit with 5, the value Run
    // returns.
    BOOL OnIdle(LONG count) override {
        counts.push_back(count);
        if (count < 2)
            return TRUE;
        if (++idlePeriods == 1)
            PostThreadMessage(GetCurrentThreadId(), WM_APP, 0, 0);
        else
            PostQuitMessage(5);
        return FALSE;
    }

    std::vector<LONG> counts;
    int idlePeriods = 0;
};

TEST_F(CWinAppTest, RunCallsOnIdleWithRisingCountsUntilAMessageArrivesAndEndsAtQuit) {
    IdleApp app;
    EXPECT_EQ(app.Run(), 5);
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
}

TEST_F(CWinAppTest, ParseCommandLineFindsTheFileNameAmongFlags) {
    CWinApp app("Corvane");
    app.m_lpCmdLine = "-windowed \"My Scenarios/first game.sav\" /x";
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(std::string(info.m_strFileName), "My Scenarios/first game.sav");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
}

TEST(CSyncObjectTest, EventsAndLocksHandOverBetweenThreads) {
    CEvent ready;
    // The first argument leaves the event unset, the second makes it manual-reset.
    CEvent manual(FALSE, TRUE);
    EXPECT_FALSE(ready.Lock(0));
    ready.SetEvent();
    EXPECT_TRUE(ready.Lock(0));
    // An auto-reset event is reset by the wait it ends; a manual one stays set.
    EXPECT_FALSE(ready.Lock(0));
    manual.SetEvent();
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));

    CCriticalSection section;
    std::atomic<int> counter{0};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back([&] {
            for (int step = 0; step < 1000; ++step) {
                CSingleLock lock(&section, TRUE);
                // The thread already owns the section here, so a lock that could not be taken
                // twice by its owner would hang.
                CSingleLock again(&section, TRUE);
                EXPECT_TRUE(again.IsLocked());
                // Load and store are separate steps, so without the lock two workers could read
                // the same value and lose an increment; 4 workers with 1000 steps must give 4000.
                counter.store(counter.load() + 1);
            }
            ready.SetEvent();
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(counter.load(), 4000);
    // Four SetEvent calls leave an auto-reset event set, not counted, and one wait takes it.
    EXPECT_TRUE(ready.Lock(1000));
}

} // namespace
