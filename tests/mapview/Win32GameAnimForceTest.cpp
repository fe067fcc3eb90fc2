#include "mapview/Win32GameAnimForce.h"

#include "data/estab/EstabForce.h"
#include "foundation/KSMapViewOptions.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/OffsetContext.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes each circle as "radius r,g,b".
class CircleRecorder : public OffsetContext {
public:
    using OffsetContext::OffsetContext;
    void DrawCircle(const KSPoint<int32_t>& centre, int radius, KSColor colour, int) override {
        centres.push_back(centre);
        circles.push_back(std::to_string(radius) + " " + std::to_string(colour.GetRed()) + "," +
                          std::to_string(colour.GetGreen()) + "," + std::to_string(colour.GetBlue()));
    }
    std::vector<KSPoint<int32_t>> centres;
    std::vector<std::string> circles;
};

} // namespace

// Around the icon: the bombardment range in navy, the footprint's extent plus the second table's
// longest range in maroon and plus the first table's in dark green (a 300 × 300 footprint reaches
// 150, a road column a third of its depth). A radius that is 0 at the zoom draws nothing; a force
// without an establishment record draws no rings.
TEST(Win32GameAnimForceTest, RangeRingsAroundTheIcon) {
    ScenarioFixture fixture;
    EstabForce* estab = fixture.AddTemplate({});
    EstabFireValueRow row;
    row.bombardRange = 4000;
    row.soft = {5, 5, 5, 5, 5, 0, 0, 0}; // to 1000 m
    row.hard = {5, 5, 5, 0, 0, 0, 0, 0}; // to 250 m
    estab->SetFireValues(1, row);
    ScenRealForce* force = fixture.AddForce(estab, 100);
    force->SetLocation({5000, 6000});
    force->SetDisplayChanged(true);
    std::unique_ptr<Win32GameAnimForce> icon(Win32GameAnimForce::Create(force, nullptr));
    KSMapViewOptions options;
    CircleRecorder rings(&options);
    icon->DrawRangeRings(rings);
    EXPECT_EQ(rings.circles, (std::vector<std::string>{"4000 0,0,128", "400 128,0,0", "1150 0,128,0"}));
    EXPECT_EQ(rings.centres.front(), KSPoint<int32_t>(5000, 6000));

    force->SetFormation(1);
    force->SetDisplayChanged(true);
    icon->UpdateFromForce(force, true);
    estab->SetFireValues(1, EstabFireValueRow{});
    CircleRecorder column(&options);
    icon->DrawRangeRings(column);
    EXPECT_EQ(column.circles, (std::vector<std::string>{"100 128,0,0", "100 0,128,0"}));

    icon->GetData().estabForce = nullptr;
    CircleRecorder none(&options);
    icon->DrawRangeRings(none);
    EXPECT_TRUE(none.circles.empty());
}
