/*
 * Opens data windows for forces and reads back what their controls show: texts, symbols, holdings,
 * ratings and button states. The fixture first registers the control class, the dialog templates
 * and the bitmaps a window is built from, then adds one force without an establishment. A test
 * calls ShowForForce, takes the window from the list of open windows, and reaches a control
 * through its page's handle and its control ID. That list is static and so shared between tests,
 * which is why the fixture closes the leftover windows at the end.
 */
#include "datawindows/ForceDataWindow.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabWeapon.h"
#include "datawindows/DataWindowArt.h"
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/ForceDataPage.h"
#include "datawindows/ForceIconCtrl.h"
#include "datawindows/PercentageLevelCtrl.h"
#include "datawindows/UnitHoldingsListCtrl.h"
#include "mapview/icons/GameArtFiles.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::test::ScreenCapture;

class ForceDataWindowTest : public ::testing::Test {
protected:
    ForceDataWindowTest() {
        RegisterPercentageLevelCtrlClass();
        DataWindowTemplates::Register();
        DataWindowArt::RegisterResources(CORVANE_DATA_DIR);
        // The symbol sheet is registered under the program's own module and resource ID, as a
        // bitmap linked into the program would be found.
        platform::ResourceTable::Instance().AddBitmap(
            platform::ProgramModule(), int(Win32ForceIcons::kSheetResource),
            std::string(CORVANE_DATA_DIR) + "/" + GameArtFiles::kSymbolSheet);
        // The null establishment is what the fall-back checks rely on; 120 is the figure the
        // summary page shows in control 5092.
        force = scenario.AddForce(nullptr, 120);
        force->SetName("1 Rif");
        force->SetText2("1st Rifles");
    }
    // The destructor body runs before the members are destroyed, so the windows close while the
    // forces they show and the session still exist.
    ~ForceDataWindowTest() override { ForceDataWindow::CloseAll(); }

    // Counts the open windows as well as fetching one, so a test that asks twice for the same
    // force also proves that no second window was made.
    static ForceDataWindow& OnlyWindow() {
        EXPECT_EQ(ForceDataWindow::GetOpenWindows().size(), 1u);
        return *ForceDataWindow::GetOpenWindows().front();
    }
    static std::string Text(HWND window, int id) {
        char text[256] = {};
        GetDlgItemText(window, id, text, sizeof text);
        return text;
    }
    static std::string Caption(HWND window) {
        char text[256] = {};
        GetWindowText(window, text, sizeof text);
        return text;
    }
    // Looks in the permanent handle map, so a control is found only when an object of the program
    // is attached to its window. The cast gives null for a missing control and for one of another
    // class, so callers that go on to use the result assert it first.
    template <class Control>
    static Control* Find(HWND page, int id) {
        return dynamic_cast<Control*>(CWnd::FromHandlePermanent(GetDlgItem(page, id)));
    }
    // Asks the window rather than the control object, so the answer is the picture really set on
    // the static, even where the object holds no bitmap of its own.
    static HBITMAP Shown(HWND page, int id) {
        return reinterpret_cast<HBITMAP>(SendDlgItemMessage(page, id, STM_GETIMAGE, IMAGE_BITMAP, 0));
    }
    static PercentageLevelCtrl* Level(HWND page, int id) {
        return dynamic_cast<PercentageLevelCtrl*>(CWnd::FromHandlePermanent(GetDlgItem(page, id)));
    }
    static void Save(HWND window, const std::string& name) {
        // Pending paint messages are handled first, so that the picture shows the finished window.
        platform::test::MessagePump::UntilIdle();
        std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
        EXPECT_TRUE(
            ScreenCapture::SaveWindow(window, std::string(CORVANE_SCREENSHOT_DIR) + "/" + name + ".png"));
    }

    platform::test::HeadlessSession session;
    ScenarioFixture scenario;
    ScenRealForce* force = nullptr;
};

