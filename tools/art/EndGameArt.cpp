/*
 * Paints the pictures of the end-of-game report: the letter paper, an emblem for either side and a
 * rubber stamp for each of five results. Each painter builds one canvas from the shared drawing
 * helpers, and the last function pairs the canvases with their file names. Random grain and wear
 * come from fixed seeds, so they do not change from run to run.
 */
#include "tools/art/ArtCanvas.h"
#include "tools/art/PresentationArt.h"

#include <random>
#include <string>

namespace {

constexpr SkinColour kPaper{232, 224, 196};
constexpr SkinColour kPaperEdge{196, 182, 146};
constexpr SkinColour kRule{206, 196, 168};

// Headquarters' letter paper: aged at the edges, folded in three, ruled under the date.
SkinCanvas PaintLetterPaper() {
    SkinCanvas paper(360, 512, kPaper);
    std::mt19937 random(2028);
    paper.Grain(0, 0, 360, 512, 4, random);
    // Ten nested frames fade from the edge colour to the paper: the outermost has red 196, the
    // innermost 196 + 36 * 9 / 10 = 228. They are drawn after the grain and cover it along the
    // border.
    for (int inset = 0; inset < 10; ++inset)
        FrameArtRect(paper, inset, inset, 360 - inset, 512 - inset, BlendArt(kPaperEdge, kPaper, inset, 10));
    // The folds lie at the thirds of the 512 rows. A dark row with a lighter one beneath it reads
    // as a crease.
    for (const int fold : {170, 341}) {
        paper.Fill(6, fold, 354, fold + 1, kPaperEdge);
        paper.Fill(6, fold + 1, 354, fold + 2, kPaper.Shifted(10));
    }
    // The date line above the rule, the letter below it; the maker's mark at the foot.
    paper.Fill(8, 25, 352, 26, kRule.Shifted(-40));
    // Half the text's width is taken from 180, the middle of the 360-pixel sheet.
    const int left = 180 - BlockTextWidth("FIELD HEADQUARTERS", 1) / 2;
    DrawBlockText(paper, left, 490, "FIELD HEADQUARTERS", 1, kRule.Shifted(-50));
    return paper;
}

// A side's emblem on white (transparent): a shield for the Axis side, a roundel for the other.
SkinCanvas PaintEmblem(bool axis) {
    SkinCanvas emblem(40, 40, kArtPaper);
    if (axis) {
        for (int y = 2; y < 38; ++y) {
            // The shield keeps its half width of 17 down to row 23 and then narrows: row 31 has 17
            // - 7 * 17 / 14 = 9, and the last row, 37, has 2, so it ends in a blunt tip.
            const int half = y < 24 ? 17 : 17 - (y - 24) * 17 / 14;
            emblem.Fill(20 - half, y, 20 + half, y + 1, SkinColour{70, 74, 78});
        }
        for (int step = 0; step < 24; ++step) {
            emblem.Fill(19, 6 + step, 21, 7 + step, kArtInk);
            // The crossbar grows one column per step, alternating light grey and ink, which gives
            // it a striped look.
            emblem.Fill(8 + step, 16, 9 + step, 18, step % 2 ? kArtInk : SkinColour{200, 200, 200});
        }
        FillCircle(emblem, 20, 8, 3, SkinColour{200, 200, 200});
    } else {
        FillCircle(emblem, 20, 20, 18, SkinColour{40, 80, 50});
        // The discs go from large to small, each leaving a ring of the one before. The near-white
        // is needed because pure white would be transparent here.
        FillCircle(emblem, 20, 20, 13, kArtWhite);
        FillCircle(emblem, 20, 20, 10, SkinColour{40, 80, 50});
        for (int step = 0; step < 9; ++step) {
            // The first stroke climbs to the right and the second falls away from its top, forming
            // a chevron with its peak near the centre column.
            emblem.Fill(11 + step, 22 - step, 13 + step, 25 - step, SkinColour{220, 180, 60});
            emblem.Fill(20 + step, 14 + step, 22 + step, 17 + step, SkinColour{220, 180, 60});
        }
    }
    return emblem;
}

// A rubber stamp of the result on white (transparent), its ink worn in places.
SkinCanvas PaintStamp(const std::string& upper, const std::string& lower, SkinColour ink, unsigned seed) {
    const int scale = 2;
    // The wider of the two lines sets the width, with 14 pixels to spare on either side; an empty
    // lower line measures zero.
    const int width = std::max(BlockTextWidth(upper, scale), BlockTextWidth(lower, scale)) + 28;
    const int height = lower.empty() ? 44 : 62;
    SkinCanvas stamp(width, height, kArtPaper);
    // The first two frames touch and make a border two pixels thick; the third is a thin line
    // inside it.
    FrameArtRect(stamp, 0, 0, width, height, ink);
    FrameArtRect(stamp, 1, 1, width - 1, height - 1, ink);
    FrameArtRect(stamp, 4, 4, width - 4, height - 4, ink);
    DrawBlockText(stamp, (width - BlockTextWidth(upper, scale)) / 2, 14, upper, scale, ink);
    if (!lower.empty())
        DrawBlockText(stamp, (width - BlockTextWidth(lower, scale)) / 2, 33, lower, scale, ink);
    std::mt19937 random(seed);
    // Wear has to come after the ink, as it works by setting pixels back to the transparent
    // colour. At most one pixel in fourteen is hit, since spots may coincide, and those on bare
    // paper change nothing.
    for (int spot = 0; spot < width * height / 14; ++spot)
        stamp.Set(int(random() % unsigned(width)), int(random() % unsigned(height)), kArtPaper);
    return stamp;
}

} // namespace

std::vector<StartupArtFile> PaintEndGameArt() {
    const SkinColour red{186, 32, 30};
    const SkinColour blue{40, 58, 150};
    const SkinColour black{52, 36, 60};
    // The seeds 1 to 5 give each stamp its own wear. The file numbers do not run in the order of
    // the results, so each name must stay with its picture.
    return {
        {"Resources/2028.bmp", PaintLetterPaper()},
        {"Resources/2029.bmp", PaintEmblem(true)},
        {"Resources/2030.bmp", PaintEmblem(false)},
        {"Resources/2032.bmp", PaintStamp("DECISIVE", "VICTORY", red, 1)},
        {"Resources/2035.bmp", PaintStamp("MARGINAL", "VICTORY", red, 2)},
        {"Resources/2031.bmp", PaintStamp("DRAW", "", blue, 3)},
        {"Resources/2034.bmp", PaintStamp("MARGINAL", "DEFEAT", black, 4)},
        {"Resources/2033.bmp", PaintStamp("DECISIVE", "DEFEAT", black, 5)},
    };
}
