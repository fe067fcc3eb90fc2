/*
 * Verifies that destroying a selected object reports it to the installed hook, that an unselected
 * one goes unreported, and that the hook can be swapped and put back.
 */
#include "foundation/ToolSelectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
std::vector<ToolSelectable*> g_deselected;

void RecordDeselected(ToolSelectable& object) {
    g_deselected.push_back(&object);
}
} // namespace

TEST(ToolSelectable, ASelectedObjectIsDeselectedAsItGoes) {
    g_deselected.clear();
    const ToolSelectable::DeselectHook previous = ToolSelectable::SetDeselectHook(&RecordDeselected);
    auto selected = std::make_unique<ToolSelectable>();
    auto unselected = std::make_unique<ToolSelectable>();
    selected->SetSelected(true);
    EXPECT_TRUE(selected->IsSelected());
    // A copy is a new object, not selected.
    EXPECT_FALSE(ToolSelectable(*selected).IsSelected());
    // Taken before the reset, since the pointer is needed afterwards; it is then compared but not
    // dereferenced.
    ToolSelectable* address = selected.get();
    selected.reset();
    unselected.reset();
    EXPECT_EQ(g_deselected, std::vector<ToolSelectable*>{address});
    EXPECT_EQ(ToolSelectable::SetDeselectHook(previous), &RecordDeselected);

    // With no hook installed a selected object goes quietly.
    ToolSelectable quiet;
    quiet.SetSelected(true);
}
