/*
 * Paints the start window's pictures by drawing one 800 × 600 panel and cutting the smaller pieces
 * out of changed copies of it. PaintStartupArt paints the panel once, with the knob at OFF, the
 * lamps dark and the buttons released. For each variant it copies that panel, redraws one knob,
 * plate or button in its other state and cuts out the rectangle around it. A redrawn part
 * therefore has to cover whatever its earlier state left behind. The nameplate and the icon are
 * drawn on canvases of their own.
 */
#include "tools/art/StartupArt.h"

#include "tools/art/ArtCanvas.h"

#include <cmath>
#include <random>

namespace {

constexpr SkinColour kPanel{58, 66, 44};
constexpr SkinColour kPanelDark{36, 41, 28};
constexpr SkinColour kPanelLight{92, 102, 70};
constexpr SkinColour kRecess{44, 50, 34};
constexpr SkinColour kBone{214, 204, 164};
constexpr SkinColour kDimText{128, 120, 90};
constexpr SkinColour kPlate{28, 31, 22};
constexpr SkinColour kLampOff{74, 24, 18};
constexpr SkinColour kLampOn{246, 56, 36};
constexpr SkinColour kLitText{255, 104, 78};
constexpr SkinColour kBrass{176, 148, 84};
constexpr SkinColour kKnob{24, 24, 20};

// The square cut out for the dial pictures. Its centre comes to (181, 371), and the dial face's
// radius of 58 stays within half the side, 60.
constexpr int kDialLeft = 121;
constexpr int kDialTop = 311;
constexpr int kDialSize = 120;
constexpr int kDialCentreX = kDialLeft + kDialSize / 2;
constexpr int kDialCentreY = kDialTop + kDialSize / 2;
constexpr int kPlateWidth = 64;
constexpr int kPlateHeight = 48;
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 40;
constexpr double kPi = 3.14159265358979;

struct SelectorPosition {
    const char* label;
    const char* file;
    int x;
    int y;
};

// The label plates, as the start window places their lit pictures.
constexpr SelectorPosition kPlates[] = {
    {"NEW", "RedNew.bmp", 158, 264},   {"LOAD", "RedLoad.bmp", 235, 290},   {"HOST", "RedHost.bmp", 259, 359},
    {"JOIN", "RedJoin.bmp", 228, 428}, {"ABOUT", "RedAbout.bmp", 578, 429}, {"QUIT", "RedQuit.bmp", 660, 429},
};
// Matched by index with the first four entries of kPlates, so both lists have to keep the same
// order.
constexpr const char* kDialFiles[] = {"DialNew.bmp", "DialLoad.bmp", "DialHost.bmp", "DialJoin.bmp"};

void ThickLine(SkinCanvas& canvas, double x0, double y0, double x1, double y1, double width,
               SkinColour colour) {
    // Two steps to each pixel of length let the discs overlap into a smooth stroke. The added 1
    // keeps the count above zero, so a line without length does not divide by zero below.
    const int steps = int(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
    for (int step = 0; step <= steps; ++step) {
        const double t = double(step) / steps;
        FillCircle(canvas, int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)),
                   width / 2, colour);
    }
}

void DrawCentredText(SkinCanvas& canvas, int centreX, int y, const std::string& text, int scale,
                     SkinColour colour, bool shadow) {
    const int left = centreX - BlockTextWidth(text, scale) / 2;
    // The shadow goes down first, one scale unit right and down, so that the text covers all but
    // its edge.
    if (shadow)
        DrawBlockText(canvas, left + scale, y + scale, text, scale, kPanelDark);
    DrawBlockText(canvas, left, y, text, scale, colour);
}

// Draws edges two pixels wide inside the rectangle. The dark pair comes last and so takes the top
// right and bottom left corners. Callers swap the two colours to make a surface look sunken
// instead of raised.
void Bevel(SkinCanvas& canvas, int left, int top, int right, int bottom, SkinColour light, SkinColour dark) {
    canvas.Fill(left, top, right, top + 2, light);
    canvas.Fill(left, top, left + 2, bottom, light);
    canvas.Fill(left, bottom - 2, right, bottom, dark);
    canvas.Fill(right - 2, top, right, bottom, dark);
}

void Rivet(SkinCanvas& canvas, int x, int y) {
    FillCircle(canvas, x + 1, y + 1, 3, kPanelDark);
    ShadeCircle(canvas, x, y, 3, kPanelLight);
}

