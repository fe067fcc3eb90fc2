/*
 * Computes the colour and alpha pictures of one explosion frame from nothing but the sequence and
 * the frame number. PaintExplosionFrame picks a list of bursts by searching the base path for a
 * kind name, shades every pixel against the bursts in list order, and composites them in floating
 * point before it writes whole channel values. The shading mixes seeded lattice noise into both
 * distance and heat, which gives ragged edges that repeat from run to run. Nothing is kept between
 * calls, so frames can be painted in any order.
 */
#include "tools/art/ExplosionFrames.h"

#include "tools/art/ArtCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// A fireball: where it sits in the frame (fractions of the frame), how large it grows (fraction of the
// frame), the frame it starts at and how many frames it lives.
struct Burst {
    double x;
    double y;
    double radius;
    int start;
    int life;
};

// The colour is not premultiplied. Alpha runs from 0, where the burst adds nothing, to 1.
struct Shade {
    SkinColour colour;
    double alpha;
};

// Smooth value noise in 0 .. 1, the same for the same arguments on every machine that runs the tool.
double Lattice(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, so negative coordinates and large products stay well
    // defined; the same products in int could overflow.
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Blends the four lattice values around the point with the weight 3t² - 2t³, whose slope is zero
// at both ends, so no crease shows where cells meet. Using floor rather than a plain cast matters
// for negative coordinates: -0.4 belongs to cell -1 with fraction 0.6.
double Noise(double x, double y, int seed) {
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = Lattice(x0, y0, seed) * (1 - sx) + Lattice(x0 + 1, y0, seed) * sx;
    const double bottom = Lattice(x0, y0 + 1, seed) * (1 - sx) + Lattice(x0 + 1, y0 + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Hot to cold: white core, yellow, orange, red, soot, then smoke.
SkinColour FireColour(double heat) {
    struct Stop {
        double heat;
        SkinColour colour;
    };
    // The heats must rise strictly from 0 to 1, because the blend below divides by the difference
    // of neighbouring stops.
    constexpr std::array<Stop, 7> kStops = {{{0.0, {86, 84, 80}},
                                             {0.15, {70, 56, 48}},
                                             {0.3, {168, 52, 22}},
                                             {0.5, {238, 128, 30}},
                                             {0.7, {255, 204, 80}},
                                             {0.88, {255, 244, 196}},
                                             {1.0, {255, 252, 236}}}};
    heat = std::clamp(heat, 0.0, 1.0);
    for (std::size_t stop = 1; stop < kStops.size(); ++stop) {
        if (heat <= kStops[stop].heat) {
            // Heat 0.4 lies between the stops 0.3 and 0.5, so within is 0.5 and the blend gets 128
            // of 256 parts.
            const double within =
                (heat - kStops[stop - 1].heat) / (kStops[stop].heat - kStops[stop - 1].heat);
            return BlendArt(kStops[stop - 1].colour, kStops[stop].colour, int(within * 256), 256);
        }
    }
    return kStops.back().colour;
}

// Position and radius scale with size, so one burst description serves the 24 and the 32 pixel
// pictures. A frame outside the burst's life, or a pixel beyond its edge, returns alpha 0.
Shade ShadeOf(const Burst& burst, int frame, double px, double py, int size, int seed) {
    const int age = frame - burst.start;
    if (age < 0 || age >= burst.life)
        return {{0, 0, 0}, 0};
    // Reaches exactly 1 on the last frame: with a life of 12, age 11 gives 11 / 11. A life of 1
    // would divide by zero; the bursts below live at least 8 frames.
    const double progress = double(age) / double(burst.life - 1);
    // Fast growth at first, then the cloud only swells a little while it cools and thins.
    const double radius = burst.radius * size * (0.45 + 0.55 * std::sqrt(progress));
    const double dx = px - burst.x * size;
    const double dy = py - burst.y * size;
    // Centred on zero, so it pushes the edge out as well as in. Subtracting the age makes the
    // noise drift down the picture by 0.6 / 0.45, about 1.3 pixels a frame.
    const double turbulence = Noise(px * 0.45 + seed, py * 0.45 - age * 0.6, seed) - 0.5;
    // 0 at the centre and 1 at the nominal edge, moved by at most 0.175 either way. The lower
    // bound on the radius keeps the division finite for tiny pictures.
    const double distance = std::sqrt(dx * dx + dy * dy) / std::max(radius, 0.5) + turbulence * 0.35;
    if (distance >= 1)
        return {{0, 0, 0}, 0};
    // Without turbulence the centre cools from 1.05 at birth to -0.15 on the last frame;
    // FireColour clamps both ends.
    const double heat = (1.05 - 1.2 * progress) * (1 - 0.75 * distance) + turbulence * 0.25;
    // Full strength out to distance 0.7, then a linear fall to nothing at 1.
    const double edge = std::clamp((1 - distance) / 0.3, 0.0, 1.0);
    // The last frames keep a thin smoke, so the effect does not end in a blink.
    const double fade = progress < 0.45 ? 1 : 1 - 0.85 * (progress - 0.45) / 0.55;
    return {FireColour(heat), edge * fade * (0.55 + 0.45 * std::clamp(heat + 0.4, 0.0, 1.0))};
}

// The first matching name wins, and a path that matches none of them gets the small single burst.
std::vector<Burst> BurstsOf(const std::string& basePath) {
    const auto pattern = [](int count) {
        std::vector<Burst> bursts;
        for (int index = 0; index < count; ++index) {
            // The step is the golden angle in radians, about 137.5 degrees, which spreads
            // successive bursts around the centre without lining them up.
            const double angle = index * 2.399963 + 0.6;
            // The first burst sits in the middle; the next ones cycle through reaches 0.28, 0.34
            // and 0.22.
            const double reach = index == 0 ? 0.0 : 0.22 + 0.06 * (index % 3);
            // Starts are staggered over frames 0 to 3, so with a life of 8 the latest burst ends
            // at frame 10, inside the 12 frames of a pattern.
            bursts.push_back(
                {0.5 + reach * std::cos(angle), 0.5 + reach * std::sin(angle), 0.2, index % 4, 8});
        }
        return bursts;
    };
    if (basePath.find("Large") != std::string::npos)
        return {{0.5, 0.52, 0.47, 0, 12}};
    if (basePath.find("Medium") != std::string::npos)
        return {{0.5, 0.52, 0.36, 0, 12}};
    if (basePath.find("Pattern3") != std::string::npos)
        return pattern(3);
    if (basePath.find("Pattern5") != std::string::npos)
        return pattern(5);
    if (basePath.find("Pattern7") != std::string::npos)
        return pattern(7);
    if (basePath.find("Bridge") != std::string::npos)
        return {{0.5, 0.58, 0.36, 0, 12},
                {0.36, 0.55, 0.2, 2, 10},
                {0.64, 0.56, 0.2, 3, 10},
                {0.5, 0.38, 0.3, 4, 12}};
    return {{0.5, 0.52, 0.26, 0, 12}};
}

// Dark pieces of the span thrown up and out while the bridge blows.
void AddDebris(ExplosionFrame& picture, int frame, int size) {
    if (frame < 1 || frame > 11)
        return;
    for (int piece = 0; piece < 14; ++piece) {
        // The angle lies between -0.1 and -0.9 of a half turn, which is upwards because y grows
        // downwards. The lattice arguments leave out the frame, so a piece keeps its angle and
        // speed throughout its flight.
        const double angle = -3.14159 * (0.1 + 0.8 * Lattice(piece, 1, 7));
        const double speed = 0.9 + 1.6 * Lattice(piece, 2, 7);
        const double t = frame;
        const int x = int(size / 2 + std::cos(angle) * speed * t * 1.4);
        // The quadratic term acts as gravity: by frame 11 it has pulled a piece down by 14.5
        // pixels.
        const int y = int(size * 0.6 + std::sin(angle) * speed * t * 1.6 + 0.12 * t * t);
        // The margin leaves room for the neighbour pixels at x + 1 and y + 1 that are set below.
        if (x < 1 || y < 1 || x >= size - 1 || y >= size - 1)
            continue;
        const SkinColour soot{46, 40, 36};
        const int alpha = std::max(0, 255 - frame * 16);
        for (const auto& [ox, oy] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
            // Pieces pass behind the fireball's bright heart.
            if (picture.alpha.Get(x + ox, y + oy).red > 150)
                continue;
            picture.image.Set(x + ox, y + oy, soot);
            picture.alpha.Set(x + ox, y + oy, {alpha, alpha, alpha});
        }
    }
}

} // namespace

std::vector<ExplosionSequence> ExplosionSequences() {
    std::vector<ExplosionSequence> sequences;
    const std::array<std::pair<const char*, const char*>, 6> kinds = {{{"Large", "Lrg"},
                                                                       {"Medium", "Med"},
                                                                       {"Small", "Sml"},
                                                                       {"Pattern3", "Pt3"},
                                                                       {"Pattern5", "Pt5"},
                                                                       {"Pattern7", "Pt7"}}};
    for (const auto& [folder, prefix] : kinds) {
        sequences.push_back({std::string("Graphics/Expl/") + folder + "/Size1/" + prefix + "1", 32, 12});
        sequences.push_back({std::string("Graphics/Expl/") + folder + "/Size2/" + prefix + "2", 24, 12});
    }
    sequences.push_back({"Graphics/Expl/Bridge/Bdg", 50, 16});
    return sequences;
}

ExplosionFrame PaintExplosionFrame(const ExplosionSequence& sequence, int frame) {
    ExplosionFrame picture{SkinCanvas(sequence.size, sequence.size, {0, 0, 0}),
                           SkinCanvas(sequence.size, sequence.size, {0, 0, 0})};
    const std::vector<Burst> bursts = BurstsOf(sequence.basePath);
    for (int y = 0; y < sequence.size; ++y) {
        for (int x = 0; x < sequence.size; ++x) {
            // Later bursts lie over earlier ones.
            double red = 0, green = 0, blue = 0, alpha = 0;
            for (std::size_t index = 0; index < bursts.size(); ++index) {
                const Shade shade =
                    ShadeOf(bursts[index], frame, x + 0.5, y + 0.5, sequence.size, int(index) + 3);
                // Colours accumulate weighted by alpha, and the sum is divided by the total alpha
                // at the end. One burst with red 200 and alpha 0.5 adds 100 here, and 200 is
                // stored again with level 128.
                red = shade.colour.red * shade.alpha + red * (1 - shade.alpha);
                green = shade.colour.green * shade.alpha + green * (1 - shade.alpha);
                blue = shade.colour.blue * shade.alpha + blue * (1 - shade.alpha);
                alpha = shade.alpha + alpha * (1 - shade.alpha);
            }
            // Skipping empty pixels leaves them black in both pictures and avoids a division by
            // zero.
            if (alpha <= 0)
                continue;
            const int level = int(std::lround(alpha * 255));
            picture.image.Set(x, y, {int(red / alpha), int(green / alpha), int(blue / alpha)});
            picture.alpha.Set(x, y, {level, level, level});
        }
    }
    // The frame count, not the path, selects the debris: among the sequences above, the bridge's
    // 16 frames alone exceed 12. A longer sequence of another kind would get debris too.
    if (sequence.frames > 12)
        AddDebris(picture, frame, sequence.size);
    return picture;
}
