#include "mapview/GameAnimForceHandlers.h"

#include "game/GamePlan.h"
#include "mapview/GameAnimForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FixtureSideIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Notes the icons a walk shows it, in order.
class IconRecorder : public GameAnimObjectVisitor {
public:
    void Visit(GameAnimObject& object) override {
        if (auto* icon = dynamic_cast<GameAnimForce*>(&object))
            icons.push_back(icon);
    }
    std::vector<GameAnimForce*> icons;
};

// The first side's forces built into icons (a battalion and its three companies on the map).
class GameAnimForceHandlersTest : public ::testing::Test {
protected:
    GameAnimForceHandlersTest() {
        for (const auto& company : m_scene.top->GetSubUnits())
            m_companies.push_back(company.Get());
    }

    static GameAnimForce* IconOf(const ScenBaseForce* force) { return FixtureSideIcons::IconOf(force); }
    std::vector<GameAnimForce*> Walk(GameAnimObject& handler, bool reverse) {
        IconRecorder recorder;
        handler.Accept(recorder, reverse);
        return recorder.icons;
    }
    // The level list that holds the icon; -1 for none.
    int LevelOf(const GameAnimForce* icon) const {
        const auto& levels = m_own->GetLevels();
        for (size_t level = 0; level < levels.size(); ++level)
            if (std::find(levels[level].begin(), levels[level].end(), icon) != levels[level].end())
                return int(level);
        return -1;
    }

    FixtureSideIcons m_scene;
    Win32GameDocument* m_document = m_scene.document.get();
    ScenSide* m_side = m_scene.side;
    ScenRealForce* m_top = m_scene.top;
    GameAnimRealForceHandler* m_own = m_scene.icons;
    std::vector<ScenRealForce*> m_companies;
};

} // namespace

// Every force of the side gets an icon in the side's order; the battalion is filed at level 0, its
// companies at level 1, and a walk draws the deeper level first so that the battalion comes last.
TEST_F(GameAnimForceHandlersTest, BuildFilesTheIconsByTheirDepth) {
    ASSERT_EQ(m_companies.size(), 3u);
    ASSERT_EQ(m_own->GetIcons().size(), m_side->GetForces().size());
    for (size_t i = 0; i < m_own->GetIcons().size(); ++i)
        EXPECT_EQ(&m_own->GetIcons()[i]->GetForce(), m_side->GetForces()[i].Get());
    EXPECT_EQ(LevelOf(IconOf(m_top)), 0);
    for (const ScenRealForce* company : m_companies)
        EXPECT_EQ(LevelOf(IconOf(company)), 1);
    const std::vector<GameAnimForce*> forward = Walk(*m_own, false);
    ASSERT_FALSE(forward.empty());
    EXPECT_EQ(forward.back(), IconOf(m_top));
    std::vector<GameAnimForce*> reverse = Walk(*m_own, true);
    std::reverse(reverse.begin(), reverse.end());
    EXPECT_EQ(reverse, forward);
}

// Given a task of its own, a company has no superior in the plan: a relink moves it to level 0,
// in front of the battalion as the smaller unit, and the other companies keep their order.
TEST_F(GameAnimForceHandlersTest, RelinkMovesAUnitToTheLevelOfItsNewDepth) {
    ASSERT_EQ(m_companies.size(), 3u);
    const std::vector<GameAnimForce*> before = m_own->GetLevels()[1];
    m_document->GetGamePlan().NewTaskForForces(kTaskMove, {1000, 1000}, {m_companies[1]}, -1);
    m_own->Relink();
    const std::vector<GameAnimForce*>& top = m_own->GetLevels()[0];
    EXPECT_EQ(top, (std::vector<GameAnimForce*>{IconOf(m_companies[1]), IconOf(m_top)}));
    std::vector<GameAnimForce*> rest = before;
    std::erase(rest, IconOf(m_companies[1]));
    EXPECT_EQ(m_own->GetLevels()[1], rest);
}

// Within a level the smallest units come first; an icon whose force has no establishment record
// goes to the front; filing past the last level grows the levels.
TEST_F(GameAnimForceHandlersTest, FilingKeepsTheEchelonOrder) {
    GameAnimForce* battalion = IconOf(m_top);
    GameAnimForce* company = IconOf(m_companies[0]);
    GameAnimForce* other = IconOf(m_companies[1]);
    m_own->File(battalion, 0, 20);
    m_own->File(company, 1, 20);
    ASSERT_EQ(m_own->GetLevels().size(), 21u);
    EXPECT_EQ(m_own->GetLevels()[20], (std::vector<GameAnimForce*>{company, battalion}));
    other->GetData().estabForce = nullptr;
    m_own->File(other, 1, 20);
    EXPECT_EQ(m_own->GetLevels()[20], (std::vector<GameAnimForce*>{other, company, battalion}));
    m_own->File(other, 20, 20);
    EXPECT_EQ(m_own->GetLevels()[20].size(), 3u);
}

// An icon marked dead is removed from its level list and from the icons whichever way the handler
// is walked, and the next sub-step does not reach it.
TEST_F(GameAnimForceHandlersTest, ADeadIconLeavesEveryListOfTheHandler) {
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        GameAnimForce* dying = m_own->GetLevels()[1].front();
        const size_t count = m_own->GetIcons().size();
        dying->SetDead();
        const std::vector<GameAnimForce*> walked = Walk(*m_own, reverse);
        EXPECT_EQ(std::count(walked.begin(), walked.end(), dying), 0);
        EXPECT_EQ(m_own->GetIcons().size(), count - 1);
        EXPECT_EQ(LevelOf(dying), -1);
    }
    m_own->GetIcons().front()->SetDead();
    m_own->Step();
    EXPECT_EQ(std::count_if(m_own->GetIcons().begin(), m_own->GetIcons().end(),
                            [](const GameAnimForce* icon) { return icon->IsDead(); }),
              0);
}

// The orders, a force or an arrival changing make the handler refile at its next sub-step.
TEST_F(GameAnimForceHandlersTest, NoticesMakeTheHandlerDirtyUntilTheNextSubStep) {
    for (const int32_t code :
         {GameAnimRealForceHandler::kOrdersOrReportsChanged, GameAnimRealForceHandler::kForceChanged,
          GameAnimRealForceHandler::kReinforcementArrived}) {
        m_own->ReceiveNotification(code, nullptr);
        EXPECT_TRUE(m_own->IsDirty()) << code;
        m_own->Step();
        EXPECT_FALSE(m_own->IsDirty()) << code;
    }
    m_own->ReceiveNotification(9004, nullptr);
    EXPECT_FALSE(m_own->IsDirty());
}