TEST_F(ForceDataWindowTest, SecondRequestForAForceBringsItsWindowForward) {
    ForceDataWindow::ShowForForce(force, nullptr);
    ForceDataWindow::ShowForForce(force, nullptr);
    ForceDataWindow& window = OnlyWindow();
    // The caption joins the force's second text, not its name "1 Rif", with the side it belongs
    // to.
    EXPECT_EQ(Caption(window), "1st Rifles - Friendly Unit");
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_EQ(GetActiveWindow(), window.m_hWnd);
    EXPECT_EQ(window.GetToolBar().GetButtonCount(), 2);
    EXPECT_EQ(window.GetToolBar().GetButton(0)->GetDlgCtrlID(), IDCANCEL);
    EXPECT_EQ(window.GetToolBar().GetButton(1)->GetDlgCtrlID(), IDOK);
}

TEST_F(ForceDataWindowTest, PagesShowTheRecordAndAForceWithoutCommandOrCommanderShowsTheFallBacks) {
    force->SetMapStatus(7);
    force->SetDeployment(2);
    ForceDataWindow::ShowForForce(force, nullptr);
    ForceDataWindow& window = OnlyWindow();
    const HWND summary = *window.GetPage(0);
    EXPECT_EQ(Text(summary, 5010), "1st Rifles");
    EXPECT_EQ(Text(summary, 5013), "UNKNOWN");
    EXPECT_EQ(Text(summary, 5012), "<NONE>");
    EXPECT_EQ(Text(summary, 5092), "120");
    // Formatted with the page's own helper from the window's record, so the check follows the
    // record's value instead of a fixed text.
    EXPECT_EQ(Text(summary, 5141), ForceDataPage::DecimalText(window.GetRecord().staffCapacity));
    EXPECT_EQ(Text(summary, 5095), "");
    // Without an establishment the symbol boxes keep the template's placeholder.
    const HBITMAP placeholder = Shown(summary, 5063);
    EXPECT_NE(placeholder, nullptr);
    EXPECT_FALSE(Find<ForceIconCtrl>(summary, 5063)->GetIcon().has_value());
    EXPECT_EQ(Find<ForceIconCtrl>(summary, 5063)->GetBitmap(), nullptr);
    EXPECT_EQ(SendDlgItemMessage(summary, 5007, CB_GETCURSEL, 0, 0), 2);
    // A map status past the five names (a damaged file) shows nothing and cannot be removed.
    EXPECT_EQ(Text(summary, 5049), "");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(summary, ForceDataPageSummary::kRemoveFromMapId)));
    ASSERT_NE(Level(summary, 5278), nullptr);
    EXPECT_EQ(Level(summary, 5278)->GetValue(), force->ReadExperience());
    Save(window, "force_data_summary");

    // Pages go by index: 0 is the summary, 1 the strength page and 2 the commander page.
    window.SetActivePage(2);
    const HWND commander = *window.GetPage(2);
    for (const int id : {5011, 5012, 5169})
        EXPECT_EQ(Text(commander, id), "UNKNOWN") << id;
    // -1 is CB_ERR, the combo box's answer when nothing is selected.
    EXPECT_EQ(SendDlgItemMessage(commander, 5013, CB_GETCURSEL, 0, 0), -1);
    for (const int id : {5168, 5164, 5165, 5140, 5167}) {
        ASSERT_NE(Level(commander, id), nullptr);
        EXPECT_EQ(Level(commander, id)->GetValue(), CKepFloat(-1)) << id;
    }
    // Levels are fractions in which 1 stands for 100%, so the -1 of a missing commander prints as
    // "-100%".
    EXPECT_EQ(PercentageLevelCtrl::PercentText(CKepFloat(-1)), CString("-100%"));
    Save(window, "force_data_commander");
    window.SetActivePage(1);
    Save(window, "force_data_strength");
}

