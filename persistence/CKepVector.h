#pragma once

#include "persistence/KepSerializeElement.h"

#include <vector>

// A stored vector: the element count, then every element in index order.
template <class T>
class CKepVector : public CKepStorable, public std::vector<T> {
public:
    using std::vector<T>::vector;

    void Serialize(CKepArchive& archive) override {
        SerializeElements(archive, [](T&) {});
    }

protected:
    // Loading keeps the elements already present and reads into them in place (an ID pointer
    // keeps its source), destroys the surplus and appends the rest one by one, so a damaged count
    // runs out of data before it can exhaust memory.
    template <class Prepare>
    void SerializeElements(CKepArchive& archive, Prepare prepare) {
        const uint32_t count = KepSerializeCount(archive, this->size());
        if (archive.IsStoring()) {
            for (T& element : *this)
                KepSerializeElement(archive, element);
            return;
        }
        if (count < this->size())
            this->resize(count);
        for (size_t index = 0; index < count; ++index) {
            if (index == this->size())
                this->emplace_back();
            T& element = (*this)[index];
            prepare(element);
            KepSerializeElement(archive, element);
        }
    }
};
