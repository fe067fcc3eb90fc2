/*
 * Composes the start-up, about-box and credits pictures in memory and returns them paired with
 * their file names. The landscapes stack a vertical sky blend, a sun for dusk or a river for dawn,
 * and several ridges; the picture painters then add silhouettes, frames and block text. Layers go
 * from back to front onto one canvas and overwrite what lies below, so the order of calls decides
 * what stays visible. Wave phases and grain come from generators with fixed seeds, so the same
 * build paints the same pictures on each run.
 */
#include "datawindows/CreditsTable.h"
#include "tools/art/ArtCanvas.h"
#include "tools/art/PresentationArt.h"

#include <cmath>
#include <random>
#include <string>

namespace {

constexpr SkinColour kIntroBlack{0, 0, 0};
constexpr SkinColour kDuskTop{34, 30, 62};
constexpr SkinColour kDuskGlow{236, 132, 58};
constexpr SkinColour kDawnTop{92, 128, 176};
constexpr SkinColour kDawnGlow{232, 206, 150};
constexpr SkinColour kFarHill{86, 96, 104};
constexpr SkinColour kMidHill{58, 70, 52};
constexpr SkinColour kNearHill{32, 40, 28};
constexpr SkinColour kSilhouette{14, 14, 16};
constexpr SkinColour kParchment{214, 204, 164};
constexpr SkinColour kTitleGold{230, 196, 112};
constexpr SkinColour kRiver{120, 150, 176};

// A vertical blend from the top colour to the horizon's, held below the horizon.
void PaintSky(SkinCanvas& canvas, SkinColour top, SkinColour horizon, int horizonY) {
    // horizonY is the length of the blend and must be above zero. In a dusk picture 480 high it is
    // 300, so row 150 gets 150 of 300 parts of the horizon's colour.
    for (int y = 0; y < canvas.Height(); ++y)
        canvas.Fill(0, y, canvas.Width(), y + 1, BlendArt(top, horizon, std::min(y, horizonY), horizonY));
}

// Land below a skyline of a few overlaid waves; the seed decides their phases.
void PaintRidge(SkinCanvas& canvas, int baseY, int amplitude, unsigned seed, SkinColour colour) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, 6.28);
    // A braced list is evaluated from left to right, so the three phases are drawn in a fixed
    // order. The same generator then feeds the grain, so drawing more numbers here changes the
    // grain too.
    const double phases[3] = {phase(random), phase(random), phase(random)};
    const double width = canvas.Width();
    for (int x = 0; x < canvas.Width(); ++x) {
        const double t = x / width;
        // The weights add up to 1, so the skyline stays within amplitude of baseY. Since t runs
        // from 0 to 1 across the picture, the shape stretches with the width.
        const double wave = 0.6 * std::sin(t * 5.1 + phases[0]) + 0.3 * std::sin(t * 13.7 + phases[1]) +
                            0.1 * std::sin(t * 41.0 + phases[2]);
        const int top = baseY - int(wave * amplitude);
        // Rows above the picture are skipped, yet the shading still counts from the true skyline:
        // 60 rows below it the colour is shifted by -10.
        for (int y = std::max(top, 0); y < canvas.Height(); ++y)
            canvas.Set(x, y, colour.Shifted(-(y - top) / 6));
    }
    // The grain starts at the highest row the skyline can reach, so it also touches whatever shows
    // between the crests. It has to follow the fill, which would cover it.
    canvas.Grain(0, std::max(baseY - amplitude, 0), canvas.Width(), canvas.Height(), 3, random);
}

// Paints the glow first and the solid disc last. The rings are bands two pixels wide that do not
// overlap, so a glow pixel is blended once. For radius 20 the rings shrink from 60 to 22, and the
// sun's share grows from 0 to 38 of 100 parts.
void PaintSun(SkinCanvas& canvas, int x, int y, int radius, SkinColour colour) {
    for (int ring = radius * 3; ring > radius; ring -= 2) {
        const int step = radius * 3 - ring;
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx)
                if (dx * dx + dy * dy <= ring * ring && (dx * dx + dy * dy) > (ring - 2) * (ring - 2))
                    canvas.Set(x + dx, y + dy,
                               BlendArt(canvas.Get(x + dx, y + dy), colour, step, radius * 5));
    }
    FillCircle(canvas, x, y, radius, colour);
}

