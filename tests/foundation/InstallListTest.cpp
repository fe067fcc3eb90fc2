/*
 * Installs three objects and withdraws them out of order, checking after each step which one the
 * list calls current.
 */
#include "foundation/KSInstallList.h"

#include <gtest/gtest.h>

namespace {

struct Service {
    KSInstallList<Service>::Entry installed;
};

TEST(InstallListTest, TheLatestObjectStillThereIsCurrentWhateverOrderTheyGoIn) {
    KSInstallList<Service> list;
    EXPECT_EQ(list.GetCurrent(), nullptr);
    Service first, second, third;
    list.Install(first.installed, &first);
    list.Install(second.installed, &second);
    list.Install(third.installed, &third);

    list.Withdraw(second.installed);
    EXPECT_EQ(list.GetCurrent(), &third);
    list.Withdraw(third.installed);
    EXPECT_EQ(list.GetCurrent(), &first);
    // The third object is already out, so withdrawing it again must leave the first one current.
    list.Withdraw(third.installed);
    EXPECT_EQ(list.GetCurrent(), &first);
    list.Withdraw(first.installed);
    EXPECT_EQ(list.GetCurrent(), nullptr);
}

} // namespace
