/*
 * Checks the force summary pane by selecting forces in a side bar data area and reading back the
 * pane's texts, bars and visibility. The fixture finds the pane among the area's panes, and the
 * tests set values in a force's icon data through a callback given to SelectOnly, then read
 * controls by tab number and id. Three tests go other ways: one fills an equipment list directly,
 * one sends the selection notice itself while the game's step lock is held, and one calls the
 * static text lookups.
 */
#include "interface/panes/KVForceSummaryPane.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "interface/panes/KVForceEquipmentListControl.h"
#include "interface/panes/KVSummaryPane.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "tests/fixtures/LockHeldElsewhere.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/interface/SideBarDataAreaFixture.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/controls/WGTextFieldControl.h"

#include <memory>

namespace {

class KVForceSummaryPaneTest : public SideBarDataAreaFixture {
protected:
    // A fatal assertion cannot be used in a constructor, so an area without this kind of pane
    // leaves the pointer null for the tests to find.
    KVForceSummaryPaneTest() {
        MakeArea();
        for (KVDataSummaryPane* candidate : m_area->GetPanes())
            if (auto* found = dynamic_cast<KVForceSummaryPane*>(candidate))
                pane = found;
        forces = OwnForces();
    }

    // Returns -1 when the control is missing or is not a percentage bar, so an expected 0 also
    // proves that the bar exists.
    int Bar(int tab, UINT id) const {
        auto* bar = dynamic_cast<WGPercentageBarControl*>(pane->GetTabControl(tab, id));
        return bar != nullptr ? bar->GetPercentage() : -1;
    }
    std::string Text(int tab, UINT id) const { return TextOf(pane->GetTabControl(tab, id)); }
    // A missing control counts as not shown, the same as a hidden one.
    bool Shown(int tab, UINT id) const {
        const WGControl* control = pane->GetTabControl(tab, id);
        return control != nullptr && control->IsVisible();
    }
    void ShowTab(int tab, const std::string& picture) {
        pane->GetTabs()->SetActiveTab(tab);
        m_area->InvalidateAll();
        Save(picture);
    }
    // The icon's data as a refresh would leave it, with ratings, a commander and a long history.
    static void GiveOwnForceData(GameAnimForceData& data) {
        // Raw values count in 4096ths: 4096 is 1.0, so 2048 is a half and 1024 a quarter.
        data.personnel = CKepFloat::FromRaw(2048);
        data.cohesion = CKepFloat::FromRaw(4095);
        data.fatigue = CKepFloat::FromRaw(1024);
        data.experience = CKepFloat::FromRaw(3072);
        data.aggro = CKepFloat::FromRaw(1640);
        data.situationIcon = 9;
        data.deploymentIcon = 8;
        data.commanderName = "Maj. A. Lindqvist";
        data.commanderText = "Battalion Commander";
        data.commanderRank = "Major";
        data.leadership = CKepFloat::FromRaw(2458);
        data.commanderBio = "Served with the battalion since its raising.";
        // The same data can be given more than once in a test, so the history is emptied first;
        // appending alone would make it longer each time.
        data.history.clear();
        for (int line = 1; line <= 30; ++line)
            data.history += "Line " + std::to_string(line) + " of the battalion's history.\r\n";
    }

