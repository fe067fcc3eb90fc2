/*
 * Keeps an image as 32-bit pixels, alpha in the top byte and then red, green and blue, and does
 * its blending, scaling and turning on the processor. LoadFromFiles joins a colour bitmap and a
 * separate alpha bitmap into that form. Resample, Rotate, MakeGrey and BlendOver then change the
 * pixels in place, and DrawInto mixes them into a 24-bit DIB by alpha. Draw is the exception that
 * ignores alpha and copies the colours as they are.
 */
#include "mapview/image/AlphaBitmap.h"

#include "mapview/image/BitmapFunctions.h"
#include "mapview/image/DIBSection.h"
#include "platform/framework/CDC.h"
#include "wgui/image/BetterBitmap.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

int AlphaChannel(std::uint32_t pixel, int shift) {
    return int(pixel >> shift) & 0xFF;
}

// 0 .. 255 made 0 .. 256, so that full alpha takes the source whole.
int AlphaWeight(std::uint32_t pixel) {
    // Weights are out of 256, so 255 must become 256; starting the extra step at 128 keeps 0 at 0
    // and spreads the error: 127 stays 127 and 128 becomes 129.
    const int alpha = AlphaChannel(pixel, 24);
    return alpha >= 128 ? alpha + 1 : alpha;
}

struct LoadedPixels {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// The file's pixels as 0x00RRGGBB, top row first.
std::optional<LoadedPixels> ReadBitmapFile(const char* path) {
    BetterBitmap bitmap;
    BITMAP size{};
    if (!bitmap.LoadFromFile(path) || !bitmap.GetBitmap(&size))
        return std::nullopt;
    BITMAPINFO info = TopDownPixelFormat(size.bmWidth, size.bmHeight);
    LoadedPixels loaded{size.bmWidth, size.bmHeight,
                        std::vector<std::uint32_t>(std::size_t(size.bmWidth) * size.bmHeight)};
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const int lines =
        ::GetDIBits(dc, bitmap, 0, UINT(size.bmHeight), loaded.pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    // Fewer lines than asked for would leave the rest of the buffer zero, so a partial read counts
    // as a failure.
    if (lines != size.bmHeight)
        return std::nullopt;
    return loaded;
}

} // namespace

AlphaBitmap::AlphaBitmap(int width, int height, std::vector<std::uint32_t> pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}

// The members change only after both files are read and their sizes agree, so a failed load leaves
// the earlier picture intact.
bool AlphaBitmap::LoadFromFiles(const char* imagePath, const char* alphaPath) {
    const std::optional<LoadedPixels> image = ReadBitmapFile(imagePath);
    const std::optional<LoadedPixels> alpha = image ? ReadBitmapFile(alphaPath) : std::nullopt;
    if (!alpha || alpha->width != image->width || alpha->height != image->height)
        return false;
    m_width = image->width;
    m_height = image->height;
    // Alpha comes from the red channel of the alpha bitmap, which is therefore expected to be
    // grey.
    m_pixels.resize(image->pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); ++i)
        m_pixels[i] = std::uint32_t(AlphaChannel(alpha->pixels[i], 16)) << 24 | (image->pixels[i] & 0xFFFFFF);
    return true;
}

// Lays the other bitmap over this one and makes the result fully opaque, whatever alpha this one
// had. A channel of 100 under 200 with alpha 128 has weight 129 and gives (100 * 127 + 200 * 129)
// / 256 = 150. Bitmaps of different sizes are refused, and nothing changes.
bool AlphaBitmap::BlendOver(const AlphaBitmap& other) {
    if (other.m_width != m_width || other.m_height != m_height)
        return false;
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const int a = AlphaWeight(other.m_pixels[i]);
        std::uint32_t blended = 0xFF000000;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int channel =
                (AlphaChannel(m_pixels[i], shift) * (256 - a) + AlphaChannel(other.m_pixels[i], shift) * a) /
                256;
            blended |= std::uint32_t(channel) << shift;
        }
        m_pixels[i] = blended;
    }
    return true;
}

void AlphaBitmap::DrawInto(DIB& dib) const {
    if (!dib.GetPixels())
        return;
    // Drawing starts at the top-left corner of both images, and what reaches past the smaller one
    // is cut off.
    const int columns = std::min(m_width, dib.GetWidth());
    const int rows = std::min(m_height, dib.GetHeight());
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* target = dib.GetRow(y);
        for (int x = 0; x < columns; ++x) {
            const std::uint32_t pixel = m_pixels[std::size_t(y) * m_width + x];
            const int d = AlphaWeight(pixel);
            // A clear pixel leaves the target as it is; most of an explosion's square is clear.
            if (d == 0)
                continue;
            // DIB bytes run blue, green, red: shifts 0, 8, 16 of the pixel.
            for (int byte = 0; byte < 3; ++byte) {
                std::uint8_t& channel = target[x * 3 + byte];
                channel = std::uint8_t((d * AlphaChannel(pixel, byte * 8) + (256 - d) * channel) / 256);
            }
        }
    }
}

