/*
 * Drives a two-page property sheet through its selector combo box and checks when page windows are
 * made, where they are placed and which page is reported as left. The fixture builds and shows the
 * sheet, and Choose plays the part of a user picking an entry. RecordingSheet logs each page
 * change, so the test can tell a real switch from a choice that did nothing.
 */
#include "datawindows/KSPropertySheet.h"
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/PercentageLevelCtrl.h"
#include "platform/base/Rects.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"

#include <gtest/gtest.h>

namespace {

class RecordingSheet : public KSPropertySheet {
public:
    // Holds the page that was left at each change, oldest first; the first entry is null because
    // no page was shown before page 0.
    std::vector<KSPropertyPage*> previousPages;

protected:
    void OnPageChanged(KSPropertyPage* previous) override { previousPages.push_back(previous); }
};

class KSPropertySheetTest : public ::testing::Test {
protected:
    KSPropertySheetTest() {
        RegisterPercentageLevelCtrlClass();
        DataWindowTemplates::Register();
        sheet.AddPage(new KSPropertyPage("Strength", DataWindowTemplates::kStrengthPage));
        sheet.AddPage(new KSPropertyPage("Commander", DataWindowTemplates::kCommanderPage));
        EXPECT_TRUE(sheet.Create(DataWindowTemplates::kForceData));
        sheet.ShowWindow(SW_SHOW);
    }
    ~KSPropertySheetTest() override { sheet.DestroyWindow(); }

    // CB_SETCURSEL moves the selection without notifying the parent, so the CBN_SELCHANGE a user's
    // pick would cause is sent by hand.
    void Choose(int index) {
        const HWND selector = ::GetDlgItem(sheet, KSPropertySheet::kSelectorId);
        ::SendMessage(selector, CB_SETCURSEL, WPARAM(index), 0);
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(KSPropertySheet::kSelectorId, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(selector));
    }

    platform::test::HeadlessSession session;
    RecordingSheet sheet;
};

TEST_F(KSPropertySheetTest, FirstPageIsMadeAtOnceExactlyOverTheFrameAndTheOthersWhenFirstChosen) {
    const HWND selector = ::GetDlgItem(sheet, KSPropertySheet::kSelectorId);
    EXPECT_EQ(::SendMessage(selector, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessage(selector, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.previousPages, std::vector<KSPropertyPage*>{nullptr});
    ASSERT_NE(sheet.GetPage(0)->m_hWnd, nullptr);
    EXPECT_EQ(sheet.GetPage(1)->m_hWnd, nullptr);

    RECT frame{};
    // The client rectangle starts at 0,0 of the frame. Mapping its two corners to the screen makes
    // it comparable with GetWindowRect.
    sheet.GetDlgItem(KSPropertySheet::kPageFrameId)->GetClientRect(&frame);
    ::MapWindowPoints(::GetDlgItem(sheet, KSPropertySheet::kPageFrameId), nullptr,
                      reinterpret_cast<LPPOINT>(&frame), 2);
    Choose(1);
    KSPropertyPage& commander = *sheet.GetPage(1);
    ASSERT_NE(commander.m_hWnd, nullptr);
    RECT placed{};
    commander.GetWindowRect(&placed);
    EXPECT_TRUE(EqualRect(&placed, &frame));
    EXPECT_TRUE(commander.IsWindowVisible());
    EXPECT_FALSE(sheet.GetPage(0)->IsWindowVisible());
    EXPECT_EQ(sheet.previousPages.back(), sheet.GetPage(0));

    // Both handles are kept to show that switching back and forth hides and shows the same windows
    // instead of making new ones.
    const HWND strength = sheet.GetPage(0)->m_hWnd;
    const HWND commanderWindow = commander.m_hWnd;
    Choose(0);
    Choose(1);
    EXPECT_EQ(sheet.GetPage(0)->m_hWnd, strength);
    EXPECT_EQ(commander.m_hWnd, commanderWindow);
    // Choosing the page already shown changes nothing.
    const size_t changes = sheet.previousPages.size();
    Choose(1);
    EXPECT_EQ(sheet.previousPages.size(), changes);
}

} // namespace
