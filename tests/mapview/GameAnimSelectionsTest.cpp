#include "mapview/GameAnimSelections.h"

#include "foundation/KSMapViewOptions.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "mapview/GameAnimForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/FixtureSideIcons.h"
#include "tests/fixtures/OffsetContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes each line as "from>to r,g,b/width", the ends by the force's index (-1 the battalion).
class LineRecorder : public OffsetContext {
public:
    using OffsetContext::OffsetContext;
    void DrawLine(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, KSColor colour,
                  int width) override {
        lines.push_back({from, to, colour, width});
    }
    struct Line {
        KSPoint<int32_t> from;
        KSPoint<int32_t> to;
        KSColor colour;
        int width;
    };
    std::vector<Line> lines;
};

std::string Rgb(KSColor colour) {
    return std::to_string(colour.GetRed()) + "," + std::to_string(colour.GetGreen()) + "," +
           std::to_string(colour.GetBlue());
}

// The first side's forces built into icons, and the overlay; lines of command on.
class GameAnimSelectionsTest : public ::testing::Test {
protected:
    GameAnimSelectionsTest() { m_options.SetShowsLinesOfCommand(true); }
    ~GameAnimSelectionsTest() override { ToolSelections::Destroy(); }

    static GameAnimForce* IconOf(const ScenRealForce* force) { return FixtureSideIcons::IconOf(force); }
    void Select(const ScenRealForce* force) {
        ToolSelections::Instance().Select(ToolSelectedForce(IconOf(force), 4));
    }
    // The colours and widths of the lines the overlay draws, in order.
    std::vector<std::string> Lines() {
        LineRecorder context(&m_options);
        GameAnimSelections overlay;
        overlay.Refresh(context);
        std::vector<std::string> drawn;
        for (const LineRecorder::Line& line : context.lines) {
            EXPECT_EQ(line.to, IconOf(ToolSelectionsForce())->GetDrawPosition());
            drawn.push_back(Rgb(line.colour) + "/" + std::to_string(line.width));
        }
        return drawn;
    }
    const ScenRealForce* ToolSelectionsForce() const { return m_selected; }

    FixtureSideIcons m_scene;
    ScenRealForce* m_top = m_scene.top;
    const ScenRealForce* m_selected = nullptr;
    KSMapViewOptions m_options;
};

} // namespace

TEST(GameAnimSelectionsColourTest, ThreatColoursRunFromBlackToRed) {
    EXPECT_EQ(GameAnimSelections::ThreatColour(CKepFloat()), KSColor(0, 0, 0));
    EXPECT_EQ(GameAnimSelections::ThreatColour(CKepFloat::FromRaw(2048)), KSColor(127, 0, 0));
    EXPECT_EQ(GameAnimSelections::ThreatColour(CKepFloat(1)), KSColor(255, 0, 0));
}

// One company selected: the line from its battalion, wide dark blue under narrow blue. The
// battalion selected: a green pair from each company. Two selected: no lines.
TEST_F(GameAnimSelectionsTest, LinesOfCommandOfOneSelectedUnit) {
    ASSERT_EQ(m_top->GetSubUnits().size(), 3u);
    const ScenRealForce* company = m_top->GetSubUnits()[0].Get();
    m_selected = company;
    Select(company);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"32,32,128/3", "64,64,255/1"}));
    ToolSelections::Instance().Clear(1);
    m_selected = m_top;
    Select(m_top);
    const std::vector<std::string> pair = {"32,96,32/3", "64,192,64/1"};
    std::vector<std::string> green;
    for (int i = 0; i < 3; ++i)
        green.insert(green.end(), pair.begin(), pair.end());
    EXPECT_EQ(Lines(), green);
    Select(company);
    EXPECT_TRUE(Lines().empty());
    m_options.SetShowsLinesOfCommand(false);
    ToolSelections::Instance().Clear(1);
    Select(m_top);
    EXPECT_TRUE(Lines().empty());
}
