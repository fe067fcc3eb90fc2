/*
 * Serializes and compares four size factors; their order in Serialize is the stored format and
 * must stay fixed.
 */
#include "data/estab/EstabEquipmentSize.h"

void EstabEquipmentSize::Serialize(CKepArchive& archive) {
    weight.Serialize(archive);
    length.Serialize(archive);
    height.Serialize(archive);
    width.Serialize(archive);
}

bool EstabEquipmentSize::operator==(const EstabEquipmentSize& other) const {
    return weight == other.weight && length == other.length && height == other.height && width == other.width;
}