TEST_F(ForceDataWindowTest, PagesDrawTheSymbolsAndListTheHoldings) {
    EstabForce* estab = scenario.AddTemplate({});
    estab->SetName("Rifle Battalion");
    EstabForceIcon icon;
    icon.fillColour = KSColor(90, 140, 200);
    icon.symbolGlyph = 2;
    estab->SetIcon(icon);
    // Battalion and company share one establishment and so one icon; just the designations, "2
    // Rif" and "A/2", tell their two symbols apart.
    ScenRealForce* battalion = scenario.AddForce(estab, 600);
    battalion->SetName("2 Rif");
    ScenRealForce* company = scenario.AddForceUnder(battalion, estab);
    company->SetSuperior(battalion);
    company->SetName("A/2");
    company->SetText2("A Company");
    EstabWeapon* rifle = scenario.AddWeapon(kWeaponSmallArm);
    rifle->SetName("Rifle");
    company->AddEquipment({rifle, 95});
    auto* ball = scenario.AddEstab<EstabAmmo>();
    ball->SetName("Ball");
    company->AddAmmo({ball, 4000});

    ForceDataWindow::ShowForForce(company, nullptr);
    ForceDataWindow& window = OnlyWindow();
    const HWND summary = *window.GetPage(0);
    EXPECT_EQ(Text(summary, 5012), "Rifle Battalion");
    auto* own = Find<ForceIconCtrl>(summary, 5063);
    auto* superior = Find<ForceIconCtrl>(summary, 5084);
    ASSERT_TRUE(own && superior);
    ASSERT_TRUE(own->GetBitmap());
    ASSERT_TRUE(superior->GetBitmap());
    EXPECT_EQ(own->GetDesignation(), "A/2");
    EXPECT_EQ(superior->GetDesignation(), "2 Rif");
    // The bitmap the window displays has to be the very one the control object owns, not an equal
    // copy or the template's placeholder.
    EXPECT_EQ(Shown(summary, 5063), HBITMAP(*own->GetBitmap()));
    EXPECT_EQ(Shown(summary, 5084), HBITMAP(*superior->GetBitmap()));
    Save(window, "force_data_summary_with_symbols");

    window.SetActivePage(1);
    const HWND strength = *window.GetPage(1);
    auto* equipment = Find<UnitEquipmentListCtrl>(strength, 5086);
    auto* ammunition = Find<UnitAmmoListCtrl>(strength, 5147);
    ASSERT_TRUE(equipment && ammunition);
    ASSERT_EQ(equipment->GetItemCount(), 1);
    // Column 1 means something different in the two lists: the name in the equipment list, where
    // the type comes first, but the quantity in the ammunition list.
    EXPECT_EQ(std::string(equipment->GetItemText(0, 1)), "Rifle");
    ASSERT_EQ(ammunition->GetItemCount(), 1);
    EXPECT_EQ(std::string(ammunition->GetItemText(0, 1)), "4000");
    // Each refresh fills the lists afresh.
    window.Refresh();
    EXPECT_EQ(equipment->GetItemCount(), 1);
    EXPECT_EQ(Find<ForceIconCtrl>(strength, 5063)->GetDesignation(), "A/2");
    Save(window, "force_data_strength_with_holdings");
}

TEST_F(ForceDataWindowTest, CommanderPageShowsTheCommander) {
    auto* commander = scenario.Add<ScenCommander>();
    commander->SetName("A. Marsh");
    commander->SetTitle("Lt Col");
    commander->SetBio("Served on the ridge.");
    // Raw values count in 1/4096, so 3000 is about 0.73. The check below compares raw values too,
    // so rounding cannot hide a change on the way to the control.
    commander->SetRating1(CKepFloat::FromRaw(3000));
    force->SetCommander(commander);
    ForceDataWindow::ShowForForce(force, nullptr);
    ForceDataWindow& window = OnlyWindow();
    window.SetActivePage(2);
    const HWND page = *window.GetPage(2);
    EXPECT_EQ(Text(page, 5011), "Lt Col");
    EXPECT_EQ(Text(page, 5012), "A. Marsh");
    EXPECT_EQ(Text(page, 5169), "Served on the ridge.");
    EXPECT_EQ(Level(page, 5168)->GetValue().GetRaw(), 3000);
}

TEST_F(ForceDataWindowTest, StaffCapacityPrintsUpToFifteenSignificantDigits) {
    // 2048 / 4096 is 0.5. The smallest step, 1 / 4096, is exactly 0.000244140625, which has nine
    // significant digits and so prints in full. A whole number prints without a decimal point.
    EXPECT_EQ(ForceDataPage::DecimalText(CKepFloat::FromRaw(2048)), "0.5");
    EXPECT_EQ(ForceDataPage::DecimalText(CKepFloat::FromRaw(1)), "0.000244140625");
    EXPECT_EQ(ForceDataPage::DecimalText(CKepFloat(3)), "3");
}

