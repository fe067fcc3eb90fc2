/*
 * Paints the tool-bar buttons from character pictures: a grey face gets a two-pixel bevel, then
 * the picture is stamped on it in the colours of its state. The placeholder symbol is drawn in the
 * same greys. The contact sheet calls the button painter for each name and state, so it shows the
 * same pixels as the buttons themselves, only enlarged.
 */
#include "tools/art/DataButtons.h"

#include "datawindows/DataWindowArt.h"

#include <map>
#include <vector>

namespace {

const SkinColour kFace{192, 192, 192};
const SkinColour kHighlight{255, 255, 255};
const SkinColour kShadow{128, 128, 128};
const SkinColour kDarkShadow{0, 0, 0};
const SkinColour kInk{0, 0, 0};

using Picture = std::vector<std::string>;

// Each picture 11 x 9; '#' ink, '+' a second colour for pictures with two.
const std::map<std::string, Picture>& Pictures() {
    // Built on the first call and shared afterwards. The keys have to match the button names
    // exactly, because a name not found here yields a button without a picture.
    static const std::map<std::string, Picture> pictures{
        {"_ADD_",
         {"....##.....", "....##.....", "....##.....", "##########.", "##########.", "....##.....",
          "....##.....", "....##.....", "..........."}},
        {"_REMOVE_",
         {"...........", "...........", "...........", "##########.", "##########.", "...........",
          "...........", "...........", "..........."}},
        {"_OK_",
         {".........##", "........##.", ".......##..", "##....##...", ".##..##....", "..####.....",
          "...##......", "...........", "..........."}},
        {"_CANCEL_",
         {"##......##.", ".##....##..", "..##..##...", "...####....", "....##.....", "...####....",
          "..##..##...", ".##....##..", "##......##."}},
        {"_UP_",
         {"....#......", "...###.....", "..#####....", ".#######...", "#########..", "...###.....",
          "...###.....", "...###.....", "..........."}},
        {"_DOWN_",
         {"...###.....", "...###.....", "...###.....", "#########..", ".#######...", "..#####....",
          "...###.....", "....#......", "..........."}},
        {"_NEXT_",
         {"..#........", "..##.......", "..###......", "..####.....", "..#####....", "..####.....",
          "..###......", "..##.......", "..#........"}},
        {"_PREVIOUS_",
         {"......#....", ".....##....", "....###....", "...####....", "..#####....", "...####....",
          "....###....", ".....##....", "......#...."}},
        {"_FIRST_",
         {"##....#....", "##...##....", "##..###....", "##.####....", "#######....", "##.####....",
          "##..###....", "##...##....", "##....#...."}},
        {"_LAST_",
         {"..#....##..", "..##...##..", "..###..##..", "..####.##..", "..#######..", "..####.##..",
          "..###..##..", "..##...##..", "..#....##.."}},
        {"_SAVE_",
         {"#########..", "#+++++++#..", "#+++++++#..", "#+++++++#..", "#########..", "##.....##..",
          "##.##..##..", "##.##..##..", "#########.."}},
        {"_REVERT_",
         {"...#####...", "..##...##..", ".##.....##.", ".#.......#.", "####.....#.", ".##......#.",
          "..#.....##.", ".....###...", "..........."}},
    };
    return pictures;
}

// Draws two nested one-pixel rings. Light comes from the top left, so a raised button has its
// bright edges there; pressing swaps light and dark in both rings, which makes the face look
// sunken.
void Bevel(SkinCanvas& canvas, bool pressed) {
    const int right = canvas.Width() - 1;
    const int bottom = canvas.Height() - 1;
    const SkinColour outerLight = pressed ? kDarkShadow : kHighlight;
    const SkinColour outerDark = pressed ? kHighlight : kDarkShadow;
    const SkinColour innerLight = pressed ? kShadow : kFace;
    const SkinColour innerDark = pressed ? kFace : kShadow;
    // The light edges stop one pixel short of the far corners, and the dark edges run through
    // them. The top right and bottom left corners therefore belong to the dark side, in the inner
    // ring as well.
    canvas.Fill(0, 0, right, 1, outerLight);
    canvas.Fill(0, 0, 1, bottom, outerLight);
    canvas.Fill(0, bottom, right + 1, bottom + 1, outerDark);
    canvas.Fill(right, 0, right + 1, bottom + 1, outerDark);
    canvas.Fill(1, 1, right - 1, 2, innerLight);
    canvas.Fill(1, 1, 2, bottom - 1, innerLight);
    canvas.Fill(1, bottom - 1, right, bottom, innerDark);
    canvas.Fill(right - 1, 1, right, bottom, innerDark);
}

} // namespace

