/*
 * Checks that the window factory makes itself current, that it runs the end-of-game dialog, and
 * that it turns a simulation report into a map message. The fixture holds one factory, and the
 * tests either call it directly or compare it with WindowFactory::GetCurrent(). Map messages end
 * up in the process-wide ToolViewReports store, which is cleared around each test so that entry
 * numbers start afresh.
 */
#include "mapview/Win32WindowFactory.h"

#include "datawindows/Win32EndGameDialog.h"
#include "interface/ToolViewReports.h"
#include "platform/testing/HeadlessSession.h"
#include "scenario/core/ScenReport.h"
#include "tests/fixtures/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Win32WindowFactoryTest : public ::testing::Test {
protected:
    Win32WindowFactoryTest() { ToolViewReports::Instance().ClearAll(); }
    ~Win32WindowFactoryTest() override { ToolViewReports::Instance().ClearAll(); }

    // Needs at least one message in the store. The reference points into the store, so read it
    // before the next report is shown.
    static ToolViewReport& Newest() {
        ToolViewReports& reports = ToolViewReports::Instance();
        return reports.GetEntry(reports.GetNewest());
    }

    Win32WindowFactory factory;
};

TEST_F(Win32WindowFactoryTest, TheFactoryIsCurrentOnceMadeAndNoLongerOnceDestroyed) {
    EXPECT_EQ(WindowFactory::GetCurrent(), &factory);
    {
        // The newest factory takes over as current. When it goes, current becomes null and does
        // not fall back to the fixture's factory, although that one is still alive.
        Win32WindowFactory another;
        EXPECT_EQ(WindowFactory::GetCurrent(), &another);
    }
    EXPECT_EQ(WindowFactory::GetCurrent(), nullptr) << "no pointer to a destroyed factory is left";
}

// The end of the game runs the end-of-game dialog: its letter and title block are the side's letter
// and signature; "End Game" leaves the game and "Review Final Situation" stays.
TEST_F(Win32WindowFactoryTest, TheEndOfGameRunsTheDialogAndAnswersWhetherToReview) {
    // The current folder belongs to the whole process, so it is put back at the end. The checks in
    // between are EXPECTs, which do not return early and skip that.
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(CORVANE_DATA_DIR);
    platform::test::HeadlessSession session;
    Win32EndGameDialog::RegisterResources();
    std::array<EndGameResult, 2> results{EndGameResult{"Axis", "Draw", 3, {}},
                                         EndGameResult{"Allied", "Draw", 2, {}}};
    for (const int button : {IDOK, IDCANCEL}) {
        std::string letter;
        std::string titleBlock;
        ModalDialogDriver driver;
        // The steps are queued first because RunEndGameDialog does not return until the dialog
        // closes. The texts are copied out before the button message, which ends the dialog and
        // with it the controls.
        driver.Then([&](HWND dialog) {
            auto* shown = static_cast<WGDialogHost*>(CWnd::FromHandle(dialog))->GetDelegate();
            letter = shown->GetControl(Win32EndGameDialog::kLetterId)->GetControlText().GetString();
            titleBlock = shown->GetControl(Win32EndGameDialog::kTitleBlockId)->GetControlText().GetString();
            SendMessage(dialog, WM_COMMAND, WPARAM(button), 0);
        });
        EXPECT_EQ(factory.RunEndGameDialog("We held.", "The General", 2, true, results), button == IDCANCEL);
        EXPECT_EQ(letter, "We held.");
        EXPECT_EQ(titleBlock, "The General");
    }
    std::filesystem::current_path(previousFolder);
}

// The report's priority picks the colour; its text, type and place go to the map as they are.
TEST_F(Win32WindowFactoryTest, AReportBecomesAMapMessageColouredByItsPriority) {
    struct Case {
        int32_t priority;
        KSColor colour;
    };
    for (const Case& entry : {Case{0, KSColor(248, 14, 37)}, Case{1, KSColor(255, 255, 128)},
                              Case{2, KSColor(0, 255, 128)}, Case{7, KSColor(0, 255, 128)}}) {
        ScenReport report;
        report.SetValue(entry.priority);
        report.SetType(kReportForceLost);
        report.SetLocation({1200, 340});
        report.SetText("Sir, we have lost a company.");
        factory.ShowReport(&report);
        const ToolViewReport& shown = Newest();
        EXPECT_EQ(shown.colour, entry.colour) << entry.priority;
        EXPECT_EQ(shown.text, "Sir, we have lost a company.");
        EXPECT_EQ(shown.reportType, kReportForceLost);
        EXPECT_EQ(shown.location, (KSPoint<int32_t>{1200, 340}));
        EXPECT_EQ(shown.GetForce(), nullptr);
        EXPECT_EQ(shown.timeLeft, 15000);
    }
    // A null report adds nothing: the four cases above filled entries 0 to 3, so the newest is
    // still 3.
    factory.ShowReport(nullptr);
    EXPECT_EQ(ToolViewReports::Instance().GetNewest(), 3);
}

} // namespace