// Each new pixel is the average of the source area it covers, weighted by overlap, which serves
// for shrinking and enlarging alike. Alpha is averaged like the colours. An empty bitmap or a size
// that is not positive leaves the bitmap empty.
void AlphaBitmap::Resample(int newWidth, int newHeight) {
    if (m_pixels.empty() || newWidth <= 0 || newHeight <= 0) {
        *this = AlphaBitmap();
        return;
    }
    std::vector<std::uint32_t> resampled(std::size_t(newWidth) * newHeight);
    for (int y = 0; y < newHeight; ++y) {
        // Edges are in 1/256 of a source pixel, in 64 bits so that the products do not overflow.
        // Going from 3 pixels to 2, the first new pixel spans 0 to 384: all of source pixel 0,
        // weight 256, and half of pixel 1, weight 128.
        const std::int64_t top = std::int64_t(y) * m_height * 256 / newHeight;
        const std::int64_t bottom = std::int64_t(y + 1) * m_height * 256 / newHeight;
        for (int x = 0; x < newWidth; ++x) {
            const std::int64_t left = std::int64_t(x) * m_width * 256 / newWidth;
            const std::int64_t right = std::int64_t(x + 1) * m_width * 256 / newWidth;
            std::int64_t sums[4] = {};
            std::int64_t totalWeight = 0;
            for (std::int64_t sy = top / 256; sy * 256 < bottom && sy < m_height; ++sy) {
                const std::int64_t overlapY = std::min(bottom, (sy + 1) * 256) - std::max(top, sy * 256);
                for (std::int64_t sx = left / 256; sx * 256 < right && sx < m_width; ++sx) {
                    const std::int64_t weight =
                        overlapY * (std::min(right, (sx + 1) * 256) - std::max(left, sx * 256));
                    const std::uint32_t pixel = m_pixels[std::size_t(sy) * m_width + sx];
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += weight * AlphaChannel(pixel, channel * 8);
                    totalWeight += weight;
                }
            }
            std::uint32_t averaged = 0;
            // Under extreme enlargement both edges of a new pixel can round to the same value. The
            // total weight is then 0, and the test avoids a division by zero and leaves the pixel
            // clear.
            for (int channel = 0; totalWeight > 0 && channel < 4; ++channel)
                averaged |= std::uint32_t(sums[channel] / totalWeight) << (channel * 8);
            resampled[std::size_t(y) * newWidth + x] = averaged;
        }
    }
    *this = AlphaBitmap(newWidth, newHeight, std::move(resampled));
}

// Works backwards, finding for each target pixel the source pixel that lands there, so the result
// has no holes. The size stays the same: corners turned outside are lost, and pixels with no
// source stay 0, which is clear.
void AlphaBitmap::Rotate(double angle) {
    const int c = int(std::trunc(std::cos(angle) * 256));
    const int s = int(std::trunc(std::sin(angle) * 256));
    const int cx = m_width / 2;
    const int cy = m_height / 2;
    std::vector<std::uint32_t> rotated(m_pixels.size(), 0);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // The sine and cosine are scaled by 256, and the shift by 8 removes that scale. A
            // quarter turn has c = 0 and s = 256, so the pixel right of the centre is taken from
            // the one below it.
            const int sx = cx + ((c * (x - cx) - s * (y - cy)) >> 8);
            const int sy = cy + ((s * (x - cx) + c * (y - cy)) >> 8);
            if (sx >= 0 && sx < m_width && sy >= 0 && sy < m_height)
                rotated[std::size_t(y) * m_width + x] = m_pixels[std::size_t(sy) * m_width + sx];
        }
    }
    m_pixels = std::move(rotated);
}

// Takes the plain mean of the three channels and keeps alpha: red 90, green 30 and blue 60 all
// become 60.
void AlphaBitmap::MakeGrey() {
    for (std::uint32_t& pixel : m_pixels) {
        const std::uint32_t mean =
            std::uint32_t(AlphaChannel(pixel, 16) + AlphaChannel(pixel, 8) + AlphaChannel(pixel, 0)) / 3;
        pixel = (pixel & 0xFF000000) | mean << 16 | mean << 8 | mean;
    }
}

// Alpha is dropped when the pixels are copied to the 24-bit section, so clear pixels appear in
// their stored colour. Use DrawInto where transparency matters.
void AlphaBitmap::Draw(CDC* dc, int x, int y) const {
    DIBSection section;
    if (!section.Create(m_width, m_height))
        return;
    for (int row = 0; row < m_height; ++row) {
        std::uint8_t* target = section.GetRow(row);
        for (int column = 0; column < m_width; ++column) {
            const std::uint32_t pixel = GetPixel(column, row);
            for (int byte = 0; byte < 3; ++byte)
                target[column * 3 + byte] = std::uint8_t(AlphaChannel(pixel, byte * 8));
        }
    }
    BlitBitmap(dc, &section.GetBitmap(), x, y);
}
