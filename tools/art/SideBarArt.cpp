/*
 * Paints the side bar's buttons, victory dial, lamp words and weather pictures in memory and
 * returns them as a list of paths and pictures. The buttons and the dial are drawn by plain
 * geometry, the lamp words from the pixel font. Each weather picture is built as a
 * WeatherLayerPicture, whose colour and opacity are set together, and AddWeatherLayer then splits
 * it into two files. The base layers are fully opaque, while ground and sky layers leave the base
 * visible through their alpha. Random details come from generators with fixed seeds, so painting
 * again gives the same pictures.
 */
#include "tools/art/SideBarArt.h"

#include "interface/sidebar/SideBarArtFiles.h"
#include "tools/art/ArtCanvas.h"
#include "tools/art/PixelFont.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

constexpr SkinColour kSideBarFace{118, 116, 92};
constexpr SkinColour kSideBarFaceDown{82, 80, 62};
constexpr SkinColour kSideBarLight{168, 164, 132};
constexpr SkinColour kSideBarShade{44, 43, 34};
constexpr SkinColour kSideBarGlyph{28, 28, 22};
constexpr SkinColour kSideBarLamp{132, 236, 96};
constexpr SkinColour kSideBarMagenta{255, 0, 255};
// These add up to 64, the width of the canvas in PaintSpeedButtons; change one and the others or
// the canvas must follow.
constexpr int kSpeedWidths[4] = {15, 15, 16, 18};
constexpr double kSideBarPi = 3.14159265358979;

// A raised or sunken face with a one-pixel bevel, right and bottom exclusive.
void PaintSideBarFace(SkinCanvas& canvas, int left, int top, int right, int bottom, SkinColour face,
                      bool sunken) {
    canvas.Fill(left, top, right, bottom, face);
    const SkinColour upper = sunken ? kSideBarShade : kSideBarLight;
    const SkinColour lower = sunken ? kSideBarLight : kSideBarShade;
    DrawArtLine(canvas, left, top, right - 1, top, upper);
    DrawArtLine(canvas, left, top, left, bottom - 1, upper);
    // Drawn after the upper edges, so the lower colour wins the two corners they share, top right
    // and bottom left.
    DrawArtLine(canvas, left, bottom - 1, right - 1, bottom - 1, lower);
    DrawArtLine(canvas, right - 1, top, right - 1, bottom - 1, lower);
}

// A right-pointing triangle 5 wide and 9 high with its left edge at x.
void PaintSpeedTriangle(SkinCanvas& canvas, int x, int top, SkinColour colour) {
    // Each column loses a pixel at both ends: column 0 is 9 high, column 4 a single pixel, the
    // point.
    for (int column = 0; column < 5; ++column)
        DrawArtLine(canvas, x + column, top + column, x + column, top + 8 - column, colour);
}

// Pause for the first button, then one, two and three arrows.
void PaintSpeedGlyph(SkinCanvas& canvas, int button, int left, int width, int top, SkinColour colour) {
    if (button == 0) {
        // Two bars, each 2 wide, with a gap of 2 between them that covers middle - 1 and middle.
        const int middle = left + width / 2;
        canvas.Fill(middle - 3, top, middle - 1, top + 9, colour);
        canvas.Fill(middle + 1, top, middle + 3, top + 9, colour);
        return;
    }
    const int arrows = button;
    // Arrows step by 4 though each is 5 wide, so a point touches the next arrow's left edge. Three
    // arrows take 5 + 2 * 4 = 13 pixels, and in the 18 wide button they start (18 - 13) / 2 = 2
    // in.
    const int glyphWidth = arrows == 1 ? 5 : 5 + (arrows - 1) * 4;
    const int start = left + (width - glyphWidth) / 2;
    for (int arrow = 0; arrow < arrows; ++arrow)
        PaintSpeedTriangle(canvas, start + arrow * 4, top, colour);
}

