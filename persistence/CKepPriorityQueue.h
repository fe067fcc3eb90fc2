#pragma once

#include "persistence/KepSerializeElement.h"

#include <set>

// A stored ordered queue: the element count, then the elements smallest first. Loading inserts
// each element as it is read, so the ordering is evaluated while reading.
template <class T, class Compare>
class CKepPriorityQueue : public CKepStorable, public std::multiset<T, Compare> {
public:
    using std::multiset<T, Compare>::multiset;

    void Serialize(CKepArchive& archive) override {
        if (archive.IsStoring()) {
            KepSerializeCount(archive, this->size());
            for (const T& element : *this) {
                T copy = element;
                KepSerializeElement(archive, copy);
            }
            return;
        }
        this->clear();
        const uint32_t count = KepSerializeCount(archive, 0);
        for (uint32_t index = 0; index < count; ++index) {
            T element;
            KepSerializeElement(archive, element);
            this->insert(element);
        }
    }
};
