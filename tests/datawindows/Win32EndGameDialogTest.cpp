/*
 * Opens the end-of-game dialog in a headless session and checks what its controls hold while it is
 * up. All but the test of the victory point text hand a dialog and a check to RunWith, which
 * queues the check, enters the modal loop and sends a button's command once the check is done. The
 * checks advance the session's clock by set amounts, so the stamp can be caught a millisecond
 * before it falls and just as it does.
 */
#include "datawindows/Win32EndGameDialog.h"
#include "datawindows/MaskedImageControl.h"
#include "datawindows/WGCustomStaticTextControl.h"
#include "datawindows/WebLinks.h"
#include "foundation/KSAnimation.h"
#include "mapview/CreateAnimationFactory.h"
#include "mapview/DirectSound.h"
#include "mapview/Win32DirectXAnimation.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "wgui/controls/WGLinkButtonControl.h"
#include "wgui/image/MaskedImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using platform::test::MessagePump;
using platform::test::ScreenCapture;

// The points are 1 and 0, so one dialog shows both the singular and the plural, and the six kill
// counts all differ, so a count put in the wrong place would show.
std::array<EndGameResult, 2> SampleResults() {
    return {EndGameResult{"Axis", "Decisive Victory", 1, {412, 17, 6}},
            EndGameResult{"Allied", "Decisive Defeat", 0, {96, 4, 1}}};
}

const std::string kShortLetter = "The division held the ridge. Well done.";

// The session is a member, so it is up before the constructor's body makes the sound and animation
// objects, and still there when the destructor's body runs.
class Win32EndGameDialogTest : public ::testing::Test {
protected:
    Win32EndGameDialogTest() {
        // The current folder belongs to the whole process, so it is changed here and put back in
        // the destructor; otherwise later tests would start from the data folder.
        std::filesystem::current_path(CORVANE_DATA_DIR);
        std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
        Win32EndGameDialog::RegisterResources();
        DirectSound::Instance().Create();
        CreateAnimationFactory();
    }
    ~Win32EndGameDialogTest() override { std::filesystem::current_path(previousFolder); }

    // Runs the dialog with the check made inside its modal loop, then closes it with the button.
    bool RunWith(Win32EndGameDialog& dialog, std::function<void(HWND)> check, int button = IDOK) {
        ModalDialogDriver driver;
        // Queued before DoModal, which returns only when the dialog has closed. The references
        // captured stay good because RunWith is still on the stack while the action runs.
        driver.Then([&](HWND window) {
            // A failed ASSERT or a return inside the check leaves only the check, so the command
            // below still goes out and the modal loop ends.
            check(window);
            SendMessage(window, WM_COMMAND, WPARAM(button), 0);
        });
        return dialog.DoModal();
    }

    void Save(HWND window, const std::string& name) {
        ScreenCapture::SaveWindow(window, std::string(CORVANE_SCREENSHOT_DIR) + "/" + name + ".png");
    }

    static std::string Text(Win32EndGameDialog& dialog, UINT id) {
        return dialog.GetControl(id)->GetControlText().GetString();
    }

    std::filesystem::path previousFolder = std::filesystem::current_path();
    platform::test::HeadlessSession session;
};

TEST_F(Win32EndGameDialogTest, VictoryPointsTakeThePluralExceptForExactlyOne) {
    // Minus one takes the plural, so the rule is the exact value 1 and not its size without the
    // sign.
    const std::pair<int, const char*> cases[] = {
        {1, "1 victory point"}, {0, "0 victory points"}, {2, "2 victory points"}, {-1, "-1 victory points"}};
    for (const auto& [points, text] : cases)
        EXPECT_EQ(Win32EndGameDialog::VictoryPointsText(points), text);
}

// The time of the end, both sides' lines, the letter's texts in their fonts and colours, and the stamp only
// after a second, with its sound, once.
TEST_F(Win32EndGameDialogTest, ShowsBothSidesAndStampsTheResultAfterOneSecond) {
    ScenarioFixture scenario;
    std::string endTime;
    scenario.GetRoot().GetCurrentTime().Format(endTime);
    Win32EndGameDialog dialog(kShortLetter, "General Officer Commanding", 1, 0, SampleResults());
    // The sounds are counted through this concrete type, so the test stops here if the animation
    // object is of another.
    auto* sounds = dynamic_cast<Win32DirectXAnimation*>(&GetAnimation());
    ASSERT_NE(sounds, nullptr);
    const auto playing = [sounds] {
        int count = 0;
        sounds->ForEachPlaying([&count](DirectSoundBuffer&) { ++count; });
        return count;
    };
    RunWith(dialog, [&](HWND window) {
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kDateId), endTime);
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kNameIds[0]), "Axis");
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kNameIds[1]), "Allied");
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kPointsIds[0]), "1 victory point");
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kPointsIds[1]), "0 victory points");
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kLevelIds[1]), "Decisive Defeat");
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kKillIds[0][0]), "412");
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kKillIds[1][2]), "1");
        EXPECT_EQ(Text(dialog, Win32EndGameDialog::kLetterId), kShortLetter);
        const auto* name =
            dynamic_cast<WGCustomStaticTextControl*>(dialog.GetControl(Win32EndGameDialog::kNameIds[0]));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(const_cast<WGCustomStaticTextControl*>(name)->GetTextColor(), RGB(255, 255, 224));
        const auto* letter =
            dynamic_cast<WGCustomStaticTextControl*>(dialog.GetControl(Win32EndGameDialog::kLetterId));
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(const_cast<WGCustomStaticTextControl*>(letter)->GetTextColor(), RGB(64, 64, 64));

        WGControl* stamp = dialog.GetControl(Win32EndGameDialog::kStampId);
        MessagePump::UntilIdle();
        Save(window, "end_of_game_victory_before_stamp");
        // 999 ms leave the stamp hidden and silent; the one more below makes 1000 and brings both
        // the picture and the sound.
        MessagePump::AdvanceClock(session.Clock(), 999);
        EXPECT_FALSE(stamp->IsVisible());
        EXPECT_EQ(playing(), 0);
        MessagePump::AdvanceClock(session.Clock(), 1);
        EXPECT_TRUE(stamp->IsVisible());
        EXPECT_EQ(playing(), 1);
        Save(window, "end_of_game_victory_after_stamp");
        // By 4000 ms in all the sound may have run out, so none or one is right; two would mean a
        // second stamp.
        MessagePump::AdvanceClock(session.Clock(), 3000);
        EXPECT_LE(playing(), 1) << "the stamp comes down once";
    });
}

