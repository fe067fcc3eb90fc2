#include "interface/ToolSelections.h"
#include "foundation/ToolSelectable.h"
#include "tests/fixtures/NotificationLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class ToolSelectionsTest : public ::testing::Test {
protected:
    ~ToolSelectionsTest() override { ToolSelections::Destroy(); }

    int32_t CountOfChanges() const {
        const auto codes = m_log.Codes();
        return static_cast<int32_t>(
            std::count(codes.begin(), codes.end(), ToolSelections::kSelectionChanged));
    }

    ToolSelections& m_selections = ToolSelections::Instance();
    NotificationLog m_log{m_selections};
    ToolSelectable m_ownForce, m_otherOwnForce, m_enemyForce, m_wayPoint, m_objective;
};

// Any number of changes before the set is told makes one 1001; a selection that changes nothing
// makes none.
TEST_F(ToolSelectionsTest, ChangesAreToldOnceUntilTheNextChange) {
    m_selections.Select({&m_ownForce, 4});
    m_selections.Select({&m_otherOwnForce, 4});
    ToolSelections::NotifyChanged();
    ToolSelections::NotifyChanged();
    EXPECT_EQ(CountOfChanges(), 1);
    EXPECT_FALSE(m_selections.IsChanged());

    m_selections.Select({&m_ownForce, 4});
    EXPECT_FALSE(m_selections.Clear(9));
    ToolSelections::NotifyChanged();
    EXPECT_EQ(CountOfChanges(), 1);

    EXPECT_TRUE(m_selections.Clear(3));
    ToolSelections::NotifyChanged();
    EXPECT_EQ(CountOfChanges(), 2);
}

TEST_F(ToolSelectionsTest, ASelectionOfAnotherKindReplacesWhatItExcludes) {
    m_selections.Select({&m_ownForce, 4});
    m_selections.Select({&m_wayPoint, 10});
    m_selections.Select({&m_enemyForce, 5});
    EXPECT_FALSE(m_ownForce.IsSelected());
    EXPECT_FALSE(m_wayPoint.IsSelected());
    EXPECT_TRUE(m_selections.HasSelection(5));
    EXPECT_FALSE(m_selections.HasSelection(7));

    m_selections.Select({&m_wayPoint, 13});
    m_selections.Select({&m_objective, 11});
    EXPECT_TRUE(m_objective.IsSelected());
    EXPECT_FALSE(m_enemyForce.IsSelected());
    EXPECT_FALSE(m_selections.HasSelection(3));
    EXPECT_TRUE(m_selections.HasSelection(8));
}

TEST_F(ToolSelectionsTest, AnObjectThatGoesLeavesTheSelectionAndDestroyClearsTheFlags) {
    auto going = std::make_unique<ToolSelectable>();
    m_selections.Select({going.get(), 4});
    m_selections.Select({&m_ownForce, 4});
    going.reset();
    ASSERT_EQ(m_selections.GetForces().size(), 1u);
    EXPECT_EQ(m_selections.GetForces().front().object, &m_ownForce);

    ToolSelections::Destroy();
    EXPECT_FALSE(m_ownForce.IsSelected());
    ToolSelections::NotifyChanged();
}

} // namespace
