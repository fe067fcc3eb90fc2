#pragma once

#include "persistence/CKepPersistent.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <map>

// A database's record of one object: where its chain starts in the file, the change counter it
// had when last written, how many references pin the record, and the object once loaded.
struct CKepCacheEntry {
    static constexpr int32_t kNoNode = -1;
    // Change counter at last write of an object added since the last write-out.
    static constexpr int32_t kNeverWritten = -1;

    int32_t objectID = CKepPersistent::kNoObjectID;
    int32_t firstNode = kNoNode;
    int32_t changeCounterAtWrite = 0;
    int32_t useCount = 0;
    CKepPtr<CKepPersistent> object;

    // A removed object's record lives on only while references still use it.
    bool IsRemoved() const { return firstNode == kNoNode && !object; }
};

// The cache of one class, in ascending object ID.
using CKepClassTable = std::map<int32_t, CKepCacheEntry>;