// A unit silhouette of the symbol sheet, scaled up, facing right or (mirrored) left.
void PaintVehicle(SkinCanvas& canvas, int x, int y, int unitType, int scale, bool mirrored,
                  SkinColour colour) {
    const PixelPicture& picture = UnitSilhouette(unitType);
    for (int row = 0; row < int(picture.size()); ++row) {
        const std::string& line = picture[std::size_t(row)];
        for (int column = 0; column < int(line.size()); ++column) {
            if (line[std::size_t(column)] == '.')
                continue;
            // Mirroring reverses the columns within the row's own length: in a row of 12, column 0
            // lands in place 11. The picture therefore keeps its left edge at x either way,
            // provided its rows are equally long.
            const int left = x + (mirrored ? int(line.size()) - 1 - column : column) * scale;
            canvas.Fill(left, y + row * scale, left + scale, y + (row + 1) * scale, colour);
        }
    }
}

// The shadow goes down first so that the text covers it. Its offset is half the scale but at least
// one pixel: 3 for scale 7 and 1 for scale 1. The centring ignores the shadow.
void DrawCentredBlockText(SkinCanvas& canvas, int centreX, int y, const std::string& text, int scale,
                          SkinColour colour, SkinColour shadow) {
    const int left = centreX - BlockTextWidth(text, scale) / 2;
    DrawBlockText(canvas, left + std::max(scale / 2, 1), y + std::max(scale / 2, 1), text, scale, shadow);
    DrawBlockText(canvas, left, y, text, scale, colour);
}

// The sun comes before the ridges so that hills can hide it. At height 480 its centre is at row
// 270 with radius 20, while the far skyline lies between rows 266 and 334. Each ridge takes its
// own seed, which keeps the skylines from running parallel.
SkinCanvas PaintDuskLandscape(int width, int height, unsigned seed) {
    SkinCanvas canvas(width, height, kIntroBlack);
    PaintSky(canvas, kDuskTop, kDuskGlow, height * 5 / 8);
    PaintSun(canvas, width * 2 / 3, height * 5 / 8 - height / 16, std::max(height / 24, 3), {252, 214, 140});
    PaintRidge(canvas, height * 5 / 8, height / 14, seed, kFarHill.Scaled(70));
    PaintRidge(canvas, height * 3 / 4, height / 10, seed + 1, kMidHill.Scaled(60));
    PaintRidge(canvas, height * 7 / 8, height / 16, seed + 2, kNearHill);
    return canvas;
}

SkinCanvas PaintDawnValley(int width, int height, unsigned seed) {
    SkinCanvas canvas(width, height, kIntroBlack);
    PaintSky(canvas, kDawnTop, kDawnGlow, height / 2);
    PaintRidge(canvas, height / 2, height / 10, seed, kFarHill);
    PaintRidge(canvas, height * 5 / 8, height / 14, seed + 1, kMidHill.Shifted(30));
    // A river winding down the valley towards the viewer, widening as it comes.
    for (int y = height * 5 / 8; y < height; ++y) {
        // Runs from 0 at the river's head to just under 1 on the bottom row.
        const double t = double(y - height * 5 / 8) / (height * 3 / 8);
        // Four radians are a little more than half a wave, so the river swings to the right and
        // crosses to the left of the middle at about t = 0.79.
        const int centre = width / 2 + int(std::sin(t * 4.0) * width / 6);
        // This is half the river's width: in the 480 by 360 valley it grows from 2 to 49 pixels.
        const int half = 2 + int(t * width / 10);
        canvas.Fill(centre - half, y, centre + half, y + 1, kRiver.Shifted(int(t * 30)));
    }
    return canvas;
}

