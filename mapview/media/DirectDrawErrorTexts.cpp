/*
 * Joins two constant tables into one map from result code to description, the source of the words
 * DirectDraw::ErrorText gives. The general codes are stored as complete HRESULT values, the
 * display codes only as short numbers that are expanded while the map is built. The map is built
 * at the first request and then shared by all callers. A code in neither table is simply absent,
 * and it is the caller that supplies a fallback text.
 */
#include "mapview/media/DirectDrawErrorTexts.h"

#include <utility>

namespace {

// One row of the display table. It is kept apart from the pairs of the general table because its
// number is not yet a result code and would never match one if looked up as it stands.
struct NumberedText {
    // The low part of the code only; MAKE_DDHRESULT adds the failure bit and the facility.
    int number;
    // Points to a string literal; the map makes its own std::string copy.
    const char* text;
};

// The display codes by their number within the display facility.
constexpr NumberedText kDisplayCodeTexts[] = {
    {5, "The object has already been initialized."},
    {10, "The surface could not be attached to the other one."},
    {20, "The surface could not be detached from the other one."},
    {40, "No support is available for this at the moment."},
    {55, "An exception arose while the request was being carried out."},
    {90, "The height of the rectangle is not aligned as the display needs."},
    {95, "The display modes do not agree with the primary surface."},
    {100, "The capabilities asked for are not valid."},
    {110, "The clip list given is not valid."},
    {120, "The display does not offer this mode."},
    {130, "The object given is not a valid one."},
    {145, "The pixel format given is not valid."},
    {150, "The rectangle given is not valid."},
    {160, "Surfaces are locked and must be unlocked first."},
    {170, "There is no three-dimensional support on this display."},
    {180, "There is no hardware for alpha blending on this display."},
    {205, "There is no clip list to give."},
    {210, "There is no hardware for converting colours on this display."},
    {212, "The cooperative level must be set before this request."},
    {215, "The surface has no colour key."},
    {220, "There is no hardware for colour keys on this display."},
    {222, "This display driver gives no support for display modes."},
    {225, "This request needs exclusive use of the display."},
    {230, "There is no hardware for flipping surfaces on this display."},
    {240, "There is no graphics device interface to draw with."},
    {250, "There is no hardware for mirroring on this display."},
    {255, "The item asked for could not be found."},
    {260, "There is no hardware for overlays on this display."},
    {280, "There is no hardware for raster operations on this display."},
    {290, "There is no hardware for rotating pictures on this display."},
    {310, "There is no hardware for stretching pictures on this display."},
    {316, "This needs a display of 4-bit colour."},
    {317, "This needs a display of 4-bit indexed colour."},
    {320, "This needs a display of 8-bit colour."},
    {330, "There is no hardware for textures on this display."},
    {335, "There is no hardware for waiting on the vertical blank."},
    {340, "There is no hardware for depth buffers on this display."},
    {350, "There is no hardware for ordering overlays by depth."},
    {360, "The hardware is already fully in use."},
    {380, "There is not enough display memory left."},
    {382, "An overlay cannot be clipped on this display."},
    {384, "Only one overlay with a colour key may be shown at a time."},
    {387, "The palette is in use elsewhere."},
    {400, "No colour key has been set."},
    {410, "The surface is attached already."},
    {420, "The surface already depends on another."},
    {430, "The surface is in use elsewhere."},
    {435, "The surface cannot be locked."},
    {440, "The surface is covered by something else."},
    {450, "The surface's memory was lost and must be restored."},
    {460, "The surface is not attached."},
    {470, "The height asked for is too large."},
    {480, "The size asked for is too large."},
    {490, "The width asked for is too large."},
    {510, "The pixel format is not supported."},
    {520, "The colour masks are not supported."},
    {537, "The display is between two pictures at this moment."},
    {540, "The display is still busy with an earlier drawing."},
    {560, "The rectangle is not aligned as the display needs across."},
    {561, "The display driver named does not exist."},
    {562, "The display object has already been made."},
    {563, "There is no display hardware to use."},
    {564, "A primary surface exists already."},
    {565, "The software fallback is not available."},
    {566, "The region given is too small."},
    {567, "The clipper is already following a window."},
    {568, "The surface has no clipper attached."},
    {569, "A window is needed for this request."},
    {570, "The window has already been taken over."},
    {571, "A window has already been set and cannot be changed now."},
    {572, "The surface has no palette attached."},
    {573, "There is no hardware for 16- or 256-colour palettes."},
    {574, "A fast copy cannot be clipped."},
    {575, "There is no hardware for copying blocks of pixels."},
    {576, "There is no hardware for raster operations in display memory."},
    {577, "The overlay is not shown."},
    {578, "The overlay has no destination set."},
    {579, "The overlay's position is not valid."},
    {580, "The surface is not an overlay."},
    {581, "Another program already has exclusive use of the display."},
    {582, "The surface cannot be flipped."},
    {583, "The surface cannot be duplicated."},
    {584, "The surface was not locked."},
    {585, "Windows cannot create any more device contexts (DCs)."},
    {586, "No device context exists for this surface."},
    {587, "The surface was made in another display mode."},
    {588, "The surface was made by the system and cannot be changed this way."},
    {589, "The surface has no palette of colours."},
    {590, "The display mode is not supported."},
    {591, "There is no hardware for smaller copies of textures."},
    {592, "The kind of surface is not valid for this request."},
    {620, "A device context has already been taken for this surface."},
    {640, "The surface's memory cannot be held in place."},
    {660, "The surface's memory cannot be let go."},
    {680, "The surface's memory was not being held in place."},
};

// The general codes the display reuses for failures of its own.
constexpr std::pair<HRESULT, const char*> kGeneralCodeTexts[] = {
    {DD_OK, "The request completed successfully."},
    {E_FAIL, "Something went wrong that has no description of its own."},
    {E_INVALIDARG, "One of the values given is not valid."},
    {CO_E_NOTINITIALIZED, "The display object was used before it was made ready."},
    {E_OUTOFMEMORY, "There is not enough memory for this request."},
    {E_NOTIMPL, "The display does not support this request."},
};

} // namespace

// Returns a reference to the one shared map, valid until the program's static objects are
// destroyed. Callers should look codes up with find, as DirectDraw::ErrorText does, since a const
// map has no operator[] and at throws for a missing code. For example, SetDisplayMode before
// Create keeps CO_E_NOTINITIALIZED, which is found here as the text about an object used before it
// was made ready.
const std::map<HRESULT, std::string>& DirectDrawErrorTexts() {
    // The lambda runs once, when control first passes here, and the language guards that
    // initialisation against simultaneous first calls. Later calls go straight to the return.
    static const std::map<HRESULT, std::string> texts = [] {
        std::map<HRESULT, std::string> built;
        // These go in first, and emplace does not replace an existing key, so a general text would
        // win over a display text with the same code. A row repeating a code is dropped silently,
        // which also makes ErrorTextCount smaller than the number of rows.
        for (const auto& [code, text] : kGeneralCodeTexts)
            built.emplace(code, text);
        // Turns the short number into the full code that the interfaces return: with the standard
        // DirectDraw macro, 450 (hexadecimal 1C2) becomes 0x887601C2, the code for a lost surface.
        // A new row therefore needs the short number, not the full code.
        for (const NumberedText& entry : kDisplayCodeTexts)
            built.emplace(MAKE_DDHRESULT(entry.number), entry.text);
        return built;
    }();
    return texts;
}
