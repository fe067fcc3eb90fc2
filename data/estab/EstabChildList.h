#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"

#include <algorithm>

// The children a parent template holds in the establishment tree (a side's nations, a nation's
// services, a service's force templates). Each child names its parent back.
template <class T>
class EstabChildList : public CKepVector<CKepIDPtr<T>> {
public:
    void Add(T* child) { this->emplace_back(child); }

    // Erases the first entry naming the child; a child that is not in the list leaves it unchanged.
    void Remove(const T* child) {
        const auto entry = std::find_if(this->begin(), this->end(),
                                        [child](const CKepIDPtr<T>& named) { return named == child; });
        if (entry != this->end())
            this->erase(entry);
    }

    // Deletes the children one by one. A child's Delete takes its own entry out; an entry still
    // first after that (a missing child, or one whose back link names another parent) is erased
    // here, so the list always ends empty.
    void DeleteAll() {
        while (!this->empty()) {
            const CKepIDPtr<T> first = this->front();
            // Held while it deletes itself: its removal from the database drops the cache's hold.
            if (CPtr<T> child = first.Get())
                child->Delete();
            if (!this->empty() && this->front() == first)
                this->erase(this->begin());
        }
    }
};
