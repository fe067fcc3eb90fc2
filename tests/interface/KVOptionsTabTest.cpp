#include "interface/sidebar/KVOptionsTab.h"
#include "game/Win32GameDocument.h"

#include <gtest/gtest.h>

namespace {

// The box starts as the document's choice and the player's click becomes the document's choice.
TEST(KVOptionsTabTest, TheRestAfterBombardBoxShowsAndSetsTheDocumentsChoice) {
    Win32GameDocument document({});
    ASSERT_TRUE(document.GetRestAfterBombard());
    KVOptionsTab tab(document);
    EXPECT_TRUE(tab.IsRestAfterBombardTicked());
    tab.OnRestAfterBombard(false);
    EXPECT_FALSE(document.GetRestAfterBombard());
    EXPECT_FALSE(KVOptionsTab(document).IsRestAfterBombardTicked());
}

} // namespace
