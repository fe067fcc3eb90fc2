/*
 * Carries symbol changes from a map view to the installed keeper, if there is one, and then calls
 * OptionsChanged.
 */
#include "foundation/KSMapViewOptions.h"

namespace {
KSSymbolSettingsKeeper* g_keeper = nullptr;
} // namespace

KSSymbolSettingsKeeper* KSSymbolSettingsKeeper::Install(KSSymbolSettingsKeeper* keeper) {
    KSSymbolSettingsKeeper* previous = g_keeper;
    g_keeper = keeper;
    return previous;
}

KSSymbolSettingsKeeper* KSSymbolSettingsKeeper::GetCurrent() {
    return g_keeper;
}

void KSMapViewOptions::ToggleOption() {
    // Any nonzero flag counts as on: 0 becomes 1, and 1 becomes 0.
    m_symbolOptions.militarySymbols = m_symbolOptions.militarySymbols ? 0 : 1;
    if (KSSymbolSettingsKeeper* keeper = KSSymbolSettingsKeeper::GetCurrent())
        keeper->SetSymbolFlag(m_symbolOptions.militarySymbols);
    // Comes last, so that an override runs after the new flag is stored and the keeper told.
    OptionsChanged();
}

void KSMapViewOptions::SetLevel(int32_t value) {
    m_symbolOptions.symbolType = value;
    if (KSSymbolSettingsKeeper* keeper = KSSymbolSettingsKeeper::GetCurrent())
        keeper->SetSymbolType(value);
    OptionsChanged();
}
