/*
 * Exercises the controls of the force pages one at a time, without the pages around them. Each
 * test creates a plain system window under a common popup parent, subclasses it with the control
 * class it examines, then sets values and reads them back from the object, the window or both.
 * Subclassing has to come first, as it attaches the object to a window and gives the control its
 * starting text, columns or entries.
 */
#include "datawindows/ForceDisplayControls.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "datawindows/ForceIconCtrl.h"
#include "datawindows/UnitHoldingsListCtrl.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "platform/framework/CBitmap.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/UserListView.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {

class ForceDisplayControlsTest : public ::testing::Test {
protected:
    ForceDisplayControlsTest() {
        parent = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    }

    // The caller adds the styles its control needs. For a drop-down list the height of 100 takes
    // in the opened list, not just the closed box.
    HWND Combo(DWORD style) {
        return CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | style, 0, 0, 120,
                              100, parent, nullptr, nullptr, nullptr);
    }

    HWND Child(const char* className, DWORD style) {
        return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 290, 100, parent,
                              nullptr, nullptr, nullptr);
    }
    static std::string Text(HWND window) {
        char text[128] = {};
        GetWindowText(window, text, sizeof text);
        return text;
    }
    static std::vector<std::string> Row(const CListCtrl& list, int row, int columns) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column)
            cells.emplace_back(list.GetItemText(row, column));
        return cells;
    }
    // Reads columns until GetColumn fails past the last one, so comparing the result also checks
    // how many there are. The heading buffer is reused for each column; its text is copied into a
    // string before the next read.
    static std::vector<std::pair<std::string, int>> Columns(const CListCtrl& list) {
        std::vector<std::pair<std::string, int>> columns;
        char heading[64];
        LVCOLUMN column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, 0, 0, heading, sizeof heading, 0};
        for (int index = 0; list.GetColumn(index, &column); ++index) {
            EXPECT_EQ(column.fmt, LVCFMT_LEFT) << index;
            columns.emplace_back(heading, column.cx);
        }
        return columns;
    }

    platform::test::HeadlessSession session;
    HWND parent = nullptr;
};

TEST_F(ForceDisplayControlsTest, EstabBoxNamesTheEstablishmentOrNone) {
    ScenarioFixture scenario;
    EstabForce* named = scenario.AddTemplate({});
    named->SetName("Rifle Coy");
    EstabForce* unnamed = scenario.AddTemplate({});
    EstabForceBox box;
    ASSERT_TRUE(box.SubclassWindow(Child("Static", 0)));
    // The window was created with empty text, so "<NONE>" comes from the subclassing itself,
    // before an establishment has been set.
    EXPECT_EQ(Text(box), "<NONE>");
    // An establishment without a name shows an empty box; "<NONE>" is kept for having no
    // establishment. The null case comes last, so it also proves that an earlier one can be taken
    // away again.
    for (const auto& [establishment, text] :
         {std::pair<EstabForce*, const char*>{named, "Rifle Coy"}, {unnamed, ""}, {nullptr, "<NONE>"}}) {
        box.SetEstablishment(establishment);
        EXPECT_EQ(Text(box), text);
        EXPECT_EQ(box.GetEstablishment(), establishment);
    }
}