// The publisher's picture: its name between two crossed lances on black.
SkinCanvas PaintPublisherPicture() {
    SkinCanvas canvas(561, 286, kIntroBlack);
    for (int side = -1; side <= 1; side += 2) {
        // The two pairs are centred at 60 and 500 and reach 40 pixels to either side, which leaves
        // the middle free for the name.
        const int cx = 280 + side * 220;
        DrawArtLine(canvas, cx - 40, 200, cx + 40, 40, kParchment);
        DrawArtLine(canvas, cx + 40, 200, cx - 40, 40, kParchment);
        FillCircle(canvas, cx - 40, 40, 4, kTitleGold);
        FillCircle(canvas, cx + 40, 40, 4, kTitleGold);
    }
    DrawCentredBlockText(canvas, 280, 92, "QUILLON", 6, kTitleGold, kTitleGold.Scaled(30));
    DrawCentredBlockText(canvas, 280, 152, "WORKS", 4, kParchment, kParchment.Scaled(30));
    FrameArtRect(canvas, 150, 236, 411, 238, kTitleGold.Scaled(60));
    return canvas;
}

SkinCanvas PaintPresents() {
    SkinCanvas canvas(209, 37, kIntroBlack);
    DrawCentredBlockText(canvas, 104, 8, "PRESENTS", 3, kParchment, kParchment.Scaled(25));
    return canvas;
}

// The maker's picture: a dawn valley with the maker's line under it.
SkinCanvas PaintMakerPicture() {
    SkinCanvas canvas = PaintDawnValley(480, 360, 71);
    // Blanks the lowest 60 rows of the finished valley. The river was laid out for the full 360
    // rows, so it runs on into the strip instead of ending above it.
    canvas.Fill(0, 300, 480, 360, kIntroBlack);
    DrawCentredBlockText(canvas, 240, 314, "A CORVANE RIDGE PRODUCTION", 2, kParchment, kSilhouette);
    FrameArtRect(canvas, 0, 0, 480, 300, kParchment.Scaled(50));
    return canvas;
}

// Armour cresting a ridge against the evening sky.
SkinCanvas PaintArmourAtDusk() {
    SkinCanvas canvas = PaintDuskLandscape(640, 480, 11);
    const int positions[][2] = {{90, 352}, {210, 366}, {350, 340}, {480, 358}};
    // The x position also picks the unit: 90, 210 and 480 are divisible by three and get type 0,
    // while 350 gets type 2. Moving a vehicle sideways can therefore change its type.
    for (const auto& position : positions)
        PaintVehicle(canvas, position[0], position[1], position[0] % 3 == 0 ? 0 : 2, 5, false, kSilhouette);
    return canvas;
}

SkinCanvas PaintTitlePicture() {
    SkinCanvas canvas = PaintDuskLandscape(640, 480, 29);
    DrawCentredBlockText(canvas, 320, 96, "CORVANE RIDGE", 7, kTitleGold, kSilhouette);
    DrawCentredBlockText(canvas, 320, 170, "GREY LANCES OVER VELDMARK", 2, kParchment, kSilhouette);
    PaintVehicle(canvas, 420, 404, 12, 3, true, kSilhouette);
    PaintVehicle(canvas, 480, 410, 13, 3, true, kSilhouette);
    return canvas;
}

SkinCanvas PaintProductPicture() {
    SkinCanvas canvas(97, 28, kTitleGold.Scaled(70));
    FrameArtRect(canvas, 0, 0, 97, 28, kTitleGold);
    FrameArtRect(canvas, 2, 2, 95, 26, kSilhouette.Shifted(30));
    // The two words are centred by hand because they are drawn without the shadow that
    // DrawCentredBlockText adds.
    const int left = 48 - BlockTextWidth("CORVANE", 1) / 2;
    DrawBlockText(canvas, left, 5, "CORVANE", 1, kSilhouette);
    DrawBlockText(canvas, 48 - BlockTextWidth("RIDGE", 1) / 2, 15, "RIDGE", 1, kSilhouette);
    return canvas;
}

