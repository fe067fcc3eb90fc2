/*
 * Checks a control that shows one option of a list and steps through the list on clicks, left for
 * forward and right for back. The Cycler helper builds one with the given options, Left and Right
 * send it a full press and release, and root records the notifications. Tests then compare the
 * current index, the caption and the record. The index -1 means that no option is chosen, and the
 * caption changes only when the index does.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGComboBoxControl.h"
#include "wgui/controls/WGNotification.h"

#include <string>

namespace {

class ComboBoxTest : public WGTest {
protected:
    // Options keep the order in which they are given, and none is chosen at first. Cyclers made in
    // the same test share root and so its record.
    WGComboBoxControl* Cycler(std::initializer_list<const char*> options) {
        auto* cycler = Make<WGComboBoxControl>(CRect(0, 0, 80, 20), &root);
        for (const char* option : options)
            cycler->AddItem(option);
        return cycler;
    }
    static void Left(WGComboBoxControl* cycler) {
        cycler->OnLButtonDown(CPoint(1, 1));
        cycler->OnLButtonUp(CPoint(1, 1));
    }
    static void Right(WGComboBoxControl* cycler) {
        cycler->OnRButtonDown(CPoint(1, 1));
        cycler->OnRButtonUp(CPoint(1, 1));
    }

    RecordingContainer root{CRect(0, 0, 200, 100)};
};

TEST_F(ComboBoxTest, LeftStepsForwardAndRightBackAroundTheOptions) {
    auto* cycler = Cycler({"A", "B", "C"});
    // Starting at the last of three options, a left click wraps to 0. The right clicks then go
    // back to 2 and on to 1.
    cycler->SetCurrentOption(2);
    Left(cycler);
    EXPECT_EQ(cycler->GetCurrentOption(), 0);
    EXPECT_EQ(cycler->GetControlText(), "A");
    Right(cycler);
    EXPECT_EQ(cycler->GetCurrentOption(), 2);
    EXPECT_EQ(cycler->GetControlText(), "C");
    Right(cycler);
    EXPECT_EQ(cycler->GetControlText(), "B");
    EXPECT_EQ(root.Codes(), (std::vector<int>(3, kWGNotify_ComboBoxClicked))) << "no 6000 or 6001";
}

TEST_F(ComboBoxTest, FromNoOptionLeftGivesTheFirstAndRightTheOneBeforeTheLast) {
    auto* left = Cycler({"A", "B", "C"});
    Left(left);
    EXPECT_EQ(left->GetCurrentOption(), 0);
    auto* right = Cycler({"A", "B", "C"});
    Right(right);
    // Stepping back from -1 gives -2, which is 1 modulo 3, so the result is the middle option and
    // not the last. With a single option the same step gives 0.
    EXPECT_EQ(right->GetCurrentOption(), 1);
    auto* single = Cycler({"Only"});
    Right(single);
    EXPECT_EQ(single->GetCurrentOption(), 0);
    Left(single);
    Right(single);
    EXPECT_EQ(single->GetControlText(), "Only");
    auto* empty = Cycler({});
    Left(empty);
    EXPECT_EQ(empty->GetCurrentOption(), -1);
    EXPECT_EQ(empty->GetControlText(), "") << "unchanged: the option was already none";
    // One click each on left, right and empty and three on single make six.
    EXPECT_EQ(root.Codes().size(), 6u) << "every click sends, whatever changed";
}

TEST_F(ComboBoxTest, ClearingKeepsTheCaptionUntilTheOptionNextChanges) {
    auto* cycler = Cycler({"A", "B"});
    cycler->SetCurrentOption(1);
    cycler->ClearAllItems();
    EXPECT_EQ(cycler->GetCurrentOption(), -1);
    EXPECT_EQ(cycler->GetControlText(), "B");
    // The index is -1 already, so this call changes nothing and the old caption stays, even though
    // its option is gone.
    cycler->SetCurrentOption(-1);
    EXPECT_EQ(cycler->GetControlText(), "B") << "already none";
    cycler->AddItem("C");
    cycler->SetCurrentOption(0);
    EXPECT_EQ(cycler->GetControlText(), "C");
    Cycler({})->SetCurrentOption(-1);
    // Adding, clearing and choosing options from code send nothing. Only clicks do.
    EXPECT_TRUE(root.notifications.empty());
}

// An option longer than the face is cut short with "..." inside it rather than drawn over what lies
// beside the cycler, such as a dialog's edge.
TEST_F(ComboBoxTest, AnOptionLongerThanTheFaceStaysInsideIt) {
    constexpr COLORREF kBeside = RGB(255, 0, 255);
    auto* cycler = Cycler({"Coalition - Headquarters, 1st Battalion, the Lanne Rangers"});
    cycler->SetCurrentOption(0);
    ControlPicture picture(200, 20);
    // The fill comes before the drawing, so a pixel the cycler paints outside its face replaces
    // the marker colour and is found below.
    picture.Fill(kBeside);
    picture.DrawControl(*cycler);
    // The face is 80 wide, so columns 80 to 199 must keep the fill. ASSERT stops at the first
    // wrong pixel instead of reporting up to 2400 of them.
    for (int y = 0; y < 20; ++y)
        for (int x = 80; x < 200; ++x)
            ASSERT_EQ(picture.Pixel(x, y), kBeside) << x << ", " << y;
}

TEST_F(ComboBoxTest, IndicesOutsideTheOptionsAreRefused) {
    auto* cycler = Cycler({"A", "B"});
    cycler->SetCurrentOption(1);
    // With two options, 2 is the first index past the end. The value -1 is missing here because it
    // is accepted and means no option.
    for (int index : {2, 7, -2})
        cycler->SetCurrentOption(index);
    EXPECT_EQ(cycler->GetCurrentOption(), 1);
    // A bad index yields an empty string and not null, so callers can use the result as text.
    EXPECT_STREQ(cycler->GetItem(2), "");
    EXPECT_STREQ(cycler->GetItem(-1), "");
    EXPECT_STREQ(cycler->GetItem(0), "A");
    EXPECT_EQ(cycler->GetItemCount(), 2u);
}

TEST_F(ComboBoxTest, ATakenOverComboBoxReadsItsListAndShowsNoOption) {
    TemplateHost host;
    CWnd* combo = host.Add("ComboBox", "", WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 80), 12);
    for (const char* side : {"Allied", "Axis"})
        combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(side));
    // The template's own selection is set to show that the takeover does not copy it: the index
    // stays -1 and the caption is a dash.
    combo->SendMessage(CB_SETCURSEL, 1);
    auto* cycler = new WGComboBoxControl;
    cycler->ReplaceControl(&root, combo);
    EXPECT_EQ(cycler->GetItemCount(), 2u);
    EXPECT_STREQ(cycler->GetItem(1), "Axis");
    EXPECT_EQ(cycler->GetCurrentOption(), -1);
    EXPECT_EQ(cycler->GetControlText(), "-");
    EXPECT_EQ(cycler->GetControlID(), 12u);

    WGControl* made = nullptr;
    // The class name is matched with its case, so "Combobox" is refused, and made is left null.
    EXPECT_FALSE(WGComboBoxControl::CreateReplacementControl(combo, "Combobox", "", &made));
    EXPECT_EQ(made, nullptr);
    ASSERT_TRUE(WGComboBoxControl::CreateReplacementControl(combo, "ComboBox", "", &made));
    EXPECT_NE(dynamic_cast<WGComboBoxControl*>(made), nullptr);
    // The control made here belongs to the caller, so the test deletes it.
    delete made;
}

} // namespace