SkinCanvas Cut(const SkinCanvas& canvas, int left, int top, int width, int height) {
    SkinCanvas part(width, height, kPanel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            part.Set(x, y, canvas.Get(left + x, top + y));
    return part;
}

// A plate with its lamp above the label; lit, the lamp glows and the label burns red.
void DrawLabelPlate(SkinCanvas& canvas, int left, int top, const char* label, bool lit) {
    canvas.Fill(left + 4, top + 20, left + kPlateWidth - 4, top + kPlateHeight - 6, kPlate);
    FrameArtRect(canvas, left + 4, top + 20, left + kPlateWidth - 4, top + kPlateHeight - 6, kPanelDark);
    const int lampX = left + kPlateWidth / 2;
    const int lampY = top + 10;
    // The glow goes from the largest ring inwards with a growing share of the lamp colour: ring 9
    // takes 1 part of 5, ring 8 takes 2. It has to come before the socket of radius 7, which it
    // would otherwise cover.
    if (lit)
        for (int ring = 9; ring > 6; --ring)
            FillCircle(canvas, lampX, lampY, ring, BlendArt(kPanel, kLampOn, 10 - ring, 5));
    FillCircle(canvas, lampX, lampY, 7, kPanelDark);
    ShadeCircle(canvas, lampX, lampY, 5, lit ? kLampOn : kLampOff);
    if (lit)
        FillCircle(canvas, lampX - 2, lampY - 2, 1.5, SkinColour{255, 200, 180});
    DrawCentredText(canvas, lampX, top + 26, label, 1, lit ? kLitText : kDimText, false);
}

// The knob and its pointer at the angle (radians, 0 to the right, clockwise on the screen).
void DrawKnob(SkinCanvas& canvas, double angle) {
    FillCircle(canvas, kDialCentreX + 2, kDialCentreY + 3, 36, kPanelDark);
    // This disc of radius 36 wipes out an earlier pointer, whose end reaches 33 + 2.5 = 35.5 from
    // the centre. That is what lets PaintStartupArt turn the knob by drawing it again over the one
    // at OFF.
    ShadeCircle(canvas, kDialCentreX, kDialCentreY, 36, kKnob.Shifted(14));
    ShadeCircle(canvas, kDialCentreX, kDialCentreY, 28, kKnob);
    const double x = std::cos(angle);
    const double y = std::sin(angle);
    ThickLine(canvas, kDialCentreX + 8 * x, kDialCentreY + 8 * y, kDialCentreX + 33 * x,
              kDialCentreY + 33 * y, 5, kBone);
}

// The direction from the dial's centre to the plate's centre, in the form DrawKnob takes. NEW has
// its centre at (190, 288), 9 right of and 83 above the dial's, which gives about -1.46: nearly
// straight up, since y grows downwards.
double PlateAngle(const SelectorPosition& plate) {
    return std::atan2(plate.y + kPlateHeight / 2.0 - kDialCentreY,
                      plate.x + kPlateWidth / 2.0 - kDialCentreX);
}

void DrawDialFace(SkinCanvas& canvas) {
    FillCircle(canvas, kDialCentreX, kDialCentreY, 58, kPanelDark);
    ShadeCircle(canvas, kDialCentreX, kDialCentreY, 56, kRecess);
    // The marks use the same PlateAngle as the turned knob, so mark and pointer still agree when a
    // plate is moved.
    for (int index = 0; index < 4; ++index) {
        const double angle = PlateAngle(kPlates[index]);
        ThickLine(canvas, kDialCentreX + 44 * std::cos(angle), kDialCentreY + 44 * std::sin(angle),
                  kDialCentreX + 54 * std::cos(angle), kDialCentreY + 54 * std::sin(angle), 3, kBone);
    }
    // The mark for OFF has no plate to aim at; it lies straight left, where PaintPanel points the
    // knob with kPi.
    ThickLine(canvas, kDialCentreX - 44, kDialCentreY, kDialCentreX - 54, kDialCentreY, 3, kDimText);
}

void DrawButton(SkinCanvas& canvas, int left, int top, bool pressed) {
    // Filling the whole button first removes the other state, so a pressed button can be drawn
    // over a released one.
    canvas.Fill(left, top, left + kButtonWidth, top + kButtonHeight, kPanelDark);
    // Pressed, the top and left edges of the face move in by two more pixels while the other two
    // stay, and the bevel's light and dark sides change places.
    const int inset = pressed ? 4 : 2;
    canvas.Fill(left + inset, top + inset, left + kButtonWidth - 2, top + kButtonHeight - 2,
                pressed ? kPlate.Shifted(8) : kPlate.Shifted(22));
    if (pressed)
        Bevel(canvas, left + inset, top + inset, left + kButtonWidth - 2, top + kButtonHeight - 2, kPanelDark,
              kPlate.Shifted(30));
    else
        Bevel(canvas, left + inset, top + inset, left + kButtonWidth - 2, top + kButtonHeight - 2,
              kPlate.Shifted(60), kPlate);
}

void DrawSpeakerGrille(SkinCanvas& canvas) {
    canvas.Fill(430, 170, 770, 370, kRecess);
    Bevel(canvas, 430, 170, 770, 370, kPanelDark, kPanelLight);
    // Rows are 12 apart, so y / 12 changes between odd and even from row to row and shifts every
    // second row by half a spacing: row 184 gives 15 and starts at x 452, row 196 gives 16 and
    // starts at 446.
    for (int y = 184; y < 360; y += 12)
        for (int x = 446 + (y / 12 % 2) * 6; x < 758; x += 12)
            FillCircle(canvas, x, y, 3, kPanelDark.Scaled(60));
}

SkinCanvas PaintPanel() {
    SkinCanvas panel(800, 600, kPanel);
    // The fixed seed makes the generator hand out the same numbers on each run.
    std::mt19937 random(53);
    panel.Grain(0, 0, 800, 600, 5, random);
    Bevel(panel, 0, 0, 800, 600, kPanelLight, kPanelDark);
    Bevel(panel, 12, 12, 788, 588, kPanelDark, kPanelLight);
    for (int x = 30; x < 790; x += 148) {
        Rivet(panel, x, 22);
        Rivet(panel, x, 578);
    }
    DrawCentredText(panel, 400, 44, "CORVANE RIDGE", 6, kBone, true);
    DrawCentredText(panel, 400, 104, "GREY LANCES OVER VELDMARK", 2, kDimText.Shifted(30), true);
    panel.Fill(60, 150, 350, 540, kRecess);
    Bevel(panel, 60, 150, 350, 540, kPanelDark, kPanelLight);
    DrawCentredText(panel, 205, 166, "OPERATIONS", 2, kDimText, false);
    DrawDialFace(panel);
    DrawKnob(panel, kPi);
    DrawCentredText(panel, kDialCentreX - 70, kDialCentreY - 4, "OFF", 1, kDimText, false);
    DrawSpeakerGrille(panel);
    for (const SelectorPosition& plate : kPlates)
        DrawLabelPlate(panel, plate.x, plate.y, plate.label, false);
    // The buttons come after the plates because their last rows, down to 434, overlap the lamp
    // sockets of ABOUT and QUIT, which begin at about row 432.
    DrawButton(panel, 591, 395, false);
    DrawButton(panel, 661, 395, false);
    return panel;
}

SkinCanvas PaintNameplate() {
    SkinCanvas plate(85, 23, kBrass);
    Bevel(plate, 0, 0, 85, 23, kBrass.Shifted(50), kBrass.Shifted(-60));
    DrawCentredText(plate, 43, 8, "CORVANE RIDGE", 1, SkinColour{52, 40, 20}, false);
    return plate;
}

// A ridge under a red sun on the panel's olive, in a dark frame.
SkinCanvas PaintIcon() {
    SkinCanvas icon(32, 32, kPanel);
    FrameArtRect(icon, 0, 0, 32, 32, kPanelDark);
    ShadeCircle(icon, 21, 10, 5, kLampOn);
    for (int x = 1; x < 31; ++x) {
        // The remainder makes a zigzag with a period of 14 columns; a smaller row is higher.
        // Column 7 gives 20, a dip, and column 14 gives 13, a peak. From column 15 on everything
        // sits two rows lower, so the second peak, at column 28, is row 15.
        const int ridge = 20 - std::abs((x % 14) - 7) + (x > 14 ? 2 : 0);
        icon.Fill(x, ridge, x + 1, 31, x % 2 ? kBone.Scaled(70) : kBone.Scaled(64));
    }
    icon.Fill(1, 27, 31, 31, kPanelDark);
    return icon;
}

} // namespace

