#pragma once

#include "foundation/KSImage.h"
#include "persistence/CKepIDPtr.h"

#include <cstdint>

class CKepArchive;
class CKepDatabase;

// A picture that an establishment object owns: it goes when its owner is deleted.
class EstabOwnedImage : public CKepIDPtr<KSImage> {
public:
    using CKepIDPtr<KSImage>::CKepIDPtr;
    using CKepIDPtr<KSImage>::operator=;

    // Whether the reference names the stored object with that object ID.
    bool Is(int32_t objectID) const;
    // Removes the image from the database and empties the reference. A reference that names
    // something other than an image removes nothing.
    void Remove(CKepDatabase* database);
};

// The two pictures of a side, nation or service, stored one after the other.
class EstabImagePair {
public:
    void Serialize(CKepArchive& archive);

    bool Holds(int32_t objectID) const { return first.Is(objectID) || second.Is(objectID); }
    void Remove(CKepDatabase* database);

    EstabOwnedImage first;
    EstabOwnedImage second;
};
