/*
 * Runs the application's message loop and start-up checks in a headless session. TestApplication
 * records idle calls and pumped messages, and its onIdle hook lets a test post messages, wake a
 * worker or quit from inside Run. The tests touch process-wide state, such as the settings folder,
 * the current folder and the text filter, which the fixture redirects or puts back. Run returns
 * after a quit message, so a test that calls it needs something that posts one on the loop's
 * thread.
 */
#include "foundation/ColorDepthCheck.h"
#include "foundation/KSApplication.h"
#include "foundation/KSObserver.h"
#include "foundation/KSSubject.h"
#include "foundation/KSSystem.h"
#include "foundation/KSTextFilter.h"
#include "persistence/CKepTextFilter.h"
#include "platform/base/ThreadId.h"
#include "platform/graphics/ScreenFormat.h"
#include "platform/settings/ProfileStore.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/window/User.h"
#include "tests/fixtures/FunctionThread.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kTitle = "Corvane Ridge";

class TestApplication : public KSApplication {
public:
    const char* GetTitle() const override { return kTitle; }

    // Asks to be called again until it has been called idleCalls times in a row.
    BOOL OnIdle(LONG count) override {
        KSApplication::OnIdle(count);
        // The count is stored before the hook runs, so idleCounts.size() in a hook includes the
        // current call.
        idleCounts.push_back(count);
        if (onIdle)
            onIdle(count);
        // With idleCalls at 3, counts 0 and 1 ask for another call and count 2 does not.
        return count + 1 < idleCalls ? TRUE : FALSE;
    }

    BOOL PumpMessage() override {
        ++pumpedMessages;
        return KSApplication::PumpMessage();
    }

    std::vector<LONG> idleCounts;
    std::function<void(LONG)> onIdle;
    LONG idleCalls = 1;
    int pumpedMessages = 0;
};

class CountingPump : public KSPump {
public:
    void Run() override { ++runs; }
    int runs = 0;
};

class OneRunPump : public CountingPump {
public:
    void Run() override {
        CountingPump::Run();
        m_finished = true;
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        // The members, the application among them, are built before this body runs; closing the
        // store after the variable is set lets the next one opened pick up the temporary folder.
        setenv("XDG_CONFIG_HOME", settingsFolder.Path().c_str(), 1);
        ProfileStore::CloseCurrent();
    }
    ~ApplicationTest() override {
        SetTextFilter(previousFilter);
        ProfileStore::CloseCurrent();
        unsetenv("XDG_CONFIG_HOME");
        // The members are still alive here, so the current folder is left before settingsFolder
        // goes away.
        std::filesystem::current_path(previousFolder);
    }

    TempDir settingsFolder;
    // Declared ahead of application, so this and the filter below are read before it is built.
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    CKepTextFilter* const previousFilter = GetTextFilter();
    platform::test::HeadlessSession session;
    TestApplication application;
};

TEST_F(ApplicationTest, FinishedPumpsLeaveTheListWithoutRunningAgainOrBeingDeleted) {
    CountingPump first;
    CountingPump finished;
    CountingPump alsoFinished;
    CountingPump last;
    // Finished before the first round, and next to each other in the list, so a loop that skipped
    // the entry after a removed one would leave the second behind.
    finished.m_finished = true;
    alsoFinished.m_finished = true;
    for (KSPump* pump : {static_cast<KSPump*>(&first), static_cast<KSPump*>(&finished),
                         static_cast<KSPump*>(&alsoFinished), static_cast<KSPump*>(&last)})
        application.AddPump(pump);

    application.RunPumps();
    // Clearing the marks shows the pumps are really off the list: one still there would run in the
    // second round.
    finished.m_finished = false;
    alsoFinished.m_finished = false;
    application.RunPumps();

    EXPECT_EQ(first.runs, 2);
    EXPECT_EQ(finished.runs, 0);
    EXPECT_EQ(alsoFinished.runs, 0);
    EXPECT_EQ(last.runs, 2);
}

TEST_F(ApplicationTest, RunCallsThePumpsAfterEveryMessageAndStartsIdleAgainAtZero) {
    CountingPump counting;
    OneRunPump oneRun;
    application.AddPump(&oneRun);
    application.AddPump(&counting);
    application.idleCalls = 3;
    // After idle counts 0, 1 and 2 two messages go in, and the pumps run once after each, which
    // gives counting its 2 runs. The next idle call has count 0 and quits with 7; the quit itself
    // runs no pump.
    application.onIdle = [&](LONG) {
        if (application.idleCounts.size() == 3) {
            PostThreadMessage(GetCurrentThreadId(), WM_APP, 0, 0);
            PostThreadMessage(GetCurrentThreadId(), WM_APP + 1, 0, 0);
        } else if (application.idleCounts.size() == 4) {
            PostQuitMessage(7);
        }
    };

    EXPECT_EQ(application.Run(), 7);
    EXPECT_EQ(application.idleCounts, (std::vector<LONG>{0, 1, 2, 0}));
    EXPECT_EQ(counting.runs, 2);
    EXPECT_EQ(oneRun.runs, 1);
}

class QuittingObserver : public KSObserver {
public:
    static constexpr std::int32_t kCode = 42;