// "End Game" ends the game; "Review Final Situation" stays in it, as the window factory answers.
TEST_F(Win32EndGameDialogTest, EndGameIsOkAndReviewIsTheOtherAnswer) {
    for (const int button : {IDOK, IDCANCEL}) {
        Win32EndGameDialog dialog(kShortLetter, "Signed", 0, 2, SampleResults());
        EXPECT_EQ(RunWith(
                      dialog, [](HWND) {}, button),
                  button == IDOK)
            << button;
    }
}

// A long letter pushes the link, the emblem and the title block down, each below the one before.
TEST_F(Win32EndGameDialogTest, ALongLetterPushesTheLinkEmblemAndTitleBlockDown) {
    std::string longLetter;
    // Fourteen sentences of 77 characters give 1078, against 39 in the short letter, enough to
    // wrap over many more lines.
    for (int sentence = 0; sentence < 14; ++sentence)
        longLetter += "The enemy's armour broke through on the left and the line could not be held. ";
    // Filled in the first pass and read in the second, so the short letter has to stay first in
    // the list.
    int shortBottom = 0;
    for (const std::string& letterText : {kShortLetter, longLetter}) {
        Win32EndGameDialog dialog(letterText, "General Officer Commanding", 0, 4, SampleResults());
        RunWith(dialog, [&](HWND window) {
            const CRect letter = dialog.GetControl(Win32EndGameDialog::kLetterId)->GetControlRect();
            const CRect link = dialog.GetLink()->GetControlRect();
            const CRect emblem = dialog.GetControl(Win32EndGameDialog::kEmblemId)->GetControlRect();
            const CRect title = dialog.GetControl(Win32EndGameDialog::kTitleBlockId)->GetControlRect();
            EXPECT_EQ(link.TopLeft(), CPoint(letter.left, letter.bottom));
            // With a letter that ends at 200 and a link 20 high, the link starts at 200, the
            // emblem at 220 and the title block at the emblem's bottom.
            EXPECT_EQ(emblem.TopLeft(), CPoint(letter.left, letter.bottom + link.Height()));
            EXPECT_EQ(title.TopLeft(), CPoint(emblem.left, emblem.bottom));
            EXPECT_EQ(static_cast<WGLinkButtonControl*>(dialog.GetLink())->GetURL().GetString(),
                      WebLinks::Default(WebLinks::kProduct));
            if (letterText == kShortLetter) {
                shortBottom = letter.bottom;
                return;
            }
            EXPECT_GT(letter.bottom, shortBottom + 40);
            MessagePump::AdvanceClock(session.Clock(), 1000);
            Save(window, "end_of_game_defeat_after_stamp");
        });
    }
}

// An emblem index outside 0-1 shows emblem 0; a level outside 0-4 has no stamp to show.
TEST_F(Win32EndGameDialogTest, OutOfRangeEmblemAndLevelShowEmblemZeroAndNoStamp) {
    // Stays in scope to the end, since its emblem is compared with those of the later dialogs. The
    // comparison is by address, so the dialogs have to share one image object for the emblem.
    Win32EndGameDialog reference(kShortLetter, "Signed", 0, 0, SampleResults());
    MaskedImage* emblemZero = nullptr;
    RunWith(reference, [&](HWND) {
        emblemZero =
            static_cast<MaskedImageControl*>(reference.GetControl(Win32EndGameDialog::kEmblemId))->GetImage();
    });
    ASSERT_NE(emblemZero, nullptr);
    EXPECT_TRUE(emblemZero->IsLoaded());
    for (const auto& [emblem, level] : {std::pair{7, 5}, std::pair{-1, -1}}) {
        Win32EndGameDialog dialog(kShortLetter, "Signed", emblem, level, SampleResults());
        RunWith(dialog, [&](HWND) {
            EXPECT_EQ(static_cast<MaskedImageControl*>(dialog.GetControl(Win32EndGameDialog::kEmblemId))
                          ->GetImage(),
                      emblemZero);
            EXPECT_EQ(
                static_cast<MaskedImageControl*>(dialog.GetControl(Win32EndGameDialog::kStampId))->GetImage(),
                nullptr);
            // Passes the moment of the stamp with no image set, so that case is run through as
            // well.
            MessagePump::AdvanceClock(session.Clock(), 1000);
        });
    }
}

} // namespace