    // Belongs to the area, not to the fixture.
    KVForceSummaryPane* pane = nullptr;
    std::vector<ScenRealForce*> forces;
};

// Selecting one own force fills every tab; the next picture is an enemy record, whose age and
// reliability show instead of ratings and commander, and the own force hides them again.
TEST_F(KVForceSummaryPaneTest, AnOwnForceFillsEveryTabAndAnEnemyRecordShowsOnlyWhatIsKnown) {
    ASSERT_NE(pane, nullptr);
    ASSERT_GE(forces.size(), 2u);
    GameAnimForce* own = forces[0]->GetAnimationObject();
    const auto giveData = [own] { GiveOwnForceData(own->GetData()); };
    SelectOnly({own}, 4, giveData);
    ASSERT_EQ(m_area->GetShownPane(), pane);
    EXPECT_EQ(TextOf(pane->GetControl(KVForceSummaryPane::kActivityId)), "Moving");
    // Deployment code 8 is the last one with a posture text, as 9 already gives none.
    EXPECT_EQ(TextOf(pane->GetControl(KVForceSummaryPane::kPostureId)), "Fortified");
    EXPECT_EQ(Bar(0, 5085), 50);
    // 4095 of 4096 is 99.98 percent, which rounding would turn into 100.
    EXPECT_EQ(Bar(0, 5088), 99) << "the fraction is dropped";
    EXPECT_EQ(Bar(0, 5089), 25);
    // The head count is not among the values given above, so the expected text is taken from the
    // force itself.
    EXPECT_EQ(Text(0, 5092), std::to_string(own->GetData().personnelCount));
    EXPECT_FALSE(Shown(0, 1138));
    EXPECT_FALSE(Shown(0, 1141));
    EXPECT_EQ(Bar(2, 1121), 75);
    // 1640 of 4096 is 40.04 percent, shown as 40; the leadership of 2458 is likewise 60.01, shown
    // as 60.
    EXPECT_EQ(Bar(2, 5053), 40);
    EXPECT_EQ(Text(3, 1131), "Maj. A. Lindqvist");
    EXPECT_EQ(Text(3, 1132), "Battalion Commander");
    EXPECT_EQ(Text(3, 1133), "Major");
    EXPECT_EQ(Bar(3, 5168), 60);
    for (int tab = 0; tab < 4; ++tab)
        ShowTab(tab, "force_summary_own_tab" + std::to_string(tab));

    // The icon is built on the record, so the record is declared first and outlives it.
    ScenIntelEnemyForce record;
    PlainForceIcon enemy(record);
    SelectOnly({&enemy}, 5, [&enemy] {
        enemy.GetData().isReal = false;
        enemy.GetData().name = "2 Gds";
        enemy.GetData().ageText = "2 hours old";
        enemy.GetData().qualityText = "Doubtful";
    });
    EXPECT_TRUE(Shown(0, 1138));
    EXPECT_EQ(Text(0, 1138), "Sighting Age:");
    EXPECT_EQ(Text(0, 1139), "2 hours old");
    EXPECT_EQ(Text(0, 1140), "Reliability:");
    EXPECT_EQ(Text(0, 1141), "Doubtful");
    // The own force selected before had filled several of these bars and texts, so anything not
    // cleared for the enemy record would show up here.
    for (const UINT id : {1121u, 1122u, 1123u, 5053u, 1124u})
        EXPECT_EQ(Bar(2, id), 0) << id;
    for (const UINT id : {5168u, 5164u, 5165u, 5140u, 5167u})
        EXPECT_EQ(Bar(3, id), 0) << id;
    for (const auto& [tab, id] : {std::pair{2, 1135u}, std::pair{3, 1131u}, std::pair{3, 1132u},
                                  std::pair{3, 1133u}, std::pair{3, 1130u}})
        EXPECT_EQ(Text(tab, id), "") << id;
    // The loop over the own force's tabs ended on the last one, so the first tab is brought to the
    // front again for this picture.
    ShowTab(0, "force_summary_enemy_record");

    // Going back to the own force checks the opposite change, and leaves the selection off the
    // local enemy icon before it goes out of scope.
    SelectOnly({own}, 4, giveData);
    EXPECT_FALSE(Shown(0, 1138));
    EXPECT_EQ(Text(3, 1131), "Maj. A. Lindqvist");
}

// Two forces: their count, summed strengths, no activity and no second column, even when one of
// them alone shows its group's strength there.
TEST_F(KVForceSummaryPaneTest, TwoForcesShowTheirCountAndSummedStrengthsWithoutASecondColumn) {
    ASSERT_GE(forces.size(), 2u);
    GameAnimForce* first = forces[0]->GetAnimationObject();
    GameAnimForce* second = forces[1]->GetAnimationObject();
    // Turning on the group values for one force makes the second column appear, which proves that
    // the ids checked as hidden further down can be shown.
    SelectOnly({first}, 4, [first] {
        first->GetData().hasGroupValues = true;
        first->GetData().groupTotalPersonnel = 1234;
        first->GetData().groupBombardment = 17;
    });
    EXPECT_TRUE(Shown(0, 5098));
    EXPECT_EQ(Text(0, 5098), "1234");
    EXPECT_EQ(Text(0, 1134), "17");

    SelectOnly({first, second});
    EXPECT_EQ(TextOf(pane->GetControl(KVForceSummaryPane::kNameId)), "2 units selected");
    EXPECT_EQ(TextOf(pane->GetControl(KVForceSummaryPane::kActivityId)), "");
    // The sums are worked out from the two forces' own data, so the test does not depend on the
    // scenario's strengths.
    EXPECT_EQ(Text(0, 5092),
              std::to_string(first->GetData().personnelCount + second->GetData().personnelCount));
    EXPECT_EQ(Text(0, 5093), std::to_string(first->GetData().afvCount + second->GetData().afvCount));
    for (const UINT id : {5098u, 5099u, 5100u, 5101u, 5102u, 5103u, 1134u})
        EXPECT_FALSE(Shown(0, id)) << id;
    EXPECT_FALSE(Shown(0, 1138));
    EXPECT_EQ(Text(0, 1137), "");
    Save("force_summary_two_forces");
}

// The history and the equipment keep their place while the same force is shown again, and go back
// to the top for another force.
TEST_F(KVForceSummaryPaneTest, ReselectingKeepsTheScrollPositionsAndAnotherForceResetsThem) {
    ASSERT_GE(forces.size(), 2u);
    GameAnimForce* first = forces[0]->GetAnimationObject();
    GameAnimForce* second = forces[1]->GetAnimationObject();
    // Both forces get the same long history, so a position back at 0 comes from the change of
    // force and not from a different or shorter text.
    const auto giveData = [first, second] {
        GiveOwnForceData(first->GetData());
        GiveOwnForceData(second->GetData());
    };
    SelectOnly({first}, 4, giveData);
    pane->GetTabs()->SetActiveTab(KVForceSummaryPane::kInfoTab);
    Pump();
    auto* history = dynamic_cast<WGTextFieldControl*>(pane->GetTabControl(2, KVForceSummaryPane::kHistoryId));
    ASSERT_NE(history, nullptr);
    history->SetScrollPosition(40);
    // The position is read back rather than taken to be 40, and must be above 0, or keeping it
    // could not be told from resetting it.
    const int scrolled = history->GetScrollPosition();
    ASSERT_GT(scrolled, 0);

    SelectOnly({first}, 4, giveData);
    EXPECT_EQ(history->GetScrollPosition(), scrolled);
    SelectOnly({second}, 4, giveData);
    EXPECT_EQ(history->GetScrollPosition(), 0);
}

// The list: vehicles, weapons and ammunition by class, ammunition holdings, then basics and fuel
// from whole units of 1.0 upwards; nothing of which there are none.
TEST_F(KVForceSummaryPaneTest, TheEquipmentListShowsWhatTheForceHasInItsOrder) {
    CKepDatabase& estab = Document().GetEstablishmentDatabaseRef();
    const auto vehicles = ObjectsOf<EstabVehicle>(estab);
    const auto weapons = ObjectsOf<EstabWeapon>(estab);
    const auto ammunition = ObjectsOf<EstabAmmo>(estab);
    ASSERT_GE(vehicles.size(), 2u);
    ASSERT_FALSE(weapons.empty());
    ASSERT_FALSE(ammunition.empty());
    GameAnimForceData data(nullptr);
    // The weapon goes in ahead of the vehicles although vehicles are expected first, so the order
    // must come from Fill. The vehicle with a count of 0 must not be listed.
    data.equipment.push_back(ScenUnitEquipment(weapons[0], 12));
    data.equipment.push_back(ScenUnitEquipment(vehicles[0], 0));
    data.equipment.push_back(ScenUnitEquipment(vehicles[1], 3));
    data.ammunition.push_back(ScenUnitAmmo(ammunition[0], 40));
    data.fuelLevel = CKepFloat(2);
    const std::vector<KVForceEquipmentListControl::Entry> expected = {
        {KVForceEquipmentListControl::kVehicle, vehicles[1]->GetName(), 3},
        {KVForceEquipmentListControl::kWeapon, weapons[0]->GetName(), 12},
        {KVForceEquipmentListControl::kAmmunition, ammunition[0]->GetName(), 40},
        {KVForceEquipmentListControl::kFuel, "Fuel", 2}};
    // 4055 of 4096 is 0.99, which is less than one whole unit and gives no entry, though rounding
    // would make it 1; 4096 is exactly 1.0 and gives an entry with count 1.
    const struct {
        int32_t basicsRaw;
        bool listed;
    } basics[] = {{4055, false}, {4096, true}};
    for (const auto& [raw, listed] : basics) {
        data.basicsLevel = CKepFloat::FromRaw(raw);
        // A new list for each level keeps entries of the pass before out of the comparison.
        KVForceEquipmentListControl list;
        list.Fill(data);
        std::vector<KVForceEquipmentListControl::Entry> wanted = expected;
        // Fuel is the last expected entry, so basics are inserted just before it.
        if (listed)
            wanted.insert(wanted.end() - 1, {KVForceEquipmentListControl::kBasics, "Basics", 1});
        // Must stop the test on a difference, because the loop below indexes both lists up to the
        // wanted size.
        ASSERT_EQ(list.GetEntries().size(), wanted.size()) << raw;
        for (size_t index = 0; index < wanted.size(); ++index) {
            EXPECT_EQ(list.GetEntries()[index].kind, wanted[index].kind) << raw << " " << index;
            EXPECT_EQ(list.GetEntries()[index].name, wanted[index].name) << raw << " " << index;
            EXPECT_EQ(list.GetEntries()[index].count, wanted[index].count) << raw << " " << index;
        }
        EXPECT_EQ(list.GetItemCount(), wanted.size());
    }
}

// The panes read the game as a selection changes while the game runs: not before its step is done.
TEST_F(KVForceSummaryPaneTest, ASelectionChangeFillsThePanesOnlyOutsideTheGamesStep) {
    ASSERT_FALSE(forces.empty());
    // The selection is made before the lock is taken, and the observers are told only afterwards,
    // so the filling of the panes falls into the time the lock is held.
    ToolSelections::Instance().Select(ToolSelectedForce(forces[0]->GetAnimationObject(), 4));
    LockHeldElsewhere step(Document().GetStepLock(), std::chrono::milliseconds(100));
    ToolSelections::NotifyChanged();
    // If the notice had filled the panes without waiting for the step lock, it would have returned
    // well within the 100 milliseconds, with the lock still held.
    EXPECT_TRUE(step.Released());
    EXPECT_EQ(m_area->GetShownPane(), pane);
}

// Activity codes run from 0 to 19 and posture codes from 0 to 8; the codes tried are the ones just
// outside each end, which must give an empty text rather than read past the table.
TEST(KVForceSummaryPaneTexts, CodesOutsideTheTablesGiveNoText) {
    EXPECT_EQ(KVForceSummaryPane::ActivityText(0), "Routing");
    EXPECT_EQ(KVForceSummaryPane::ActivityText(19), "In Garrison");
    EXPECT_EQ(KVForceSummaryPane::PostureText(4), "Taking Cover");
    for (const int32_t code : {-1, 20})
        EXPECT_EQ(KVForceSummaryPane::ActivityText(code), "") << code;
    for (const int32_t code : {-1, 9})
        EXPECT_EQ(KVForceSummaryPane::PostureText(code), "") << code;
}

} // namespace
