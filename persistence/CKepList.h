/*
 * Reads a list into the elements it already holds, dropping or adding only the difference.
 */
#pragma once

#include "persistence/KepSerializeElement.h"

#include <list>

// A stored list: the element count, then the elements from front to back.
template <class T>
class CKepList : public CKepStorable, public std::list<T> {
public:
    using std::list<T>::list;

    void Serialize(CKepArchive& archive) override {
        const uint32_t count = KepSerializeCount(archive, this->size());
        if (!archive.IsStoring() && count < this->size())
            this->resize(count);
        auto element = this->begin();
        for (uint32_t index = 0; index < count; ++index) {
            // With 2 elements held and a count of 5 read, the last 3 are appended here one at a
            // time.
            if (element == this->end())
                element = this->emplace(element);
            KepSerializeElement(archive, *element);
            ++element;
        }
    }
};
