#include "mapview/GameAnimManager.h"

#include <gtest/gtest.h>

namespace {

// Each relayed sub-step moves the animation on by the step fraction; the minute's end starts the
// next minute at 0.
TEST(GameAnimManagerTest, SubStepsAddTheirFractionUntilTheMinuteEnds) {
    GameAnimManager manager;
    manager.SetStepFraction(CKepFloat::FromRaw(97));
    manager.ReceiveNotification(GameAnimManager::kSubStepDone, nullptr);
    manager.ReceiveNotification(GameAnimManager::kSubStepDone, nullptr);
    manager.ReceiveNotification(9001, nullptr);
    EXPECT_EQ(manager.GetFraction().GetRaw(), 194);
    manager.ReceiveNotification(GameAnimManager::kMinuteProcessed, nullptr);
    EXPECT_EQ(manager.GetFraction().GetRaw(), 0);
}

} // namespace
