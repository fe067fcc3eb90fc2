#include "datawindows/ForceDisplayControls.h"
#include "data/estab/EstabService.h"
#include "platform/testing/HeadlessSession.h"

#include <gtest/gtest.h>

namespace {

class ForceDisplayControlsTest : public ::testing::Test {
protected:
    ForceDisplayControlsTest() {
        parent = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    }

    HWND Combo(DWORD style) {
        return CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | style, 0, 0, 120,
                              100, parent, nullptr, nullptr, nullptr);
    }

    platform::test::HeadlessSession session;
    HWND parent = nullptr;
};

TEST_F(ForceDisplayControlsTest, DeploymentOutsideTheSixPosturesSelectsNothing) {
    DeploymentCtrl deployment;
    ASSERT_TRUE(deployment.SubclassWindow(Combo(CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS)));
    EXPECT_EQ(deployment.GetCount(), 6);
    for (const auto& [value, selection] :
         {std::pair{3, 3}, std::pair{5, 5}, std::pair{6, -1}, std::pair{-2, -1}}) {
        deployment.SetValue(value);
        EXPECT_EQ(deployment.GetCurSel(), selection) << value;
    }
}

TEST_F(ForceDisplayControlsTest, RanksOfTheServiceWithTheCommandersSelected) {
    EstabService service;
    for (const char* name : {"Private", "Corporal", "Sergeant"})
        service.AddRank(EstabRank(name, ""));
    RankComboBox rank;
    ASSERT_TRUE(rank.SubclassWindow(Combo(0)));
    rank.SetRanks(&service, 2);
    EXPECT_EQ(rank.GetCount(), 3);
    EXPECT_EQ(rank.GetCurSel(), 2);
    // An index past the list (a damaged file) or no rank at all selects nothing.
    for (const int index : {3, -1}) {
        rank.SetRanks(&service, index);
        EXPECT_EQ(rank.GetCurSel(), -1) << index;
    }
    rank.SetRanks(nullptr, 1);
    EXPECT_EQ(rank.GetCount(), 0);
    EXPECT_EQ(rank.GetCurSel(), -1);
}

} // namespace
