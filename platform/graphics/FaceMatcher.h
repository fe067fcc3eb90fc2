#pragma once

// Which installed font file draws a requested face. The faces the system's code names map to fonts
// with the same metrics where they exist (Arial to Liberation Sans, Times New Roman to Liberation
// Serif, Courier New to Liberation Mono). The classic dialog faces (MS Sans Serif, Microsoft Sans
// Serif, Tahoma, MS Shell Dlg) go to DejaVu Sans Condensed, whose 8-point size gives their dialog
// base units of 6 x 13, and the System font to the same face drawn 9/10 as wide, which gives its
// 8 x 16; dialogs laid out in dialog units then keep their designed sizes. Every other face goes to
// DejaVu Sans, or DejaVu Sans Mono for a fixed-pitch request. When the mapped family is not
// installed the matcher tries the DejaVu one, and then takes whatever fontconfig offers as nearest.

#include "platform/base/WinTypes.h"

#include <optional>
#include <string>
#include <string_view>

struct _FcConfig;

namespace gdi {

struct FaceRequest {
    std::string_view name;
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
};

struct FaceFile {
    std::string path;
    int index = 0;
    // The family fontconfig reports for the file.
    std::string family;
    // The FF_* family class of the face that was asked for.
    BYTE familyClass = 0;
    // The glyphs' width as a share of their height in tenths (10: as designed).
    int widthTenths = 10;

    auto operator<=>(const FaceFile&) const = default;
};

class FaceMatcher {
public:
    FaceMatcher();
    ~FaceMatcher();
    FaceMatcher(const FaceMatcher&) = delete;
    FaceMatcher& operator=(const FaceMatcher&) = delete;

    // Nothing when fontconfig knows no font at all. Not safe to call from several threads at once.
    std::optional<FaceFile> Match(const FaceRequest& request) const;

private:
    // fontconfig's nearest file to a family in the requested style.
    std::optional<FaceFile> Nearest(const char* family, const FaceRequest& request) const;

    _FcConfig* m_config;
};

} // namespace gdi
