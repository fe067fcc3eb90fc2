/*
 * Turns a resolution name into the process's chosen screen size. The special names are handled
 * apart, other text goes through a strict reader, and a full-screen size must then pass the
 * display and height tests. The choice is written only on success, so a refused name leaves the
 * earlier one in place.
 */
#include "interface/frontend/ParseResolutionName.h"

#include "interface/frontend/GameStartupOptionsDialog.h"
#include "mapview/media/DirectDraw.h"

#include <cctype>
#include <optional>

namespace {

constexpr int kLargestResolutionNumber = 10000;
constexpr int kResolutionDepth = 16;
constexpr int kLowestHeight = 600;
constexpr int kHighestHeight = 1280;

// The digits from position on, stopping past the largest number; nothing without a digit.
std::optional<int> ReadResolutionNumber(const std::string& name, std::size_t& position) {
    const std::size_t start = position;
    int value = 0;
    // isdigit is undefined for negative character values, hence the cast.
    while (position < name.size() && std::isdigit(static_cast<unsigned char>(name[position]))) {
        value = value * 10 + (name[position] - '0');
        // Tested after each digit, so value is at most 10000 before the next multiplication and
        // 100009 after it, far from overflow; "10001" is refused at its fifth digit.
        if (value > kLargestResolutionNumber)
            return std::nullopt;
        ++position;
    }
    if (position == start)
        return std::nullopt;
    return value;
}

// Takes the whole string or nothing: "1024x768" gives 1024 and stops at position 4, skips the x
// and ends at 8, the string's length, while "1024x768 " is refused for the space left over.
std::optional<ScreenResolution> ReadResolutionText(const std::string& name) {
    std::size_t position = 0;
    const std::optional<int> width = ReadResolutionNumber(name, position);
    if (!width || position >= name.size() || name[position] != 'x')
        return std::nullopt;
    ++position;
    const std::optional<int> height = ReadResolutionNumber(name, position);
    // A typed "0x0" is refused here, so windowed play comes only from "debug" or a stored choice.
    if (!height || position != name.size() || *width == 0 || *height == 0)
        return std::nullopt;
    return ScreenResolution{*width, *height};
}

bool CheckResolution(const std::string& name, const ScreenResolution& resolution, std::string& message) {
    // The display is asked first, so a mode both unsupported and too low is reported as
    // unsupported.
    if (!GetDirectDraw().IsModeSupported(resolution.width, resolution.height, kResolutionDepth)) {
        message = "Resolution " + name + " is not supported on your computer.";
        return false;
    }
    if (resolution.height < kLowestHeight) {
        message = "Resolution " + name + " is too low for Corvane Ridge";
        return false;
    }
    if (resolution.height > kHighestHeight) {
        message = "Resolution " + name + " is too high for Corvane Ridge";
        return false;
    }
    return true;
}

} // namespace

ScreenResolution& ChosenScreenResolution() {
    static ScreenResolution chosen;
    return chosen;
}

bool ParseResolutionName(const std::string& name, std::string& message) {
    ScreenResolution& chosen = ChosenScreenResolution();
    if (name == "debug") {
        chosen = ScreenResolution{0, 0};
        return true;
    }
    std::optional<ScreenResolution> resolution;
    if (name == "default") {
        resolution = GameStartupOptionsDialog::ReadStoredResolution();
        if (!resolution->IsChosen()) {
            // An earlier choice is dropped, not kept, and the call still counts as a success.
            chosen = ScreenResolution{};
            return true;
        }
    } else {
        resolution = ReadResolutionText(name);
        if (!resolution) {
            message = "Unable to recognise " + name + " as the name of a screen resolution.";
            return false;
        }
    }
    // A window needs no display mode, so a stored 0 x 0 must leave before the height test, which
    // it would fail.
    if (resolution->IsWindowed()) {
        chosen = *resolution;
        return true;
    }
    if (!CheckResolution(name, *resolution, message))
        return false;
    chosen = *resolution;
    return true;
}
