#pragma once

#include "data/estab/EstabQuantityLine.h"
#include "scenario/core/ScenDocumentServices.h"

#include <cstdint>

class EstabAmmo;
class EstabEquipment;

// A line of what a force holds: an item of the establishment (a vehicle, weapon, radio or
// ammunition) and how many. Stored exactly as the template's own lines.
using ScenUnitEquipment = EstabQuantityLine<EstabEquipment>;
using ScenUnitAmmo = EstabQuantityLine<EstabAmmo>;

// A force's lines, in the order they were added. Nothing keeps two lines from naming the same
// item; the first one counts. Read back, the lines find their items in the establishment of the
// open document.
template <class T>
class ScenUnitHoldings : public EstabQuantityLines<T> {
public:
    void Serialize(CKepArchive& archive) override {
        this->SerializeElements(archive,
                                [](EstabQuantityLine<T>& line) { ResolveInCurrentEstablishment(line.item); });
    }

    // The first line naming the item; null when none does.
    EstabQuantityLine<T>* FindLine(const T* item) {
        const auto line = this->Find(item);
        return line == this->end() ? nullptr : &*line;
    }

    // Stores the quantity in the first line naming the item; nothing when none does.
    void SetValue(const T* item, int32_t quantity) {
        const auto line = this->Find(item);
        if (line != this->end())
            line->quantity = quantity;
    }
};
