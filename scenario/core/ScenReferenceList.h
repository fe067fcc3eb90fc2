#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepVector.h"

#include <algorithm>

// The lists of references the scenario's records keep, searched and trimmed by the object an entry
// names.

template <class T>
bool HoldsReference(const CKepVector<CKepIDPtr<T>>& list, const T* object) {
    return std::any_of(list.begin(), list.end(),
                       [object](const CKepIDPtr<T>& entry) { return entry == object; });
}

// Erases the first entry naming the object; false, with the list unchanged, when none does.
template <class T>
bool EraseFirstReference(CKepVector<CKepIDPtr<T>>& list, const T* object) {
    const auto entry =
        std::find_if(list.begin(), list.end(), [object](const CKepIDPtr<T>& item) { return item == object; });
    if (entry == list.end())
        return false;
    list.erase(entry);
    return true;
}