TEST_F(ForceDisplayControlsTest, SymbolBoxShowsTheDrawnSymbolAndClearingKeepsIt) {
    ForceIconCtrl symbol;
    // SS_BITMAP makes the static a picture control, which is what lets it take and report a
    // bitmap.
    ASSERT_TRUE(symbol.SubclassWindow(Child("Static", SS_BITMAP)));
    EXPECT_TRUE(symbol.IsReadOnly());
    EstabForceIcon icon;
    icon.fillColour = KSColor(0, 0, 255);
    symbol.SetSymbol(icon, "2/47");
    ASSERT_NE(symbol.GetBitmap(), nullptr);
    const auto shown = reinterpret_cast<HBITMAP>(symbol.SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
    EXPECT_EQ(shown, HBITMAP(*symbol.GetBitmap()));
    BITMAP info{};
    ASSERT_TRUE(symbol.GetBitmap()->GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, Win32ForceIcons::kSymbolWidth);
    EXPECT_EQ(info.bmHeight, Win32ForceIcons::kSymbolHeight);
    EXPECT_EQ(symbol.GetDesignation(), "2/47");
    EXPECT_EQ(symbol.GetIcon(), icon);

    symbol.ClearSymbol();
    EXPECT_FALSE(symbol.GetIcon().has_value());
    EXPECT_EQ(symbol.GetDesignation(), "");
    // The old picture stays on the window after clearing, so whether a symbol is set must be asked
    // of GetIcon and not judged by the bitmap.
    EXPECT_EQ(reinterpret_cast<HBITMAP>(symbol.SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0)), shown);
    // A static lets the mouse through; the symbol box takes it and answers as a button.
    EXPECT_EQ(symbol.SendMessage(WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_EQ(symbol.SendMessage(WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON));
}

TEST_F(ForceDisplayControlsTest, SymbolBoxOfAForceNeedsItsEstablishment) {
    ScenarioFixture scenario;
    EstabForce* estab = scenario.AddTemplate({});
    EstabForceIcon icon;
    icon.symbolGlyph = 3;
    estab->SetIcon(icon);
    ScenRealForce* force = scenario.AddForce(estab, 10);
    force->SetName("B");
    ForceIconCtrl symbol;
    ASSERT_TRUE(symbol.SubclassWindow(Child("Static", SS_BITMAP)));
    symbol.ShowForce(force);
    EXPECT_EQ(symbol.GetIcon(), icon);
    EXPECT_EQ(symbol.GetDesignation(), "B");
    // The first pass starts with the symbol of "B" still set and so proves that a force without an
    // establishment clears it. The second does the same check for no force at all.
    for (ScenRealForce* without : {scenario.AddForce(nullptr, 10), static_cast<ScenRealForce*>(nullptr)}) {
        symbol.ShowForce(without);
        EXPECT_FALSE(symbol.GetIcon().has_value());
    }
}

TEST_F(ForceDisplayControlsTest, HoldingListsShowOneRowPerLineAfterEveryRefill) {
    ScenarioFixture scenario;
    auto* ammo = scenario.AddEstab<EstabAmmo>();
    ammo->SetName("7.62mm Ball");
    EstabWeapon* rifle = scenario.AddWeapon(kWeaponSmallArm);
    rifle->SetName("Rifle");
    EstabVehicle* truck = scenario.AddVehicle(0);

    UnitEquipmentListCtrl equipment;
    ASSERT_TRUE(equipment.SubclassWindow(Child("SysListView32", LVS_REPORT)));
    EXPECT_EQ(Columns(equipment),
              (std::vector<std::pair<std::string, int>>{{"Equipment Type", 50}, {"Name", 100}, {"Qty", 50}}));
    // Filling twice with the same two lines must leave two rows, not four. The first column is
    // worked out from the kind of item, "Weapon" or "Vehicle", and the truck has no name, so its
    // second cell is empty.
    const std::vector<ScenUnitEquipment> lines{{rifle, 120}, {truck, 4}};
    for (int fill = 0; fill < 2; ++fill)
        equipment.SetLines(lines);
    ASSERT_EQ(equipment.GetItemCount(), 2);
    EXPECT_EQ(equipment.GetLineCount(), 2);
    EXPECT_EQ(Row(equipment, 0, 3), (std::vector<std::string>{"Weapon", "Rifle", "120"}));
    EXPECT_EQ(Row(equipment, 1, 3), (std::vector<std::string>{"Vehicle", "", "4"}));
    ASSERT_NE(equipment.GetLine(1), nullptr);
    EXPECT_EQ(equipment.GetLine(1)->item.Get(), truck);
    EXPECT_EQ(equipment.GetLine(1)->quantity, 4);
    // Two lines have the indexes 0 and 1; an index past them gives null.
    EXPECT_EQ(equipment.GetLine(2), nullptr);

    UnitAmmoListCtrl ammunition;
    ASSERT_TRUE(ammunition.SubclassWindow(Child("SysListView32", LVS_REPORT)));
    EXPECT_EQ(Columns(ammunition),
              (std::vector<std::pair<std::string, int>>{{"Ammo Name", 150}, {"Quantity", 50}}));
    // The second fill replaces the first outright: one row reading 900, with neither a row for -3
    // nor a sum of the two.
    ammunition.SetLines({{ammo, -3}});
    ammunition.SetLines({{ammo, 900}});
    ASSERT_EQ(ammunition.GetItemCount(), 1);
    EXPECT_EQ(Row(ammunition, 0, 2), (std::vector<std::string>{"7.62mm Ball", "900"}));
    equipment.DestroyWindow();
    // The lines are held beside the window's rows, so destroying the window has to drop them too.
    EXPECT_EQ(equipment.GetLineCount(), 0);
}

TEST_F(ForceDisplayControlsTest, DeploymentOutsideTheSixPosturesSelectsNothing) {
    DeploymentCtrl deployment;
    ASSERT_TRUE(deployment.SubclassWindow(Combo(CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS)));
    // The six entries are there straight after subclassing, before a value is set.
    EXPECT_EQ(deployment.GetCount(), 6);
    // The valid values are 0 to 5, each selecting the entry of the same index. 5 is the last of
    // them and 6 the first beyond, which gives -1, no selection, as a negative value does.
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
    // The index counts from 0 in the order the ranks were added, so 2 selects "Sergeant".
    rank.SetRanks(&service, 2);
    EXPECT_EQ(rank.GetCount(), 3);
    EXPECT_EQ(rank.GetCurSel(), 2);
    // An index past the list (a damaged file) or no rank at all selects nothing.
    for (const int index : {3, -1}) {
        rank.SetRanks(&service, index);
        EXPECT_EQ(rank.GetCurSel(), -1) << index;
    }
    // Index 1 would fit the three ranks listed until now. Without a service the list is emptied,
    // so there is nothing left for it to select.
    rank.SetRanks(nullptr, 1);
    EXPECT_EQ(rank.GetCount(), 0);
    EXPECT_EQ(rank.GetCurSel(), -1);
}

} // namespace
