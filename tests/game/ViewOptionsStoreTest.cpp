#include "game/ViewOptionsStore.h"
#include "foundation/KSMapViewOptions.h"
#include "game/Win32GameDocument.h"
#include "mapview/Win32ScenarioView.h"
#include "platform/settings/ProfileStore.h"
#include "tests/fixtures/ScopedEnvironment.h"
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

// A view the document shows takes the options kept in the settings the program opened, and leaves
// its own there when it goes, so the next view opens as the last one was left. A program that opened
// no settings (the tools) keeps each view's own options.
TEST(ViewOptionsStoreTest, TheDocumentsViewsTakeTheirOptionsFromTheSettingsAndLeaveThemThere) {
    TempDir dir;
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", dir.Path().c_str());
    ProfileStore& settings = ProfileStore::Open("Quillon Works", "Corvane");
    settings.WriteProfileInt(ViewOptionsStore::kSection, "Symbol Type", 6);
    Win32GameDocument document({});

    Win32ScenarioView first;
    document.AddMapView(&first);
    EXPECT_EQ(first.GetOptionLevel(), 6);
    EXPECT_FALSE(first.IsGridOn());
    EXPECT_EQ(first.GetSymbolOptions().militarySymbols, 0);
    first.SetFlag(KSMapViewOptions::kGridFlag, true);
    first.ToggleOption();
    first.SetLevel(2);
    document.RemoveMapView(&first);
    EXPECT_EQ(settings.GetProfileInt(ViewOptionsStore::kSection, "Grid", 0), 1u);

    Win32ScenarioView second;
    document.AddMapView(&second);
    EXPECT_TRUE(second.IsGridOn());
    EXPECT_EQ(second.GetSymbolOptions().militarySymbols, 1);
    EXPECT_EQ(second.GetOptionLevel(), 2);
    document.RemoveMapView(&second);

    ProfileStore::CloseCurrent();
    Win32ScenarioView third;
    document.AddMapView(&third);
    EXPECT_FALSE(third.IsGridOn());
    EXPECT_EQ(third.GetOptionLevel(), 13);
    document.RemoveMapView(&third);
}

} // namespace
