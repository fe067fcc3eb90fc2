/*
 * Stores and compares the nine values that make up a force's symbol. Both functions name the
 * fields one by one, so a new field has to be added to each.
 */
#include "data/estab/EstabForceIcon.h"

#include "persistence/CKepArchive.h"

// The call order is the stored layout: four colours, four codes, then the flag.
void EstabForceIcon::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(fillColour);
    archive.SerializeStorable(lightEdgeColour);
    archive.SerializeStorable(darkEdgeColour);
    archive.SerializeStorable(labelColour);
    archive.SerializeAsByte(markingGlyph);
    archive.SerializeAsByte(glyphSet);
    archive.SerializeAsByte(symbolGlyph);
    archive.SerializeAsByte(unitType);
    archive.SerializeByte(flag);
}

bool EstabForceIcon::operator==(const EstabForceIcon& other) const {
    return fillColour == other.fillColour && lightEdgeColour == other.lightEdgeColour &&
           darkEdgeColour == other.darkEdgeColour && labelColour == other.labelColour &&
           markingGlyph == other.markingGlyph && glyphSet == other.glyphSet &&
           symbolGlyph == other.symbolGlyph && unitType == other.unitType && flag == other.flag;
}
