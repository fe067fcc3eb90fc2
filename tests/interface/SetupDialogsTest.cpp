/*
 * Tests the dialogs that choose a scenario and set up a single-player game, and the preparation
 * that opens the set-up dialog. A modal call does not return until its dialog closes, so a test
 * first queues a step with a driver, then makes the call; the step runs while the dialog is up,
 * reads controls, sends input and closes it. What the step saw is kept in locals of the test and
 * checked after the call returns. The list and notch tests need no open window and call the code
 * directly, while the preparation tests run in a temporary data folder with alerts captured as
 * text.
 */
#include "foundation/ScopedCurrentDirectory.h"
#include "game/ScenarioVersion.h"
#include "game/Win32GameDocument.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/SinglePlayerSetupDialog.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "persistence/CKepDatabase.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/QueueOnCreation.h"
#include "tests/fixtures/TempDir.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/WGDialogInput.h"
#include "wgui/controls/WGComboBoxControl.h"
#include "wgui/controls/WGRadioButtonControl.h"
#include "wgui/controls/WGSliderControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using platform::test::InputInjector;

// The adjacent literals are joined at compile time, so the macro has to expand to a string
// literal. The pictures go to a folder beside the screenshot folder, not inside it.
const std::string kSetupDialogPictures = CORVANE_SCREENSHOT_DIR "/../setup";

void SavePicture(HWND dialog, const std::string& name) {
    SaveDialogPicture(dialog, kSetupDialogPictures, name);
}

// A scenario folder of the names given (an empty one is stored without a name), beside a file that
// is no database, an unplayable scenario and one that is no scenario file at all.
class ScenarioFolder {
public:
    // Each pair is a file name and the scenario name to store in it. File names must differ, and
    // must not be junk.crs, notes.txt or old.crs, which the constructor adds itself.
    explicit ScenarioFolder(const std::vector<std::pair<std::string, std::string>>& files) {
        std::filesystem::create_directories(Scenarios());
        for (const auto& [file, name] : files) {
            // The callback edits the scenario record with ID 1 in a fresh fixture database. That
            // database belongs to this pass of the loop, so its file is copied out before the pass
            // ends.
            GameDataFolder data([&name](CKepDatabase& database) {
                dynamic_cast<ScenScenario*>(database.LoadByID(ScenScenario::kClassID, 1))->SetName(name);
            });
            std::filesystem::copy_file(data.ScenarioFile(), Scenarios() / file);
        }
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // a test lists the folder.
        std::ofstream(Scenarios() / "junk.crs") << "not a database";
        std::ofstream(Scenarios() / "notes.txt") << "not a scenario";
        // A real database whose version record has its flags cleared. It opens like the others, so
        // it tests the playable check and not the file check that junk.crs meets.
        GameDataFolder unplayable([](CKepDatabase& database) {
            ScenarioVersion version;
            version.flags = 0;
            version.Write(database);
        });
        std::filesystem::copy_file(unplayable.ScenarioFile(), Scenarios() / "old.crs");
    }
    std::filesystem::path Scenarios() const { return m_dir.Path() / "Scenarios"; }

private:
    TempDir m_dir;
};

TEST(GNScenarioSelectionListTest, PlayableScenariosAreListedByNameIgnoringCase) {
    // The mixed case tells the two orders apart: a plain byte comparison would give Alpha,
    // Untitled, bravo, charlie. The extensions vary in case too, and the scenario without a name
    // is expected under its file name without the extension, Untitled.
    ScenarioFolder folder(
        {{"b.crs", "bravo"}, {"a.CRS", "Alpha"}, {"c.crs", "charlie"}, {"Untitled.Crs", ""}});
    const auto entries = GNScenarioSelectionDialog::ListScenarios(folder.Scenarios().string());
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "bravo", "charlie", "Untitled"}));
    EXPECT_EQ(std::filesystem::path(entries[0].path).filename(), "a.CRS");
    EXPECT_TRUE(std::filesystem::path(entries[0].path).is_absolute());
    EXPECT_EQ(entries[0].duration.GetMinutes(), 2160);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(GNScenarioSelectionDialog::ListScenarios((folder.Scenarios() / "none").string()).empty());
}

class SetupDialogsTest : public FrontEndFixture {};

