#include "interface/frontend/KVAboutBox.h"
#include "datawindows/WebLinks.h"
#include "interface/frontend/KVAnimationTrigger.h"
#include "interface/frontend/KVScrollingCreditsControl.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/interface/FrontEndFixture.h"
#include "wgui/controls/WGLinkButtonControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::test::MessagePump;
using platform::test::ScreenCapture;

class KVAboutBoxTest : public FrontEndFixture {
protected:
    // Runs a box with the check made inside its modal loop once it has painted, then closes it.
    void RunWith(KVAboutBox& box, std::function<void(HWND)> check) {
        ModalDialogDriver driver;
        driver.Then([&](HWND dialog) {
            MessagePump::UntilIdle();
            check(dialog);
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(box.DoModal());
    }
    void Save(HWND dialog, const char* name) {
        ScreenCapture::SaveWindow(dialog, std::string(CORVANE_SCREENSHOT_DIR) + "/" + name + ".png");
    }
};

// The credits hold still for 50 ticks of 40 ms, then scroll a pixel a tick; the box is pictured at
// the start and after 200 ticks.
TEST_F(KVAboutBoxTest, TheCreditsHoldStillThenScrollAPixelATick) {
    KVAboutBox box("Corvane Ridge", "Grey Lances Over Veldmark", nullptr);
    RunWith(box, [&](HWND dialog) {
        ScrollingTextList& credits = box.GetCredits()->GetList();
        EXPECT_EQ(credits.GetPosition(), -50);
        Save(dialog, "about_box_start");
        MessagePump::AdvanceClock(session.Clock(), 50 * 40);
        EXPECT_EQ(credits.GetPosition(), 0);
        MessagePump::AdvanceClock(session.Clock(), 150 * 40);
        EXPECT_EQ(credits.GetPosition(), 150);
        Save(dialog, "about_box_200_ticks");
    });
}

// Each box builds its own credits; closing one ends its trigger window and with it the timer.
TEST_F(KVAboutBoxTest, EachOpeningBuildsTheCreditsAfreshAndClosingEndsTheTimer) {
    std::size_t firstCount = 0;
    for (int opening = 0; opening < 2; ++opening) {
        KVAboutBox box("Corvane Ridge", "Grey Lances Over Veldmark", nullptr);
        HWND trigger = nullptr;
        RunWith(box, [&](HWND) {
            ASSERT_TRUE(box.GetCredits()->IsBuilt());
            const std::size_t count = box.GetCredits()->GetList().GetItemCount();
            if (opening == 0)
                firstCount = count;
            EXPECT_EQ(count, firstCount) << "opening " << opening;
            trigger = box.GetTrigger()->GetSafeHwnd();
            EXPECT_TRUE(IsWindow(trigger));
        });
        EXPECT_FALSE(IsWindow(trigger));
    }
}

// The two link areas open the publisher's and the maker's web sites, stored in the settings.
TEST_F(KVAboutBoxTest, TheLinkAreasOpenTheAddressesOfTheSettings) {
    application.WriteProfileString(WebLinks::kSection, WebLinks::kMaker, "https://makers.example/credits");
    KVAboutBox box("Corvane Ridge", "Grey Lances Over Veldmark", nullptr);
    RunWith(box, [&](HWND) {
        const auto url = [&box](UINT id) {
            return std::string(static_cast<WGLinkButtonControl*>(box.GetControl(id))->GetURL().GetString());
        };
        EXPECT_EQ(url(KVAboutBox::kPublisherLinkId), WebLinks::Default(WebLinks::kPublisher));
        EXPECT_EQ(url(KVAboutBox::kMakerLinkId), "https://makers.example/credits");
    });
}

} // namespace
