#pragma once

#include <filesystem>

// The installation's own settings live in a small text file beside the program, "Install.ini", in the
// settings format of the profile (ProfileDocument.h), so that an installer or a person can edit it:
//   [TextFilter]
//   Letters=SS
// They belong to the installation, not to the user, so they are not in the user's profile.
inline constexpr const char* kInstallSettingsFile = "Install.ini";

struct TextFilterLetters {
    char first;
    char second;
};

// The text filter's two display letters from the settings file. The default pair S and S, which
// gives every hidden SS word back as it was written, when the file or the value is missing; the
// default as well, after a warning that names the fault, when the file is damaged or the value is not
// exactly two letters.
TextFilterLetters ReadTextFilterLetters(const std::filesystem::path& file);