// Five rows of 20 pixels: idle, in effect, chosen, chosen and in effect, disabled.
SkinCanvas PaintSpeedButtons() {
    SkinCanvas canvas(64, 100, kSideBarShade);
    for (int row = 0; row < 5; ++row) {
        const bool chosen = row == 2 || row == 3;
        const bool inEffect = row == 1 || row == 3;
        const bool disabled = row == 4;
        int left = 0;
        for (int button = 0; button < 4; ++button) {
            const int width = kSpeedWidths[button];
            const int top = row * 20;
            const SkinColour face = disabled ? SkinColour{112, 111, 102}
                                    : chosen ? kSideBarFaceDown
                                             : kSideBarFace;
            // The face is 19 high in a row of 20, so one line of the canvas's shade colour parts
            // it from the next row.
            PaintSideBarFace(canvas, left, top, left + width, top + 19, face, chosen);
            const SkinColour glyph = disabled   ? SkinColour{150, 149, 140}
                                     : inEffect ? kSideBarLamp
                                                : kSideBarGlyph;
            // A chosen button's glyph moves one pixel right and down, along with the sunken bevel.
            const int shift = chosen ? 1 : 0;
            PaintSpeedGlyph(canvas, button, left + shift, width, top + 5 + shift, glyph);
            left += width;
        }
    }
    return canvas;
}

// A round button on white: zoom out ("-") then pressed, zoom in ("+") then pressed, 20 pixels apart.
SkinCanvas PaintZoomButtons() {
    // Four buttons of 19 with three gaps of 1 between them make 79.
    SkinCanvas canvas(19, 79, kArtPaper);
    for (int state = 0; state < 4; ++state) {
        const bool pressed = state % 2 == 1;
        const bool zoomIn = state >= 2;
        const int top = state * 20;
        for (int y = 0; y < 19; ++y) {
            for (int x = 0; x < 19; ++x) {
                const double dx = x - 9.0;
                const double dy = y - 9.0;
                const double distance = std::sqrt(dx * dx + dy * dy);
                if (distance > 9.2)
                    continue;
                const bool rim = distance > 7.8;
                // The upper left half of the rim is light on a raised button and dark on a pressed
                // one; the comparison with pressed swaps the halves.
                const bool lit = (dx + dy < 0) != pressed;
                SkinColour colour = pressed ? kSideBarFaceDown : kSideBarFace;
                if (rim)
                    colour = lit ? kSideBarLight : kSideBarShade;
                canvas.Set(x, top + y, colour);
            }
        }
        const int shift = pressed ? 1 : 0;
        // The bar is 9 by 3 around pixel 9, the button's centre. The upright below has the same
        // measures turned, so the two make an even plus.
        canvas.Fill(5 + shift, top + 8 + shift, 14 + shift, top + 11 + shift, kSideBarGlyph);
        if (zoomIn)
            canvas.Fill(8 + shift, top + 5 + shift, 11 + shift, top + 14 + shift, kSideBarGlyph);
    }
    return canvas;
}

// The meter's dial: a cream arc scale over the dark panel, red towards defeat and green towards
// victory, magenta (transparent) outside the rounded top.
SkinCanvas PaintVictoryDial() {
    SkinCanvas canvas(64, 38, {60, 58, 46});
    // The pivot lies below the 38 rows of the canvas, which therefore shows only the upper part of
    // the circle. The top of the middle column is 42 away from it, within the shaded rim from 41.5
    // to 43; the corner at 0, 0 is about 52 away and turns magenta.
    const double pivotX = 31.0;
    const double pivotY = 42.0;
    for (int y = 0; y < 38; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double dx = x - pivotX;
            const double dy = y - pivotY;
            const double radius = std::sqrt(dx * dx + dy * dy);
            if (radius > 43.0)
                canvas.Set(x, y, kSideBarMagenta);
            else if (radius > 41.5)
                canvas.Set(x, y, kSideBarShade);
            else if (radius > 14.0 && y < 27)
                canvas.Set(x, y, {222, 214, 172});
        }
    }
    // The scale: a band of colour and a tick every 15 degrees.
    for (int degree = -45; degree <= 45; ++degree) {
        // 0 degrees points straight up and negative ones lean left. One degree at radius 39 is
        // about 0.68 pixel and the radius steps by 0.5, so rounding to pixels leaves no holes in
        // the band.
        const double angle = degree * kSideBarPi / 180.0;
        const SkinColour band = degree < -3  ? SkinColour{176, 52, 40}
                                : degree > 3 ? SkinColour{64, 140, 56}
                                             : SkinColour{120, 116, 90};
        for (double r = 36.0; r <= 39.0; r += 0.5)
            canvas.Set(int(std::lround(pivotX + r * std::sin(angle))),
                       int(std::lround(pivotY - r * std::cos(angle))), band);
        // The remainder is 0 for negative multiples too, which gives seven ticks from -45 to 45.
        if (degree % 15 == 0)
            for (double r = 31.0; r <= 36.0; r += 0.5)
                canvas.Set(int(std::lround(pivotX + r * std::sin(angle))),
                           int(std::lround(pivotY - r * std::cos(angle))), kSideBarGlyph);
    }
    return canvas;
}

