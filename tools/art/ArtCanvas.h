#pragma once

// Drawing helpers of the game's pictures on a skin canvas: pictures stamped from character rows in a
// palette, lines, outlines, and quarter turns of a picture.

#include "tools/art/Pictures.h"
#include "tools/skin/SkinCanvas.h"

#include <map>
#include <string>

// White is the sheets' transparent colour: a white that must show is drawn one step darker.
inline constexpr SkinColour kArtPaper{255, 255, 255};
inline constexpr SkinColour kArtWhite{250, 250, 250};
inline constexpr SkinColour kArtInk{24, 24, 24};

using ArtPalette = std::map<char, SkinColour>;

// Each character with a colour in the palette sets its pixel; others leave the canvas as it is.
void StampPicture(SkinCanvas& canvas, int x, int y, const PixelPicture& picture, const ArtPalette& palette);
// The picture turned a quarter turn clockwise, square pictures only.
PixelPicture TurnedClockwise(const PixelPicture& picture);
// Inclusive of both ends, one pixel wide.
void DrawArtLine(SkinCanvas& canvas, int x0, int y0, int x1, int y1, SkinColour colour);
// The one-pixel border of the rectangle, right and bottom exclusive.
void FrameArtRect(SkinCanvas& canvas, int left, int top, int right, int bottom, SkinColour colour);
// Between two colours, at step of steps.
SkinColour BlendArt(SkinColour from, SkinColour to, int step, int steps);
// Discs of the radius about (cx, cy); shaded ones are lit from the top left.
void FillCircle(SkinCanvas& canvas, int cx, int cy, double radius, SkinColour colour);
void ShadeCircle(SkinCanvas& canvas, int cx, int cy, double radius, SkinColour colour);
// The pixel font's text scaled by whole steps, its top left at (x, y); answers its width.
int DrawBlockText(SkinCanvas& canvas, int x, int y, const std::string& text, int scale, SkinColour colour);
int BlockTextWidth(const std::string& text, int scale);
