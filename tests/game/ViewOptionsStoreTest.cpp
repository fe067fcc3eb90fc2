#include "game/ViewOptionsStore.h"
#include "foundation/KSMapViewOptions.h"
#include "platform/settings/ProfileStore.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Tells of the symbol settings it is given, as the open document does.
class SymbolKeeper : public KSSymbolSettingsKeeper {
public:
    SymbolKeeper() : m_previous(Install(this)) {}
    ~SymbolKeeper() override { Install(m_previous); }
    void SetSymbolFlag(uint8_t flag) override { flags.push_back(flag); }
    void SetSymbolType(int32_t value) override { types.push_back(value); }

    std::vector<uint8_t> flags;
    std::vector<int32_t> types;

private:
    KSSymbolSettingsKeeper* m_previous;
};

TEST(ViewOptionsStoreTest, ViewOptionsSurviveInTheSettingsAndReachTheDocument) {
    TempDir dir;
    {
        ProfileStore settings(dir.Path() / "Corvane Ridge.ini");
        KSMapViewOptions options;
        options.ToggleOption();
        options.SetFlag(KSMapViewOptions::kGridFlag, true);
        options.SetLevel(4);
        ViewOptionsStore::Save(settings, options);
    }
    ProfileStore settings(dir.Path() / "Corvane Ridge.ini");
    EXPECT_EQ(settings.GetProfileInt(ViewOptionsStore::kSection, "Symbol Type", 0), 4u);
    SymbolKeeper keeper;
    KSMapViewOptions view;
    ViewOptionsStore::Read(settings, view);
    EXPECT_EQ(view.GetSymbolOptions().militarySymbols, 1);
    EXPECT_TRUE(view.IsGridOn());
    EXPECT_EQ(view.GetSymbolOptions().symbolType, 4);
    EXPECT_EQ(keeper.flags, std::vector<uint8_t>{1});
    EXPECT_EQ(keeper.types, std::vector<int32_t>{4});

    // Nothing stored: the view keeps its own values and nothing is toggled.
    ProfileStore empty(dir.Path() / "empty.ini");
    KSMapViewOptions untouched;
    ViewOptionsStore::Read(empty, untouched);
    EXPECT_EQ(untouched.GetSymbolOptions().militarySymbols, 0);
    EXPECT_FALSE(untouched.IsGridOn());
    EXPECT_EQ(untouched.GetSymbolOptions().symbolType, 13);
    EXPECT_EQ(keeper.flags.size(), 1u);
}

} // namespace