    void ReceiveNotification(std::int32_t code, void*) override {
        if (code != kCode)
            return;
        receivedOn = std::this_thread::get_id();
        // A quit goes to the calling thread's queue, so Run ends only if the notification arrives
        // on the loop's own thread.
        PostQuitMessage(0);
    }

    std::thread::id receivedOn;
};

TEST_F(ApplicationTest, WakeFromAWorkerLetsTheIdleLoopDeliverItsNotification) {
    KSSubject subject;
    QuittingObserver observer;
    subject.Attach(&observer);
    FunctionThread worker([&] { subject.Notify(QuittingObserver::kCode, nullptr); });
    // The worker starts from the first idle call; idleCalls is 1, so that call asks for no more
    // idling, and the second idle call comes after the wake.
    application.onIdle = [&](LONG) {
        if (application.idleCounts.size() == 1)
            worker.Resume();
    };

    EXPECT_EQ(application.Run(), 0);
    worker.Stop();
    EXPECT_EQ(observer.receivedOn, std::this_thread::get_id());
    EXPECT_GE(application.idleCounts.size(), 2u);
}

// Posts two thread messages and a quit with the code, pumps what waits and answers the code of the quit
// message left waiting, -1 when none waits or something else is in front of it.
int QuitCodeLeftAfterPumping(int quitCode) {
    PostThreadMessage(GetCurrentThreadId(), WM_APP, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    PostQuitMessage(quitCode);
    PumpPendingMessages();
    MSG message{};
    if (!PeekMessage(&message, nullptr, 0, 0, PM_REMOVE) || message.message != WM_QUIT)
        return -1;
    return static_cast<int>(message.wParam);
}

TEST_F(ApplicationTest, PendingMessagesGoThroughTheApplicationAndTheQuitIsLeftForItsLoop) {
    EXPECT_EQ(QuitCodeLeftAfterPumping(3), 3);
    // The third is the quit, which passes through PumpMessage too and is still found waiting
    // afterwards.
    EXPECT_EQ(application.pumpedMessages, 3);
}

TEST(SystemPumpTest, WithoutAnApplicationPendingMessagesAreStillPumped) {
    const platform::test::HeadlessSession session;
    EXPECT_EQ(QuitCodeLeftAfterPumping(4), 4);
}

TEST_F(ApplicationTest, InitInstanceAtSixteenBitsSetsUpWithoutABox) {
    ASSERT_TRUE(gdi::SetScreenFormat({1024, 768, 16}));
    std::filesystem::current_path(settingsFolder.Path());
    ModalDialogDriver driver;
    std::vector<HWND> activeWindows;
    driver.Then([&](HWND box) {
        activeWindows.push_back(box);
        if (box)
            ModalDialogDriver::ClickItem(box, IDOK);
    });

    EXPECT_TRUE(application.InitInstance());
    platform::test::MessagePump::UntilIdle();

    // Without a box the driver calls back with a null window, so the single null entry shows it
    // looked and found none.
    EXPECT_EQ(activeWindows, std::vector<HWND>{nullptr});
    EXPECT_EQ(std::filesystem::current_path(), KSSystem::GetProgramFolder());
    EXPECT_STREQ(application.m_pszRegistryKey, "Quillon Works");
    EXPECT_EQ(GetTextFilter(), &KSTextFilter::Instance());
}

TEST_F(ApplicationTest, ScreenDepthIsReadFromAMemoryContextCompatibleWithTheScreen) {
    for (int bitsPerPixel : {16, 24, 32}) {
        ASSERT_TRUE(gdi::SetScreenFormat({800, 600, bitsPerPixel}));
        EXPECT_EQ(MeasureScreenColorDepth(), bitsPerPixel);
    }
}

TEST_F(ApplicationTest, BelowSixteenBitsTheUserIsToldAndTheDepthIsMeasuredAgain) {
    const std::string expectedText =
        "Sorry, \"Corvane Ridge\" requires at least 16 bit color.\n\nEither change "
        "display settings now to continue, or run this program again after "
        "changing the display settings.";
    struct Case {
        int depthAfterTheBox;
        bool goesOn;
    };
    for (const Case test : {Case{8, false}, Case{15, false}, Case{16, true}}) {
        ModalDialogDriver driver;
        std::string caption;
        std::string text;
        HWND owner = nullptr;
        driver.Then([&](HWND box) {
            ASSERT_NE(box, nullptr);
            caption = ModalDialogDriver::Caption(box);
            text = ModalDialogDriver::BoxText(box);
            owner = GetWindow(box, GW_OWNER);
            ModalDialogDriver::ClickItem(box, IDOK);
        });
        // The first measurement, 8, brings up the box and the second decides: 15 still stops, 16
        // goes on. A third would make at() throw.
        const std::vector<int> depths{8, test.depthAfterTheBox};
        std::size_t measured = 0;

        EXPECT_EQ(CheckColorDepth(kTitle, [&] { return depths.at(measured++); }), test.goesOn);
        EXPECT_EQ(measured, 2u);
        EXPECT_EQ(caption, kTitle);
        EXPECT_EQ(text, expectedText);
        EXPECT_EQ(owner, nullptr);
    }
}

} // namespace
