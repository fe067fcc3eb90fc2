/*
 * Checks how the application starts and ends: reading its parameters, accepting resolution names,
 * running the survey program, and what InitInstance sets up and ExitInstance takes down. Tests
 * that start the program put a command line into the application, call InitInstance, pump the
 * messages themselves and finish with ExitInstance. The chosen resolution and the profile event id
 * are globals that outlive a single call, so cases that rely on nothing being chosen clear the
 * resolution first. Results are read from those globals, the stored profile, the headless screen's
 * size and the fixture's list of programs run.
 */
#include "interface/ToolFactory.h"
#include "interface/frontend/CGameControl.h"
#include "interface/frontend/StartupWindow.h"
#include "mapview/media/GameAnimSequence.h"
#include "mapview/media/GameAnimSequenceRepository.h"
#include "platform/base/NamedMutex.h"
#include "platform/testing/InputInjector.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/interface/FrontEndFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplayMode;
using platform::test::InputInjector;

class GameApplicationTest : public FrontEndFixture {
protected:
    // Writes the two entries that the "default" resolution name is read from; 0 by 0 there means
    // windowed.
    void StoreResolution(int width, int height) {
        application.WriteProfileInt("Video", "ScreenWidth", width);
        application.WriteProfileInt("Video", "ScreenHeight", height);
    }
    // The program's start with the command line; the loop is the test's pumping.
    bool Start(const char* commandLine) {
        application.m_lpCmdLine = commandLine;
        return application.InitInstance() != FALSE;
    }
    // Started, and the intro skipped with a key as a player would.
    bool StartPastTheIntro(const char* commandLine) {
        if (!Start(commandLine))
            return false;
        // The key is sent only after a successful start, since a failed one has no intro to end.
        // Callers pump the messages before they look at the windows.
        InputInjector::PressKey(VK_SPACE);
        return true;
    }
};

struct ParameterCase {
    // The split parameters as InterpretParameters takes them, flag and value as separate strings.
    std::vector<std::string> parameters;
    bool accepted;
    std::string message;
};

TEST_F(GameApplicationTest, ParametersAreReadInPairsAndTheFirstBadOneIsNamed) {
    // The third row has a complete pair followed by a lone flag, so the message names that second
    // /resolution. Flags are matched with their case: /Resolution is refused although its value is
    // a good one.
    const ParameterCase cases[] = {
        {{}, true, ""},
        {{"/resolution"}, false, "bad command line parameter: /resolution"},
        {{"/resolution", "800x600", "/resolution"}, false, "bad command line parameter: /resolution"},
        {{"800x600"}, false, "bad command line parameter: 800x600"},
        {{"/windowed", "1"}, false, "bad command line parameter: /windowed"},
        {{"/Resolution", "800x600"}, false, "bad command line parameter: /Resolution"},
        {{"/resolution", "800X600"},
         false,
         "Unable to recognise 800X600 as the name of a screen resolution."},
        {{"/profileeventid", "12"}, true, ""},
    };
    for (const ParameterCase& test : cases) {
        // A fresh string for each row, so that an accepted row has to leave it empty and cannot
        // inherit an earlier error.
        std::string message;
        EXPECT_EQ(GameApplication::InterpretParameters(test.parameters, message), test.accepted)
            << testing::PrintToString(test.parameters);
        EXPECT_EQ(message, test.message);
    }
    // The fixture set the id to -1 and only the last row carries one, so 12 shows that the text
    // was turned into a number and kept.
    EXPECT_EQ(ProfileEventId(), 12);
}

// A flag's dash and slash forms are one; the value after it stays as written.
TEST_F(GameApplicationTest, TheCommandLineKeepsItsParametersWithFlagsInTheSlashForm) {
    // The quotes hold "a b" together as one parameter and are then dropped, which gives four
    // strings and not five.
    application.m_lpCmdLine = "-profileeventid 12 /resolution \"a b\"";
    GameCommandLineOptionProcessor options;
    application.ParseCommandLine(options);
    EXPECT_EQ(options.GetParameters(),
              (std::vector<std::string>{"/profileeventid", "12", "/resolution", "a b"}));
}

TEST_F(GameApplicationTest, DefaultResolutionIsTheStoredOneOrNothingChosen) {
    std::string message;
    // Nothing is stored in the profile yet: the name is still accepted, but no resolution gets
    // chosen. This step has to come before the first StoreResolution.
    ASSERT_TRUE(GameApplication::InterpretParameters({"/resolution", "default"}, message));
    EXPECT_FALSE(ChosenScreenResolution().IsChosen()) << "the options dialog will ask";
    StoreResolution(0, 0);
    ASSERT_TRUE(GameApplication::InterpretParameters({"/resolution", "default"}, message));
    EXPECT_TRUE(ChosenScreenResolution().IsWindowed());
    StoreResolution(1024, 768);
    ASSERT_TRUE(GameApplication::InterpretParameters({"/resolution", "default"}, message));
    EXPECT_EQ(ChosenScreenResolution().width, 1024);
    EXPECT_EQ(ChosenScreenResolution().height, 768);
}

