/*
 * Draws a force on a map view's device context: its symbol, a pin at its last place and the rings
 * of its weapon ranges. The symbol and the pin are turned into pixels here through the Win32
 * context, while the rings go to the context's DrawCircle in map units.
 */
#include "mapview/Win32GameAnimForce.h"

#include "data/estab/EstabForce.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "scenario/forces/ScenForceStatus.h"

namespace {

constexpr int32_t kRingRoadColumn = 1;
// The extent a force without a footprint is given.
constexpr int32_t kDefaultRingExtent = 150;
const KSColor kRingNavy(0, 0, 128);
const KSColor kRingMaroon(128, 0, 0);
const KSColor kRingDarkGreen(0, 128, 0);

} // namespace

Win32GameAnimForce* Win32GameAnimForce::Create(ScenBaseForce* force, GameAnimManager* manager) {
    return new Win32GameAnimForce(force, manager);
}

void Win32GameAnimForce::DrawIcon(GameAnimRefreshContext& context, int32_t, int32_t, bool tinted) {
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    if (win32 == nullptr || context.GetOptions() == nullptr)
        return;
    Win32ForceIcons::Instance().DrawSymbol(win32->GetDC(), win32->MapToScreen(GetDrawPosition()), GetData(),
                                           {context.GetOptions()->GetSymbolOptions(), tinted});
}

void Win32GameAnimForce::DrawAtForcePosition(GameAnimRefreshContext& context) {
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    if (win32 == nullptr)
        return;
    const GameAnimForceData& data = GetData();
    // A record keeps no location of its own in the data: its last known place is where its icon
    // was last sent.
    const KSPoint<int32_t> location = data.isReal ? data.location : GetGlideEnd();
    Win32ForceIcons::Instance().DrawMarkerPin(win32->GetDC(), win32->MapToScreen(location),
                                              data.GetPrimaryColour().GetValue());
}

void Win32GameAnimForce::DrawRangeRings(GameAnimRefreshContext& context) {
    const GameAnimForceData& data = GetData();
    const EstabForce* estab = data.estabForce;
    if (estab == nullptr || context.GetOptions() == nullptr)
        return;
    // Reduces the footprint to one radius: 600 wide by 300 deep gives 900 / 4 = 225, but as a road
    // column 300 / 3 = 100. Integer division can also yield 0, which then takes the default.
    int32_t extent = data.formation == kRingRoadColumn ? data.footprintDepth / 3
                                                       : (data.footprintWidth + data.footprintDepth) / 4;
    if (extent == 0)
        extent = kDefaultRingExtent;
    const int shift = context.GetOptions()->GetZoomShift();
    const KSPoint<int32_t> centre = GetDrawPosition();
    // The bombardment radius is used as it stands, while the fire ranges count from the
    // footprint's extent: a range of 1000 with an extent of 225 gives a ring of 1225.
    const struct {
        int32_t radius;
        KSColor colour;
    } rings[] = {{estab->GetFireValues(1).bombardRange, kRingNavy},
                 {extent + estab->GetMaxRangeB(1), kRingMaroon},
                 {extent + estab->GetMaxRangeA(1), kRingDarkGreen}};
    for (const auto& ring : rings) {
        // A ring under one pixel at this zoom is skipped: 100 >> 7 is 0.
        if ((ring.radius >> shift) != 0)
            context.DrawCircle(centre, ring.radius, ring.colour, 0);
    }
}
