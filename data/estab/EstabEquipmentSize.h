#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepStorable.h"

class CKepArchive;

// The size of one item of equipment as four factors; stored and carried.
class EstabEquipmentSize : public CKepStorable {
public:
    EstabEquipmentSize() = default;

    void Serialize(CKepArchive& archive) override;

    bool operator==(const EstabEquipmentSize& other) const;

    CKepFloat weight = CKepFloat(1);
    CKepFloat length = CKepFloat(1);
    CKepFloat height = CKepFloat(1);
    CKepFloat width = CKepFloat(1);
};
