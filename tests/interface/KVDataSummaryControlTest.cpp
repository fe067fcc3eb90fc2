#include "interface/panes/KVDataSummaryControl.h"

#include "game/GameEventThread.h"
#include "interface/ToolSelections.h"
#include "interface/panes/KVDataSummaryPane.h"

#include <gtest/gtest.h>

namespace {

// A pane that claims the selection when told to and counts how often it was asked and refreshed.
class ChoosingPane : public KVDataSummaryPane {
public:
    ChoosingPane(KVDataSummaryControl& control, bool claims) : claims(claims) { Create(&control); }

    bool ShowIfApplicable() override {
        ++asked;
        return claims;
    }
    void Refresh() override {
        ++refreshed;
        KVDataSummaryPane::Refresh();
    }

    bool claims;
    int asked = 0;
    int refreshed = 0;
};

class KVDataSummaryControlTest : public ::testing::Test {
protected:
    ~KVDataSummaryControlTest() override { ToolSelections::Destroy(); }

    // As the selection or the game document tells its observers.
    void Tell(int32_t code) { static_cast<KSObserver&>(area).ReceiveNotification(code, nullptr); }

    // The control owns its panes as its children.
    KVDataSummaryControl area;
};

// Each new pane goes before the others: of two that claim the selection the later one shows, and
// the earlier is not even asked. When none claims it, the pane shown stays.
TEST_F(KVDataSummaryControlTest, TheLaterPaneIsAskedFirstAndWithoutAClaimTheShownPaneStays) {
    auto* earlier = new ChoosingPane(area, true);
    auto* later = new ChoosingPane(area, true);
    EXPECT_EQ(area.GetPaneCount(), 2);
    EXPECT_EQ(area.GetPanes().front(), later);
    EXPECT_FALSE(earlier->IsVisible());
    EXPECT_EQ(earlier->GetControlRect(), CRect(0, 0, 196, 0));

    Tell(ToolSelections::kSelectionChanged);
    EXPECT_EQ(area.GetShownPane(), later);
    EXPECT_TRUE(later->IsVisible());
    EXPECT_EQ(earlier->asked, 0);

    later->claims = false;
    Tell(ToolSelections::kSelectionChanged);
    EXPECT_EQ(area.GetShownPane(), earlier);
    EXPECT_TRUE(earlier->IsVisible());
    EXPECT_FALSE(later->IsVisible());

    earlier->claims = false;
    Tell(ToolSelections::kSelectionChanged);
    EXPECT_EQ(area.GetShownPane(), earlier);
    EXPECT_TRUE(earlier->IsVisible());

    // Still the first to claim it: shown, and filled again.
    earlier->claims = true;
    const int asked = earlier->asked;
    Tell(ToolSelections::kSelectionChanged);
    EXPECT_EQ(area.GetShownPane(), earlier);
    EXPECT_TRUE(earlier->IsVisible());
    EXPECT_EQ(earlier->asked, asked + 1);
}

// The game minute refills the shown pane only; before any pane shows it does nothing.
TEST_F(KVDataSummaryControlTest, AGameMinuteRefreshesOnlyTheShownPane) {
    auto* hidden = new ChoosingPane(area, false);
    auto* shown = new ChoosingPane(area, true);
    Tell(GameEventThread::kAfterMinute);
    EXPECT_EQ(shown->refreshed + hidden->refreshed, 0);

    area.ChoosePane();
    Tell(GameEventThread::kAfterMinute);
    EXPECT_EQ(shown->refreshed, 1);
    EXPECT_EQ(shown->asked, 2) << "the refresh fills it again";
    EXPECT_EQ(hidden->refreshed, 0);
    EXPECT_EQ(hidden->asked, 0);
}

} // namespace