struct ResolutionCase {
    const char* name;
    bool accepted;
    // Width and height are compared for accepted rows only; refused rows carry zeros as filler.
    int width;
    int height;
    const char* message;
};

// The display offers 800x600, 1024x768, 1280x1024, 1024x576, 1600x1200 and 1920x1440 at 16 bits and
// 640x480 only at 32.
TEST_F(GameApplicationTest, ResolutionNamesAreReadCheckedForTheDisplayAndForTheirHeight) {
    session.Backend().SetDisplayModes({{800, 600, 16, 60},
                                       {1024, 768, 16, 60},
                                       {1280, 1024, 16, 60},
                                       {1024, 576, 16, 60},
                                       {1600, 1200, 16, 60},
                                       {1920, 1440, 16, 60},
                                       {640, 480, 32, 60}});
    // The height limits lie between neighbouring rows: 600 passes and 576 is too low, 1200 passes
    // and 1440 is too high. 640x480 is refused as unsupported because its only mode has 32 bits.
    // Leading zeros do not matter, so 0800x0600 is read as 800 by 600.
    const ResolutionCase cases[] = {
        {"800x600", true, 800, 600, ""},
        {"0800x0600", true, 800, 600, ""},
        {"1600x1200", true, 1600, 1200, ""},
        {"debug", true, 0, 0, ""},
        {"800X600", false, 0, 0, "Unable to recognise 800X600 as the name of a screen resolution."},
        {"99999x600", false, 0, 0, "Unable to recognise 99999x600 as the name of a screen resolution."},
        {"0x600", false, 0, 0, "Unable to recognise 0x600 as the name of a screen resolution."},
        {"800x", false, 0, 0, "Unable to recognise 800x as the name of a screen resolution."},
        {"800x600x16", false, 0, 0, "Unable to recognise 800x600x16 as the name of a screen resolution."},
        {"640x480", false, 0, 0, "Resolution 640x480 is not supported on your computer."},
        {"1024x576", false, 0, 0, "Resolution 1024x576 is too low for Corvane Ridge"},
        {"1920x1440", false, 0, 0, "Resolution 1920x1440 is too high for Corvane Ridge"},
    };
    for (const ResolutionCase& test : cases) {
        // Cleared for each row; otherwise 0800x0600 could pass on the 800 by 600 left by the row
        // before it.
        ChosenScreenResolution() = ScreenResolution{};
        std::string message;
        EXPECT_EQ(ParseResolutionName(test.name, message), test.accepted) << test.name;
        EXPECT_EQ(message, test.message);
        if (test.accepted) {
            EXPECT_EQ(ChosenScreenResolution().width, test.width) << test.name;
            EXPECT_EQ(ChosenScreenResolution().height, test.height) << test.name;
        }
    }
    // With a 16-bit mode on offer the same name gets past the display check and fails on its
    // height. The table's "not supported" answer for it shows that the display is asked first.
    session.Backend().SetDisplayModes({{640, 480, 16, 60}});
    std::string message;
    EXPECT_FALSE(ParseResolutionName("640x480", message));
    EXPECT_EQ(message, "Resolution 640x480 is too low for Corvane Ridge") << "supported, then too low";
}

TEST_F(GameApplicationTest, TheSurveyProgramBesideTheGameRunsWithoutArgumentsUntilTheSurveyIsSent) {
    // No "Sent" entry exists yet, which counts as not sent.
    application.RunSurveyUnlessSent();
    ASSERT_EQ(programsRun.size(), 1u);
    EXPECT_EQ(programsRun[0], (std::filesystem::path(CORVANE_DATA_DIR) / "feedback").string());
    EXPECT_TRUE(std::filesystem::path(programsRun[0]).is_absolute());
    EXPECT_TRUE(programArguments[0].empty());
    // A value other than 0 marks the survey as sent, so the second call must add nothing to the
    // list.
    application.WriteProfileInt("Feedback", "Sent", 42);
    application.RunSurveyUnlessSent();
    EXPECT_EQ(programsRun.size(), 1u);
}

// The real runner: a survey program that is not there is passed over without a word.
TEST_F(GameApplicationTest, AMissingSurveyProgramIsPassedOverInSilence) {
    // Replaces the fixture's recording runner, which would report success for a program that does
    // not exist. The fixture's destructor sets this same runner again.
    platform::SetProgramRunner(previousRunner);
    const TempDir empty;
    application.SetProgramFolder(empty.Path());
    application.RunSurveyUnlessSent();
    // A survey that could not be started must not be marked as sent.
    EXPECT_EQ(application.GetProfileInt("Feedback", "Sent", 0), 0u);
}

