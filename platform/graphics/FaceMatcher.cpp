#include "platform/graphics/FaceMatcher.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace gdi {

namespace {

struct StandIn {
    const char* face;
    const char* family;
    BYTE familyClass;
    int widthTenths = 10;
};

constexpr const char* kDialogFamily = "DejaVu Sans Condensed";

constexpr StandIn kMetricCompatible[] = {
    {"Arial", "Liberation Sans", FF_SWISS},
    {"Times New Roman", "Liberation Serif", FF_ROMAN},
    {"Courier New", "Liberation Mono", FF_MODERN},
    {"MS Sans Serif", kDialogFamily, FF_SWISS},
    {"Microsoft Sans Serif", kDialogFamily, FF_SWISS},
    {"Tahoma", kDialogFamily, FF_SWISS},
    {"MS Shell Dlg", kDialogFamily, FF_SWISS},
    {"MS Shell Dlg 2", kDialogFamily, FF_SWISS},
    // The System font is a bold face of 8 x 16 base units: the bold condensed face is a tenth wider.
    {"System", kDialogFamily, FF_SWISS, 9},
};
constexpr StandIn kProportionalDefault{"", "DejaVu Sans", FF_SWISS};
constexpr StandIn kFixedPitchDefault{"", "DejaVu Sans Mono", FF_MODERN};

// The characters pass through unsigned char because std::tolower is undefined for negative values.
// Lengths must agree too: "Arial" equals "ARIAL" but not "Arial Black".
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

const StandIn& DefaultFor(const FaceRequest& request) {
    return request.fixedPitch ? kFixedPitchDefault : kProportionalDefault;
}

// Returns a reference into the static tables, not a copy, because Match compares addresses to see
// whether the default was chosen.
const StandIn& StandInFor(const FaceRequest& request) {
    const auto* found = std::ranges::find_if(kMetricCompatible, [&](const StandIn& standIn) {
        return EqualIgnoringCase(standIn.face, request.name);
    });
    return found != std::end(kMetricCompatible) ? *found : DefaultFor(request);
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// A font can carry several family names; they are compared in turn until one fits or fontconfig
// has no more.
bool HasFamily(const FcPattern& pattern, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(&pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (EqualIgnoringCase(reinterpret_cast<const char*>(name), family))
            return true;
    return false;
}

// The string belongs to the pattern, so it is copied out before the pattern is destroyed.
std::string StringOf(const FcPattern& pattern, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(&pattern, object, 0, &value) == FcResultMatch ? reinterpret_cast<char*>(value)
                                                                            : std::string();
}

} // namespace

// A failed load leaves m_config null, and every match then gives nothing.
FaceMatcher::FaceMatcher() : m_config(FcInitLoadConfigAndFonts()) {}

FaceMatcher::~FaceMatcher() {
    if (m_config)
        FcConfigDestroy(m_config);
}

std::optional<FaceFile> FaceMatcher::Match(const FaceRequest& request) const {
    const StandIn& fallback = DefaultFor(request);
    std::optional<FaceFile> nearest;
    for (const StandIn* standIn : {&StandInFor(request), &fallback}) {
        std::optional<FaceFile> file = Nearest(standIn->family, request);
        // Nearest returns the family exactly as passed in when the font carries it, so a
        // difference in case does not matter here.
        if (file && file->family == standIn->family) {
            file->familyClass = standIn->familyClass;
            file->widthTenths = standIn->widthTenths;
            return file;
        }
        if (!nearest)
            nearest = std::move(file);
        if (standIn == &fallback)
            break;
    }
    if (nearest)
        nearest->familyClass = fallback.familyClass;
    return nearest;
}

std::optional<FaceFile> FaceMatcher::Nearest(const char* family, const FaceRequest& request) const {
    if (!m_config)
        return std::nullopt;
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the first applies the configuration's
    // rules, the second fills in properties still unset.
    FcConfigSubstitute(m_config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(m_config, pattern.get(), &result));
    if (!match)
        return std::nullopt;
    FaceFile file;
    file.path = StringOf(*match, FC_FILE);
    if (file.path.empty())
        return std::nullopt;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.index);
    file.family = HasFamily(*match, family) ? std::string(family) : StringOf(*match, FC_FAMILY);
    return file;
}

} // namespace gdi