// A lamp's word in ink on white glass; the meter colours both as it lights the lamp.
SkinCanvas PaintLampWord(int width, const std::string& word) {
    SkinCanvas canvas(width, 13, kArtPaper);
    int textWidth = 0;
    // Every letter of the word must be in the font: PixelGlyph returns an empty glyph for others,
    // and front() needs at least one row.
    for (char letter : word)
        textWidth += int(PixelGlyph(letter).front().size()) + 1;
    // textWidth counts a gap after the last letter as well; the + 1 takes it out again before
    // centring.
    int x = (width - textWidth + 1) / 2;
    for (char letter : word) {
        const std::vector<std::string>& glyph = PixelGlyph(letter);
        canvas.Stamp(x, 3, glyph, '#', kArtInk, '.', kArtPaper);
        x += int(glyph.front().size()) + 1;
    }
    return canvas;
}

// A picture and its alpha picture (grey, the alpha in every channel).
struct WeatherLayerPicture {
    SkinCanvas image{SideBarArtFiles::kWeatherSize, SideBarArtFiles::kWeatherSize, {0, 0, 0}};
    SkinCanvas alpha{SideBarArtFiles::kWeatherSize, SideBarArtFiles::kWeatherSize, {0, 0, 0}};

    void Set(int x, int y, SkinColour colour, int opacity) {
        image.Set(x, y, colour);
        // The painters work out opacities by sums that can pass 255, and the limit is applied
        // here.
        const int clamped = std::clamp(opacity, 0, 255);
        alpha.Set(x, y, {clamped, clamped, clamped});
    }
};

// First row of land. The base, the ground layers and the cloud bank all measure from it, so the
// ground states lie exactly over the base's fields.
constexpr int kWeatherHorizon = 34;