TEST_F(SetupDialogsTest, TheSelectionShowsTheChosenScenarioAndReturnsItsPath) {
    GNScenarioSelectionDialog dialog(nullptr);
    ModalDialogDriver driver;
    std::vector<std::string> listed;
    // Starts as true, the opposite of what is expected, so the check after the dialog fails if the
    // step did not run.
    bool okAtFirst = true;
    std::string description;
    std::string duration;
    driver.Then([&](HWND window) {
        okAtFirst = IsEnabled(dialog, IDOK);
        description = TextOf(dialog, GNScenarioSelectionDialog::kDescriptionId);
        for (const auto& entry : dialog.GetEntries())
            listed.push_back(entry.name);
        // Ten pixels in and five down falls on the first row of the list, which is why the results
        // are compared with the front entry.
        InputInjector::Click(PointIn(dialog, GNScenarioSelectionDialog::kScenarioListId, 10, 5));
        // The click is taken before the next step looks.
        platform::test::MessagePump::UntilIdle();
        description = TextOf(dialog, GNScenarioSelectionDialog::kDescriptionId);
        duration = TextOf(dialog, GNScenarioSelectionDialog::kDurationId);
        SavePicture(window, "select_scenario.png");
        InputInjector::Click(PointIn(dialog, IDOK));
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_FALSE(okAtFirst);
    ASSERT_FALSE(listed.empty());
    const auto& first = dialog.GetEntries().front();
    EXPECT_EQ(dialog.GetSelectedPath(), first.path);
    EXPECT_EQ(description, first.description);
    std::string expected;
    first.duration.Format(expected);
    EXPECT_EQ(duration, expected);
}

TEST_F(SetupDialogsTest, CancelLeavesThePathEmpty) {
    GNScenarioSelectionDialog dialog(nullptr);
    ModalDialogDriver driver;
    std::string description;
    // The text is read before the click, while nothing has been chosen, so it is the placeholder
    // and not a scenario's description.
    driver.Then([&](HWND) {
        description = TextOf(dialog, GNScenarioSelectionDialog::kDescriptionId);
        InputInjector::Click(PointIn(dialog, IDCANCEL));
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(description, "No scenario chosen.");
    EXPECT_EQ(dialog.GetSelectedPath(), "");
}

TEST(ScenarioSetupNotchTest, TheOrdersDelayTakesTheNearestNotchTheLowerOnATie) {
    // The notches lie a quarter apart, from 0 to 1. So 0.375 is exactly between notch 1 (0.25) and
    // notch 2 (0.5) and goes to the lower, while 0.376 goes to 2. Values outside the range, 3.0
    // and -1.0, end at the last and first notch.
    const std::vector<std::pair<double, int>> cases = {{0.0, 0},  {0.3, 1}, {0.375, 1}, {0.376, 2},
                                                       {0.75, 3}, {1.0, 4}, {3.0, 4},   {-1.0, 0}};
    for (const auto& [delay, notch] : cases)
        EXPECT_EQ(ScenarioSetupDialog::NearestOrdersDelayNotch(CKepFloat::FromDouble(delay)), notch) << delay;
    EXPECT_STREQ(ScenarioSetupDialog::OrdersDelayName(1), "Partial");
    EXPECT_STREQ(ScenarioSetupDialog::OrdersDelayName(4), "Painfully Realistic");
}

TEST(ScenarioSetupNotchTest, ASideWithoutCommandsHasNoTopCommand) {
    ScenarioSetupDialog dialog(SinglePlayerSetupDialog::kDialogId, nullptr);
    EXPECT_EQ(dialog.TopCommandOfSide(0), -1);
    EXPECT_TRUE(dialog.SideItems().empty());
    GNScenarioDetails details;
    details.sides.resize(2);
    details.sides[0].name = "Red";
    details.sides[1].name = "Blue";
    details.sides[1].commands.resize(1);
    details.sides[1].commands[0].name = "HQ";
    details.sides[1].commands[0].command = 12;
    dialog.SetDetails(details, GNScenarioOptions());
    EXPECT_EQ(dialog.TopCommandOfSide(0), -1);
    EXPECT_EQ(dialog.TopCommandOfSide(1), 12);
    EXPECT_EQ(dialog.SideOfCommand(12), 1);
    // Side 0 has no command and reports -1 as its top command, yet looking up -1 must not find
    // side 0.
    EXPECT_EQ(dialog.SideOfCommand(-1), -1);
    // A side without commands is listed by its name alone, one with a command as side and command
    // joined by a dash.
    EXPECT_EQ(dialog.SideItems(), (std::vector<std::string>{"Red", "Blue - HQ"}));
}

TEST_F(SetupDialogsTest, NewGameOptionsEditTheOptionsAndTheSideToPlay) {
    GameDataFolder data;
    const auto document = Win32GameDocument::Create(data.ScenarioFile(), {data.Path(), {}, {}});
    // Written before the dialog is built, which takes its starting delay from the settings. The
    // stored 30 stands for 0.30, nearest to notch 1, so the name first shown is Partial.
    application.WriteProfileInt("Scenario Settings", "Orders Delay", 30);
    SinglePlayerSetupDialog dialog(*document->GetScenario(), nullptr);
    const int32_t side0 = dialog.TopCommandOfSide(0);
    const int32_t side1 = dialog.TopCommandOfSide(1);
    EXPECT_EQ(dialog.GetSettings().command, side0);
    ModalDialogDriver driver;
    std::string caption;
    std::vector<std::string> seen;
    bool beginEnabled = false;
    driver.Then([&](HWND window) {
        caption = ModalDialogDriver::Caption(window);
        for (const UINT id :
             {ScenarioSetupDialog::kScenarioNameId, ScenarioSetupDialog::kSideNameIds[0][0],
              ScenarioSetupDialog::kSideNameIds[1][1], ScenarioSetupDialog::kOrdersDelayNameId,
              SinglePlayerSetupDialog::kPlayAsId, ScenarioSetupDialog::kSupplyComboIds[0]})
            seen.push_back(TextOf(dialog, id));
        // Goes in as the seventh entry, seen[6]. The checks below go by position, so a control
        // added to the loop above shifts them.
        seen.push_back(
            dynamic_cast<WGRadioButtonControl*>(dialog.GetControl(ScenarioSetupDialog::kHistoricalWeatherId))
                    ->IsSelected()
                ? "historical"
                : "other");
        beginEnabled = IsEnabled(dialog, IDOK);
        // The second "Play as:" entry, worse weather, "Less Supply" for side 0 and the last notch.
        InputInjector::Click(PointIn(dialog, SinglePlayerSetupDialog::kPlayAsId));
        InputInjector::Click(PointIn(dialog, ScenarioSetupDialog::kWorseWeatherId));
        InputInjector::Click(PointIn(dialog, ScenarioSetupDialog::kSupplyComboIds[0]),
                             platform::MouseButton::Right);
        const WGControl* slider = dialog.GetControl(ScenarioSetupDialog::kOrdersDelayId);
        // Two pixels from the right edge at half height hits the last notch, 4. That gives the
        // name Painfully Realistic and an orders delay of 1.
        InputInjector::Click(PointIn(dialog, ScenarioSetupDialog::kOrdersDelayId,
                                     slider->GetControlSize().cx - 2, slider->GetControlSize().cy / 2));
        platform::test::MessagePump::UntilIdle();
        seen.push_back(TextOf(dialog, ScenarioSetupDialog::kOrdersDelayNameId));
        SavePicture(window, "new_game_options.png");
        InputInjector::Click(PointIn(dialog, IDOK));
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(caption, "New Game Options");
    // Stops the test here if the step did not run to its end, since the checks below index into
    // the vector.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0], "Fixture");
    EXPECT_EQ(seen[1], document->GetScenario()->GetSides()[0]->GetName());
    EXPECT_EQ(seen[2], document->GetScenario()->GetSides()[1]->GetName());
    EXPECT_EQ(seen[3], "Partial");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // the side's name and a dash, whatever command follows.
    EXPECT_EQ(seen[4].rfind(document->GetScenario()->GetSides()[0]->GetName() + " - ", 0), 0u) << seen[4];
    EXPECT_EQ(seen[5], "Historical");
    EXPECT_EQ(seen[6], "historical");
    EXPECT_TRUE(beginEnabled);
    EXPECT_EQ(seen[7], "Painfully Realistic");
    EXPECT_EQ(dialog.GetSettings().command, side1);
    EXPECT_EQ(dialog.GetOptions().weather, 1);
    EXPECT_EQ(dialog.GetOptions().sides[0].supplyLevel, 2);
    EXPECT_EQ(dialog.GetOptions().ordersDelay, CKepFloat(1));
}

// Weather outside the four choices selects no button; no details leave everything empty and disabled.
TEST_F(SetupDialogsTest, WithoutDetailsEverythingIsEmptyAndDisabled) {
    ScenarioSetupDialog dialog(SinglePlayerSetupDialog::kDialogId, nullptr);
    ModalDialogDriver driver;
    std::vector<bool> enabled;
    std::vector<bool> selected;
    // The notch and the name start with values other than the expected -1 and empty text, so a
    // step that did not run is noticed.
    int notch = 0;
    std::string name = "?";
    driver.Then([&](HWND window) {
        for (const UINT id :
             {ScenarioSetupDialog::kSupplyComboIds[0], ScenarioSetupDialog::kScheduleComboIds[1],
              ScenarioSetupDialog::kBetterWeatherId, ScenarioSetupDialog::kOrdersDelayId})
            enabled.push_back(IsEnabled(dialog, id));
        notch = dynamic_cast<WGSliderControl*>(dialog.GetControl(ScenarioSetupDialog::kOrdersDelayId))
                    ->GetSelectedNotch();
        name = TextOf(dialog, ScenarioSetupDialog::kSideNameIds[0][0]);
        SavePicture(window, "no_details.png");
        GNScenarioDetails details;
        details.sides.resize(2);
        GNScenarioOptions options;
        options.sides.resize(2);
        // The four buttons are read after this is set, and none may be selected. The better
        // weather button is read again too: disabled without details, it is enabled once they are
        // there, which gives the final true in the expected list.
        options.weather = 5;
        dialog.SetDetails(details, options);
        for (const UINT id :
             {ScenarioSetupDialog::kHistoricalWeatherId, ScenarioSetupDialog::kBetterWeatherId,
              ScenarioSetupDialog::kWorseWeatherId, ScenarioSetupDialog::kSeasonalWeatherId})
            selected.push_back(dynamic_cast<WGRadioButtonControl*>(dialog.GetControl(id))->IsSelected());
        enabled.push_back(IsEnabled(dialog, ScenarioSetupDialog::kBetterWeatherId));
        dialog.CloseCancel();
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(notch, -1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(selected, (std::vector<bool>{false, false, false, false}));
}

} // namespace

namespace {

// A new game of a known scenario file, prepared in the data folder that holds its map and
// establishment.
class SinglePlayerPrepareTest : public FrontEndFixture {
protected:
    // The order of these members matters: the current directory is set from the data folder's
    // path, so the folder has to be built first, and it is destroyed last.
    GameDataFolder data;
    ScopedCurrentDirectory here{data.Path().string()};
    AlertCapture alerts{KSAlertImp::kAlert};
};

TEST_F(SinglePlayerPrepareTest, CancellingTheSetUpStartsNothingAndSaysNothing) {
    auto network = GNSinglePlayerNetwork::Create(GNSinglePlayerNetwork::kNewGame);
    network->SetGameFileName(data.ScenarioFile());
    ModalDialogDriver driver;
    QueueOnCreation onCreation(driver);
    std::string caption;
    // PrepareGame creates the dialog itself, so the test has no object to drive. The step is tied
    // to the window's caption instead.
    onCreation.Add("New Game Options", [&](HWND window) {
        caption = ModalDialogDriver::Caption(window);
        SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(network->PrepareGame());
    EXPECT_EQ(caption, "New Game Options");
    EXPECT_TRUE(alerts.texts.empty());
    EXPECT_FALSE(network->HasDocument());
    // Reading with a default of -5 gives -5 back only if nothing is stored, so cancelling wrote no
    // setting. The cast is needed because the value is returned unsigned.
    EXPECT_EQ(static_cast<int>(application.GetProfileInt("Scenario Settings", "Orders Delay", -5)), -5);
}

TEST_F(SinglePlayerPrepareTest, AFileThatCannotBeOpenedIsToldAndStartsNothing) {
    std::ofstream(data.Path() / "Saved Games" / "damaged.crg") << "no saved game";
    // The same damaged file is tried in both modes, because the alert depends on the mode: a saved
    // game in the first pass, a scenario database in the second.
    for (const int mode : {GNSinglePlayerNetwork::kLoadGame, GNSinglePlayerNetwork::kNewGame}) {
        auto network = GNSinglePlayerNetwork::Create(mode);
        network->SetGameFileName((data.Path() / "Saved Games" / "damaged.crg").string());
        EXPECT_FALSE(network->PrepareGame());
        EXPECT_FALSE(network->HasDocument());
    }
    // A scenario offered as a saved game is of the wrong kind.
    auto network = GNSinglePlayerNetwork::Create(GNSinglePlayerNetwork::kLoadGame);
    network->SetGameFileName(data.ScenarioFile());
    EXPECT_FALSE(network->PrepareGame());
    // One alert for each of the three failed attempts, in the order they were made.
    ASSERT_EQ(alerts.texts.size(), 3u);
    EXPECT_EQ(alerts.texts[0], "Saved game could not be opened");
    EXPECT_EQ(alerts.texts[1], "Scenario database could not be opened");
    EXPECT_EQ(alerts.texts[2], "This is not an Corvane Ridge single player saved game!");
}

} // namespace
