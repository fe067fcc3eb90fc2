#include "mapview/Win32WindowFactory.h"

#include "interface/ToolViewReports.h"
#include "scenario/core/ScenReport.h"

#include <gtest/gtest.h>

namespace {

class Win32WindowFactoryTest : public ::testing::Test {
protected:
    Win32WindowFactoryTest() { ToolViewReports::Instance().ClearAll(); }
    ~Win32WindowFactoryTest() override { ToolViewReports::Instance().ClearAll(); }

    static ToolViewReport& Newest() {
        ToolViewReports& reports = ToolViewReports::Instance();
        return reports.GetEntry(reports.GetNewest());
    }

    Win32WindowFactory factory;
};

TEST_F(Win32WindowFactoryTest, TheFactoryIsCurrentOnceMadeAndAnswersNoToTheEndOfGame) {
    EXPECT_EQ(WindowFactory::GetCurrent(), &factory);
    EXPECT_FALSE(factory.RunEndGameDialog("End", "Over", 2, false, {}));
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
        EXPECT_EQ(shown.force, nullptr);
        EXPECT_EQ(shown.timeLeft, 15000);
    }
    factory.ShowReport(nullptr);
    EXPECT_EQ(ToolViewReports::Instance().GetNewest(), 3);
}

} // namespace