TEST_F(GameApplicationTest, ASecondCopyOfTheProgramIsNotRefused) {
    // Holding the mutex under the program's own name plays the part of a first copy already
    // running.
    ASSERT_NE(CreateMutex(nullptr, TRUE, GameApplication::kMutexName), nullptr);
    ASSERT_TRUE(Start("/resolution 800x600"));
    EXPECT_NE(application.GetMutex(), nullptr);
    EXPECT_NE(CGameControl::GetInstance(), nullptr);
    application.ExitInstance();
}

TEST_F(GameApplicationTest, CancellingTheOptionsEndsTheProgramAndStillStartsTheSurveyUntilItIsSent) {
    for (const int sent : {0, 7}) {
        application.WriteProfileInt("Feedback", "Sent", sent);
        // The list and the chosen resolution carry over from the first round. A resolution still
        // chosen would keep the options dialog from opening.
        programsRun.clear();
        ChosenScreenResolution() = ScreenResolution{};
        ModalDialogDriver driver;
        std::string caption;
        // Queued before Start, because the dialog is modal and InitInstance does not return until
        // it is answered.
        driver.Then([&](HWND dialog) {
            caption = ModalDialogDriver::Caption(dialog);
            ModalDialogDriver::Press(dialog, IDCANCEL);
        });
        EXPECT_FALSE(Start(""));
        EXPECT_EQ(caption, "Startup Options");
        // Called after a failed start too; the survey must have been run by the time it returns.
        application.ExitInstance();
        EXPECT_EQ(programsRun.size(), sent == 0 ? 1u : 0u) << "Sent " << sent;
        EXPECT_EQ(CGameControl::GetInstance(), nullptr);
    }
}

TEST_F(GameApplicationTest, ABadCommandLineShowsOneErrorBoxAndEndsTheStart) {
    ModalDialogDriver driver;
    ModalDialogDriver::ShownBox box;
    driver.Answer(box);
    EXPECT_FALSE(Start("/resolution"));
    EXPECT_EQ(box.text, "bad command line parameter: /resolution");
    EXPECT_EQ(box.caption, "Error");
    application.ExitInstance();
    EXPECT_EQ(programsRun.size(), 1u) << "the survey still comes";
}

// From the command line's resolution through the start window to quit and the survey.
TEST_F(GameApplicationTest, TheProgramStartsAtItsStartWindowAndQuitEndsItsLoop) {
    ASSERT_TRUE(StartPastTheIntro("/resolution 800x600"));
    Pump();
    CGameControl* controller = CGameControl::GetInstance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetIntroWindow(), nullptr) << "a key ends the intro";
    ASSERT_NE(controller->GetStartWindow(), nullptr);
    // The session's screen began 1024 wide, so 800 shows that the display mode was really
    // switched.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(application.GetProfileInt("Video", "ScreenWidth", -1), 800u);
    EXPECT_TRUE(application.HasKeyboardHook());
    ASSERT_NE(application.GetToolFactory(), nullptr);
    EXPECT_EQ(ToolFactory::GetCurrent(), application.GetToolFactory());
    // The air strike's explosion, from the pictures beside the program.
    GameAnimSequence* strike = GameAnimSequenceRepository::Instance().GetExplosion(0, 0);
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->GetFrameCount(), 12);
    // A point in the 800x600 screen where the start window takes a click as quitting; it holds
    // only for this resolution.
    InputInjector::MoveMouse({690, 450});
    InputInjector::Click({690, 450});
    const platform::test::PumpResult pumped = Pump();
    EXPECT_EQ(pumped.quitCode, 0);
    EXPECT_EQ(application.ExitInstance(), 0);
    EXPECT_FALSE(application.HasKeyboardHook());
    EXPECT_EQ(ToolFactory::GetCurrent(), nullptr);
    EXPECT_EQ(programsRun.size(), 1u);
}

TEST_F(GameApplicationTest, AltTabMinimisesTheGameAndGivesTheDesktopItsModeBack) {
    ASSERT_TRUE(StartPastTheIntro("/resolution 800x600"));
    Pump();
    CGameControl* controller = CGameControl::GetInstance();
    ASSERT_NE(controller, nullptr);
    // Alt stays down around the whole Tab press, so that the two arrive as one combination.
    InputInjector::KeyDown(VK_MENU);
    InputInjector::PressKey(VK_TAB);
    InputInjector::KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(IsIconic(controller->GetSafeHwnd()));
    // 1024 is the desktop width the session was made with, while the game had switched to 800.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    application.ExitInstance();
}

} // namespace
