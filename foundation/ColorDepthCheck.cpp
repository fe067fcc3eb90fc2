#include "foundation/ColorDepthCheck.h"

#include "platform/graphics/Gdi.h"
#include "platform/window/User.h"

#include <sstream>

namespace {

constexpr int kLeastBitsPerPixel = 16;

std::string TooFewColorsText(const std::string& title) {
    std::ostringstream text;
    text << "Sorry, \"" << title << "\" requires at least 16 bit color.\n\n"
         << "Either change display settings now to continue, or run this program again after "
         << "changing the display settings.";
    return text.str();
}

} // namespace

int MeasureScreenColorDepth() {
    const HDC memory = CreateCompatibleDC(nullptr);
    const int bitsPerPixel = GetDeviceCaps(memory, BITSPIXEL);
    DeleteDC(memory);
    return bitsPerPixel;
}

bool CheckColorDepth(const std::string& title, const std::function<int()>& measure) {
    if (measure() >= kLeastBitsPerPixel)
        return true;
    MessageBox(nullptr, TooFewColorsText(title).c_str(), title.c_str(), MB_OK);
    return measure() >= kLeastBitsPerPixel;
}