std::vector<StartupArtFile> PaintStartupArt() {
    const std::string folder = "Graphics/Startup/";
    const SkinCanvas panel = PaintPanel();
    std::vector<StartupArtFile> files{{folder + "Startup.bmp", panel}};
    for (int index = 0; index < 4; ++index) {
        // A fresh copy each time keeps one position's pointer out of the next picture.
        SkinCanvas turned = panel;
        DrawKnob(turned, PlateAngle(kPlates[index]));
        files.push_back({folder + kDialFiles[index], Cut(turned, kDialLeft, kDialTop, kDialSize, kDialSize)});
    }
    for (const SelectorPosition& plate : kPlates) {
        SkinCanvas lit = panel;
        DrawLabelPlate(lit, plate.x, plate.y, plate.label, true);
        files.push_back({folder + plate.file, Cut(lit, plate.x, plate.y, kPlateWidth, kPlateHeight)});
    }
    // These left edges and the top of 395 have to match the buttons in PaintPanel, or the pressed
    // picture would not lie over the released one.
    for (const auto& [file, left] : {std::pair{"In_About.bmp", 591}, std::pair{"In_Quit.bmp", 661}}) {
        SkinCanvas pressed = panel;
        DrawButton(pressed, left, 395, true);
        files.push_back({folder + file, Cut(pressed, left, 395, kButtonWidth, kButtonHeight)});
    }
    files.push_back({"Resources/143.bmp", PaintNameplate()});
    files.push_back({"Resources/101.bmp", PaintIcon()});
    files.push_back({"Resources/128.bmp", PaintIcon()});
    return files;
}
