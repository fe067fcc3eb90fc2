#pragma once

#include "TestCanvas.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A canvas as rows of characters, one per pixel, for comparing drawings pixel for pixel: '.' where
// the raw value is the background, the legend's character where it names the value, '?' elsewhere.
inline std::vector<std::string> Picture(const TestCanvas& canvas, std::uint32_t background,
                                        const std::map<std::uint32_t, char>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Pixels().Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Pixels().Width(); ++x) {
            const std::uint32_t raw = canvas.Raw(x, y);
            const auto named = legend.find(raw);
            row += raw == background ? '.' : named != legend.end() ? named->second : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Black drawing on white: '#' for black.
inline std::vector<std::string> BlackOnWhite(const TestCanvas& canvas) {
    return Picture(canvas, canvas.Pixels().FromColor(RGB(255, 255, 255)),
                   {{canvas.Pixels().FromColor(RGB(0, 0, 0)), '#'}});
}

// A white canvas of a chosen depth.
inline void ClearToWhite(const TestCanvas& canvas) {
    canvas.Fill(canvas.Pixels().FromColor(RGB(255, 255, 255)));
}