TEST_F(ForceDataWindowTest, RemoveFromMapChangesOnlyTheDisplay) {
    force->SetMapStatus(0);
    ForceDataWindow::ShowForForce(force, nullptr);
    ForceDataWindow& window = OnlyWindow();
    const HWND summary = *window.GetPage(0);
    EXPECT_EQ(Text(summary, 5049), "On Map");
    const HWND remove = GetDlgItem(summary, ForceDataPageSummary::kRemoveFromMapId);
    ASSERT_TRUE(IsWindowEnabled(remove));
    // SendMessage returns after the click has been handled, so the texts can be read at once
    // without pumping.
    SendMessage(remove, BM_CLICK, 0, 0);
    EXPECT_EQ(Text(summary, 5049), "Inactive");
    EXPECT_FALSE(IsWindowEnabled(remove));
    // The button leaves the force itself alone: the page says "Inactive" while the stored status
    // is still 0.
    EXPECT_EQ(force->GetMapStatus(), 0);
    // The force's own status comes back with the next change of it.
    window.ReceiveNotification(ScenBaseForce::kMapStatusChanged, nullptr);
    EXPECT_EQ(Text(summary, 5049), "On Map");
}

TEST_F(ForceDataWindowTest, DeletingTheForceClosesItsWindowAndCloseAllClosesEvery) {
    ScenRealForce* other = scenario.AddForce(nullptr, 50);
    ForceDataWindow::ShowForForce(force, nullptr);
    ForceDataWindow::ShowForForce(other, nullptr);
    ASSERT_EQ(ForceDataWindow::GetOpenWindows().size(), 2u);
    // The handle is copied out now because the window object must not be used once the force is
    // reported deleted. The front entry is the window opened first, the one for the force about to
    // go.
    const HWND first = *ForceDataWindow::GetOpenWindows().front();
    force->Notify(ScenBaseForce::kForceDeleted, force);
    EXPECT_FALSE(IsWindow(first));
    ASSERT_EQ(ForceDataWindow::GetOpenWindows().size(), 1u);
    // The notice closes the window of the deleted force alone; the other force's window stays
    // until CloseAll.
    EXPECT_EQ(&ForceDataWindow::GetOpenWindows().front()->GetForce(), other);
    ForceDataWindow::CloseAll();
    EXPECT_TRUE(ForceDataWindow::GetOpenWindows().empty());
}

TEST_F(ForceDataWindowTest, OkAndCancelButtonsCloseTheWindow) {
    // Button 0 is IDCANCEL and button 1 is IDOK. Each pass needs a new window, since the click of
    // the pass before has closed the last one.
    for (const int index : {0, 1}) {
        ForceDataWindow::ShowForForce(force, nullptr);
        SendMessage(*OnlyWindow().GetToolBar().GetButton(index), BM_CLICK, 0, 0);
        EXPECT_TRUE(ForceDataWindow::GetOpenWindows().empty()) << index;
    }
}

TEST_F(ForceDataWindowTest, EnemyRecordIsAnEnemyUnitWithoutBridges) {
    auto* record = scenario.Add<ScenIntelEnemyForce>();
    ForceDataWindow::ShowForForce(record, nullptr);
    ForceDataWindow& window = OnlyWindow();
    // Just the ending is compared, because the record is given no name here.
    EXPECT_TRUE(Caption(window).ends_with(" - Enemy Unit"));
    window.SetActivePage(1);
    EXPECT_EQ(Text(*window.GetPage(1), 5148), "0");
    window.SetActivePage(0);
    Save(window, "force_data_enemy_summary");
}

TEST_F(ForceDataWindowTest, WindowWhoseDialogCannotBeMadeLeavesNothingBehind) {
    // Takes the place of the real template under the same ID. Its window class is not registered,
    // so creating the dialog fails, and the half-made window must not stay in the open list.
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(),
                                                  int(DataWindowTemplates::kForceData),
                                                  platform::DialogTemplate{.className = "NoSuchClass"});
    ForceDataWindow::ShowForForce(force, nullptr);
    EXPECT_TRUE(ForceDataWindow::GetOpenWindows().empty());
    // The resource table is one instance that outlives the test, so the working templates are put
    // back before leaving.
    DataWindowTemplates::Register();
}

} // namespace
