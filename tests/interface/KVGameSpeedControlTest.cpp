#include "interface/sidebar/KVGameSpeedControl.h"

#include "foundation/ThreadResource.h"
#include "game/GameEventThread.h"
#include "game/GameSpeedManager.h"
#include "game/GameTime.h"
#include "scenario/core/ScenScenario.h"
#include "tests/interface/SideBarControlFixture.h"
#include "wgui/controls/WGNotification.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::test::InputInjector;

class KVGameSpeedControlTest : public SideBarControlFixture {
protected:
    std::array<int, 4> Rows(const KVGameSpeedControl& control) const {
        std::array<int, 4> rows{};
        for (int button = 0; button < 4; ++button)
            rows[std::size_t(button)] = control.GetButton(button)->GetImageRow();
        return rows;
    }
    void ClickButton(KVGameSpeedControl& control, int button, bool shift) {
        if (shift)
            InputInjector::KeyDown(VK_SHIFT);
        const CRect& rect = control.GetButton(button)->GetControlRect();
        Click(control, rect.CenterPoint().x, rect.CenterPoint().y);
        if (shift)
            InputInjector::KeyUp(VK_SHIFT);
        Pump();
    }
    // The document's notification to this control alone.
    static void Tell(KSObserver& control, int32_t code) { control.ReceiveNotification(code, nullptr); }
    // What the side bar does with the control's choice.
    void TakeChoice(KVGameSpeedControl& control) {
        Document().SetGameSpeed(control.GetRequested());
        Pump();
    }
};

TEST_F(KVGameSpeedControlTest, ButtonsSitWhereTheirPicturesAreAndTheRequestedSpeedIsChosen) {
    auto* control = PlaceRecorded<KVGameSpeedControl>(136, 132);
    EXPECT_EQ(control->GetControlRect(), CRect(136, 132, 200, 150));
    const CRect expected[] = {{0, 0, 15, 19}, {15, 0, 30, 19}, {30, 0, 46, 19}, {46, 0, 64, 19}};
    for (int button = 0; button < 4; ++button) {
        EXPECT_EQ(control->GetButton(button)->GetControlRect(), expected[button]) << button;
        EXPECT_EQ(control->GetButton(button)->GetControlID(), UINT(1001 + button));
    }
    EXPECT_EQ(control->GetRequested(), Document().GetGameSpeed());
    EXPECT_TRUE(control->GetButton(KVGameSpeedControl::ButtonOfSpeed(control->GetRequested()))->IsSelected());
}

// A plain click asks for its own speed; with Shift held any button, the chosen one too, asks for the
// fastest, which the last button stands for. The buttons' own notifications never go further than
// the control.
TEST_F(KVGameSpeedControlTest, AClickRequestsItsSpeedAndShiftTheFastestWithTheMarkOnTheLastButton) {
    auto* control = PlaceRecorded<KVGameSpeedControl>(136, 132);
    struct Case {
        int button;
        bool shift;
        int requested;
        int selected;
    };
    for (const Case& test : {Case{1, false, 1, 1}, Case{0, true, 4, 3}, Case{2, false, 2, 2},
                             Case{1, true, 4, 3}, Case{3, false, 3, 3}, Case{2, true, 4, 3}}) {
        recorder->heard.clear();
        ClickButton(*control, test.button, test.shift);
        EXPECT_EQ(control->GetRequested(), test.requested) << test.button << test.shift;
        for (int button = 0; button < 4; ++button)
            EXPECT_EQ(control->GetButton(button)->IsSelected(), button == test.selected) << test.button;
        EXPECT_EQ(recorder->heard, (std::vector<std::pair<int, int>>{{KVGameSpeedControl::kSpeedChosen, -1}}))
            << test.button << test.shift;
    }
    EXPECT_FALSE(recorder->Heard(kWGNotify_Command));
}

// The local player asked for one speed while a faster one is in effect (as while the other player of
// a game for two, or a run-until, sets the pace): the chosen button and the one in effect differ.
TEST_F(KVGameSpeedControlTest, RequestedAndEffectiveSpeedsThatDifferDrawFromRowsTwoAndOne) {
    auto* control = Place<KVGameSpeedControl>(136, 132);
    ClickButton(*control, 1, false);
    TakeChoice(*control);
    Document().SetRunFastUntil(Document().GetScenario()->GetCurrentTime() + KSDuration(600));
    Tell(*control, GameSpeedManager::kEffectiveSpeedChanged);
    EXPECT_EQ(control->GetRequested(), 1);
    EXPECT_EQ(control->GetEffective(), 4);
    EXPECT_EQ(Rows(*control), (std::array<int, 4>{0, 2, 0, 1}));
    MemoryCanvas sheet(64, 3 * 20, kPanel);
    DrawInto(*control, sheet, 0, 20);

    Document().SetRunFastUntil(KSDateTime::FromMinutes(0));
    Tell(*control, GameSpeedManager::kEffectiveSpeedChanged);
    EXPECT_EQ(control->GetEffective(), 1);
    EXPECT_EQ(Rows(*control), (std::array<int, 4>{0, 3, 0, 0}));
    DrawInto(*control, sheet, 0, 0);

    // The game stopped: paused for good, every button off but the first, which is chosen and in effect.
    Tell(*control, GameDocument::kGameStopped);
    EXPECT_EQ(control->GetRequested(), 0);
    EXPECT_EQ(control->GetEffective(), 0);
    EXPECT_EQ(Rows(*control), (std::array<int, 4>{3, 4, 4, 4}));
    DrawInto(*control, sheet, 0, 40);
    EXPECT_TRUE(SaveEnlarged(sheet, "speed_buttons_in_effect_differing_stopped.png"));
    ClickButton(*control, 2, false);
    EXPECT_EQ(control->GetRequested(), 0) << "disabled buttons take no clicks";
}

TEST_F(KVGameSpeedControlTest, ARequestMadeElsewhereMovesTheChoice) {
    auto* control = Place<KVGameSpeedControl>(136, 132);
    Document().SetGameSpeed(3);
    Pump();
    EXPECT_EQ(control->GetRequested(), 3);
    EXPECT_TRUE(control->GetButton(3)->IsSelected());
}

// The clock moves within a minute as the sub-steps pass; the text follows only the minute's end.
TEST_F(KVGameSpeedControlTest, TheTimeTextChangesAtTheMinutesEndNotAtASubStep) {
    ASSERT_EQ(Document().GetEffectiveSpeed(), 0);
    auto* clock = Place<KVGameTimeControl>(132, 116);
    EXPECT_EQ(clock->GetControlRect(), CRect(132, 116, 204, 128));
    EXPECT_EQ(clock->GetFlags(), kWGStaticTextCentred);
    ScenScenario& scenario = *Document().GetScenario();
    const KSDateTime start = scenario.GetCurrentTime();
    EXPECT_EQ(std::string(clock->GetControlText()), FormatGameTime(start));
    {
        ThreadResourceLock lock(Document().GetStepLock());
        scenario.SetCurrentTime(start + KSDuration(1));
    }
    Document().Notify(GameEventThread::kSubStepDone, nullptr);
    EXPECT_EQ(std::string(clock->GetControlText()), FormatGameTime(start));
    Document().Notify(GameEventThread::kAfterMinute, nullptr);
    EXPECT_EQ(std::string(clock->GetControlText()), FormatGameTime(start + KSDuration(1)));
    EXPECT_NE(FormatGameTime(start), FormatGameTime(start + KSDuration(1)));
}

} // namespace