// Sky over distant hills and fields, clouded by the amount; opaque.
WeatherLayerPicture PaintWeatherBase(bool night, int amount) {
    WeatherLayerPicture layer;
    const int size = SideBarArtFiles::kWeatherSize;
    const SkinColour skyTop = night ? SkinColour{10, 14, 40} : SkinColour{70, 128, 210};
    const SkinColour skyLow = night ? SkinColour{38, 46, 78} : SkinColour{176, 204, 236};
    const SkinColour grey = night ? SkinColour{46, 48, 58} : SkinColour{150, 152, 160};
    const SkinColour land = night ? SkinColour{24, 34, 24} : SkinColour{92, 124, 64};
    const SkinColour hills = night ? SkinColour{30, 36, 40} : SkinColour{104, 122, 116};
    // The seed differs by amount and by night, so each base has its own arrangement of clouds.
    std::mt19937 random(unsigned(17 + amount + (night ? 100 : 0)));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            SkinColour colour = BlendArt(BlendArt(skyTop, skyLow, y, kWeatherHorizon), grey, amount, 4);
            // The two waves move the hilltops by less than 5 rows around row 30. At x = 0 the sum
            // is 2 * sin(1) = 1.68, cut to 1, so hills fill rows 31 to 33. The land test comes
            // second and takes over from row 34.
            const int hillLine =
                kWeatherHorizon - 4 + int(3.0 * std::sin(x * 0.17) + 2.0 * std::sin(x * 0.41 + 1.0));
            if (y >= hillLine)
                colour = hills;
            if (y >= kWeatherHorizon)
                colour = BlendArt(land, land.Scaled(70), y - kWeatherHorizon, size - kWeatherHorizon);
            layer.Set(x, y, colour, 255);
        }
    }
    if (night && amount < 3) {
        // 14, 10 or 6 stars for amounts 0 to 2, kept to rows 0 to 25 so that none lands on the
        // hills.
        for (int star = 0; star < 14 - amount * 4; ++star)
            layer.Set(int(random() % unsigned(size)), int(random() % unsigned(kWeatherHorizon - 8)),
                      {230, 230, 200}, 255);
        // A crescent: the disc of radius 4 around 48, 8 less the disc of radius 3 around 50, 7.
        for (int y = 4; y < 13; ++y)
            for (int x = 44; x < 53; ++x)
                if ((x - 48) * (x - 48) + (y - 8) * (y - 8) <= 16 &&
                    (x - 50) * (x - 50) + (y - 7) * (y - 7) > 9)
                    layer.Set(x, y, {236, 232, 190}, 255);
    } else if (!night && amount < 3) {
        for (int y = 2; y < 16; ++y)
            for (int x = 40; x < 56; ++x)
                if ((x - 48) * (x - 48) + (y - 9) * (y - 9) <= 25)
                    layer.Set(x, y, {255, 236, 120}, 255);
    }
    // Clouds: more and darker blobs with the amount.
    const SkinColour cloud =
        night ? SkinColour{62, 64, 76} : SkinColour{228 - amount * 24, 228 - amount * 24, 232 - amount * 22};
    // Painted last so that clouds cover sun, moon and stars. Each is an ellipse 4 high and rx wide
    // either way, its equation multiplied out by 16 * rx * rx to stay in whole numbers. The centre
    // row is 4 to 23, so a cloud can reach row 27, over the hilltops.
    for (int blob = 0; blob < amount * 4; ++blob) {
        const int cx = int(random() % unsigned(size));
        const int cy = 4 + int(random() % 20u);
        const int rx = 6 + int(random() % 6u);
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x)
                if (x >= 0 && x < size && y >= 0 &&
                    (x - cx) * (x - cx) * 16 + (y - cy) * (y - cy) * rx * rx <= 16 * rx * rx)
                    layer.Set(x, y, cloud, 255);
    }
    return layer;
}

// The state of the ground below the horizon; the fine ground leaves the base's fields as they are.
WeatherLayerPicture PaintWeatherGround(int ground) {
    WeatherLayerPicture layer;
    const int size = SideBarArtFiles::kWeatherSize;
    std::mt19937 random(unsigned(31 + ground));
    // Starts at the horizon; the rows above keep alpha 0 and show the base's sky.
    for (int y = kWeatherHorizon; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int depth = y - kWeatherHorizon;
            switch (ground) {
            case 0:
                // Only every ninth column is set, moving one pixel left every two rows, so
                // slanting furrows appear and the rest stays transparent.
                if ((x + depth / 2) % 9 == 0)
                    layer.Set(x, y, {70, 98, 48}, 120);
                break;
            case 1:
                layer.Set(x, y, BlendArt({112, 86, 56}, {82, 60, 38}, depth, size - kWeatherHorizon),
                          150 + depth * 3);
                break;
            case 2: {
                const bool pool = std::sin(x * 0.3 + depth * 0.7) + std::sin(depth * 0.9) > 0.9;
                layer.Set(x, y, pool ? SkinColour{120, 140, 156} : SkinColour{90, 70, 44}, 150 + depth);
                break;
            }
            case 3:
                layer.Set(x, y, BlendArt({236, 238, 246}, {196, 204, 224}, depth, size - kWeatherHorizon),
                          190);
                break;
            default:
                layer.Set(x, y,
                          (x * 3 + depth * 5) % 23 == 0 ? SkinColour{120, 150, 170}
                                                        : SkinColour{196, 222, 236},
                          180);
                break;
            }
        }
    }
    // Has to follow the loop above, which sets every pixel of this ground and would wipe the
    // puddles out. Each is a single row 9 pixels long.
    if (ground == 1)
        for (int puddle = 0; puddle < 5; ++puddle) {
            const int cx = int(random() % unsigned(size));
            const int cy = kWeatherHorizon + 6 + int(random() % 20u);
            for (int x = cx - 4; x <= cx + 4; ++x)
                layer.Set(x, cy, {128, 132, 136}, 230);
        }
    return layer;
}