// The about box: a dusk landscape across the top, the credits panel's place on the left and a
// valley picture with the two web-site plates on the right.
SkinCanvas PaintAboutBackground() {
    SkinCanvas canvas(640, 480, kNearHill);
    std::mt19937 random(5);
    canvas.Grain(0, 0, 640, 480, 4, random);
    // The landscape painters lay out their scene by the size of their canvas, so this strip and
    // the valley below are painted separately and then copied into place.
    const SkinCanvas top = PaintDuskLandscape(640, 132, 43);
    for (int y = 0; y < top.Height(); ++y)
        for (int x = 0; x < top.Width(); ++x)
            canvas.Set(x, y, top.Get(x, y));
    DrawCentredBlockText(canvas, 320, 20, "CORVANE RIDGE", 4, kTitleGold, kSilhouette);
    const SkinCanvas valley = PaintDawnValley(296, 200, 17);
    for (int y = 0; y < valley.Height(); ++y)
        for (int x = 0; x < valley.Width(); ++x)
            canvas.Set(334 + x, 172 + y, valley.Get(x, y));
    // One pixel outside the valley, which fills columns 334 to 629 and rows 172 to 371.
    FrameArtRect(canvas, 333, 171, 631, 373, kParchment.Scaled(60));
    // In this loop top is a plate's first row and hides the landscape canvas of the same name.
    for (const auto& [top, text] :
         {std::pair{392, "THE PUBLISHER ON THE WEB"}, std::pair{420, "THE MAKER ON THE WEB"}}) {
        canvas.Fill(334, top, 630, top + 22, kSilhouette.Shifted(30));
        FrameArtRect(canvas, 334, top, 630, top + 22, kTitleGold.Scaled(70));
        DrawCentredBlockText(canvas, 482, top + 7, text, 1, kParchment, kSilhouette);
    }
    return canvas;
}

// Index 3 and anything above it fall into the default case and give the same picture.
SkinCanvas PaintCreditsPicture(int index) {
    const int width = CreditsTable::kPictureWidth;
    const int height = CreditsTable::kPictureHeight;
    switch (index) {
    case 0:
        return PaintDuskLandscape(width, height, 101);
    // The braces are required: without them the later case labels would jump past the
    // initialisation of canvas, which does not compile.
    case 1: {
        SkinCanvas canvas = PaintDawnValley(width, height, 103);
        PaintVehicle(canvas, 30, 40, 0, 3, false, kSilhouette.Shifted(20));
        return canvas;
    }
    case 2:
        return PaintDawnValley(width, height, 107);
    default: {
        SkinCanvas canvas = PaintDuskLandscape(width, height, 109);
        // The strip goes down before the three vehicles so that they stand in front of it.
        canvas.Fill(0, 58, width, 63, kParchment.Scaled(45));
        PaintVehicle(canvas, 8, 42, 13, 2, false, kSilhouette);
        PaintVehicle(canvas, 46, 42, 13, 2, false, kSilhouette);
        PaintVehicle(canvas, 84, 42, 13, 2, false, kSilhouette);
        return canvas;
    }
    }
}

} // namespace

std::vector<StartupArtFile> PaintIntroAndAboutArt() {
    std::vector<StartupArtFile> files{
        {"Resources/147.bmp", PaintTitlePicture()},     {"Resources/148.bmp", PaintArmourAtDusk()},
        {"Resources/149.bmp", PaintPublisherPicture()}, {"Resources/150.bmp", PaintPresents()},
        {"Resources/151.bmp", PaintMakerPicture()},     {"Resources/4089.bmp", PaintAboutBackground()},
        {"Resources/145.bmp", PaintProductPicture()},
    };
    int index = 0;
    // The position in the table picks the scene, so reordering kPictureFiles moves pictures to
    // other files, and a fifth entry would repeat the fourth scene.
    for (const char* file : CreditsTable::kPictureFiles)
        files.push_back({file, PaintCreditsPicture(index++)});
    return files;
}
