/*
 * Carries three display options between a view and the stored settings, with Read and Save sharing
 * the same key names. Read changes the military symbols and the symbol style only where the stored
 * value differs.
 */
#include "game/ViewOptionsStore.h"

#include "foundation/KSMapViewOptions.h"
#include "platform/settings/ProfileStore.h"

namespace {

constexpr const char* kMilitarySymbols = "Military Symbols";
constexpr const char* kGrid = "Grid";
constexpr const char* kSymbolType = "Symbol Type";

} // namespace

void ViewOptionsStore::Read(ProfileStore& settings, KSMapViewOptions& options) {
    const KSSymbolOptions& symbols = options.GetSymbolOptions();
    // Any nonzero stored value counts as on. With symbols off and 1 stored, the two differ and one
    // toggle turns them on; with equal states a toggle would undo the setting.
    const bool military = settings.GetProfileInt(kSection, kMilitarySymbols, symbols.militarySymbols) != 0;
    // The flag is only ever toggled, which also tells the document.
    if (military != (symbols.militarySymbols != 0)) {
        options.ToggleOption();
    }
    options.SetFlag(KSMapViewOptions::kGridFlag,
                    settings.GetProfileInt(kSection, kGrid, options.IsGridOn()) != 0);
    const auto symbolType =
        static_cast<int32_t>(settings.GetProfileInt(kSection, kSymbolType, symbols.symbolType));
    if (symbolType != symbols.symbolType) {
        options.SetLevel(symbolType);
    }
}

void ViewOptionsStore::Save(ProfileStore& settings, const KSMapViewOptions& options) {
    settings.WriteProfileInt(kSection, kMilitarySymbols, options.GetSymbolOptions().militarySymbols);
    settings.WriteProfileInt(kSection, kGrid, options.IsGridOn() ? 1 : 0);
    settings.WriteProfileInt(kSection, kSymbolType, options.GetSymbolOptions().symbolType);
}