// Only 'D' and 'X' are told apart; any other state character paints the raised button.
SkinCanvas PaintDataButton(const std::string& name, char state) {
    SkinCanvas canvas(DataWindowArt::kButtonWidth, DataWindowArt::kButtonHeight, kFace);
    const bool pressed = state == 'D';
    Bevel(canvas, pressed);
    const auto picture = Pictures().find(name);
    // An unknown name still gets its face and bevel, so the caller receives a usable blank button.
    if (picture == Pictures().end())
        return canvas;
    // The picture moves one pixel right and down along with the sunken face, from (4, 3) to (5,
    // 4).
    const int x = 4 + (pressed ? 1 : 0);
    const int y = 3 + (pressed ? 1 : 0);
    // Only the save picture contains '+', so for the other names this colour never shows.
    const SkinColour second = name == "_SAVE_" ? SkinColour{40, 80, 170} : kInk;
    if (state == 'X') {
        // The highlight copy goes down first, one pixel right and down, and the grey copy over it.
        // In the reverse order the highlight would cover parts of the grey picture and the
        // engraved look would be lost.
        canvas.Stamp(x + 1, y + 1, picture->second, '#', kHighlight, '+', kHighlight);
        canvas.Stamp(x, y, picture->second, '#', kShadow, '+', kShadow);
        return canvas;
    }
    // The tick is green and the cross red; the remaining pictures use plain ink. Disabled buttons
    // have already returned, so they never carry these colours.
    const SkinColour ink = name == "_OK_"       ? SkinColour{0, 110, 0}
                           : name == "_CANCEL_" ? SkinColour{170, 0, 0}
                                                : kInk;
    canvas.Stamp(x, y, picture->second, '#', ink, '+', second);
    return canvas;
}

SkinCanvas PaintPlaceholderSymbol() {
    const int width = DataWindowArt::kPlaceholderWidth;
    const int height = DataWindowArt::kPlaceholderHeight;
    SkinCanvas canvas(width, height, kFace);
    canvas.Fill(0, 0, width, 1, kShadow);
    canvas.Fill(0, height - 1, width, height, kShadow);
    canvas.Fill(0, 0, 1, height, kShadow);
    canvas.Fill(width - 1, 0, width, height, kShadow);
    // Stamp wants a colour for a second character as well; this picture has no '+', so the last
    // pair has no effect.
    canvas.Stamp(13, 8,
                 {"..####...", ".##..##..", "##....##.", "......##.", ".....##..", "....##...", "...##....",
                  "...##....", ".........", "...##....", "...##...."},
                 '#', kShadow, '+', kShadow);
    return canvas;
}

SkinCanvas DataButtonContactSheet() {
    constexpr int kScale = 3;
    // Each cell holds an enlarged button and a four-pixel gap to its right and below; the extra 4
    // in the sheet's size is the margin at the left and top.
    const int cell = DataWindowArt::kButtonWidth * kScale + 4;
    const int row = DataWindowArt::kButtonHeight * kScale + 4;
    // The width is fixed at three columns while the loop below runs over the state list, so
    // another state would need a wider sheet.
    SkinCanvas sheet(4 + cell * 3, 4 + row * int(DataWindowArt::kButtonNames.size()), {60, 60, 60});
    for (std::size_t index = 0; index < DataWindowArt::kButtonNames.size(); ++index) {
        for (std::size_t state = 0; state < DataWindowArt::kButtonStates.size(); ++state) {
            const SkinCanvas button =
                PaintDataButton(DataWindowArt::kButtonNames[index], DataWindowArt::kButtonStates[state]);
            // Walks the enlarged pixels and divides back to find the source: x 0, 1 and 2 all read
            // button column 0, and x 3 reads column 1, which turns each pixel into a 3 by 3 block.
            for (int y = 0; y < button.Height() * kScale; ++y)
                for (int x = 0; x < button.Width() * kScale; ++x)
                    sheet.Set(4 + int(state) * cell + x, 4 + int(index) * row + y,
                              button.Get(x / kScale, y / kScale));
        }
    }
    return sheet;
}
