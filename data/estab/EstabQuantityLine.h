#pragma once

#include "persistence/CKepArchive.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepStorable.h"
#include "persistence/CKepVector.h"

#include <algorithm>
#include <cstdint>

// A template and how many of it: stored as the ID pointer, then a signed 32-bit quantity.
template <class T>
class EstabQuantityLine : public CKepStorable {
public:
    EstabQuantityLine() = default;
    EstabQuantityLine(T* item, int32_t quantity) : item(item), quantity(quantity) {}

    void Serialize(CKepArchive& archive) override {
        archive.SerializeStorable(item);
        archive.SerializeLong(quantity);
    }

    CKepIDPtr<T> item;
    int32_t quantity = 0;
};

class EstabAmmo;
class EstabEquipment;
class EstabForce;

// Sub-forces of a force template, each with its count.
using EstabAssForce = EstabQuantityLine<EstabForce>;
// Equipment of a force template at full strength.
using EstabUnitEquipment = EstabQuantityLine<EstabEquipment>;
// Ammunition a force template carries at full strength.
using EstabUnitAmmo = EstabQuantityLine<EstabAmmo>;
// Equipment mounted on or issued with one item of equipment.
using EstabSubEquipment = EstabQuantityLine<EstabEquipment>;

// A list of quantity lines, in which the first line naming an item is the one that counts.
template <class T>
class EstabQuantityLines : public CKepVector<EstabQuantityLine<T>> {
public:
    // The quantity of the first line naming the item; 0 when there is none.
    int32_t GetQuantity(const T* item) const {
        const auto line = Find(item);
        return line == this->end() ? 0 : line->quantity;
    }

    // Stores the quantity in the first line naming the item, removes that line for a quantity of
    // 0 (the lines behind it keep their order), or appends a line when there is none and the
    // quantity is not 0. Returns whether the list changed, which is all but the last case with 0.
    bool SetQuantity(T* item, int32_t quantity) {
        const auto line = Find(item);
        if (line == this->end()) {
            if (quantity == 0)
                return false;
            this->emplace_back(item, quantity);
        } else if (quantity == 0) {
            this->erase(line);
        } else {
            line->quantity = quantity;
        }
        return true;
    }

protected:
    auto Find(const T* item) { return std::find_if(this->begin(), this->end(), Names(item)); }
    auto Find(const T* item) const { return std::find_if(this->begin(), this->end(), Names(item)); }

    static auto Names(const T* item) {
        return [item](const EstabQuantityLine<T>& line) { return line.item == item; };
    }
};
