#pragma once

#include "data/estab/EstabCodes.h"
#include "foundation/KSColor.h"
#include "persistence/CKepStorable.h"

#include <cstdint>

class CKepArchive;

// How a force is drawn as a symbol, and its unit type: the four colours of the symbol box, the
// glyphs drawn in and under it and an extra mark.
class EstabForceIcon : public CKepStorable {
public:
    EstabForceIcon() = default;

    void Serialize(CKepArchive& archive) override;

    bool operator==(const EstabForceIcon& other) const;

    KSColor fillColour;
    // Top and left edges of the box.
    KSColor lightEdgeColour;
    // Bottom and right edges of the box.
    KSColor darkEdgeColour;
    KSColor labelColour;
    // Indices into glyph sheets of five columns.
    int32_t markingGlyph = 7;
    // 1 takes the symbol glyph from the alternate glyph set.
    int32_t glyphSet = 0;
    int32_t symbolGlyph = 22;
    int32_t unitType = kUnitInfantry;
    // Adds a mark to the symbol; the formation layouts also read it when they place a group's
    // head force.
    uint8_t flag = 0;
};