// Rain streaks, fog veils or snowflakes, denser with the amount (1 to 3).
WeatherLayerPicture PaintWeatherSky(int kind, int amount) {
    WeatherLayerPicture layer;
    const int size = SideBarArtFiles::kWeatherSize;
    std::mt19937 random(unsigned(53 + kind * 10 + amount));
    if (kind == 2) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int wave = int(12.0 * std::sin(y * 0.35 + x * 0.05));
                // Fog thickens downwards by one level a row, with the wave adding or taking up to
                // 12. Amount 1 starts at 95 in the top row, amount 3 at 205, so there the limit in
                // Set comes into play lower down.
                layer.Set(x, y, {208, 210, 212}, 40 + amount * 55 + wave + y);
            }
        return layer;
    }
    // A cloud bank over the sky, thicker with the amount, then a veil over everything.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The bank fades by 3 a row and ends above row 28. For rain of amount 1 it runs from
            // 170 at row 0 to 89 at row 27, then the even veil of 40 takes over, as the greater of
            // the two counts and not their sum.
            const int bank = y < kWeatherHorizon - 6 ? 140 + amount * 30 - y * 3 : 0;
            layer.Set(x, y, {120, 124, 134}, std::max(bank, kind == 1 ? 20 + amount * 20 : 10 + amount * 12));
        }
    const int count = kind == 1 ? 20 * amount : 26 * amount;
    for (int drop = 0; drop < count; ++drop) {
        const int x = int(random() % unsigned(size));
        const int y = int(random() % unsigned(size));
        if (kind == 1) {
            // Halving the step gives shifts of 0, 0, 1, 1 and 2, so the streak falls 5 rows and
            // leans to the left.
            for (int step = 0; step < 5; ++step)
                layer.Set(x - step / 2, y + step, {200, 210, 226}, 200);
        } else {
            layer.Set(x, y, {252, 252, 252}, 255);
            layer.Set(x + 1, y, {236, 240, 248}, 200);
            layer.Set(x, y + 1, {236, 240, 248}, 200);
        }
    }
    return layer;
}

// Adds the picture and its alpha next to each other, the second under the name AlphaFile makes
// from the first's path.
void AddWeatherLayer(std::vector<StartupArtFile>& files, const char* path, const WeatherLayerPicture& layer) {
    files.push_back({path, layer.image});
    files.push_back({SideBarArtFiles::AlphaFile(path), layer.alpha});
}

} // namespace

std::vector<StartupArtFile> PaintSideBarArt() {
    std::vector<StartupArtFile> files;
    files.push_back({SideBarArtFiles::kSpeed, PaintSpeedButtons()});
    files.push_back({SideBarArtFiles::kZoom, PaintZoomButtons()});
    files.push_back({SideBarArtFiles::kVictory, PaintVictoryDial()});
    files.push_back({SideBarArtFiles::kVictoryLose, PaintLampWord(26, "LOSE")});
    files.push_back({SideBarArtFiles::kVictoryWin, PaintLampWord(23, "WIN")});
    for (int amount = 0; amount < 4; ++amount) {
        AddWeatherLayer(files, SideBarArtFiles::kDayBase[std::size_t(amount)],
                        PaintWeatherBase(false, amount));
        AddWeatherLayer(files, SideBarArtFiles::kNightBase[std::size_t(amount)],
                        PaintWeatherBase(true, amount));
    }
    for (int ground = 0; ground < 5; ++ground)
        AddWeatherLayer(files, SideBarArtFiles::kGround[std::size_t(ground)], PaintWeatherGround(ground));
    // These layers have no picture for amount 0, so amount 1 belongs to index 0 of each path
    // table.
    for (int amount = 1; amount <= 3; ++amount) {
        AddWeatherLayer(files, SideBarArtFiles::kRain[std::size_t(amount - 1)], PaintWeatherSky(1, amount));
        AddWeatherLayer(files, SideBarArtFiles::kFog[std::size_t(amount - 1)], PaintWeatherSky(2, amount));
        AddWeatherLayer(files, SideBarArtFiles::kSnow[std::size_t(amount - 1)], PaintWeatherSky(3, amount));
    }
    return files;
}
